#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's keyboard input sources (input methods), by identifier. GUI thread.
class InputSources {
public:
    virtual ~InputSources() = default;
    // The current source; none when it cannot be read.
    virtual std::optional<QString> currentSourceId() = 0;
    // Every installed source, enabled or not; none when no list can be had.
    virtual std::optional<QStringList> installedSourceIds() = 0;
    // Makes the source current; true when the desktop reports success.
    virtual bool select(const QString& id) = 0;
};
