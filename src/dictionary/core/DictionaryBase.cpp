#include "dictionary/core/DictionaryBase.h"

#include <any>
#include <exception>
#include <stdexcept>

#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/DictionaryAttributes.h"
#include "dictionary/core/JsonEntryReader.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSON.h"
#include "net/JSONNode.h"

namespace DictionaryInfo
{
void DictionaryBase::ParseBinary(std::vector<uint8_t>& content, std::optional<TimePoint> startTime,
                                 LoadingTimes* loadingTimes)
{
    const TimePoint start = startTime.value_or(Clock::now());
    // The reader takes the bytes only once its header has parsed.
    auto reader = std::make_shared<BinaryEntryReader>(std::move(content));
    content.clear();
    content.shrink_to_fit();
    ApplyDataSource(start, loadingTimes, reader);
}

void DictionaryBase::ParseJson(std::vector<uint8_t>& content, std::optional<TimePoint> startTime,
                               LoadingTimes* loadingTimes)
{
    ParseJsonText(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), startTime,
                  loadingTimes,
                  [&]
                  {
                      content.clear();
                      content.shrink_to_fit();
                  });
}

void DictionaryBase::ParseJson(std::string& content, std::optional<TimePoint> startTime,
                               LoadingTimes* loadingTimes)
{
    ParseJsonText(content, startTime, loadingTimes,
                  [&]
                  {
                      content.clear();
                      content.shrink_to_fit();
                  });
}

void DictionaryBase::ParseJsonText(std::string_view text, std::optional<TimePoint> startTime,
                                   LoadingTimes* loadingTimes, const std::function<void()>& dropContent)
{
    const TimePoint start = startTime.value_or(Clock::now());
    SimpleJson::JSONNodePtr document;
    std::string error;
    // As UTF-8 text, so that the strings of the tables keep their characters.
    if (!SimpleJson::JSON::TryParse(text, document, error))
        throw Serialization::SerializationError(error);
    if (!document || !document->IsObject())
        throw Serialization::SerializationError("the dictionary's JSON form is not an object");
    auto reader = std::make_shared<JsonEntryReader>(std::move(document));
    // The raw text goes before the tables are built.
    dropContent();
    ApplyDataSource(start, loadingTimes, reader);
}

void DictionaryBase::ApplyDataSource(TimePoint startTime, LoadingTimes* loadingTimes,
                                     const std::shared_ptr<IEntryReader>& reader)
{
    _version = reader->Version();
    try
    {
        if (auto* context = reader->Context())
            _loadState = context->GetShared<DictionaryLoadState>();
        for (IDictionaryEntry* entry : GetEntries())
            entry->SetReader(reader);
        LoadAll(startTime, loadingTimes);
    }
    catch (...)
    {
        reader->Dispose();
        throw;
    }
    // Normally the entry that gave back the last reference has disposed it already.
    reader->Dispose();
}

void DictionaryBase::LoadAll(TimePoint startTime, LoadingTimes* loadingTimes)
{
    LoadingThreads threads = CreateLoadingThreads(startTime, loadingTimes);
    std::exception_ptr firstError;
    // Every group is waited for, also after a failure: the reader and the entries stay alive
    // until the last one has ended.
    for (auto& thread : threads)
    {
        thread->Join();
        if (firstError)
            continue;
        if (thread->Failed())
        {
            firstError = std::make_exception_ptr(std::runtime_error(thread->Error()));
        }
        else if (const auto* error = std::any_cast<std::exception_ptr>(&thread->Result()); error && *error)
        {
            firstError = *error;
        }
    }
    if (!firstError)
        return;
    try
    {
        std::rethrow_exception(firstError);
    }
    catch (...)
    {
        std::throw_with_nested(std::runtime_error("can't parse dictionary"));
    }
}

std::unique_ptr<ThreadObject> DictionaryBase::CreateThread(int32_t key, TimePoint startTime,
                                                           LoadingTimes* loadingTimes,
                                                           std::function<void()> action)
{
    ThreadObject::Function wrapper = [key, startTime, loadingTimes, action = std::move(action)]() -> std::any
    {
        try
        {
            action();
            WriteLoadingTime(startTime, loadingTimes, key);
            return {};
        }
        catch (...)
        {
            return std::current_exception();
        }
    };
    if (DictionaryAttributes::TryUseThreads.load())
        return std::make_unique<ThreadObject>(std::move(wrapper));
    return std::make_unique<ThreadlessObject>(std::move(wrapper));
}

void DictionaryBase::WriteLoadingTime(TimePoint startTime, LoadingTimes* loadingTimes, int32_t key)
{
    if (loadingTimes == nullptr)
        return;
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - startTime;
    loadingTimes->Set(key, elapsed.count());
}
}  // namespace DictionaryInfo
