#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace SimpleJson
{
class JSONArray;
}

// A list of a text group: one element per key of the list, in key order, each the document's
// node for its key (or nothing for a key the file lacks). Indexes come from the server and the
// dictionary, so every read is checked: an index outside 0 to Count() - 1 reads as no text.
// A cheap handle; copies share the array.
class TextList
{
public:
    TextList() = default;
    explicit TextList(std::shared_ptr<SimpleJson::JSONArray> array) : _array(std::move(array)) {}

    int32_t Count() const;
    // The element's text; no text for a missing key and outside the list.
    std::optional<std::string> operator[](int64_t index) const;
    // The element's value: the empty text where operator[] gives none.
    std::string Value(int64_t index) const;

    // The same built array (the list is built once per group object).
    bool SameList(const TextList& other) const { return _array == other._array; }

private:
    std::shared_ptr<SimpleJson::JSONArray> _array;
};
