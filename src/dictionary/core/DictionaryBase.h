#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ThreadObject.h"
#include "dictionary/core/DictionaryLoadState.h"
#include "dictionary/core/IDictionaryEntry.h"
#include "dictionary/core/LoadingTimes.h"

namespace DictionaryInfo
{
class IEntryReader;

// The root of a dictionary: turns the bytes of a dictionary file into an entry reader, hands it
// to every entry, loads all entries on the root's loading groups and fails the whole parse with
// "can't parse dictionary" when any group fails. A root is parsed once; its loader publishes it
// only after a parse that returned, and from then on it is only read.
//
// Every group has ended before a parse returns or raises, and only then is the reader released,
// so no group reads from a released reader or from a root its loader has already dropped.
class DictionaryBase
{
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    DictionaryBase() = default;
    virtual ~DictionaryBase() = default;
    DictionaryBase(const DictionaryBase&) = delete;
    DictionaryBase& operator=(const DictionaryBase&) = delete;

    // The version of the file last applied; 0 before.
    int32_t Version() const { return _version; }

    // The binary form. The parse takes the bytes (the caller's vector is left empty), except when
    // the file's header already fails, which raises before any entry is touched.
    void ParseBinary(std::vector<uint8_t>& content, std::optional<TimePoint> startTime = std::nullopt,
                     LoadingTimes* loadingTimes = nullptr);
    // The JSON form, as UTF-8 bytes or text. The raw text is dropped once the document is parsed,
    // before the tables are built; malformed text raises the parser's error unwrapped and leaves
    // the caller's content.
    void ParseJson(std::vector<uint8_t>& content, std::optional<TimePoint> startTime = std::nullopt,
                   LoadingTimes* loadingTimes = nullptr);
    void ParseJson(std::string& content, std::optional<TimePoint> startTime = std::nullopt,
                   LoadingTimes* loadingTimes = nullptr);

    // Every entry of the root, in its fixed order.
    virtual std::vector<IDictionaryEntry*> GetEntries() = 0;

    // What the last parse's readers handed on besides the tables.
    const DictionaryLoadState& LoadState() const { return *_loadState; }

protected:
    using LoadingThreads = std::vector<std::unique_ptr<ThreadObject>>;

    // Starts the loading groups, waits for every one of them, then raises "can't parse
    // dictionary" with the error of the first failed group in list order as its inner error.
    virtual void LoadAll(TimePoint startTime, LoadingTimes* loadingTimes);
    // One started thread object per loading group, in list order.
    virtual LoadingThreads CreateLoadingThreads(TimePoint startTime, LoadingTimes* loadingTimes) = 0;
    // Wraps one group's action so that it hands back its failure as its result instead of raising,
    // and starts it on a pool worker, or runs it here when TryUseThreads is false.
    std::unique_ptr<ThreadObject> CreateThread(int32_t key, TimePoint startTime, LoadingTimes* loadingTimes,
                                               std::function<void()> action);
    // Stores under key the milliseconds from startTime to now, when a map is given.
    static void WriteLoadingTime(TimePoint startTime, LoadingTimes* loadingTimes, int32_t key);

private:
    void ParseJsonText(std::string_view text, std::optional<TimePoint> startTime, LoadingTimes* loadingTimes,
                       const std::function<void()>& dropContent);
    void ApplyDataSource(TimePoint startTime, LoadingTimes* loadingTimes,
                         const std::shared_ptr<IEntryReader>& reader);

    int32_t _version = 0;
    std::shared_ptr<DictionaryLoadState> _loadState = std::make_shared<DictionaryLoadState>();
};
}  // namespace DictionaryInfo
