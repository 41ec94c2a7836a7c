#pragma once

#include "voice/VoiceDictionaryEntry.h"
#include "voice/VoiceHistoryDay.h"
#include "voice/VoiceHistoryEntry.h"
#include "voice/VoiceHistoryKind.h"
#include "voice/VoiceHistoryRetention.h"
#include "voice/VoiceHistoryStatus.h"
#include "voice/VoiceInputStoreFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Clock;
class QJSEngine;
class QQmlEngine;

// The dictation history, the user dictionary applied to dictated text, and how long
// history stays, kept in one file that is read once, at creation, and rewritten
// whole after every change the store persists. One per process, on the GUI thread.
// Reports no failures: a failed write leaves the state in memory and the next
// change writes it all again.
class VoiceInputStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Entries as maps: history {id, createdAt, text, kind, status} (kind and status
    // as raw values), dictionary {id, phrase, replacement, enabled}; ids upper case.
    Q_PROPERTY(QVariantList history READ historyValues NOTIFY historyChanged)
    Q_PROPERTY(QVariantList dictionary READ dictionaryValues NOTIFY dictionaryChanged)
    // The raw value: "forever", "days7", "days30" or "never".
    Q_PROPERTY(QString retention READ retentionText WRITE setRetentionText NOTIFY retentionChanged)
    Q_PROPERTY(QStringList retentionCases READ retentionCases CONSTANT)
    Q_PROPERTY(QStringList kindCases READ kindCases CONSTANT)
public:
    struct Options {
        QString filePath;                  // empty: Paths::voiceInputStoreFile()
        const Clock* clock = nullptr;      // null: the system clock
        std::function<QUuid()> makeId;     // null: fresh random UUIDs
    };

    // The text stored for a cancelled or failed dictation that gave no text.
    static const QString kCancelledPlaceholder;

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

    const Clock& m_clock;
    std::function<QUuid()> m_makeId;
    VoiceInputStoreFile m_file;
    QList<VoiceHistoryEntry> m_history;
    QList<VoiceDictionaryEntry> m_dictionary;
    VoiceHistoryRetention m_retention = VoiceHistoryRetention::forever;
    bool m_toldOfDamagedFile = false;
};
