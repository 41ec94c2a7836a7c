#pragma once

#include "studio/QivletKeyDraft.h"
#include "studio/StudioKeyBinding.h"
#include "studio/VoicePreset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QivletStudioViewModel;
class StudioSpeechService;
class StudioTextCleanup;

// The key inspector's rules and actions on the studio's selected key: the
// description, the summary of the binding and its lock, the voice key's preset
// with its binding help, and the voice service's press settings. The key edits
// change only the studio's configuration, through the same step as the binding
// mode and the shortcut (StudioKeyBinding), and are ignored while no key part is
// selected; the press settings go to the speech service, which stores them.
// Without a speech service the press settings are not there to edit.
class StudioKeyInspector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The key inspector belongs to the studio.")
    Q_PROPERTY(bool isVoiceKey READ isVoiceKey NOTIFY changed)
    // Written: the first 20 characters as typed.
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(bool showsNonASCIINote READ showsNonASCIINote NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // "底层 HID" or "固件宏".
    Q_PROPERTY(QString bindingKindText READ bindingKindText NOTIFY changed)
    Q_PROPERTY(bool isBindingModeLocked READ isBindingModeLocked NOTIFY changed)
    Q_PROPERTY(QString moreOptionsSubtitle READ moreOptionsSubtitle NOTIFY changed)
    // The voice key's effective preset (raw value) and its place among the picker's
    // choices; writing either applies that preset.
    Q_PROPERTY(QString voicePreset READ voicePresetText WRITE setVoicePresetText NOTIFY changed)
    Q_PROPERTY(int voicePresetIndex READ voicePresetIndex WRITE setVoicePresetIndex NOTIFY changed)
    // {text, value: the index} per choice of the picker.
    Q_PROPERTY(QVariantList voicePresetOptions READ voicePresetOptions CONSTANT)
    Q_PROPERTY(QString bindingHelpTitle READ bindingHelpTitle NOTIFY changed)
    Q_PROPERTY(QStringList bindingHelpLines READ bindingHelpLines NOTIFY changed)
    Q_PROPERTY(bool showsPresetNote READ showsPresetNote NOTIFY changed)

    Q_PROPERTY(bool hasPressSettings READ hasPressSettings CONSTANT)
    Q_PROPERTY(bool isCleanupEnabled READ isCleanupEnabled NOTIFY pressSettingsChanged)
    // "（总开关已关闭）" while the clean-up's master switch is off, else empty.
    Q_PROPERTY(QString cleanupOffNote READ cleanupOffNote NOTIFY pressSettingsChanged)
    Q_PROPERTY(bool shortPressQivTypeEnabled READ shortPressQivTypeEnabled WRITE setShortPressQivTypeEnabled NOTIFY pressSettingsChanged)
    Q_PROPERTY(bool longPressQivTypeEnabled READ longPressQivTypeEnabled WRITE setLongPressQivTypeEnabled NOTIFY pressSettingsChanged)
    Q_PROPERTY(int longPressThresholdMs READ longPressThresholdMs NOTIFY pressSettingsChanged)
    // "500 ms"; empty without a speech service.
    Q_PROPERTY(QString longPressThresholdText READ longPressThresholdText NOTIFY pressSettingsChanged)
    Q_PROPERTY(int minThresholdMs READ minThresholdMs CONSTANT)
    Q_PROPERTY(int maxThresholdMs READ maxThresholdMs CONSTANT)
    Q_PROPERTY(int thresholdStepMs READ thresholdStepMs CONSTANT)
public:
    static constexpr int kMinThresholdMs = 200;
    static constexpr int kMaxThresholdMs = 1000;
    static constexpr int kThresholdStepMs = 50;

    explicit StudioKeyInspector(QivletStudioViewModel& studio);

    QivletKeyDraft key() const;
    bool isVoiceKey() const { return key().role == QivletKeyRole::voice; }
    QString description() const { return key().description; }
    void setDescription(const QString& description);
    bool showsNonASCIINote() const;
    QString summary() const { return key().displaySummary(); }
    QString bindingKindText() const;
    bool isBindingModeLocked() const { return StudioKeyBinding::isBindingModeLocked(key()); }
    QString moreOptionsSubtitle() const;

    VoicePreset effectiveVoicePreset() const { return VoicePresets::effective(key().voicePreset); }
    void applyVoicePreset(VoicePreset preset);
    QString voicePresetText() const { return VoicePresets::rawValue(effectiveVoicePreset()); }
    void setVoicePresetText(const QString& raw);
    int voicePresetIndex() const;
    void setVoicePresetIndex(int index);
    static QVariantList voicePresetOptions();
    QString bindingHelpTitle() const;
    QStringList bindingHelpLines() const;
    bool showsPresetNote() const { return effectiveVoicePreset() != VoicePreset::custom; }

    bool hasPressSettings() const { return m_speech != nullptr; }
    bool isCleanupEnabled() const;
    QString cleanupOffNote() const;
    bool shortPressQivTypeEnabled() const;
    void setShortPressQivTypeEnabled(bool enabled);
    bool longPressQivTypeEnabled() const;
    void setLongPressQivTypeEnabled(bool enabled);
    int longPressThresholdMs() const;
    QString longPressThresholdText() const;
    // The slider's position: the nearest step within 200-1000, whole milliseconds.
    Q_INVOKABLE void setLongPressThresholdFromSlider(double milliseconds);
    static int thresholdFromSlider(double milliseconds);
    static int minThresholdMs() { return kMinThresholdMs; }
    static int maxThresholdMs() { return kMaxThresholdMs; }
    static int thresholdStepMs() { return kThresholdStepMs; }

signals:
    void changed();
    void pressSettingsChanged();

private:
    StudioKeyBinding binding() const;
    void apply(const std::optional<QivletStudioDraft>& draft);

    QivletStudioViewModel& m_studio;
    StudioSpeechService* m_speech;
    StudioTextCleanup* m_cleanup;
};
