#pragma once

#include <QString>

#include <optional>

// Which running copy of the application may hold the keyboard: per user, whatever
// display a copy shows on. The copy that holds the claim keeps a lock on a file of
// the user's runtime folder, which the system lets go however the copy ends, and
// writes its display into it, so that another copy can say which one holds it.
// A file there that is not the user's own is never used.
class KeyboardClaim {
public:
    explicit KeyboardClaim(QString path);
    ~KeyboardClaim();
    KeyboardClaim(const KeyboardClaim&) = delete;
    KeyboardClaim& operator=(const KeyboardClaim&) = delete;

    // <runtime folder>/lab.morvu.qivletconfig.keyboard, with the uid when the folder
    // is the shared /tmp.
    static QString defaultPath();
    // The display this program shows on ($DISPLAY, else $WAYLAND_DISPLAY); may be empty.
    static QString ownDisplay();

    // Takes the claim unless another copy holds it; true when this copy holds it
    // (also when it did already). `display` is written for the others to read.
    bool take(const QString& display);
    bool isHeld() const { return m_descriptor >= 0; }
    void release();
    // While held: whether this copy uses the keyboard now (connected to it, or about
    // to be), for a daemon that starts meanwhile to read (studioUsesKeyboard).
    void setInUse(bool inUse);

    // A copy holds the claim at `path` and uses the keyboard: a daemon that starts
    // then leaves the keyboard to it until it is asked for a lease or the copy is done.
    static bool studioUsesKeyboard(const QString& path);

    // Another copy that holds the claim: its display (empty when it has none) and
    // process; nothing when nobody else holds it.
    struct Holder {
        QString display;
        qint64 pid = 0;
    };
    std::optional<Holder> otherHolder() const;

private:
    void write();

    QString m_path;
    int m_descriptor = -1;
    QString m_display;
    bool m_inUse = false;
};
