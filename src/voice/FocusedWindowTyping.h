#pragma once

#include "platform/Clipboard.h"
#include "platform/PasteKeystroke.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class FocusedWindow;
class InputAccess;
class KeyPoster;
class PasteOffer;
class Scheduler;

// Types a dictation's text into the window it was dictated for, and only there,
// the way that window takes a paste: Control-V, or Shift-Insert into a terminal
// with the text in the primary selection too; the clipboard's (and the
// selection's) earlier contents go back a moment after the window took the text.
// A window that did not ask for the text within kPasteTakenDeadline leaves it on
// the clipboard, and the outcome says so. Where the paste cannot be sent, the text
// is typed key by key. Each step it takes is told to the log. GUI thread only;
// what is still scheduled when it goes does nothing.
class FocusedWindowTyping {
public:
    struct Services {
        Scheduler& scheduler;
        InputAccess& inputAccess;
        Clipboard& clipboard;
        PasteOffer& pasteOffer;
        PasteKeystroke& pasteKeystroke;
        KeyPoster& keyPoster;
        FocusedWindow& focusedWindow;
    };
    // typed: the window took the text (or it was typed key by key); copied: it is on
    // the clipboard, the window never asked for it; failed: nothing was typed.
    enum class Outcome { typed, copied, failed };
    struct Result {
        Outcome outcome = Outcome::failed;
        // With copied: the shortcut that pastes it there ("Ctrl+V", "Shift+Insert").
        QString shortcut;
    };
    using Log = std::function<void(const QString& line)>;
    using Done = std::function<void(const Result& result)>;

    // The clipboard gets its earlier contents back this long after the window took the text.
    static constexpr std::chrono::milliseconds kPasteboardRestoreDelay{250};
    // A window that pastes has asked for the text by then.
    static constexpr std::chrono::milliseconds kPasteTakenDeadline{1500};
    // The pause after each piece typed key by key.
    static constexpr std::chrono::milliseconds kUnicodePieceInterval{5};

    FocusedWindowTyping(Services services, Log log);
    ~FocusedWindowTyping();
    FocusedWindowTyping(const FocusedWindowTyping&) = delete;
    FocusedWindowTyping& operator=(const FocusedWindowTyping&) = delete;

    // Types `text` into the focused window, provided `focus` still has the focus;
    // `done` gets the outcome, later.
    void type(const QString& text, quint64 focus, Done done);

private:
    struct Paste;
    // False when the paste could not be sent (the clipboard is as it was then).
    bool paste(const QString& text, quint64 focus, const Done& done);
    void finishPaste(const std::shared_ptr<Paste>& paste, bool taken);
    // Puts the earlier contents back while the clipboard still holds the text.
    void restoreClipboard(const Paste& paste);
    // Types the keysyms from `index` on, one piece each, the pieces paced apart.
    void typePieces(QList<quint32> keysyms, qsizetype index, bool retried, Done done);

    Services m_services;
    Log m_log;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
