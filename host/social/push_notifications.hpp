#pragma once
#include <functional>
#include <string>

#include "host/core/engine.hpp"
#include "host/core/ref.hpp"

namespace Host {

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
enum class PushDisplay { None, InAppAlert, Notification };

// The push-notification client as the app's start-up uses it. The desktop stand-in receives
// nothing and writes nothing, whatever log level is asked for; it only keeps what it was told,
// so tests can see it.
class PushNotifications final : public Subsystem {
public:
    struct Handlers {
        std::function<void(const std::string&)> received; // the notification's payload
        std::function<void(const std::string&)> opened;
    };

    explicit PushNotifications(Engine&) {}

    // The stand-in writes nothing at any level.
    void SetLogLevel(PushLogLevel, PushLogLevel) {}
    // Starts the client for an application id; the handlers run only while `owner` lives.
    void StartInit(const std::string& appId, Object& owner, Handlers handlers) {
        appId_ = appId;
        owner_.Reset(&owner);
        handlers_ = std::move(handlers);
        started_ = true;
    }
    // How a notification that arrives while the app is in front is shown.
    void InFocusDisplaying(PushDisplay display) { display_ = display; }

    bool Started() const { return started_; }
    const std::string& AppId() const { return appId_; }
    PushDisplay Display() const { return display_; }

private:
    bool started_ = false;
    std::string appId_;
    Ref<Object> owner_;
    Handlers handlers_;
    PushDisplay display_ = PushDisplay::InAppAlert;
};

} // namespace Host
