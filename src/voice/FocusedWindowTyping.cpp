#include "voice/FocusedWindowTyping.h"

#include "foundation/Scheduler.h"
#include "platform/FocusedWindow.h"
#include "platform/InputAccess.h"
#include "platform/KeyPoster.h"
#include "platform/PasteKeystroke.h"
#include "platform/UnicodeKeysym.h"
#include "platform/XTestKeyPoster.h"
#include "studio/UserPerceivedCharacters.h"

FocusedWindowTyping::FocusedWindowTyping(Services services, Log log)
    : m_services(services)
    , m_log(std::move(log))
{
}

FocusedWindowTyping::~FocusedWindowTyping() { *m_alive = false; }

void FocusedWindowTyping::type(const QString& text, quint64 focus, Done done)
{
    if (text.isEmpty()) {
        done(false);
        return;
    }
    if (!m_services.inputAccess.preflightPostEventAccess()) {
        m_log(QStringLiteral("inject denied: no post event access"));
        done(false);
        return;
    }
    // A clean-up reply may come long after the stop: the text goes only to the
    // window it was dictated for.
    if (const quint64 now = m_services.focusedWindow.current(); now != focus) {
        m_log(QStringLiteral("inject denied: focus moved from window %1 to %2").arg(focus).arg(now));
        done(false);
        return;
    }
    if (paste(text)) {
        done(true);
        return;
    }
    m_log(QStringLiteral("inject fallback to unicode-synthesis"));
    QList<quint32> keysyms;
    for (const char32_t codePoint : text.toUcs4())
        keysyms.append(UnicodeKeysym::of(codePoint));
    typePieces(std::move(keysyms), 0, false, std::move(done));
}

bool FocusedWindowTyping::paste(const QString& text)
{
    Clipboard& clipboard = m_services.clipboard;
    const Clipboard::Contents backup = clipboard.contents().value_or(Clipboard::Contents{});
    if (!clipboard.setText(text)) {
        m_log(QStringLiteral("paste inject failed: pasteboard setString returned false"));
        restoreClipboard(backup, text);
        return false;
    }
    if (!m_services.pasteKeystroke.post()) {
        m_log(QStringLiteral("paste inject failed: cannot create CGEvent"));
        restoreClipboard(backup, text);
        return false;
    }
    m_log(QStringLiteral("paste inject posted Ctrl(+Shift)+V for text.count=%1").arg(UserPerceivedCharacters::count(text)));
    m_services.scheduler.singleShot(kPasteboardRestoreDelay, [this, alive = m_alive, backup, text] {
        if (*alive)
            restoreClipboard(backup, text);
    });
    return true;
}

void FocusedWindowTyping::restoreClipboard(const Clipboard::Contents& backup, const QString& pasted)
{
    // An empty backup leaves the dictated text; a copy the user made since stays.
    if (backup.isEmpty() || m_services.clipboard.text() != pasted)
        return;
    m_services.clipboard.setContents(backup);
}

void FocusedWindowTyping::typePieces(QList<quint32> keysyms, qsizetype index, bool retried, Done done)
{
    const quint32 keysym = keysyms.at(index);
    if (!m_services.keyPoster.post({{keysym, true}, {keysym, false}})) {
        // Every spare key code may still carry a piece typed moments ago: once
        // they are mapped back the piece gets one.
        if (!retried && m_services.keyPoster.spareCodeCount() == 0) {
            m_services.scheduler.singleShot(XTestKeyPoster::kMapBackDelay,
                                            [this, alive = m_alive, keysyms = std::move(keysyms), index,
                                             done = std::move(done)] {
                                                if (*alive)
                                                    typePieces(keysyms, index, true, done);
                                            });
            return;
        }
        done(false);
        return;
    }
    if (index + 1 == keysyms.size()) {
        done(true);
        return;
    }
    m_services.scheduler.singleShot(
        kUnicodePieceInterval,
        [this, alive = m_alive, keysyms = std::move(keysyms), index, done = std::move(done)] {
            if (*alive)
                typePieces(keysyms, index + 1, false, done);
        },
        Scheduler::Precision::Precise);
}
