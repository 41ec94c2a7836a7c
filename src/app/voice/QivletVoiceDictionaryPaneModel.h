#pragma once

#include "voice/VoiceDictionaryEntry.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class VoiceInputStore;

// The user dictionary's list and its editor. Every change goes straight to the
// store; the only state kept here is the editor's: whether it shows, the entry it
// edits (none while adding) and its two texts.
class QivletVoiceDictionaryPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each {id, phrase, replacementLine: "→ " and the replacement, enabled}, in the store's order.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY entriesChanged)
    Q_PROPERTY(bool showsEditor READ showsEditor NOTIFY editorChanged)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY editorChanged)
    Q_PROPERTY(QString draftPhrase READ draftPhrase WRITE setDraftPhrase NOTIFY editorChanged)
    Q_PROPERTY(QString draftReplacement READ draftReplacement WRITE setDraftReplacement NOTIFY editorChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY editorChanged)
public:
    // Over the process's store.
    explicit QivletVoiceDictionaryPaneModel(QObject* parent = nullptr);
    explicit QivletVoiceDictionaryPaneModel(VoiceInputStore& store, QObject* parent = nullptr);

    QVariantList entries() const;
    bool isEmpty() const;
    bool showsEditor() const { return m_showsEditor; }
    QString editorTitle() const;
    QString draftPhrase() const { return m_draftPhrase; }
    void setDraftPhrase(const QString& text);
    QString draftReplacement() const { return m_draftReplacement; }
    void setDraftReplacement(const QString& text);
    // Both texts hold something besides white space and line breaks.
    bool canSave() const;
    const std::optional<VoiceDictionaryEntry>& editingEntry() const { return m_editingEntry; }

    // Opens the editor empty, for a new entry.
    Q_INVOKABLE void beginAdd();
    // Opens the editor on the entry with that id (none: nothing happens).
    Q_INVOKABLE void beginEdit(const QString& id);
    // Closes the editor and changes no entry, whichever way it was closed.
    Q_INVOKABLE void closeEditor();
    // An edit keeps the entry's id, switch and place and takes the two texts
    // trimmed; an add puts a new enabled entry first. Then the editor closes.
    Q_INVOKABLE void saveEditor();
    Q_INVOKABLE void setEntryEnabled(const QString& id, bool enabled);
    // Every entry with that id goes; the store is written.
    Q_INVOKABLE void remove(const QString& id);

signals:
    void entriesChanged();
    void editorChanged();

private:
    std::optional<VoiceDictionaryEntry> entryWithId(const QString& id) const;
    void openEditor(std::optional<VoiceDictionaryEntry> entry, const QString& phrase, const QString& replacement);

    VoiceInputStore& m_store;
    bool m_showsEditor = false;
    std::optional<VoiceDictionaryEntry> m_editingEntry;
    QString m_draftPhrase;
    QString m_draftReplacement;
};
