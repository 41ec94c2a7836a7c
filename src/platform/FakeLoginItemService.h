#pragma once

#include "platform/LoginItemService.h"

#include <QStringList>

// Test double: registration flips the status unless `refusal` is set, which every
// change then fails with. `calls` records "register" and "unregister".
class FakeLoginItemService final : public LoginItemService {
public:
    Status current = Status::notRegistered;
    std::optional<QString> refusal;
    QStringList calls;

    Status status() const override { return current; }
    std::optional<QString> registerItem() override
    {
        calls << QStringLiteral("register");
        if (refusal)
            return refusal;
        current = Status::enabled;
        return std::nullopt;
    }
    std::optional<QString> unregisterItem() override
    {
        calls << QStringLiteral("unregister");
        if (refusal)
            return refusal;
        current = Status::notRegistered;
        return std::nullopt;
    }
};
