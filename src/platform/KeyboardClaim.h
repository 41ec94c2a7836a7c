#pragma once

#include <QString>

#include <optional>

// Which running copy of the application may hold the keyboard: per user, whatever
// display a copy shows on. The copy that holds the claim keeps a lock on a file of
// the user's runtime folder, which the system lets go however the copy ends, and
// writes its display into it, so that another copy can say which one holds it.
// The claim fails safe: a path it cannot use (a folder, a link, a file that is not
// the user's own or that the user cannot open, a folder it cannot create the file
// in, any error) takes nothing, so that no copy connects the keyboard on it.
class KeyboardClaim {
public:
    explicit KeyboardClaim(QString path);
    ~KeyboardClaim();
    KeyboardClaim(const KeyboardClaim&) = delete;
    KeyboardClaim& operator=(const KeyboardClaim&) = delete;

    // <runtime folder>/lab.morvu.qivletconfig.keyboard; without $XDG_RUNTIME_DIR, the
    // same name in the application's state folder (made when missing).
    static QString defaultPath();
    // The display this program shows on ($DISPLAY, else $WAYLAND_DISPLAY); may be empty.
    static QString ownDisplay();

    // Why the path could not be used for the claim.
    struct Problem {
        enum class Kind {
            folder,             // a folder stands at the path
            link,               // a symbolic link stands at the path
            notAFile,           // another kind of file (a pipe, a socket, a device)
            otherUsersFile,     // a file of another user (`owner`)
            noAccess,           // the user's own file, which it may not read and write
            folderMissing,      // `folder` does not exist
            folderNotWritable,  // the file cannot be made in `folder`
            lockFailed,         // the file opened, but no lock could be asked for
            other,              // any other error (`error`)
        };
        Kind kind = Kind::other;
        QString path;
        QString folder;
        uint owner = 0;
        QString error;  // the system's words for the error, where there is one
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // Takes the claim unless another copy holds it or the path cannot be used; true
    // only when this copy holds it (also when it did already). `display` is written
    // for the others to read. The claim is held only while the path names the file
    // locked: a claim whose file was removed or replaced meanwhile is taken again
    // (false when another copy was first), so that asked every few seconds, two
    // copies never both hold it for longer; taken again, it keeps saying whether this
    // copy uses the keyboard (setInUse).
    bool take(const QString& display);
    bool isHeld() const { return m_descriptor >= 0; }
    // Why the last take() took nothing though nobody else holds the claim; nothing
    // when it took the claim or another copy holds it.
    const std::optional<Problem>& problem() const { return m_problem; }
    void release();
    // While held: whether this copy uses the keyboard now (connected to it, or about
    // to be), for a daemon that starts meanwhile to read (studioUsesKeyboard).
    void setInUse(bool inUse);

    // A copy holds the claim at `path` and uses the keyboard: a daemon that starts
    // then leaves the keyboard to it until it is asked for a lease or the copy is done.
    static bool studioUsesKeyboard(const QString& path);

    // Who holds the claim other than this copy: the display it wrote (empty when it
    // has none), its process (0 when not known), that process's program name (empty
    // when not known) and whether it uses the keyboard now (see setInUse). A holder
    // that wrote nothing is found by its lock.
    struct Holder {
        QString display;
        qint64 pid = 0;
        QString program;
        bool usesKeyboard = false;
        friend bool operator==(const Holder&, const Holder&) = default;
    };
    // Nothing when nobody else holds it (or the path cannot be used).
    std::optional<Holder> otherHolder() const;

private:
    void write();

    QString m_path;
    int m_descriptor = -1;
    QString m_display;
    bool m_inUse = false;
    std::optional<Problem> m_problem;
};
