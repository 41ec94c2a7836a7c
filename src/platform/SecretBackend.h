#pragma once

#include <QString>

#include <functional>

// The items of one service in the desktop's secret service (generic passwords
// keyed by name). Every operation answers later, on the GUI thread.
class SecretBackend {
public:
    enum class Outcome { Done, NotFound, Failed };
    using ReadDone = std::function<void(Outcome outcome, const QString& value)>;
    using WriteDone = std::function<void(Outcome outcome)>;

    virtual ~SecretBackend() = default;

    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& value, WriteDone done) = 0;
    // An item that does not exist answers NotFound.
    virtual void remove(const QString& key, WriteDone done) = 0;
};
