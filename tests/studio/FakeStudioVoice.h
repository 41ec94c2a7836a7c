/*
 * Fakes for the voice relay, the speech service and the text clean-up that the studio talks to.
 * The relay and the speech fake write requests into a VoiceLog passed in by reference, so a log
 * given to both shows the order of calls across them. Their answers come from public fields or
 * fixed values. Setting a field directly emits nothing; the overridden setters and the voice-key
 * toggle also emit the change signal.
 */
#pragma once

#include "studio/StudioSpeechService.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioVoiceRelay.h"

#include <QStringList>

// One log of what the studio asks of the voice services, in order.
struct VoiceLog {
    // Entries begin with "relay." or "speech." and show flags as 1 or 0, for example
    // "relay.read(1,0)".
    QStringList calls;
};

class FakeRelay : public StudioVoiceRelay {
public:
    explicit FakeRelay(VoiceLog& log) : m_log(log) {}
    bool listening = false;
    bool inputMonitoringGranted() const override { return false; }
    bool accessibilityGranted() const override { return false; }
    bool isListening() const override { return listening; }
    void setShowsPermissionOnboarding(bool shows) override { m_log.calls << QStringLiteral("relay.onboarding=%1").arg(shows); }
    void performPermissionRead(bool r, bool p) override { m_log.calls << QStringLiteral("relay.read(%1,%2)").arg(r).arg(p); }
    void refreshPermissions(bool r, bool d) override { m_log.calls << QStringLiteral("relay.refresh(%1,%2)").arg(r).arg(d); }
    void updateRoutes(const QivletStudioDraft&) override { m_log.calls << QStringLiteral("relay.routes"); }

private:
    // Held by reference, so the log must outlive the fake.
    VoiceLog& m_log;
};

// A speech service whose voice-key toggle flips its recording flag and whose press
// settings are plain published values.
class FakeSpeech : public StudioSpeechService {
public:
    explicit FakeSpeech(VoiceLog& log) : m_log(log) {}
    // Answers for the microphone and for speech recognition alike, so the two cannot be granted
    // separately.
    bool granted = false;
    bool recording = false;
    bool longPressRecording = false;
    bool microphoneGranted() const override { return granted; }
    bool speechRecognitionGranted() const override { return granted; }
    bool siriEnabled() const override { return false; }
    bool dictationEnabled() const override { return false; }
    void setLastPermissionCheckSummary(const QString& s) override { m_log.calls << QStringLiteral("speech.summary=") + s; }
    void performPermissionRead(bool r) override { m_log.calls << QStringLiteral("speech.read(%1)").arg(r); }
    bool isRecording() const override { return recording; }
    bool isLongPressRecording() const override { return longPressRecording; }
    void toggleRecordingFromVoiceKey() override
    {
        m_log.calls << QStringLiteral("speech.toggle");
        // The flag flips before the signal goes out, so a slot that calls isRecording() already
        // sees the new value.
        recording = !recording;
        emit isRecordingChanged();
    }
    bool shortPress = true;
    bool longPress = false;
    int thresholdMs = 500;
    bool shortPressQivTypeEnabled() const override { return shortPress; }
    // Emits even if the value stays the same, and leaves no entry in the log, unlike the
    // permission reads and the toggle.
    void setShortPressQivTypeEnabled(bool e) override { shortPress = e; emit shortPressQivTypeEnabledChanged(); }
    bool longPressQivTypeEnabled() const override { return longPress; }
    void setLongPressQivTypeEnabled(bool e) override { longPress = e; emit longPressQivTypeEnabledChanged(); }
    int longPressThresholdMs() const override { return thresholdMs; }
    void setLongPressThresholdMs(int ms) override { thresholdMs = ms; emit longPressThresholdMsChanged(); }

private:
    VoiceLog& m_log;
};

// A clean-up whose master switch a test flips.
class SwitchedCleanup : public StudioTextCleanup {
public:
    bool enabled = false;
    bool isEnabled() const override { return enabled; }
    QVariantMap loadConfig() override { return {}; }
    void setIsEnabled(bool e) override
    {
        enabled = e;
        emit isEnabledChanged();
    }
    // Goes through setIsEnabled(), so either entry point updates the flag and emits the signal.
    void setEnabled(bool e) override { setIsEnabled(e); }
    void updateStatus(const QVariantMap&) override {}
};
