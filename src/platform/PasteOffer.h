#pragma once

#include <QString>

#include <functional>
#include <optional>

// A text this process offers to the desktop to be pasted: it holds the clipboard
// and, where asked, the primary selection (what terminals paste with Shift+Insert),
// and tells when a window of the program with the keyboard focus has taken it.
// Used on the GUI thread.
class PasteOffer {
public:
    enum class Selections { clipboard, clipboardAndPrimary };
    using Taken = std::function<void()>;

    virtual ~PasteOffer() = default;

    // Holds `which` with `text` in place of what they held; false when it cannot
    // (no display, another program would not let go). `taken` runs on the GUI thread
    // the first time the program owning window `focus` (any program for 0 or 1) asks
    // for the text, never after the next offer().
    virtual bool offer(const QString& text, Selections which, quint64 focus, Taken taken) = 0;
    // The text it holds the clipboard with, while nobody else took the clipboard since.
    virtual std::optional<QString> heldText() const = 0;
    // Lets go of the primary selection, if it still holds it.
    virtual void releasePrimary() = 0;

    // The X display's.
    static PasteOffer& system();
};
