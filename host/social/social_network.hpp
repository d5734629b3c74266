#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/ref.hpp"

namespace Host {

// The signed-in account's access token: whose it is and the text the services check.
struct SocialAccessToken {
    std::string userId;
    std::string token;
};

// What a login, graph query, link share or app request ended with. `rawResult` is the reply's
// text (a graph query's JSON); a cancelled or failed call has none.
struct SocialResult {
    bool cancelled = false;
    std::string error; // empty unless the call failed
    std::string rawResult;

    bool Succeeded() const { return !cancelled && error.empty(); }
};

// The social network's SDK as the game uses it: initialise once, report each activation of the
// app, log in with read permissions, graph GET queries, link shares and app requests. This
// desktop stand-in answers every call a frame after it is asked, on the main thread, and only
// while the requester lives; what it answers is scripted through its public fields.
//
// Its account starts from the environment when set (TORVIK_SOCIAL_ID, TORVIK_SOCIAL_NAME,
// TORVIK_SOCIAL_TOKEN, and TORVIK_SOCIAL_PICTURES for the profile-picture address), so a run of
// the built program can sign in against a test service.
class SocialNetwork final : public Subsystem {
public:
    using Callback = std::function<void(const SocialResult&)>;
    enum class Outcome { Complete, Cancelled, Error };

    explicit SocialNetwork(Engine&);

    bool IsInitialized() const { return initialized_; }
    void Init(Object& requester, std::function<void()> onInitComplete);
    void ActivateApp() { ++activations_; }

    bool IsLoggedIn() const { return loggedIn_.has_value(); }
    // The signed-in account's token; none while logged out.
    const std::optional<SocialAccessToken>& CurrentAccessToken() const { return loggedIn_; }
    void LogInWithReadPermissions(std::vector<std::string> permissions, Object& requester, Callback done);
    void LogOut() { loggedIn_.reset(); }
    // A GET of the graph ("me?fields=name", "/me/friends"); the result carries the raw JSON.
    void GraphGet(std::string query, Object& requester, Callback done);
    void ShareLink(std::string url, std::string title, std::string description, Object& requester, Callback done);
    void AppRequest(std::string message, Object& requester, Callback done);
    // The public profile-picture address of a user, "<pictureBase>/<id>/picture"; empty when
    // no picture service is set. The id must already be safe for a path segment.
    std::string PictureUrl(const std::string& userId) const;

    // --- the stand-in's script
    SocialAccessToken account;   // who a completed login signs in as
    std::string accountName;     // what "me?fields=name" answers
    std::string pictureBase;     // no trailing "/"
    Outcome loginOutcome = Outcome::Complete;
    Outcome shareOutcome = Outcome::Complete;
    Outcome requestOutcome = Outcome::Complete;
    // A reply text per graph query, in place of the built-in ones.
    std::map<std::string, std::string> graphReplies;

    // --- what the app did, for tests
    int Activations() const { return activations_; }
    int InitCalls() const { return initCalls_; }
    const std::vector<std::vector<std::string>>& Logins() const { return logins_; }
    const std::vector<std::string>& GraphQueries() const { return queries_; }
    struct Share {
        std::string url, title, description;
    };
    const std::vector<Share>& Shares() const { return shares_; }
    const std::vector<std::string>& Requests() const { return requests_; }

    void BeginFrame() override;

private:
    struct Waiting {
        Ref<Object> requester;
        std::function<void()> done;
    };
    void Later(Object& requester, std::function<void()> done);
    static SocialResult ResultOf(Outcome outcome);

    bool initialized_ = false;
    bool initializing_ = false;
    int activations_ = 0;
    int initCalls_ = 0;
    std::optional<SocialAccessToken> loggedIn_;
    std::vector<std::vector<std::string>> logins_;
    std::vector<std::string> queries_;
    std::vector<Share> shares_;
    std::vector<std::string> requests_;
    std::vector<Waiting> waiting_;
};

} // namespace Host
