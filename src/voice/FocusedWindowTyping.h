#pragma once

#include "platform/Clipboard.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class FocusedWindow;
class InputAccess;
class KeyPoster;
class PasteKeystroke;
class Scheduler;

// Types a dictation's text into the window it was dictated for, and only there:
// pasted through the clipboard, whose earlier contents go back a moment later, else
// key by key. Each step it takes is told to the log. GUI thread only; what is still
// scheduled when it goes does nothing.
class FocusedWindowTyping {
public:
    struct Services {
        Scheduler& scheduler;
        InputAccess& inputAccess;
        Clipboard& clipboard;
        PasteKeystroke& pasteKeystroke;
        KeyPoster& keyPoster;
        FocusedWindow& focusedWindow;
    };
    using Log = std::function<void(const QString& line)>;
    using Done = std::function<void(bool typed)>;

    // The clipboard gets its earlier contents back this long after a paste.
    static constexpr std::chrono::milliseconds kPasteboardRestoreDelay{250};
    // The pause after each piece typed key by key.
    static constexpr std::chrono::milliseconds kUnicodePieceInterval{5};

    FocusedWindowTyping(Services services, Log log);
    ~FocusedWindowTyping();
    FocusedWindowTyping(const FocusedWindowTyping&) = delete;
    FocusedWindowTyping& operator=(const FocusedWindowTyping&) = delete;

    // Types `text` into the focused window, provided `focus` still has the focus;
    // `done` gets whether it was posted (later when typed key by key).
    void type(const QString& text, quint64 focus, Done done);

private:
    bool paste(const QString& text);
    // Puts `backup` back while the clipboard still holds `pasted`.
    void restoreClipboard(const Clipboard::Contents& backup, const QString& pasted);
    // Types the keysyms from `index` on, one piece each, the pieces paced apart.
    void typePieces(QList<quint32> keysyms, qsizetype index, bool retried, Done done);

    Services m_services;
    Log m_log;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
