/*
 * Answers social calls from scripted outcomes at the next BeginFrame. A call records its arguments
 * for tests and queues a closure through Later; BeginFrame settles the initialisation flags and
 * then runs the closures queued before it. Logins, graph queries, shares and app requests share
 * that one queue, so answers come in the order of the calls.
 */
#include "host/social/social_network.hpp"

#include <cstdlib>

#include "host/core/component.hpp"
#include "host/core/data_value.hpp"

namespace Host {

namespace {

// A variable set to empty text counts as unset and gives the fallback.
std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}

} // namespace

SocialNetwork::SocialNetwork(Engine&)
    : account{Env("TORVIK_SOCIAL_ID", "1000000000000001"), Env("TORVIK_SOCIAL_TOKEN", "")},
      accountName(Env("TORVIK_SOCIAL_NAME", "Desktop Player")), pictureBase(Env("TORVIK_SOCIAL_PICTURES", "")) {}

// After a first call IsInitialized stays false until the next BeginFrame, which sets it before
// running onInitComplete, so that callback already sees an initialised network.
void SocialNetwork::Init(Object& requester, std::function<void()> onInitComplete) {
    ++initCalls_;
    initializing_ = true;
    Later(requester, std::move(onInitComplete));
}

void SocialNetwork::Later(Object& requester, std::function<void()> done) {
    waiting_.push_back({Ref<Object>(&requester), std::move(done)});
}

SocialResult SocialNetwork::ResultOf(Outcome outcome) {
    SocialResult r;
    if (outcome == Outcome::Cancelled) r.cancelled = true;
    if (outcome == Outcome::Error) r.error = "the social network refused the call";
    return r;
}

// The outcome is fixed at the call, but `account` is read at delivery. loggedIn_ is set before
// `done` runs so the callback can read the token; if the requester is gone by then, no sign-in
// happens either.
void SocialNetwork::LogInWithReadPermissions(std::vector<std::string> permissions, Object& requester, Callback done) {
    logins_.push_back(std::move(permissions));
    const Outcome outcome = loginOutcome;
    Later(requester, [this, outcome, done = std::move(done)] {
        SocialResult r = ResultOf(outcome);
        if (r.Succeeded()) loggedIn_ = account;
        if (done) done(r);
    });
}

void SocialNetwork::GraphGet(std::string query, Object& requester, Callback done) {
    queries_.push_back(query);
    Later(requester, [this, query = std::move(query), done = std::move(done)] {
        SocialResult r;
        // A planted reply wins over the login check, so a scripted query answers even while logged
        // out. The lookup happens at delivery, so a reply planted after the call still counts.
        if (auto planted = graphReplies.find(query); planted != graphReplies.end()) {
            r.rawResult = planted->second;
        } else if (!loggedIn_) {
            r.error = "not logged in";
        } else if (query == "me?fields=name") {
            DataValue reply = DataValue::MakeObject();
            reply.Set("name", accountName);
            reply.Set("id", loggedIn_->userId);
            r.rawResult = WriteData(reply, false);
        } else if (query == "/me/friends") {
            r.rawResult = R"({"data":[]})";
        } else {
            r.error = "unknown graph query";
        }
        if (done) done(r);
    });
}

void SocialNetwork::ShareLink(std::string url, std::string title, std::string description, Object& requester,
                              Callback done) {
    shares_.push_back({std::move(url), std::move(title), std::move(description)});
    const Outcome outcome = shareOutcome;
    Later(requester, [outcome, done = std::move(done)] {
        if (done) done(ResultOf(outcome));
    });
}

void SocialNetwork::AppRequest(std::string message, Object& requester, Callback done) {
    requests_.push_back(std::move(message));
    const Outcome outcome = requestOutcome;
    Later(requester, [outcome, done = std::move(done)] {
        if (done) done(ResultOf(outcome));
    });
}

std::string SocialNetwork::PictureUrl(const std::string& userId) const {
    if (pictureBase.empty() || userId.empty()) return {};
    return pictureBase + "/" + userId + "/picture";
}

void SocialNetwork::BeginFrame() {
    if (initializing_) {
        initializing_ = false;
        initialized_ = true;
    }
    if (waiting_.empty()) return;
    // Callbacks may queue new calls; with the queue swapped out, these land in the emptied
    // waiting_ and are answered next frame without disturbing this loop.
    std::vector<Waiting> done;
    done.swap(waiting_);
    for (Waiting& w : done) {
        if (!w.requester || !w.done) continue;
        Engine::Guard(dynamic_cast<const Component*>(w.requester.Get()), "social callback", w.done);
    }
}

} // namespace Host
