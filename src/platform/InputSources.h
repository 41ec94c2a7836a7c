#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop's keyboard input sources (input methods), by identifier. Every call
// answers through its completion, on the GUI thread: a backend that asks another
// process never waits for it, and one that knows at once may answer before the
// call returns. A completion never runs after the backend is gone.
class InputSources {
public:
    using SourceDone = std::function<void(const std::optional<QString>& id)>;
    using SourcesDone = std::function<void(const std::optional<QStringList>& ids)>;
    using SelectDone = std::function<void(bool selected)>;

    virtual ~InputSources() = default;
    // The current source; none when it cannot be read.
    virtual void currentSourceId(SourceDone done) = 0;
    // Every installed source, enabled or not; none when no list can be had.
    virtual void installedSourceIds(SourcesDone done) = 0;
    // Makes the source current; true when the desktop reports success.
    virtual void select(const QString& id, SelectDone done) = 0;
};
