#pragma once

#include <QString>

#include <optional>

// Starting the application when the user logs in. GUI thread; every call goes to
// the system, nothing is cached.
class LoginItemService {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItemService() = default;

    virtual Status status() const = 0;
    // Nothing on success, else the system's text for the failure.
    virtual std::optional<QString> registerItem() = 0;
    // Nothing registered counts as success.
    virtual std::optional<QString> unregisterItem() = 0;
};
