/*
 * Copies the live state into a plain value, compares two such values and takes the session count
 * from QML. fromState and operator== each name every field, so a new field has to be added to
 * both: left out, it keeps its default or its changes go unnoticed by a comparison.
 */
#include "island/NimboBarCompactNotchModel.h"

#include "island/NimboBarState.h"

namespace {

bool sameText(const QString& a, const QString& b)
{
    // An "é" stored as one code point equals "e" plus a combining accent. The plain comparison
    // comes first, so identical texts skip the normalizing.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Two absent texts are equal; with just one absent they differ, and neither is dereferenced.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameText(*a, *b);
}

}  // namespace

NimboBarCompactNotchModel NimboBarCompactNotchModel::fromState(const NimboBarState& state)
{
    // Designated initializers must keep the order in which the struct declares its fields.
    return {
        .restingStateKind = state.compactRestingStateKind(),
        .rightSlot = state.compactRightSlot(),
        .leftSlot = state.compactLeftSlot(),
        .sessionCount = state.compactSessionCount(),
        .statusPrimary = state.compactStatusPrimary(),
        .statusSecondary = state.compactStatusSecondary(),
        .showsPauseIndicator = state.compactShowsPauseIndicator(),
        .voiceRecording = state.voiceRecording(),
        .voiceListening = state.voiceListening(),
        .keyboardConnected = state.keyboardConnected(),
        .keyboardHeldElsewhere = state.keyboardOtherHolder() != NimboBarOtherHolder::none,
        .batteryLevel = state.batteryLevel(),
        .leverKnown = state.leverKnown(),
        .leverIsAuto = state.leverIsAuto(),
        .agentStatus = state.agentStatus(),
        .lightStripEnabled = state.compactLightStripEnabled(),
        .deviceName = state.deviceName(),
        .notice = state.notice(),
    };
}

QString NimboBarCompactNotchModel::statusLine() const
{
    return statusPrimary + QStringLiteral(" \u00B7 ") + statusSecondary;
}

bool operator==(const NimboBarCompactNotchModel& a, const NimboBarCompactNotchModel& b)
{
    return a.restingStateKind == b.restingStateKind && a.rightSlot == b.rightSlot && a.leftSlot == b.leftSlot
           && a.sessionCount == b.sessionCount && sameText(a.statusPrimary, b.statusPrimary)
           && sameText(a.statusSecondary, b.statusSecondary) && a.showsPauseIndicator == b.showsPauseIndicator
           && a.voiceRecording == b.voiceRecording && a.voiceListening == b.voiceListening
           && a.keyboardConnected == b.keyboardConnected && a.keyboardHeldElsewhere == b.keyboardHeldElsewhere
           && a.batteryLevel == b.batteryLevel
           && a.leverKnown == b.leverKnown && a.leverIsAuto == b.leverIsAuto && a.agentStatus == b.agentStatus
           && a.lightStripEnabled == b.lightStripEnabled && sameText(a.deviceName, b.deviceName)
           && sameText(a.notice, b.notice);
}

void NimboBarCompactNotchModel::setSessionCountValue(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // The comparison with the value's double rejects fractions: 2.5 converts to a whole number
    // with ok set, but that number differs from 2.5, so the count is none. 3.0 gives 3, and null
    // gives none.
    sessionCount = ok && !value.isNull() && value.toDouble() == double(number) ? std::optional<qint64>(number) : std::nullopt;
}
