#pragma once

#include <QString>

// Notifications by name to every program of the user that listens, delivered at
// once, with no object and no user information. GUI thread.
class DistributedNotificationCenter {
public:
    virtual ~DistributedNotificationCenter() = default;
    virtual void post(const QString& name) = 0;
};
