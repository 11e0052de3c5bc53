#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/serialization/Form.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/JsonSerializableExtension.h"
#include "dictionary/serialization/JsonSerializerExtension.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializerLookup.h"
#include "dictionary/serialization/StatName.h"

namespace Serialization
{
class ISerializationContext;
}

namespace Serialization::Json
{
// Runs a record's field list against its JSON object: each field is read from its member, an
// absent member reading as 0, false, "", absent or empty. The document is never changed. A
// nested record with an empty key reads from the same object.
class JsonRecordReader
{
public:
    static constexpr bool IsReading = true;
    static constexpr bool IsWriting = false;
    static constexpr bool IsBinary = false;
    static constexpr bool IsJson = true;

    using Node = JsonRead::Node;

    JsonRecordReader(const Node& data, ISerializationContext* context) : _data(data), _context(context) {}

    const Node& Data() const { return _data; }
    ISerializationContext* Context() const { return _context; }
    bool Accepted() const { return _accepted; }
    void Reject() { _accepted = false; }

    // The member under the key (null when absent).
    Node MemberNode(std::string_view json) const
    {
        return json.empty() ? _data : JsonRead::Member(_data, json);
    }

    template <class T, class W>
    void Int(T& value, Form::WidthTag<W>, std::string_view json, StatName)
    {
        const Node member = MemberNode(json);
        if constexpr (sizeof(T) > sizeof(int32_t))
            value = static_cast<T>(JsonRead::Long(member));
        else
            value = static_cast<T>(JsonRead::Int(member));
    }

    template <class T, class R, class W>
    void Int(T& value, Form::WidthTag<R> read, Form::WidthTag<W>, std::string_view json, StatName name)
    {
        Int(value, read, json, name);
    }

    void Float(float& value, std::string_view json) { value = JsonRead::Float(MemberNode(json)); }
    void Double(double& value, std::string_view json) { value = JsonRead::Double(MemberNode(json)); }
    void Bool(bool& value, std::string_view json) { value = JsonRead::Bool(MemberNode(json)); }
    // Text: an absent member reads as "".
    void String(std::string& value, std::string_view json) { value = JsonRead::Text(MemberNode(json)); }
    // Conversion: an absent member stays absent.
    void String(std::optional<std::string>& value, std::string_view json)
    {
        value = JsonRead::Conversion(MemberNode(json));
    }

    template <class R>
    void Record(R& record, std::string_view json)
    {
        record.Deserialize(MemberNode(json), _context);
    }

    template <class R>
    void Record(std::shared_ptr<R>& record, std::string_view json)
    {
        if (!record)
            record = std::make_shared<R>();
        record->Deserialize(MemberNode(json), _context);
    }

    template <class R, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::WidthTag<W>, std::string_view json, StatName)
    {
        list = JsonSerializableExtension::ReadList<R>(Array(json), _context);
    }

    template <class R, class X, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::AsTag<X>, Form::WidthTag<W>, std::string_view json,
              StatName)
    {
        list = JsonSerializableExtension::ReadList<R, X>(Array(json), _context);
    }

    template <class S, class W>
    void List(std::vector<typename S::Value>& list, Form::SerializerTag<S>, Form::WidthTag<W>,
              std::string_view json, StatName)
    {
        list = JsonSerializerExtension::ReadList<S>(Array(json), _context);
    }

    template <class K, class R, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::WidthTag<W>, std::string_view json, StatName)
    {
        dic = JsonSerializableExtension::ReadEntityDic<K, R>(Array(json), _context);
    }

    template <class K, class R, class X, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::AsTag<X>, Form::WidthTag<W>,
                  std::string_view json, StatName)
    {
        dic = JsonSerializableExtension::ReadEntityDic<K, R, X>(Array(json), _context);
    }

    template <class K, class S, class W>
    void Entities(OrderedMap<K, typename S::Value>& dic, Form::SerializerTag<S>, Form::WidthTag<W>,
                  std::string_view json, StatName)
    {
        dic = JsonSerializerExtension::ReadEntityDic<K, S>(Array(json), _context);
    }

    template <class M, class S, class W>
    void Map(M& dic, Form::SerializerTag<S>, Form::WidthTag<W>, std::string_view json, StatName)
    {
        dic = JsonSerializerExtension::ReadPairs<S, M>(Array(json), _context);
    }

    void IntList(std::vector<int32_t>& list, std::string_view json, StatName)
    {
        list = JsonSerializableExtension::ReadIntList(Array(json), _context);
    }

    template <class R>
    void Optional(std::shared_ptr<R>& record, std::string_view json)
    {
        record.reset();
        const Node member = MemberNode(json);
        if (!JsonRead::IsPresent(member))
            return;
        record = std::make_shared<R>();
        record->Deserialize(member, _context);
    }

    template <class F, class S>
    void Optional(F& field, Form::SerializerTag<S>, std::string_view json)
    {
        field = F();
        const Node member = MemberNode(json);
        if (!JsonRead::IsPresent(member))
            return;
        bool success = true;
        auto value = Serialization::GetSerializer<S>(_context)->Deserialize(member, _context, success);
        if (success)
            field = std::move(value);
    }

    template <class S>
    void Value(typename S::Value& value, Form::SerializerTag<S>, std::string_view json)
    {
        bool success = true;
        value = Serialization::GetSerializer<S>(_context)->Deserialize(MemberNode(json), _context, success);
    }

    template <class T, class W>
    void Code(T& /*code*/, Form::WidthTag<W>, StatName)
    {
    }

private:
    std::shared_ptr<SimpleJson::JSONArray> Array(std::string_view json) const
    {
        return JsonRead::Array(MemberNode(json), json);
    }

    Node _data;
    ISerializationContext* _context;
    bool _accepted = true;
};
}  // namespace Serialization::Json
