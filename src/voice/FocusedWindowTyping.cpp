/*
 * Delivers a text to the focused window by a simulated paste, or by single key events if the paste
 * cannot be sent. type() checks access and focus, then paste() saves the clipboard, offers the
 * text and posts the shortcut. From there the offer's callback and a deadline timer compete, and
 * finishPaste() lets the first one decide the outcome. A shared Paste record carries the state
 * between these callbacks. Only a paste that was taken gets the old clipboard back later; after a
 * timeout the text stays there.
 */
#include "voice/FocusedWindowTyping.h"

#include "foundation/Scheduler.h"
#include "platform/FocusedWindow.h"
#include "platform/InputAccess.h"
#include "platform/KeyPoster.h"
#include "platform/PasteOffer.h"
#include "platform/UnicodeKeysym.h"
#include "platform/XTestKeyPoster.h"
#include "studio/UserPerceivedCharacters.h"

// One paste on its way: what was there before, and whether the window took it.
struct FocusedWindowTyping::Paste {
    QString text;
    bool terminal = false;
    Clipboard::Contents backup;
    QString selectionBackup;
    Done done;
    // Whether the shortcut has gone out; until then a request for the text is only noted in
    // `taken`.
    bool posted = false;
    bool taken = false;
    // Set by the first ending, so that a later one has no effect.
    bool finished = false;
    quint64 deadline = 0;
};

FocusedWindowTyping::FocusedWindowTyping(Services services, Log log)
    : m_services(services)
    , m_log(std::move(log))
{
}

// The closures of typePieces() share ownership of this flag and so keep it alive after the object;
// clearing it is what stops them.
FocusedWindowTyping::~FocusedWindowTyping() { *m_alive = false; }

void FocusedWindowTyping::type(const QString& text, quint64 focus, Done done)
{
    const auto fail = [&done] { done(Result{Outcome::failed, {}}); };
    if (text.isEmpty())
        return fail();
    if (!m_services.inputAccess.preflightPostEventAccess()) {
        m_log(QStringLiteral("inject denied: no post event access"));
        return fail();
    }
    // A clean-up reply may come long after the stop: the text goes only to the
    // window it was dictated for.
    if (const quint64 now = m_services.focusedWindow.current(); now != focus) {
        m_log(QStringLiteral("inject denied: focus moved from window %1 to %2").arg(focus).arg(now));
        return fail();
    }
    // paste() copies `done` instead of moving it, so the callback is still there for the fallback
    // when it returns false.
    if (paste(text, focus, done))
        return;
    m_log(QStringLiteral("inject fallback to unicode-synthesis"));
    QList<quint32> keysyms;
    // Goes by code points, not QChars: an emoji stored as a surrogate pair becomes one keysym
    // instead of two halves. The list cannot be empty, since an empty text was turned away above,
    // and typePieces() relies on that.
    for (const char32_t codePoint : text.toUcs4())
        keysyms.append(UnicodeKeysym::of(codePoint));
    typePieces(std::move(keysyms), 0, false, std::move(done));
}

bool FocusedWindowTyping::paste(const QString& text, quint64 focus, const Done& done)
{
    auto paste = std::make_shared<Paste>();
    paste->text = text;
    paste->done = done;
    paste->terminal = m_services.focusedWindow.isTerminal();
    Clipboard& clipboard = m_services.clipboard;
    // Read before the offer below replaces the contents. A clipboard that cannot be read gives an
    // empty backup, which restoreClipboard() does not write back.
    paste->backup = clipboard.contents().value_or(Clipboard::Contents{});
    if (paste->terminal)
        paste->selectionBackup = clipboard.selectionText();

    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<Paste> weak = paste;
    const bool offered = m_services.pasteOffer.offer(
        text, paste->terminal ? PasteOffer::Selections::clipboardAndPrimary : PasteOffer::Selections::clipboard, focus,
        [this, alive, weak] {
            const auto taken = weak.lock();
            if (alive.expired() || !taken)
                return;
            // The request can arrive before post() has returned. It is then only recorded, and the
            // check after the posting finishes the paste, so `done` does not run ahead of the log
            // line and no deadline is armed for a paste already taken.
            taken->taken = true;
            if (taken->posted)
                finishPaste(taken, true);
        });
    if (!offered) {
        m_log(QStringLiteral("paste inject failed: pasteboard setString returned false"));
        return false;
    }
    const PasteKeystroke::Shortcut shortcut =
        paste->terminal ? PasteKeystroke::Shortcut::shiftInsert : PasteKeystroke::Shortcut::controlV;
    if (!m_services.pasteKeystroke.post(shortcut)) {
        m_log(QStringLiteral("paste inject failed: cannot create CGEvent"));
        paste->finished = true;
        restoreClipboard(*paste);
        return false;
    }
    paste->posted = true;
    m_log(QStringLiteral("paste inject posted %1 for text.count=%2")
              .arg(paste->terminal ? QStringLiteral("Shift+Insert (terminal)") : QStringLiteral("Ctrl+V"))
              .arg(UserPerceivedCharacters::count(text)));
    if (paste->taken) {
        finishPaste(paste, true);
        return true;
    }
    paste->deadline = m_services.scheduler.singleShot(kPasteTakenDeadline, [this, alive, paste] {
        if (alive.expired())
            return;
        // This timer has fired; with the id at zero finishPaste() does not try to cancel it.
        paste->deadline = 0;
        finishPaste(paste, false);
    });
    return true;
}

