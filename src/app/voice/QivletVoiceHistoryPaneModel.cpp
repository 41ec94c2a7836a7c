/*
 * Builds the history page's day sections from the store at each reading, and hands a row's retry,
 * copy and delete to the speech service, the clipboard and the store. A record reaches the page as
 * a map with a textual id, and the page's calls bring that text back: copy and remove parse it
 * into a QUuid, while retry passes it on as it is. Rows refresh through `changed`, which follows
 * both the store's history and the entry being retried.
 */
#include "app/voice/QivletVoiceHistoryPaneModel.h"

#include "platform/Clipboard.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceInputStore.h"

#include <QLocale>
#include <QUuid>
#include <QVariantMap>

namespace {

// Built once at first use and fixed to US English, so titles and times do not follow the system's
// locale.
const QLocale& englishLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Neither the missing braces nor the upper case matters to QUuid::fromString, so the text leads
// back to the same id.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

QivletVoiceHistoryPaneModel::QivletVoiceHistoryPaneModel(QObject* parent)
    : QivletVoiceHistoryPaneModel(VoiceInputStore::shared(), NativeSpeechTranscriptionService::shared(),
                                  Clipboard::system(), parent)
{
}

QivletVoiceHistoryPaneModel::QivletVoiceHistoryPaneModel(VoiceInputStore& store,
                                                         NativeSpeechTranscriptionService& nativeSpeech,
                                                         Clipboard& clipboard, QObject* parent)
    : QObject(parent), m_store(store), m_speech(nativeSpeech), m_clipboard(clipboard)
{
    // An empty list from a damaged file is said to be one as the page first opens.
    m_store.tellOfDamagedFile();
    connect(&m_store, &VoiceInputStore::historyChanged, this, &QivletVoiceHistoryPaneModel::changed);
    // The retried entry decides a row's `detail` and `retrying`, so the rows must be read again
    // when it changes, even if the history does not.
    connect(&m_speech, &NativeSpeechTranscriptionService::retryingEntryIdChanged, this,
            &QivletVoiceHistoryPaneModel::changed);
}

bool QivletVoiceHistoryPaneModel::isEmpty() const { return m_store.history().isEmpty(); }

QVariantList QivletVoiceHistoryPaneModel::sections() const
{
    QVariantList sections;
    for (const VoiceHistoryDay& day : m_store.historyGroupedByDay()) {
        QVariantList records;
        for (const VoiceHistoryEntry& entry : day.entries) {
            const QString id = idText(entry.id);
            // Compared without regard to case, as the service's text need not be upper case. When
            // it is empty, no row matches, because an id here always has 36 characters.
            const bool retrying = m_speech.retryingEntryId().compare(id, Qt::CaseInsensitive) == 0;
            QString detail;
            // A running retry hides the old cause. Otherwise a cause gets a suffix saying whether
            // its recording was kept, and a record without a cause has no detail.
            if (retrying)
                detail = QStringLiteral("正在重新转写这段录音…");
            else if (!entry.cause.isEmpty())
                detail = entry.cause
                         + (entry.recording.isEmpty() ? QStringLiteral(" · 录音未保存") : QStringLiteral(" · 重试会再发送这段录音"));
            records << QVariantMap{{QStringLiteral("id"), id},
                                   {QStringLiteral("time"), timeText(entry.createdAt)},
                                   {QStringLiteral("text"), entry.text.isEmpty() && !entry.cause.isEmpty()
                                                                ? QStringLiteral("这段录音没有转写出文字")
                                                                : entry.text},
                                   {QStringLiteral("detail"), detail},
                                   {QStringLiteral("canRetry"), entry.status != VoiceHistoryStatus::ok},
                                   {QStringLiteral("retrying"), retrying}};
        }
        sections << QVariantMap{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                                {QStringLiteral("title"), dayTitle(day.day)},
                                {QStringLiteral("records"), records}};
    }
    return sections;
}

QString QivletVoiceHistoryPaneModel::dayTitle(const QDate& day)
{
    return englishLocale().toString(day, QStringLiteral("MMM d, yyyy"));
}

QString QivletVoiceHistoryPaneModel::timeText(const QDateTime& at)
{
    // Converted to local time before the time of day is taken: 15:07 UTC reads "11:07 PM" at
    // UTC+8. With AP in the format, hh counts to 12, so 00:05 reads "12:05 AM".
    return englishLocale().toString(at.toLocalTime().time(), QStringLiteral("hh:mm AP"));
}

void QivletVoiceHistoryPaneModel::retry(const QString& id)
{
    // The second test runs only when the service turns the retry down. If another entry is being
    // retried then, the press does nothing instead of starting a dictation.
    if (!m_speech.retryDictation(id) && m_speech.retryingEntryId().isEmpty())
        m_speech.toggleRecordingFromVoiceKey();
}

void QivletVoiceHistoryPaneModel::copy(const QString& id)
{
    const QUuid uuid = QUuid::fromString(id);
    for (const VoiceHistoryEntry& entry : m_store.history()) {
        if (entry.id == uuid) {
            // Takes the stored text, not the sentence the row shows in its place, and leaves the
            // clipboard alone when there is none.
            if (!entry.text.isEmpty())
                m_clipboard.setText(entry.text);
            return;
        }
    }
}

// Emits nothing itself; the page's refresh rests on the store's historyChanged.
void QivletVoiceHistoryPaneModel::remove(const QString& id) { m_store.removeHistoryEntry(QUuid::fromString(id)); }
