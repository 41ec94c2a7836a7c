#pragma once

#include "platform/DistributedNotificationCenter.h"

#include <QStringList>

// Stand-in for tests: the names posted, in order.
class FakeDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    void post(const QString& name) override { posted.append(name); }
    QStringList posted;
};
