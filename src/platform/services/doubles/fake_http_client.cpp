#include "platform/services/doubles/fake_http_client.hpp"

namespace platform {

void FakeHttpClient::SetReply(std::string url, FakeReply reply) {
    replies_.insert_or_assign(std::move(url), std::move(reply));
}

std::shared_ptr<WebRequest> FakeHttpClient::Get(std::string url, HttpOptions options) {
    requested_.push_back(url);
    auto request = std::make_shared<WebRequest>(url);
    auto scripted = replies_.find(url);
    FakeReply reply = scripted != replies_.end() ? scripted->second : FakeReply::Failure("no scripted reply");
    const int pumps = reply.afterPumps;
    pending_.push_back({request, std::move(reply), options.maxReplyBytes, pumps});
    return request;
}

void FakeHttpClient::Pump() {
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (Pending& pending : pending_) {
        if (pending.request.expired()) continue;  // dropped by its caller
        if (pending.pumpsLeft > 0 && --pending.pumpsLeft == 0) {
            due.push_back(std::move(pending));
        } else {
            waiting.push_back(std::move(pending));
        }
    }
    pending_ = std::move(waiting);
    for (Pending& pending : due) {
        auto request = pending.request.lock();
        if (!request) continue;
        const FakeReply& reply = pending.reply;
        if (reply.failure) {
            Fail(*request, *reply.failure, reply.status);
        } else if (reply.text.size() > pending.maxReplyBytes) {
            Fail(*request, "reply too large", reply.status);
        } else {
            Complete(*request, reply.status, reply.text);
        }
    }
}

}  // namespace platform
