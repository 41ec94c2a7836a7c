/*
 * Holds the dictation history, the dictionary and the retention in memory, and saves all three
 * together as one snapshot. Changes to the history or dictionary are signalled to the views, and
 * the operations that add, edit or remove entries then persist. Recordings live as separate files:
 * a name is pending while its dictation runs, then belongs to a failed entry, and is discarded
 * when that entry goes or gets its text. Pruning by age and the byte bound for recordings follow
 * from these changes. The methods that give value lists and maps serve QML.
 */
#include "voice/VoiceInputStore.h"

#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/StoredFileProblems.h"
#include "voice/VoiceDictionaryReplacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJSEngine>
#include <QMap>
#include <QVariantMap>

#include <algorithm>
#include <functional>

const QString VoiceInputStore::kCancelledPlaceholder = QStringLiteral("转录已被取消。");
const QString VoiceInputStore::kLeftByEarlierRunCause = QStringLiteral("程序在这段录音转写完成前退出了");

namespace {

// Entries with equal times keep their order, so sorting again does not shuffle them.
void sortNewestFirst(QList<VoiceHistoryEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const VoiceHistoryEntry& a, const VoiceHistoryEntry& b) { return a.createdAt > b.createdAt; });
}

// QML learns only whether a recording exists, not its file name; it asks for the audio by the
// entry's id.
QVariantMap historyValue(const VoiceHistoryEntry& entry)
{
    return {
        {QStringLiteral("id"), VoiceInputStoreFile::idText(entry.id)},
        {QStringLiteral("createdAt"), entry.createdAt},
        {QStringLiteral("text"), entry.text},
        {QStringLiteral("kind"), VoiceHistoryKinds::rawValue(entry.kind)},
        {QStringLiteral("status"), VoiceHistoryStatuses::rawValue(entry.status)},
        {QStringLiteral("cause"), entry.cause},
        {QStringLiteral("hasRecording"), !entry.recording.isEmpty()},
    };
}

QVariantList historyValues(const QList<VoiceHistoryEntry>& entries)
{
    QVariantList values;
    values.reserve(entries.size());
    for (const VoiceHistoryEntry& entry : entries)
        values.append(historyValue(entry));
    return values;
}

template <typename Entry>
bool removeById(QList<Entry>& entries, const QUuid& id)
{
    return entries.removeIf([&id](const Entry& entry) { return entry.id == id; }) > 0;
}

}  // namespace

VoiceInputStore::VoiceInputStore(Options options, QObject* parent)
    : QObject(parent),
      m_clock(options.clock ? *options.clock : Clock::system()),
      m_makeId(options.makeId ? std::move(options.makeId) : std::function<QUuid()>([] { return QUuid::createUuid(); })),
      m_file(options.filePath.isEmpty() ? Paths::voiceInputStoreFile() : options.filePath),
      m_keptRecordingBytes(options.keptRecordingBytes)
{
    m_file.createFolder();
    // The folder must exist before the pruning below, which can discard the recordings of expired
    // entries.
    m_recordings = std::make_unique<VoiceRecordingFolder>(
        options.recordingFolder.isEmpty() ? QFileInfo(m_file.path()).absolutePath() + QStringLiteral("/recordings")
                                          : options.recordingFolder);
    // Without a snapshot the history and dictionary start empty and the retention keeps its
    // initial value.
    if (std::optional<VoiceInputStoreSnapshot> snapshot = m_file.load()) {
        m_retention = snapshot->retention;
        m_history = std::move(snapshot->history);
        sortNewestFirst(m_history);
        m_dictionary = std::move(snapshot->dictionary);
    }
    // Pruning comes before the names are gathered, so that only the recordings of surviving
    // entries count as referenced.
    pruneHistoryIfNeeded();
    // What is being written when the program quits is written to its end.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_recordings->waitForDone(); });
    // Listed before anything of this run is written (one thing after the other):
    // what it finds is what earlier runs left.
    QSet<QString> referenced;
    for (const VoiceHistoryEntry& entry : m_history)
        referenced.insert(entry.recording);
    m_recordings->list(this, [this, referenced](QList<VoiceRecordingFolder::File> files) {
        adoptLeftRecordings(files, referenced);
    });
}

