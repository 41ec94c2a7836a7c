#pragma once

#include "platform/UserNotificationCenter.h"

#include <QList>

// Records what is asked and answers at once, as set up.
class FakeUserNotificationCenter final : public UserNotificationCenter {
public:
    bool grantsAuthorization = true;
    std::optional<QString> addError;  // set: every add fails with it

    int authorizationRequests = 0;
    QList<UserNotificationRequest> added;  // also the failed ones

    void requestAuthorization(AuthorizationHandler handler) override;
    void add(const UserNotificationRequest& request, CompletionHandler handler) override;
};
