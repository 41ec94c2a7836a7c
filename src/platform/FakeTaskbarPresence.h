#pragma once

#include "platform/TaskbarPresence.h"

#include <QStringList>

// Test double: what was asked, in order ("shown", "hidden", "activate").
class FakeTaskbarPresence final : public TaskbarPresence {
public:
    QStringList calls;

    void setShown(bool shown) override { calls << (shown ? QStringLiteral("shown") : QStringLiteral("hidden")); }
    void activate() override { calls << QStringLiteral("activate"); }
};