// Reports a problem with the stored file at most once. The flag is set only when there is one, so
// an early call without a problem does not use up the report.
void VoiceInputStore::tellOfDamagedFile()
{
    if (m_toldOfDamagedFile)
        return;
    if (const std::optional<StoredFileProblem> problem = m_file.problem()) {
        m_toldOfDamagedFile = true;
        StoredFileProblems::shared().report(*problem);
    }
}

VoiceInputStore::~VoiceInputStore() = default;

VoiceInputStore& VoiceInputStore::shared()
{
    // Lives as long as the process; views may hold it to the very end.
    static VoiceInputStore* const instance = new VoiceInputStore(Options{});
    return *instance;
}

VoiceInputStore* VoiceInputStore::create(QQmlEngine*, QJSEngine*)
{
    VoiceInputStore* store = &shared();
    // A QML engine would otherwise take ownership of the object it gets from a factory and delete
    // the shared store along with itself.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

// Replaces the whole list and discards the recordings that no remaining entry names. It neither
// sorts nor saves: the list must come newest first, and pruneHistoryIfNeeded persists after
// calling it.
void VoiceInputStore::setHistory(QList<VoiceHistoryEntry> history)
{
    const QList<VoiceHistoryEntry> before = std::exchange(m_history, std::move(history));
    dropRecordingsOutside(before);
    emit historyChanged();
}

void VoiceInputStore::setDictionary(QList<VoiceDictionaryEntry> dictionary)
{
    m_dictionary = std::move(dictionary);
    emit dictionaryChanged();
}

// The choice is saved before pruning, because pruning writes the file only when it removes
// something.
void VoiceInputStore::setRetention(VoiceHistoryRetention retention)
{
    m_retention = retention;
    emit retentionChanged();
    persist();
    pruneHistoryIfNeeded();
}

void VoiceInputStore::appendDictation(const QString& text, VoiceHistoryStatus status)
{
    if (m_retention == VoiceHistoryRetention::never)
        return;
    QString trimmed = text.trimmed();
    // An empty text is worth no entry when the dictation went well; with another status the entry
    // is kept and shows the placeholder.
    if (trimmed.isEmpty()) {
        if (status == VoiceHistoryStatus::ok)
            return;
        trimmed = kCancelledPlaceholder;
    }
    m_history.prepend({newId(), m_clock.now(), trimmed, VoiceHistoryKind::dictation, status});
    emit historyChanged();
    // Pruning comes before the save, so the final write holds what is left of the history.
    pruneHistoryIfNeeded();
    persist();
}

QString VoiceInputStore::applyDictionary(const QString& text) const
{
    return VoiceDictionaryReplacement::apply(text, m_dictionary);
}

QList<VoiceHistoryEntry> VoiceInputStore::filteredHistory(std::optional<VoiceHistoryKind> kind) const
{
    if (!kind)
        return m_history;
    QList<VoiceHistoryEntry> entries;
    std::copy_if(m_history.cbegin(), m_history.cend(), std::back_inserter(entries),
                 [&kind](const VoiceHistoryEntry& entry) { return entry.kind == *kind; });
    return entries;
}

// Days are those of local time, so entries at 23:30 and 00:30 fall into two groups.
QList<VoiceHistoryDay> VoiceInputStore::historyGroupedByDay(std::optional<VoiceHistoryKind> kind) const
{
    QMap<QDate, QList<VoiceHistoryEntry>> byDay;
    for (const VoiceHistoryEntry& entry : filteredHistory(kind))
        byDay[entry.createdAt.toLocalTime().date()].append(entry);
    QList<VoiceHistoryDay> days;
    days.reserve(byDay.size());
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        sortNewestFirst(it.value());
        // The map runs from the oldest day to the newest, so prepending puts the newest day first.
        days.prepend({it.key(), std::move(it.value())});
    }
    return days;
}

