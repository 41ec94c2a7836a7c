#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <memory>

// Append-only line log. One open handle per file in the process; each line goes
// out in a single O_APPEND write, so lines from threads or from other processes
// never interleave; only a regular file is written, and opening never waits
// (BoundedLog). append() writes at once; post() hands the line to the log's
// writer thread so the caller never waits on the disk.
class TextLog {
public:
    struct Options {
        bool noFollow = false;  // refuse to open a symbolic link
        // A line that would take the log past it first moves the log to "<path>.1"
        // (BoundedLog); 0: no bound.
        std::size_t maxBytes = 0;
    };

    // The shared log of `path`; the folder is created (0700) and the file 0600.
    static std::shared_ptr<TextLog> open(const QString& path, Options options);
    static std::shared_ptr<TextLog> open(const QString& path) { return open(path, Options{}); }

    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    QString path() const;
    bool isOpen() const;

    // `line` without its line feed; one is added.
    bool append(const QByteArray& line);
    bool append(const QString& line) { return append(line.toUtf8()); }
    void post(const QByteArray& line);
    void post(const QString& line) { post(line.toUtf8()); }
    // Waits until every posted line is written.
    void flush();

    // The line forms of the system's logs.
    static QString isoLine(const QDateTime& time, const QString& message);        // "[2026-01-01T09:00:00Z] m"
    static QString timeOfDayLine(const QDateTime& time, const QString& message);  // "[09:00:00.000] m"
    static QByteArray jsonLine(const QJsonObject& object);                        // compact, one line

    struct State;
private:
    explicit TextLog(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};
