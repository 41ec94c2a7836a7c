#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Follows the transcript an AI tool keeps of one session (JSON lines, appended) for
// the moments the tool records and no hook reports: the user interrupted the turn
// (at the tool's permission dialog or while it worked), and, where the tool records
// it, a call the user let run at that dialog.
//
// Only a regular file of this user is read, from where the last read ended, at most
// kMaxRead bytes at a time; a line longer than kMaxLine is skipped unread. What is
// read is looked at and let go: the follower keeps where it is, never the text
// (an incomplete last line is read again once it is complete).
//
// The transcript is followed by its path, not as the file first opened: where it
// starts is at the end of the file that is there when following begins (what it held
// is from before), and at the start of any other that is at the path later (one the
// tool had not written yet, or writes anew there once the first was renamed, removed
// or replaced), as of one that shrank (cut short and written again).
class TranscriptFollower {
public:
    static constexpr qint64 kMaxLine = 64 * 1024;
    static constexpr qint64 kMaxRead = 256 * 1024;

    // How the tool writes those moments.
    enum class Dialect {
        claude,  // a user entry "[Request interrupted by user]" or "… for tool use]"; "call-started"
        codex,   // an event "turn_aborted"; its approvals are not recorded
    };
    enum class Entry {
        other,
        interrupt,    // the user ended the turn
        callStarted,  // a tool's call begins: let run, at the dialog or without one
    };

    struct Read {
        bool readable = false;  // the path names a regular file of this user
        Entry last = Entry::other;  // the last entry of those two kinds among the lines read
        bool more = false;      // more is there than this read took
    };

    TranscriptFollower(const QString& path, Dialect dialect);

    // Reads what was appended since the last read, up to kMaxRead bytes.
    Read read();

    const QString& path() const { return m_path; }
    bool isReadable() const { return m_readable; }
    // What one line (without its newline) of a `dialect` transcript is.
    static Entry entryOf(QByteArrayView line, Dialect dialect);

private:
    QString m_path;
    Dialect m_dialect;
    bool m_readable = false;
    bool m_skipping = false;  // inside a line longer than kMaxLine
    dev_t m_device = 0;
    ino_t m_inode = 0;
    qint64 m_offset = 0;  // where the next read starts: the start of a line, unless skipping
};