void VoiceInputStore::addDictionaryEntry(const QString& phrase, const QString& replacement)
{
    const QString trimmedPhrase = phrase.trimmed();
    const QString trimmedReplacement = replacement.trimmed();
    if (trimmedPhrase.isEmpty() || trimmedReplacement.isEmpty())
        return;
    // New rules go to the front. Since the dictionary keeps list order among phrases of equal
    // length, the newer of two rules for the same phrase is applied first.
    m_dictionary.prepend({newId(), trimmedPhrase, trimmedReplacement, true});
    emit dictionaryChanged();
    persist();
}

// Replaces the entry with the same id as a whole and in place, so its rank among phrases of equal
// length stays. An unknown id changes nothing and writes nothing.
void VoiceInputStore::updateDictionaryEntry(const VoiceDictionaryEntry& entry)
{
    const auto it = std::find_if(m_dictionary.begin(), m_dictionary.end(),
                                 [&entry](const VoiceDictionaryEntry& e) { return e.id == entry.id; });
    if (it == m_dictionary.end())
        return;
    *it = entry;
    emit dictionaryChanged();
    persist();
}

void VoiceInputStore::removeHistoryEntry(const QUuid& id)
{
    // The list from before the removal is needed to find the recording that the removed entry
    // named.
    const QList<VoiceHistoryEntry> before = m_history;
    if (removeById(m_history, id)) {
        dropRecordingsOutside(before);
        emit historyChanged();
    }
    persist();
}

// Recordings

void VoiceInputStore::keepRecording(const QString& name, const QByteArray& pcm)
{
    // A refused recording gets no size in m_recordingBytes, and appendFailedDictation then makes
    // its entry without one.
    if (!VoiceRecordingFolder::isRecordingName(name) || pcm.isEmpty())
        return;
    // While the name is pending no entry refers to it, and this mark stops dropRecordingsOutside
    // from discarding it.
    m_pendingRecordings.insert(name);
    m_recordingBytes.insert(name, VoiceRecordingFolder::fileBytes(pcm.size()));
    m_recordings->save(name, pcm);
}

// Forgets the name in both tables as well as removing the file, so its bytes no longer count
// towards the bound.
void VoiceInputStore::discardRecording(const QString& name)
{
    m_pendingRecordings.remove(name);
    m_recordingBytes.remove(name);
    m_recordings->remove(name);
}

std::optional<QUuid> VoiceInputStore::appendFailedDictation(const QString& cause, const QString& recording)
{
    // From here on the entry, not the pending mark, keeps the recording alive.
    m_pendingRecordings.remove(recording);
    if (m_retention == VoiceHistoryRetention::never) {
        discardRecording(recording);
        return std::nullopt;
    }
    VoiceHistoryEntry entry{newId(), m_clock.now(), QString(), VoiceHistoryKind::dictation, VoiceHistoryStatus::failed};
    entry.cause = cause;
    entry.recording = m_recordingBytes.contains(recording) ? recording : QString();
    m_history.prepend(entry);
    // Called after the prepend, so the new entry is the first in the list and keeps its recording
    // even when older ones must go.
    keepRecordingsWithinBound();
    emit historyChanged();
    pruneHistoryIfNeeded();
    persist();
    return entry.id;
}

// Turns a failed entry into a finished one in place, with its id and time unchanged. Blank text
// leaves it failed with its recording, so transcription can be tried again.
void VoiceInputStore::completeFailedDictation(const QUuid& id, const QString& text)
{
    const auto it = std::find_if(m_history.begin(), m_history.end(), [&id](const VoiceHistoryEntry& e) { return e.id == id; });
    const QString trimmed = text.trimmed();
    if (it == m_history.end() || trimmed.isEmpty())
        return;
    // The name is taken out of the entry before the file is discarded, so the entry never points
    // to a removed recording.
    const QString recording = std::exchange(it->recording, QString());
    it->text = trimmed;
    it->status = VoiceHistoryStatus::ok;
    it->cause.clear();
    if (!recording.isEmpty())
        discardRecording(recording);
    emit historyChanged();
    persist();
}