void FocusedWindowTyping::finishPaste(const std::shared_ptr<Paste>& paste, bool taken)
{
    // A request arriving after the deadline, or a deadline after the request, ends here, so `done`
    // runs once per paste.
    if (std::exchange(paste->finished, true))
        return;
    if (paste->deadline)
        m_services.scheduler.cancel(std::exchange(paste->deadline, 0));
    const QString shortcut = paste->terminal ? QStringLiteral("Shift+Insert") : QStringLiteral("Ctrl+V");
    if (!taken) {
        // Nobody pasted: the text stays where the user can paste it by hand.
        m_log(QStringLiteral("paste not taken by the focused window within %1 ms; the text stays on the clipboard")
                  .arg(kPasteTakenDeadline.count()));
        paste->done(Result{Outcome::copied, shortcut});
        return;
    }
    m_log(QStringLiteral("paste taken by the focused window"));
    m_services.scheduler.singleShot(kPasteboardRestoreDelay, [this, alive = std::weak_ptr<bool>(m_alive), paste] {
        if (!alive.expired())
            restoreClipboard(*paste);
    });
    // The outcome is reported at once, while the clipboard is restored 250 ms later.
    paste->done(Result{Outcome::typed, {}});
}

void FocusedWindowTyping::restoreClipboard(const Paste& paste)
{
    // A copy the user made since stays.
    if (m_services.pasteOffer.heldText() != paste.text)
        return;
    // Only a terminal paste took over the primary selection. If there was no text in it before, it
    // is given up rather than set to an empty text.
    if (paste.terminal) {
        if (paste.selectionBackup.isEmpty())
            m_services.pasteOffer.releasePrimary();
        else
            m_services.clipboard.setSelectionText(paste.selectionBackup);
    }
    // An empty backup leaves the dictated text.
    if (!paste.backup.isEmpty())
        m_services.clipboard.setContents(paste.backup);
}

void FocusedWindowTyping::typePieces(QList<quint32> keysyms, qsizetype index, bool retried, Done done)
{
    // `index` must lie within the list; the end test below stops before it can run past.
    const quint32 keysym = keysyms.at(index);
    if (!m_services.keyPoster.post({{keysym, true}, {keysym, false}})) {
        // Every spare key code may still carry a piece typed moments ago: once
        // they are mapped back the piece gets one.
        if (!retried && m_services.keyPoster.spareCodeCount() == 0) {
            // The same piece is tried again with `retried` set, so a second failure ends the
            // typing instead of looping.
            m_services.scheduler.singleShot(XTestKeyPoster::kMapBackDelay,
                                            [this, alive = m_alive, keysyms = std::move(keysyms), index,
                                             done = std::move(done)] {
                                                if (*alive)
                                                    typePieces(keysyms, index, true, done);
                                            });
            return;
        }
        done(Result{Outcome::failed, {}});
        return;
    }
    if (index + 1 == keysyms.size()) {
        done(Result{Outcome::typed, {}});
        return;
    }
    // One piece per timer call leaves the event loop free in between; 100 pieces need 99 pauses of
    // 5 ms, about half a second.
    m_services.scheduler.singleShot(
        kUnicodePieceInterval,
        [this, alive = m_alive, keysyms = std::move(keysyms), index, done = std::move(done)] {
            if (*alive)
                typePieces(keysyms, index + 1, false, done);
        },
        Scheduler::Precision::Precise);
}
