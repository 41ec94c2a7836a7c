#pragma once

#include "foundation/Scheduler.h"
#include "platform/Clipboard.h"
#include "platform/PasteKeystroke.h"

#include <QString>

#include <chrono>
#include <optional>

// Pastes text into the window in front while keeping the user's clipboard: what
// the clipboard held is saved, the text put there, the paste shortcut sent, and
// a moment later the saved contents go back (unless someone else has filled
// the clipboard meanwhile). Pastes close together restore the contents from
// before the first. On the GUI thread.
class HostTextInjector {
public:
    HostTextInjector(Clipboard& clipboard, PasteKeystroke& keystroke, Scheduler& scheduler = Scheduler::standard(),
                     std::chrono::milliseconds restoreDelay = std::chrono::milliseconds(500));
    ~HostTextInjector();
    HostTextInjector(const HostTextInjector&) = delete;
    HostTextInjector& operator=(const HostTextInjector&) = delete;

    static HostTextInjector& shared();

    // True once the shortcut was sent; false when there is no clipboard or the
    // shortcut could not be sent (the clipboard is then put back at once).
    bool paste(const QString& text);

private:
    void restore();

    Clipboard& m_clipboard;
    PasteKeystroke& m_keystroke;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_restoreDelay;
    std::optional<Clipboard::Contents> m_saved;
    QString m_pasted;
    Scheduler::TimerId m_restoreTimer = 0;
};
