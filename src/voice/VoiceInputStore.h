#pragma once

#include "voice/VoiceDictionaryEntry.h"
#include "voice/VoiceHistoryDay.h"
#include "voice/VoiceHistoryEntry.h"
#include "voice/VoiceHistoryKind.h"
#include "voice/VoiceHistoryRetention.h"
#include "voice/VoiceHistoryStatus.h"
#include "voice/VoiceInputStoreFile.h"
#include "voice/VoiceRecordingFolder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class QJSEngine;
class QQmlEngine;

// The dictation history, the user dictionary applied to dictated text, and how long
// history stays, kept in one file that is read once, at creation, and rewritten
// whole after every change the store persists; beside it, the recordings that have
// not become text yet (VoiceRecordingFolder), at most kKeptRecordingBytes of them.
// A recording left by a run that ended before its text came is found at creation
// and becomes a failed entry. One per process, on the GUI thread. Reports no
// failures: a failed write leaves the state in memory and the next change writes
// it all again.
class VoiceInputStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Entries as maps: history {id, createdAt, text, kind, status, cause, hasRecording}
    // (kind and status as raw values), dictionary {id, phrase, replacement, enabled};
    // ids upper case.
    Q_PROPERTY(QVariantList history READ historyValues NOTIFY historyChanged)
    Q_PROPERTY(QVariantList dictionary READ dictionaryValues NOTIFY dictionaryChanged)
    // The raw value: "forever", "days7", "days30" or "never".
    Q_PROPERTY(QString retention READ retentionText WRITE setRetentionText NOTIFY retentionChanged)
    Q_PROPERTY(QStringList retentionCases READ retentionCases CONSTANT)
    Q_PROPERTY(QStringList kindCases READ kindCases CONSTANT)
