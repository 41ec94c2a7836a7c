#pragma once

#include "studio/StudioSpeechService.h"
#include "studio/StudioTextCleanup.h"

// A still speech service for the studio's screenshots: no permissions, no
// recording, the press settings at their defaults and kept as set.
class ScreenshotStudioSpeech final : public StudioSpeechService {
public:
    bool microphoneGranted() const override { return false; }
    bool speechRecognitionGranted() const override { return false; }
    bool siriEnabled() const override { return false; }
    bool dictationEnabled() const override { return false; }
    void setLastPermissionCheckSummary(const QString&) override {}
    void performPermissionRead(bool) override {}
    bool isRecording() const override { return false; }
    bool isLongPressRecording() const override { return false; }
    void toggleRecordingFromVoiceKey() override {}
    bool shortPressQivTypeEnabled() const override { return m_shortPress; }
    void setShortPressQivTypeEnabled(bool enabled) override
    {
        // The signal is sent even when the value stays the same, so a handler must not set it back
        // unconditionally.
        m_shortPress = enabled;
        emit shortPressQivTypeEnabledChanged();
    }
    bool longPressQivTypeEnabled() const override { return m_longPress; }
    void setLongPressQivTypeEnabled(bool enabled) override
    {
        m_longPress = enabled;
        emit longPressQivTypeEnabledChanged();
    }
    int longPressThresholdMs() const override { return m_thresholdMs; }
    void setLongPressThresholdMs(int milliseconds) override
    {
        m_thresholdMs = milliseconds;
        emit longPressThresholdMsChanged();
    }

private:
    bool m_shortPress = true;
    bool m_longPress = false;
    int m_thresholdMs = 500;
};

// A still text clean-up whose master switch is on or off as given.
class ScreenshotStudioCleanup final : public StudioTextCleanup {
public:
    explicit ScreenshotStudioCleanup(bool enabled) : m_enabled(enabled) {}

    bool isEnabled() const override { return m_enabled; }
    // The map is built from the same member as isEnabled(), so the two agree after a change.
    QVariantMap loadConfig() override { return {{QStringLiteral("typeless_enabled"), m_enabled}}; }
    void setIsEnabled(bool enabled) override
    {
        m_enabled = enabled;
        emit isEnabledChanged();
    }
    // Both setters take one path, so this one signals too.
    void setEnabled(bool enabled) override { setIsEnabled(enabled); }
    void updateStatus(const QVariantMap&) override {}

private:
    bool m_enabled;
};
