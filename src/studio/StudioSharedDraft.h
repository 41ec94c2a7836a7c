#pragma once

#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioDraftPart.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class UserDefaults;

// The configuration the studio edits, as the user's copies of the application share
// it in the store. Each save brings in what another copy saved since this one last
// read or saved the store, part by part, and so does a look at the store, made when it
// changes and before a write. Where both changed one part, the edit here is kept and
// the other copy's goes into the store's backup. Each says what it did in one sentence.
class StudioSharedDraft {
public:
    // `loaded`: what the studio loaded from the store (or its default) and shows.
    StudioSharedDraft(UserDefaults& defaults, const QivletStudioDraft& loaded);

    struct Outcome {
        QivletStudioDraft draft;  // what the studio shows now
        QString notice;           // empty when nothing came from another copy
    };
    // Saves an edit of the configuration shown.
    Outcome save(const QivletStudioDraft& edited);
    // The last save could not store the edit (it stays shown, to be saved again).
    bool owesSave() const { return m_owesSave; }
    // The status line's words while another process holds the store's lock, and for a
    // stored configuration that could not be read and was set aside.
    static QString savingElsewhereText();
    static QString setAsideText();
    // What another copy saved since, brought into `shown`; nothing when none saved
    // anything (or while this one saves).
    std::optional<Outcome> takeStored(const QivletStudioDraft& shown);

    // The parts brought in from another copy and not yet written; a write that went
    // through takes off the parts it carried.
    const QList<StudioDraftPart>& takenUnwritten() const { return m_taken; }
    void markWritten(const QList<StudioDraftPart>& parts);
    // "其中 Key 1 · Mode 1 来自另一个窗口保存的更改。", for a write's result; empty for none.
    static QString writtenFromOtherCopy(const QList<StudioDraftPart>& parts);

private:
    QString notice(const QivletStudioDraft& shown, const QivletStudioStore::EditSave& saved) const;

    QivletStudioStore m_store;
    QivletStudioDraft m_base;
    std::optional<QByteArray> m_baseBytes;
    QList<StudioDraftPart> m_taken;
    bool m_saving = false;
    bool m_owesSave = false;
};
