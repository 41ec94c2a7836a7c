/*
 * Lends the clipboard to a run of pastes. m_saved is set from the first paste until restore(), the
 * timer is armed anew by each paste, and m_pasted lets restore() tell whether the clipboard still
 * holds the last text put there.
 */
#include "plugins/HostTextInjector.h"

HostTextInjector::HostTextInjector(Clipboard& clipboard, PasteKeystroke& keystroke, Scheduler& scheduler,
                                   std::chrono::milliseconds restoreDelay)
    : m_clipboard(clipboard), m_keystroke(keystroke), m_scheduler(scheduler), m_restoreDelay(restoreDelay)
{
}

HostTextInjector::~HostTextInjector()
{
    m_scheduler.cancel(m_restoreTimer);
}

HostTextInjector& HostTextInjector::shared()
{
    static auto* const injector = new HostTextInjector(Clipboard::system(), PasteKeystroke::system());
    return *injector;
}

bool HostTextInjector::paste(const QString& text)
{
    // With A on the clipboard, pasting B and soon after C saves only A; saving again would bring
    // back B.
    if (!m_saved) {
        m_saved = m_clipboard.contents();
        if (!m_saved)
            return false;
    }
    // Left running, the earlier timer could restore A before C has been read.
    m_scheduler.cancel(m_restoreTimer);
    m_restoreTimer = 0;
    if (!m_clipboard.setText(text)) {
        restore();
        return false;
    }
    m_pasted = text;
    if (!m_keystroke.post(PasteKeystroke::Shortcut::clipboardPaste)) {
        restore();
        return false;
    }
    // The application in front reads the clipboard after it gets the shortcut.
    m_restoreTimer = m_scheduler.singleShot(m_restoreDelay, [this] { restore(); });
    return true;
}

void HostTextInjector::restore()
{
    m_restoreTimer = 0;
    // Emptied on every path, so the next paste saves afresh.
    const std::optional<Clipboard::Contents> saved = std::exchange(m_saved, std::nullopt);
    if (saved && m_clipboard.text() == m_pasted)
        m_clipboard.setContents(*saved);
    m_pasted.clear();
}
