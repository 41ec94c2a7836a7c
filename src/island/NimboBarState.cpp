/*
 * Holds the island's observable state and routes calls from QML back to the application's
 * callbacks. Each setter goes through assign, which stores and then emits two signals. The setters
 * that take a QVariant or a list from QML check it first and hand a good one to the typed setter,
 * so a refused write emits nothing. In the other direction, call finds a callback by name, in
 * kCallbacks or as the separate hover case, and run invokes it.
 */
#include "island/NimboBarState.h"

#include "island/NimboBarIslandAppearanceSettings.h"

#include <QLoggingCategory>

#include <array>
#include <utility>

Q_LOGGING_CATEGORY(lcIslandState, "lab.morvu.qivletconfig.Island")

namespace {

using Callback = std::function<void()> NimboBarState::*;

// Member pointers let call() reach a callback by its text name. onIslandHoverChanged is left out
// because it takes a bool and so has another type. A new callback without arguments needs a row
// here and a larger array size before call() can find it.
constexpr std::array<std::pair<const char*, Callback>, 13> kCallbacks{{
    {"onOpenMainWindow", &NimboBarState::onOpenMainWindow},
    {"onOpenVoiceAgent", &NimboBarState::onOpenVoiceAgent},
    {"onOpenDevice", &NimboBarState::onOpenDevice},
    {"onOpenApprove", &NimboBarState::onOpenApprove},
    {"onOpenOLED", &NimboBarState::onOpenOLED},
    {"onOpenVoice", &NimboBarState::onOpenVoice},
    {"onKeyRecord", &NimboBarState::onKeyRecord},
    {"onKeyApprove", &NimboBarState::onKeyApprove},
    {"onKeyReject", &NimboBarState::onKeyReject},
    {"onKeySwitch", &NimboBarState::onKeySwitch},
    {"onIslandCompact", &NimboBarState::onIslandCompact},
    {"onIslandAppear", &NimboBarState::onIslandAppear},
    {"onIslandInteractionSound", &NimboBarState::onIslandInteractionSound},
}};

// A callback may replace itself while it runs: the copy keeps the running one alive.
template <typename F, typename... Args>
bool run(const F& callback, Args... args)
{
    // Invoking an empty std::function would throw std::bad_function_call.
    if (!callback)
        return false;
    F running = callback;
    running(args...);
    return true;
}

// QML undefined arrives as an invalid variant and QML null as one holding nullptr; both count as
// null.
bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// The nullptr variant reaches QML as null, where an empty QVariant would be undefined.
QVariant variantOf(const std::optional<qint64>& value) { return value ? QVariant(*value) : QVariant::fromValue(nullptr); }

// A whole number, or none for null; nothing (and a warning naming `property`) for anything else.
std::optional<std::optional<qint64>> wholeNumberOrNull(const QVariant& value, const char* property)
{
    if (isNull(value))
        return std::optional<qint64>();
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // The comparison catches fractions, which convert with ok set: 2.5 becomes a whole number that
    // differs from 2.5 and is refused, while 4.0 equals 4 and passes.
    if (!ok || value.toDouble() != double(number)) {
        qCWarning(lcIslandState) << property << "takes a whole number or null, not" << value;
        return std::nullopt;
    }
    return std::optional<qint64>(number);
}

}  // namespace

// The width is read from the settings once; after that only setIslandWidth changes it.
NimboBarState::NimboBarState(QObject* parent)
    : QObject(parent), m_islandWidth(NimboBarIslandAppearanceSettings::islandWidth())
{
}

// The value is stored before either signal, so a slot reading the getter sees the new one. No
// equality test stops a slot that writes the same property again from re-entering here, so such a
// slot needs its own condition.
template <typename T, typename U>
void NimboBarState::assign(T& field, U&& value, void (NimboBarState::*notify)())
{
    field = std::forward<U>(value);
    emit(this->*notify)();
    emit changed();
}

