#pragma once

#include "platform/UserNotificationRequest.h"

#include <functional>
#include <optional>

// The desktop's notification service. Answers come back on the GUI thread, either
// before the call returns or later; a handler is never called after the centre is gone.
class UserNotificationCenter {
public:
    using AuthorizationHandler = std::function<void(bool granted)>;
    // Nothing on success, else the reason the notification could not be shown.
    using CompletionHandler = std::function<void(const std::optional<QString>& error)>;

    virtual ~UserNotificationCenter() = default;

    // Whether notifications with alert and sound can be shown.
    virtual void requestAuthorization(AuthorizationHandler handler) = 0;
    virtual void add(const UserNotificationRequest& request, CompletionHandler handler) = 0;
};
