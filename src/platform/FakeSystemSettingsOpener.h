#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QStringList>

// Stand-in for tests: records the addresses it was asked to open.
class FakeSystemSettingsOpener final : public SystemSettingsOpener {
public:
    QStringList opened;
    void open(const QString& address) override { opened << address; }
};