void NimboBarState::setKeyboardConnected(bool value) { assign(m_keyboardConnected, value, &NimboBarState::keyboardConnectedChanged); }
void NimboBarState::setKeyboardOtherHolder(NimboBarOtherHolder value)
{
    assign(m_keyboardOtherHolder, value, &NimboBarState::keyboardOtherHolderChanged);
}
// No Q_PROPERTY exposes this list, so it is read from C++ only, yet it is announced like the
// others.
void NimboBarState::setKeyPadBoundKeys(const NimboBarBoundKeyList& value)
{
    assign(m_keyPadBoundKeys, value, &NimboBarState::keyPadBoundKeysChanged);
}
void NimboBarState::setBatteryLevel(qint64 value) { assign(m_batteryLevel, value, &NimboBarState::batteryLevelChanged); }
void NimboBarState::setDeviceName(std::optional<QString> value) { assign(m_deviceName, std::move(value), &NimboBarState::deviceNameChanged); }
void NimboBarState::setLeverIsAuto(bool value) { assign(m_leverIsAuto, value, &NimboBarState::leverIsAutoChanged); }
void NimboBarState::setLeverKnown(bool value) { assign(m_leverKnown, value, &NimboBarState::leverKnownChanged); }
void NimboBarState::setVoiceListening(bool value) { assign(m_voiceListening, value, &NimboBarState::voiceListeningChanged); }
void NimboBarState::setVoiceRecording(bool value) { assign(m_voiceRecording, value, &NimboBarState::voiceRecordingChanged); }
void NimboBarState::setCompactStatusPrimary(const QString& value) { assign(m_compactStatusPrimary, value, &NimboBarState::compactStatusPrimaryChanged); }
void NimboBarState::setCompactStatusSecondary(const QString& value) { assign(m_compactStatusSecondary, value, &NimboBarState::compactStatusSecondaryChanged); }
void NimboBarState::setCompactShowsPauseIndicator(bool value) { assign(m_compactShowsPauseIndicator, value, &NimboBarState::compactShowsPauseIndicatorChanged); }
void NimboBarState::setCompactRestingStateKind(NimboBarRestingStateKind value) { assign(m_compactRestingStateKind, value, &NimboBarState::compactRestingStateKindChanged); }
void NimboBarState::setCompactRightSlot(NimboBarRightSlotDisplay value) { assign(m_compactRightSlot, value, &NimboBarState::compactRightSlotChanged); }
void NimboBarState::setCompactLeftSlot(NimboBarLeftSlotDisplay value) { assign(m_compactLeftSlot, value, &NimboBarState::compactLeftSlotChanged); }
void NimboBarState::setCompactLightStripEnabled(bool value) { assign(m_compactLightStripEnabled, value, &NimboBarState::compactLightStripEnabledChanged); }
void NimboBarState::setCompactSessionCount(std::optional<qint64> value) { assign(m_compactSessionCount, value, &NimboBarState::compactSessionCountChanged); }
void NimboBarState::setCompactSideWidth(double value) { assign(m_compactSideWidth, value, &NimboBarState::compactSideWidthChanged); }
// Does not write the stored setting that the constructor read.
void NimboBarState::setIslandWidth(double value) { assign(m_islandWidth, value, &NimboBarState::islandWidthChanged); }
void NimboBarState::setEnabledExpandedModules(QList<NimboBarExpandedModule> value) { assign(m_enabledExpandedModules, std::move(value), &NimboBarState::enabledExpandedModulesChanged); }
void NimboBarState::setAgentStatus(NimboBarAgentStatus value) { assign(m_agentStatus, value, &NimboBarState::agentStatusChanged); }
void NimboBarState::setAgentTaskTitle(const QString& value) { assign(m_agentTaskTitle, value, &NimboBarState::agentTaskTitleChanged); }
void NimboBarState::setAgentProgress(double value) { assign(m_agentProgress, value, &NimboBarState::agentProgressChanged); }
void NimboBarState::setNotice(const QString& value) { assign(m_notice, value, &NimboBarState::noticeChanged); }
void NimboBarState::setAgentRunning(bool value) { assign(m_agentRunning, value, &NimboBarState::agentRunningChanged); }
void NimboBarState::setLiveIDEStateValue(std::optional<qint64> value) { assign(m_liveIDEStateValue, value, &NimboBarState::liveIDEStateValueChanged); }

QVariant NimboBarState::deviceNameValue() const { return m_deviceName ? QVariant(*m_deviceName) : QVariant::fromValue(nullptr); }

void NimboBarState::setDeviceNameValue(const QVariant& value)
{
    if (isNull(value))
        return setDeviceName(std::nullopt);
    // The type is tested rather than converted, because QVariant would turn the number 5 into the
    // text "5".
    if (value.typeId() != QMetaType::QString) {
        qCWarning(lcIslandState) << "deviceName takes a text or null, not" << value;
        return;
    }
    setDeviceName(value.toString());
}

QVariantList NimboBarState::enabledExpandedModulesValue() const
{
    QVariantList list;
    for (NimboBarExpandedModule module : m_enabledExpandedModules)
        list << int(module);
    return list;
}

void NimboBarState::setEnabledExpandedModulesValue(const QVariantList& value)
{
    // Entries are gathered in a local list and stored in one write, so a bad entry leaves the old
    // list whole. Order and repeats are kept, and an empty list is stored as it is.
    QList<NimboBarExpandedModule> modules;
    for (const QVariant& entry : value) {
        bool ok = false;
        const int number = entry.toInt(&ok);
        const auto cases = RawValues::allCases<NimboBarExpandedModule>();
        if (!ok || number < 0 || number >= int(cases.size()) || entry.toDouble() != number) {
            qCWarning(lcIslandState) << "enabledExpandedModules: no module" << entry << "; nothing stored";
            return;
        }
        modules << static_cast<NimboBarExpandedModule>(number);
    }
    setEnabledExpandedModules(std::move(modules));
}

QVariant NimboBarState::liveIDEStateValueValue() const { return variantOf(m_liveIDEStateValue); }

void NimboBarState::setLiveIDEStateValueValue(const QVariant& value)
{
    // There are two layers of optional: the outer is empty when the value is refused, the inner
    // when it is null. So null enters the branch and clears the field, while 2.5 leaves it alone.
    if (const auto number = wholeNumberOrNull(value, "liveIDEStateValue"))
        setLiveIDEStateValue(*number);
}

QVariant NimboBarState::compactSessionCountValue() const { return variantOf(m_compactSessionCount); }

void NimboBarState::setCompactSessionCountValue(const QVariant& value)
{
    // As for liveIDEStateValue, null clears the count and a refused value keeps it.
    if (const auto number = wholeNumberOrNull(value, "compactSessionCount"))
        setCompactSessionCount(*number);
}

bool NimboBarState::call(const QString& name, const QVariant& argument)
{
    if (name == QLatin1String("onIslandHoverChanged")) {
        // A call without the argument passes an invalid variant, which is refused here even when
        // no hover callback is set.
        if (argument.typeId() != QMetaType::Bool) {
            qCWarning(lcIslandState) << "onIslandHoverChanged takes a bool, not" << argument;
            return false;
        }
        return run(onIslandHoverChanged, argument.toBool());
    }
    // The argument is ignored for these callbacks. A known name with nothing set returns false
    // without a warning, unlike an unknown name.
    for (const auto& [callbackName, member] : kCallbacks)
        if (name == QLatin1String(callbackName))
            return run(this->*member);
    qCWarning(lcIslandState) << "no island callback named" << name;
    return false;
}
