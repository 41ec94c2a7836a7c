/*
 * Reads and edits the selected key without keeping a copy of it. Each read builds a
 * StudioKeyBinding from the studio's current draft, mode and part; each key edit asks that binding
 * for a whole new draft, which apply() hands to the studio, whose change signals come back as
 * changed(). Press settings take a second path, straight to the speech service and back as
 * pressSettingsChanged().
 */
#include "studio/StudioKeyInspector.h"

#include "studio/ContainsNonASCII.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioTextCleanup.h"
#include "studio/VoiceBindingHelp.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

StudioKeyInspector::StudioKeyInspector(QivletStudioViewModel& studio)
    : QObject(&studio), m_studio(studio), m_speech(studio.services().speech), m_cleanup(studio.services().textCleanup)
{
    // The selected key follows from draft, mode and part together, so a change of any one makes
    // the key's values stale.
    for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::selectedModeChanged,
                        &QivletStudioViewModel::selectedPartChanged})
        connect(&studio, signal, this, &StudioKeyInspector::changed);
    if (m_speech) {
        for (auto signal : {&StudioSpeechService::shortPressQivTypeEnabledChanged,
                            &StudioSpeechService::longPressQivTypeEnabledChanged,
                            &StudioSpeechService::longPressThresholdMsChanged})
            connect(m_speech, signal, this, &StudioKeyInspector::pressSettingsChanged);
    }
    // The clean-up service can be missing independently of the speech service, so it has its own
    // null check.
    if (m_cleanup)
        connect(m_cleanup, &StudioTextCleanup::isEnabledChanged, this, &StudioKeyInspector::pressSettingsChanged);
}

StudioKeyBinding StudioKeyInspector::binding() const
{
    // The binding refers to the draft instead of copying it, so it is built anew for each call and
    // not stored as a member.
    return StudioKeyBinding(m_studio.studioDraft(), m_studio.selectedMode(), m_studio.selectedPart());
}

void StudioKeyInspector::apply(const std::optional<QivletStudioDraft>& draft)
{
    // An empty result means that no key part is selected; the studio's draft then stays as it is.
    if (draft)
        m_studio.setStudioDraft(*draft);
}

QivletKeyDraft StudioKeyInspector::key() const { return binding().currentKey(); }

void StudioKeyInspector::setDescription(const QString& description)
{
    apply(binding().withDescription(description));
}

bool StudioKeyInspector::showsNonASCIINote() const { return containsNonASCII(description()); }

QString StudioKeyInspector::bindingKindText() const
{
    return key().macro.isEmpty() ? QStringLiteral("底层 HID") : QStringLiteral("固件宏");
}

QString StudioKeyInspector::moreOptionsSubtitle() const
{
    return isVoiceKey() ? QStringLiteral("长按与 QivType") : QStringLiteral("长按（固件预留）");
}

void StudioKeyInspector::applyVoicePreset(VoicePreset preset)
{
    apply(binding().withVoicePreset(preset));
}

void StudioKeyInspector::setVoicePresetText(const QString& raw)
{
    // Text that names no preset is dropped and the key keeps its present one.
    if (const auto preset = VoicePresets::fromRawValue(raw))
        applyVoicePreset(*preset);
}

int StudioKeyInspector::voicePresetIndex() const
{
    const auto& choices = VoicePresets::choices;
    // A preset that is not among the choices gives choices.size(), one past the last index, and
    // not -1.
    return int(std::find(choices.begin(), choices.end(), effectiveVoicePreset()) - choices.begin());
}

void StudioKeyInspector::setVoicePresetIndex(int index)
{
    // An index outside the choices, such as the -1 of a picker without a selection, changes
    // nothing.
    if (index >= 0 && std::size_t(index) < VoicePresets::choices.size())
        applyVoicePreset(VoicePresets::choices[std::size_t(index)]);
}

QVariantList StudioKeyInspector::voicePresetOptions()
{
    QVariantList options;
    // The value is the position in choices, the same number that voicePresetIndex() returns and
    // setVoicePresetIndex() takes.
    for (std::size_t i = 0; i < VoicePresets::choices.size(); ++i)
        options << QVariantMap{{QStringLiteral("text"), VoicePresets::label(VoicePresets::choices[i])},
                               {QStringLiteral("value"), int(i)}};
    return options;
}

QString StudioKeyInspector::bindingHelpTitle() const { return VoiceBindingHelp::title(effectiveVoicePreset()); }
QStringList StudioKeyInspector::bindingHelpLines() const { return VoiceBindingHelp::lines(effectiveVoicePreset()); }

bool StudioKeyInspector::isCleanupEnabled() const { return m_cleanup && m_cleanup->isEnabled(); }

QString StudioKeyInspector::cleanupOffNote() const
{
    // A missing clean-up service counts as switched off, so the note shows then too.
    return isCleanupEnabled() ? QString() : QStringLiteral("（总开关已关闭）");
}

bool StudioKeyInspector::shortPressQivTypeEnabled() const { return m_speech && m_speech->shortPressQivTypeEnabled(); }
bool StudioKeyInspector::longPressQivTypeEnabled() const { return m_speech && m_speech->longPressQivTypeEnabled(); }

void StudioKeyInspector::setShortPressQivTypeEnabled(bool enabled)
{
    // An unchanged value is not sent on, so a control that writes back what it has just read
    // causes no further write.
    if (m_speech && enabled != m_speech->shortPressQivTypeEnabled())
        m_speech->setShortPressQivTypeEnabled(enabled);
}

void StudioKeyInspector::setLongPressQivTypeEnabled(bool enabled)
{
    if (m_speech && enabled != m_speech->longPressQivTypeEnabled())
        m_speech->setLongPressQivTypeEnabled(enabled);
}

int StudioKeyInspector::longPressThresholdMs() const { return m_speech ? m_speech->longPressThresholdMs() : 0; }

QString StudioKeyInspector::longPressThresholdText() const
{
    return m_speech ? QString::number(longPressThresholdMs()) + QStringLiteral(" ms") : QString();
}

int StudioKeyInspector::thresholdFromSlider(double milliseconds)
{
    // NaN would pass through clamp and has no usable lround result, so any non-finite input, even
    // positive infinity, becomes the minimum.
    const double within = std::clamp(std::isfinite(milliseconds) ? milliseconds : double(kMinThresholdMs),
                                     double(kMinThresholdMs), double(kMaxThresholdMs));
    // Steps count from the minimum and halves round up: 520 is 6.4 steps and gives 500, 525 is 6.5
    // and gives 550. The range is 16 whole steps, so the result cannot pass 1000.
    const int steps = int(std::lround((within - kMinThresholdMs) / kThresholdStepMs));
    return kMinThresholdMs + steps * kThresholdStepMs;
}

void StudioKeyInspector::setLongPressThresholdFromSlider(double milliseconds)
{
    const int value = thresholdFromSlider(milliseconds);
    // Comparing after rounding means a drag from 510 to 520, both 500, does not write twice.
    if (m_speech && value != m_speech->longPressThresholdMs())
        m_speech->setLongPressThresholdMs(value);
}
