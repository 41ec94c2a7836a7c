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
    // Each {day: "yyyy-MM-dd", title, records: [{id, time, text, canRetry}]}.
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

    // A new dictation in place of a cancelled or failed one (or the end of the
    // running one); the record stays as it is.
    Q_INVOKABLE void retry();
    // The record's text, alone, on the clipboard.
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
