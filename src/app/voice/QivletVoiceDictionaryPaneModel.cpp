/*
 * Backs the voice dictionary page: the list of entries and one editor used for both adding and
 * editing. The store owns the entries; this model turns them into maps for the view and passes
 * changes back by id. Edits live in the draft fields until saveEditor hands them to the store,
 * whose dictionaryChanged then refreshes the list.
 */
#include "app/voice/QivletVoiceDictionaryPaneModel.h"

#include "voice/VoiceInputStore.h"

#include <QUuid>
#include <QVariantMap>

QivletVoiceDictionaryPaneModel::QivletVoiceDictionaryPaneModel(QObject* parent)
    : QivletVoiceDictionaryPaneModel(VoiceInputStore::shared(), parent)
{
}

QivletVoiceDictionaryPaneModel::QivletVoiceDictionaryPaneModel(VoiceInputStore& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    connect(&m_store, &VoiceInputStore::dictionaryChanged, this, &QivletVoiceDictionaryPaneModel::entriesChanged);
    // An empty list from a damaged file is said to be one as the page first opens.
    m_store.tellOfDamagedFile();
}

QVariantList QivletVoiceDictionaryPaneModel::entries() const
{
    QVariantList entries;
    // The id travels to the view as upper-case text without braces and comes back to beginEdit,
    // setEntryEnabled and remove, where QUuid::fromString reads it regardless of case.
    for (const VoiceDictionaryEntry& entry : m_store.dictionary())
        entries << QVariantMap{{QStringLiteral("id"), entry.id.toString(QUuid::WithoutBraces).toUpper()},
                               {QStringLiteral("phrase"), entry.phrase},
                               {QStringLiteral("replacementLine"), QStringLiteral("→ ") + entry.replacement},
                               {QStringLiteral("enabled"), entry.enabled}};
    return entries;
}

bool QivletVoiceDictionaryPaneModel::isEmpty() const { return m_store.dictionary().isEmpty(); }

QString QivletVoiceDictionaryPaneModel::editorTitle() const
{
    // An entry held in m_editingEntry means editing, none means adding; saveEditor chooses by the
    // same test.
    return m_editingEntry ? QStringLiteral("编辑词条") : QStringLiteral("添加词条");
}

void QivletVoiceDictionaryPaneModel::setDraftPhrase(const QString& text)
{
    // Stops a text field bound both ways from setting off another round of signals with the same
    // text.
    if (text == m_draftPhrase)
        return;
    m_draftPhrase = text;
    emit editorChanged();
}

void QivletVoiceDictionaryPaneModel::setDraftReplacement(const QString& text)
{
    if (text == m_draftReplacement)
        return;
    m_draftReplacement = text;
    emit editorChanged();
}

bool QivletVoiceDictionaryPaneModel::canSave() const
{
    // Drafts of spaces alone count as empty, so both fields need some visible text.
    return !m_draftPhrase.trimmed().isEmpty() && !m_draftReplacement.trimmed().isEmpty();
}

void QivletVoiceDictionaryPaneModel::beginAdd() { openEditor(std::nullopt, {}, {}); }

void QivletVoiceDictionaryPaneModel::beginEdit(const QString& id)
{
    // An id that matches no entry, such as one removed meanwhile, leaves the editor as it is.
    if (const auto entry = entryWithId(id))
        openEditor(entry, entry->phrase, entry->replacement);
}

void QivletVoiceDictionaryPaneModel::closeEditor()
{
    if (!m_showsEditor)
        return;
    // The drafts and the edited entry are left in place; the next openEditor replaces them.
    m_showsEditor = false;
    emit editorChanged();
}

void QivletVoiceDictionaryPaneModel::saveEditor()
{
    if (!canSave())
        return;
    if (m_editingEntry) {
        // Starts from the copy taken when the editor opened, so the entry keeps its id and the
        // store can find it.
        VoiceDictionaryEntry edited = *m_editingEntry;
        edited.phrase = m_draftPhrase.trimmed();
        edited.replacement = m_draftReplacement.trimmed();
        m_store.updateDictionaryEntry(edited);
    } else {
        m_store.addDictionaryEntry(m_draftPhrase, m_draftReplacement);
    }
    closeEditor();
}

void QivletVoiceDictionaryPaneModel::setEntryEnabled(const QString& id, bool enabled)
{
    // entryWithId returns a copy, so the change takes effect only through updateDictionaryEntry.
    if (auto entry = entryWithId(id)) {
        entry->enabled = enabled;
        m_store.updateDictionaryEntry(*entry);
    }
}

void QivletVoiceDictionaryPaneModel::remove(const QString& id) { m_store.removeDictionaryEntry(QUuid::fromString(id)); }

std::optional<VoiceDictionaryEntry> QivletVoiceDictionaryPaneModel::entryWithId(const QString& id) const
{
    const QUuid uuid = QUuid::fromString(id);
    for (const VoiceDictionaryEntry& entry : m_store.dictionary()) {
        if (entry.id == uuid)
            return entry;
    }
    return std::nullopt;
}

void QivletVoiceDictionaryPaneModel::openEditor(std::optional<VoiceDictionaryEntry> entry, const QString& phrase,
                                                const QString& replacement)
{
    // All four fields are set before the single editorChanged, so the view never reads a new title
    // with old drafts.
    m_editingEntry = std::move(entry);
    m_draftPhrase = phrase;
    m_draftReplacement = replacement;
    m_showsEditor = true;
    emit editorChanged();
}
