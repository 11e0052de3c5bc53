#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/HttpTransport.h"

namespace IO
{
// A transport for tests: answers come from a script, every request is recorded, and nothing
// leaves the process. Answers are delivered in Pump, by the engine clock, under the same rules
// as libcurl's transport: a status of 400 or above fails, a file download writes the body to
// its file (a full disk is DiskSpace), and the time-out and stall limits apply.
class HttpScriptedTransport final : public HttpTransport
{
public:
    struct Answer
    {
        int32_t Status = 200;
        HttpHeaders Headers;
        std::vector<uint8_t> Body;
        // A failure of the transport itself (Connection, say) instead of a response.
        HttpFailure Failure = HttpFailure::None;
        std::string Error;
        // Engine real seconds after Send; delivered at the earliest in the next Pump.
        double DelaySeconds = 0;
        // Never answers: the transfer runs until it is aborted or a limit ends it.
        bool Hold = false;

        static Answer Text(std::string body, int32_t status = 200);
        static Answer Bytes(std::vector<uint8_t> body, int32_t status = 200);
        static Answer Fail(HttpFailure failure, std::string error = "scripted failure");
        static Answer Held();
    };

    HttpScriptedTransport();
    ~HttpScriptedTransport() override;

    // The answer to an address, matched whole first, then without its query ("?" on);
    // replaces an earlier one for it.
    void SetAnswer(const std::string& url, Answer answer);
    // For addresses without an answer; a 404 unless set.
    void SetDefaultAnswer(Answer answer);

    // Every request sent, in order.
    const std::vector<HttpRequest>& Requests() const { return _requests; }
    // Requests whose address, without its query, is `url` without its query.
    std::size_t CountRequests(const std::string& url) const;

    std::shared_ptr<HttpTransfer> Send(HttpRequest request) override;
    void Pump() override;
    void WaitForActivity(std::chrono::milliseconds) override {}
    std::size_t ActiveCount() const override;
    void AbortAll() override;

private:
    struct Pending;

    const Answer& AnswerFor(const std::string& url) const;
    void Deliver(Pending& pending);

    std::map<std::string, Answer> _answers;
    Answer _defaultAnswer;
    std::vector<HttpRequest> _requests;
    std::vector<std::shared_ptr<Pending>> _pending;
    std::shared_ptr<bool> _alive;
    bool _pumping = false;
};
}  // namespace IO
