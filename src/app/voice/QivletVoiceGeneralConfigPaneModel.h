#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class NativeSpeechTranscriptionService;
class VoiceInputStore;
class VoiceRelayService;

// The general voice settings: the trial recording's result line and button, the
// relay's routes and status, the history retention and the two ways out of the
// voice tab. It holds no state: everything comes from the store, the relay and
// the speech service as they are.
class QivletVoiceGeneralConfigPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    // Which of the three looks the result line takes: "preview" (the live text of a
    // recording, primary colour), "committed" (secondary colour) or "hint".
    Q_PROPERTY(QString resultStyle READ resultStyle NOTIFY changed)
    Q_PROPERTY(QString recordButtonTitle READ recordButtonTitle NOTIFY changed)
    // What the last press of "试录" or "重新检查权限" found, under the two buttons:
    // why a trial did not start, or the permission check as it goes; empty before
    // either and after a trial that started.
    Q_PROPERTY(QString pressFeedback READ pressFeedback NOTIFY changed)
    Q_PROPERTY(QString routeSummary READ routeSummary NOTIFY changed)
    Q_PROPERTY(QString relayStatus READ relayStatus NOTIFY changed)
    // The store's retention as a place in retentionChoices.
    Q_PROPERTY(int retentionIndex READ retentionIndex NOTIFY changed)
    // Each {value: raw value, label}, in the order the picker lists them.
    Q_PROPERTY(QVariantList retentionChoices READ retentionChoices CONSTANT)
public:
    // Over the process's store, relay and speech service.
    explicit QivletVoiceGeneralConfigPaneModel(QObject* parent = nullptr);
    QivletVoiceGeneralConfigPaneModel(VoiceInputStore& store, VoiceRelayService& voiceRelay,
                                      NativeSpeechTranscriptionService& nativeSpeech, QObject* parent = nullptr);

    QString resultText() const;
    QString resultStyle() const;
    QString recordButtonTitle() const;
    QString pressFeedback() const;
    QString routeSummary() const;
    QString relayStatus() const;
    int retentionIndex() const;
    static QVariantList retentionChoices();

    // Starts a trial recording, or ends the running one.
    Q_INVOKABLE void toggleRecording();
    // The relay's deferred permission re-read, then the speech service's.
    Q_INVOKABLE void recheckPermissions();
    // Sets the store's retention to the choice at `index` (others: nothing).
    Q_INVOKABLE void chooseRetention(int index);
    Q_INVOKABLE void openUserCenterSettings();
    // The hardware tab, then the studio's voice key.
    Q_INVOKABLE void configureVoiceKey();

signals:
    void changed();

private:
    enum class Press { none, trial, recheck };

    VoiceInputStore& m_store;
    VoiceRelayService& m_relay;
    NativeSpeechTranscriptionService& m_speech;
    Press m_lastPress = Press::none;
};