public:
    // The text stored for a cancelled or failed dictation that gave no text.
    static const QString kCancelledPlaceholder;
    // The cause of a recording found left by an earlier run.
    static const QString kLeftByEarlierRunCause;
    // The kept recordings' files together stay within this; the oldest go first.
    static constexpr qint64 kKeptRecordingBytes = 200 * 1024 * 1024;

    struct Options {
        QString filePath;                  // empty: Paths::voiceInputStoreFile()
        const Clock* clock = nullptr;      // null: the system clock
        std::function<QUuid()> makeId;     // null: fresh random UUIDs
        QString recordingFolder{};         // empty: "recordings" beside the file
        qint64 keptRecordingBytes = kKeptRecordingBytes;
    };

    // Creates the file's folder and loads the file.
    explicit VoiceInputStore(Options options, QObject* parent = nullptr);
    ~VoiceInputStore() override;

    // The process's store, created and loaded on first use.
    static VoiceInputStore& shared();
    static VoiceInputStore* create(QQmlEngine*, QJSEngine*);

    // Newest first. Assigning publishes and writes nothing.
    const QList<VoiceHistoryEntry>& history() const { return m_history; }
    void setHistory(QList<VoiceHistoryEntry> history);
    // The user's order, most recently added first. Assigning publishes and writes nothing.
    const QList<VoiceDictionaryEntry>& dictionary() const { return m_dictionary; }
    void setDictionary(QList<VoiceDictionaryEntry> dictionary);
    VoiceHistoryRetention retention() const { return m_retention; }
    // Publishes, writes, then prunes the history (writing again when that removed entries).
    void setRetention(VoiceHistoryRetention retention);

    // Records one finished dictation (trimmed; blank with ok records nothing, blank
    // otherwise records the placeholder), unless the retention is never.
    void appendDictation(const QString& text, VoiceHistoryStatus status);
    // A recording whose text is still to come: written now, not yet in the history.
    void keepRecording(const QString& name, const QByteArray& pcm);
    // Its text came (or there was none to come): the recording goes.
    void discardRecording(const QString& name);
    // A dictation whose recording gave no text: a failed entry at the front with the
    // cause and the recording (kept). Nothing when the retention is never (the
    // recording goes then).
    std::optional<QUuid> appendFailedDictation(const QString& cause, const QString& recording);
    // A failed entry's recording gave its text after all: the entry holds it now,
    // as a dictation that went well, and the recording goes.
    void completeFailedDictation(const QUuid& id, const QString& text);
    // A failed entry's new cause (its recording failed again).
    void setFailureCause(const QUuid& id, const QString& cause);
    std::optional<VoiceHistoryEntry> entry(const QUuid& id) const;
    // The samples of an entry's kept recording, later on the GUI thread; nothing when
    // it has none or it cannot be read.
    void loadRecording(const QUuid& id, std::function<void(std::optional<QByteArray> pcm)> done);
    VoiceRecordingFolder& recordings() const { return *m_recordings; }
    // The text with the enabled dictionary entries applied; changes nothing.
    QString applyDictionary(const QString& text) const;
    // The whole history with no kind, else the entries of that kind, in history order.
    QList<VoiceHistoryEntry> filteredHistory(std::optional<VoiceHistoryKind> kind = std::nullopt) const;
    // By local day of createdAt (the time zone at the moment of the call), newest day
    // first, and newest first within a day (equal times keep history order).
    QList<VoiceHistoryDay> historyGroupedByDay(std::optional<VoiceHistoryKind> kind = std::nullopt) const;
    // Adds an enabled entry at the front when both are non-empty after trimming.
    Q_INVOKABLE void addDictionaryEntry(const QString& phrase, const QString& replacement);
    // Replaces the first entry with the same id, at its place, with `entry` as given.
    void updateDictionaryEntry(const VoiceDictionaryEntry& entry);
    // The panes' delete: every entry with that id goes, then the file is written
    // (even when none had it).
    void removeHistoryEntry(const QUuid& id);
    void removeDictionaryEntry(const QUuid& id);
    // Writes the whole state to the file.
    Q_INVOKABLE void persist();
    // Tells StoredFileProblems, the first time only, that the file was found damaged
    // (still in place, or moved aside by a change since); the voice panes call it as
    // they open.
    void tellOfDamagedFile();

    // The same for views; ids as text, kind as a raw value or empty for every kind.
    Q_INVOKABLE QVariantList historyGroupedByDayValues(const QString& kind = {}) const;
    Q_INVOKABLE void updateDictionaryEntryValues(const QString& id, const QString& phrase, const QString& replacement,
                                                 bool enabled);
    Q_INVOKABLE void removeHistoryEntryValue(const QString& id) { removeHistoryEntry(QUuid::fromString(id)); }
    Q_INVOKABLE void removeDictionaryEntryValue(const QString& id) { removeDictionaryEntry(QUuid::fromString(id)); }

    QVariantList historyValues() const;
    QVariantList dictionaryValues() const;
    QString retentionText() const { return VoiceHistoryRetentions::rawValue(m_retention); }
    void setRetentionText(const QString& raw);
    static QStringList retentionCases();
    static QStringList kindCases();

signals:
    void historyChanged();
    void dictionaryChanged();
    void retentionChanged();
    // After each write of the file.
    void written();

private:
    void pruneHistoryIfNeeded();
    QUuid newId() const;
    // Removes the recordings the history no longer refers to, but those still pending.
    void dropRecordingsOutside(const QList<VoiceHistoryEntry>& before);
    // The oldest entries lose their recordings until the rest fit the bound.
    void keepRecordingsWithinBound();
    // What an earlier run left: recordings without an entry become failed entries,
    // entries (of those `referenced` at the load) whose recording is gone lose it.
    void adoptLeftRecordings(const QList<VoiceRecordingFolder::File>& files, const QSet<QString>& referenced);

    const Clock& m_clock;
    std::function<QUuid()> m_makeId;
    VoiceInputStoreFile m_file;
    QList<VoiceHistoryEntry> m_history;
    QList<VoiceDictionaryEntry> m_dictionary;
    VoiceHistoryRetention m_retention = VoiceHistoryRetention::forever;
    bool m_toldOfDamagedFile = false;
    std::unique_ptr<VoiceRecordingFolder> m_recordings;
    // Kept recordings and their sizes on disk; those not yet in the history are pending.
    QHash<QString, qint64> m_recordingBytes;
    QSet<QString> m_pendingRecordings;
    qint64 m_keptRecordingBytes;
};