void VoiceInputStore::setFailureCause(const QUuid& id, const QString& cause)
{
    const auto it = std::find_if(m_history.begin(), m_history.end(), [&id](const VoiceHistoryEntry& e) { return e.id == id; });
    // An unchanged cause causes neither a signal nor a write.
    if (it == m_history.end() || it->cause == cause)
        return;
    it->cause = cause;
    emit historyChanged();
    persist();
}

std::optional<VoiceHistoryEntry> VoiceInputStore::entry(const QUuid& id) const
{
    const auto it = std::find_if(m_history.cbegin(), m_history.cend(), [&id](const VoiceHistoryEntry& e) { return e.id == id; });
    if (it == m_history.cend())
        return std::nullopt;
    return *it;
}

void VoiceInputStore::loadRecording(const QUuid& id, std::function<void(std::optional<QByteArray> pcm)> done)
{
    const std::optional<VoiceHistoryEntry> found = entry(id);
    m_recordings->load(found ? found->recording : QString(), this, std::move(done));
}

// Compares an earlier list with the current one, so m_history must already hold its new content.
// Names still in use or pending are spared.
void VoiceInputStore::dropRecordingsOutside(const QList<VoiceHistoryEntry>& before)
{
    QSet<QString> kept;
    for (const VoiceHistoryEntry& entry : m_history)
        kept.insert(entry.recording);
    for (const VoiceHistoryEntry& entry : before) {
        if (!entry.recording.isEmpty() && !kept.contains(entry.recording) && !m_pendingRecordings.contains(entry.recording))
            discardRecording(entry.recording);
    }
}

// Discards recordings from the end of the list until the total fits; the entries themselves stay.
// With a bound of 100 and sizes 60, 30 and 40 from newest to oldest, the total of 130 drops to 90
// after the last one goes. Pending recordings count in the total, and the list must be sorted
// newest first. Callers save afterwards.
void VoiceInputStore::keepRecordingsWithinBound()
{
    qint64 total = 0;
    for (auto it = m_recordingBytes.cbegin(); it != m_recordingBytes.cend(); ++it)
        total += it.value();
    // Newest first: the oldest entries give theirs up; the newest keeps its own.
    for (qsizetype i = m_history.size() - 1; i > 0 && total > m_keptRecordingBytes; --i) {
        VoiceHistoryEntry& entry = m_history[i];
        if (entry.recording.isEmpty())
            continue;
        total -= m_recordingBytes.value(entry.recording);
        discardRecording(std::exchange(entry.recording, QString()));
    }
}

// Matches the recordings found on disk with the history. A file that no entry named at start
// becomes a failed entry, dated by the file's modification time, so its audio can still be
// transcribed.
void VoiceInputStore::adoptLeftRecordings(const QList<VoiceRecordingFolder::File>& files, const QSet<QString>& referenced)
{
    QSet<QString> present;
    bool changed = false;
    for (const VoiceRecordingFolder::File& file : files) {
        present.insert(file.name);
        m_recordingBytes.insert(file.name, file.bytes);
        if (referenced.contains(file.name))
            continue;
        // When no history is kept there is no entry to hold the file, so it is removed.
        if (m_retention == VoiceHistoryRetention::never) {
            discardRecording(file.name);
            continue;
        }
        VoiceHistoryEntry entry{newId(), file.modified, QString(), VoiceHistoryKind::dictation, VoiceHistoryStatus::failed};
        entry.cause = kLeftByEarlierRunCause;
        entry.recording = file.name;
        m_history.append(entry);
        changed = true;
    }
    for (VoiceHistoryEntry& entry : m_history) {
        // Clears names whose file is gone. Only names known at start are tested, because a
        // recording added since then may be absent from the listing and must keep its name.
        if (!entry.recording.isEmpty() && referenced.contains(entry.recording) && !present.contains(entry.recording)) {
            entry.recording.clear();
            changed = true;
        }
    }
    if (!changed)
        return;
    // Adopted entries were appended with older times, and the bound below relies on the order.
    // Pruning afterwards also removes those already past the age limit, together with their files.
    sortNewestFirst(m_history);
    keepRecordingsWithinBound();
    emit historyChanged();
    pruneHistoryIfNeeded();
    persist();
}

