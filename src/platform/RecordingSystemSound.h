#pragma once

#include "platform/SystemSound.h"

#include <QSet>
#include <QStringList>

// Stand-in for tests: holds the sounds in `available` and records every call in
// order ("stop Bottle", "play Bottle", "beep"), plays included that find no sound.
class RecordingSystemSound final : public SystemSound {
public:
    QSet<QString> available{QStringLiteral("Bottle")};
    QStringList calls;

    bool contains(const QString& name) const override { return available.contains(name); }
    void stop(const QString& name) override { calls << QStringLiteral("stop ") + name; }
    void play(const QString& name) override { calls << QStringLiteral("play ") + name; }
    void beep() override { calls << QStringLiteral("beep"); }
};
