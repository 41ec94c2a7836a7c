#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Clipboard;
class NativeSpeechTranscriptionService;
class QDate;
class QDateTime;
class VoiceInputStore;

// The voice history by day, newest first, with each record's retry, copy and
// delete. It keeps nothing: the days are the store's at each reading.
class QivletVoiceHistoryPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    // Each {day: "yyyy-MM-dd", title, records: [{id, time, text, detail, canRetry, retrying}]}:
    // `detail` says why a recording gave no text, or that it is being sent again.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
public:
    // Over the process's store and speech service and the desktop's clipboard.
    explicit QivletVoiceHistoryPaneModel(QObject* parent = nullptr);
    QivletVoiceHistoryPaneModel(VoiceInputStore& store, NativeSpeechTranscriptionService& nativeSpeech,
                                Clipboard& clipboard, QObject* parent = nullptr);

    bool isEmpty() const;
    QVariantList sections() const;

    // In English month names whatever the user's language: "Jan 9, 2026", and the
    // time of day in the current time zone: "03:07 PM".
    static QString dayTitle(const QDate& day);
    static QString timeText(const QDateTime& at);

    // A failed record's kept recording sent again (its text then fills the record);
    // for a record without one, a new dictation (or the end of the running one),
    // the record staying as it is.
    Q_INVOKABLE void retry(const QString& id);
    // The record's text, alone, on the clipboard; a record without text copies nothing.
    Q_INVOKABLE void copy(const QString& id);
    // Every record with that id goes; the store is written once.
    Q_INVOKABLE void remove(const QString& id);

signals:
    void changed();

private:
    VoiceInputStore& m_store;
    NativeSpeechTranscriptionService& m_speech;
    Clipboard& m_clipboard;
};