void VoiceInputStore::removeDictionaryEntry(const QUuid& id)
{
    if (removeById(m_dictionary, id))
        emit dictionaryChanged();
    persist();
}

// Writes the whole state each time and signals written only when the save succeeded.
void VoiceInputStore::persist()
{
    if (m_file.save({m_retention, m_history, m_dictionary}, m_clock.now()))
        emit written();
}

// Saves only when something was removed, so callers with a change of their own must persist it
// themselves.
void VoiceInputStore::pruneHistoryIfNeeded()
{
    if (m_retention == VoiceHistoryRetention::forever)
        return;
    if (m_retention == VoiceHistoryRetention::never) {
        if (!m_history.isEmpty())
            setHistory({});
        else
            return;
    } else {
        // The two choices without an age were handled above, so the limit is present here. With
        // seven days the cutoff is 604800 seconds back, and an entry exactly that old stays.
        const QDateTime cutoff = m_clock.now().addSecs(-VoiceHistoryRetentions::maximumAge(m_retention)->count());
        QList<VoiceHistoryEntry> kept;
        std::copy_if(m_history.cbegin(), m_history.cend(), std::back_inserter(kept),
                     [&cutoff](const VoiceHistoryEntry& entry) { return entry.createdAt >= cutoff; });
        if (kept.size() == m_history.size())
            return;
        setHistory(std::move(kept));
    }
    persist();
}

QUuid VoiceInputStore::newId() const
{
    return m_makeId();
}

QVariantList VoiceInputStore::historyGroupedByDayValues(const QString& kind) const
{
    QVariantList values;
    // Text that names no kind gives an empty filter, so all kinds are listed.
    for (const VoiceHistoryDay& day : historyGroupedByDay(VoiceHistoryKinds::fromRawValue(kind))) {
        values.append(QVariantMap{
            {QStringLiteral("day"), day.day},
            {QStringLiteral("entries"), ::historyValues(day.entries)},
        });
    }
    return values;
}

void VoiceInputStore::updateDictionaryEntryValues(const QString& id, const QString& phrase,
                                                  const QString& replacement, bool enabled)
{
    // A malformed id parses to the null id, which changes nothing unless an entry has that id.
    updateDictionaryEntry({QUuid::fromString(id), phrase, replacement, enabled});
}

QVariantList VoiceInputStore::historyValues() const
{
    return ::historyValues(m_history);
}

QVariantList VoiceInputStore::dictionaryValues() const
{
    QVariantList values;
    values.reserve(m_dictionary.size());
    for (const VoiceDictionaryEntry& entry : m_dictionary) {
        values.append(QVariantMap{
            {QStringLiteral("id"), VoiceInputStoreFile::idText(entry.id)},
            {QStringLiteral("phrase"), entry.phrase},
            {QStringLiteral("replacement"), entry.replacement},
            {QStringLiteral("enabled"), entry.enabled},
        });
    }
    return values;
}

void VoiceInputStore::setRetentionText(const QString& raw)
{
    // Text that is no case name is ignored, and the current retention stays.
    if (const auto retention = VoiceHistoryRetentions::fromRawValue(raw))
        setRetention(*retention);
}

QStringList VoiceInputStore::retentionCases()
{
    QStringList cases;
    // The names follow the order of allCases, and each is accepted by setRetentionText.
    for (VoiceHistoryRetention r : VoiceHistoryRetentions::allCases)
        cases << VoiceHistoryRetentions::rawValue(r);
    return cases;
}

QStringList VoiceInputStore::kindCases()
{
    QStringList cases;
    for (VoiceHistoryKind k : VoiceHistoryKinds::allCases)
        cases << VoiceHistoryKinds::rawValue(k);
    return cases;
}
