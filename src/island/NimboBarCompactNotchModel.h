#pragma once

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class NimboBarState;

// The value everything in the resting capsule is drawn from: built from the live
// state, or for a preview from chosen values. Any combination is drawable; nothing
// is clamped. Build it field by field with designated initializers (a left-out
// `deviceName` is absent).
struct NimboBarCompactNotchModel {
    Q_GADGET
    QML_VALUE_TYPE(nimboBarCompactNotchModel)
    Q_PROPERTY(NimboBarRestingStateKinds::NimboBarRestingStateKind restingStateKind MEMBER restingStateKind)
    Q_PROPERTY(NimboBarRightSlotDisplays::NimboBarRightSlotDisplay rightSlot MEMBER rightSlot)
    Q_PROPERTY(NimboBarLeftSlotDisplays::NimboBarLeftSlotDisplay leftSlot MEMBER leftSlot)
    // A whole number, or null when there is none to show.
    Q_PROPERTY(QVariant sessionCount READ sessionCountValue WRITE setSessionCountValue)
    Q_PROPERTY(QString statusPrimary MEMBER statusPrimary)
    Q_PROPERTY(QString statusSecondary MEMBER statusSecondary)
    Q_PROPERTY(bool showsPauseIndicator MEMBER showsPauseIndicator)
    Q_PROPERTY(bool voiceRecording MEMBER voiceRecording)
    Q_PROPERTY(bool voiceListening MEMBER voiceListening)
    Q_PROPERTY(bool keyboardConnected MEMBER keyboardConnected)
    Q_PROPERTY(bool keyboardHeldElsewhere MEMBER keyboardHeldElsewhere)
    Q_PROPERTY(qint64 batteryLevel MEMBER batteryLevel)
    Q_PROPERTY(bool leverKnown MEMBER leverKnown)
    Q_PROPERTY(bool leverIsAuto MEMBER leverIsAuto)
    Q_PROPERTY(NimboBarAgentStatuses::NimboBarAgentStatus agentStatus MEMBER agentStatus)
    Q_PROPERTY(bool lightStripEnabled MEMBER lightStripEnabled)
    // A text, or null when absent.
    Q_PROPERTY(QVariant deviceName READ deviceNameValue)
    // Shown in place of the left slot while not empty.
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(QString statusLine READ statusLine)

public:
    NimboBarRestingStateKind restingStateKind = NimboBarRestingStateKind::automatic;
    NimboBarRightSlotDisplay rightSlot = NimboBarRightSlotDisplay::sessionCount;
    NimboBarLeftSlotDisplay leftSlot = NimboBarLeftSlotDisplay::statusLine;
    std::optional<qint64> sessionCount;  // none: the session-count slot stays empty
    QString statusPrimary;
    QString statusSecondary;
    bool showsPauseIndicator = false;
    bool voiceRecording = false;
    bool voiceListening = false;
    bool keyboardConnected = false;
    // The daemon or another window holds the keyboard (the state's keyboardOtherHolder).
    bool keyboardHeldElsewhere = false;
    qint64 batteryLevel = 0;
    bool leverKnown = false;
    bool leverIsAuto = false;  // meaningful only while leverKnown
    NimboBarAgentStatus agentStatus = NimboBarAgentStatus::idle;
    bool lightStripEnabled = false;  // for the capsules; the slot contents ignore it
    std::optional<QString> deviceName;
    QString notice;

    // A snapshot of the state's fields, unchanged; the state is not kept.
    static NimboBarCompactNotchModel fromState(const NimboBarState& state);

    // "primary · secondary"; the separator stays when a part is empty.
    QString statusLine() const;
    QVariant deviceNameValue() const { return deviceName ? QVariant(*deviceName) : QVariant::fromValue(nullptr); }
    QVariant sessionCountValue() const { return sessionCount ? QVariant(*sessionCount) : QVariant::fromValue(nullptr); }
    // A whole number, else none.
    void setSessionCountValue(const QVariant& value);

    // Field by field; texts compare canonically equivalent (composed or not), and an
    // absent name differs from an empty one.
    friend bool operator==(const NimboBarCompactNotchModel& a, const NimboBarCompactNotchModel& b);
};
