#pragma once

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarBoundKey.h"
#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarOtherHolder.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The one observable object through which the application feeds the island and the
// island's views read it. A plain holder: every write stores the value unchanged
// (no clamp, no derived field) and announces it, an equal value too, with the
// property's own signal and then `changed()`.
//
// The callbacks are the island's only way back into the application. C++ sets and
// calls them directly (calling only one that is set); QML calls them through
// `call()`.
class NimboBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool keyboardConnected READ keyboardConnected WRITE setKeyboardConnected NOTIFY keyboardConnectedChanged)
    // Who else holds the keyboard while the application's own link does not.
    Q_PROPERTY(NimboBarOtherHolders::NimboBarOtherHolder keyboardOtherHolder READ keyboardOtherHolder WRITE setKeyboardOtherHolder NOTIFY keyboardOtherHolderChanged)
    Q_PROPERTY(qint64 batteryLevel READ batteryLevel WRITE setBatteryLevel NOTIFY batteryLevelChanged)
    // A text, or null while the link reports no name.
    Q_PROPERTY(QVariant deviceName READ deviceNameValue WRITE setDeviceNameValue NOTIFY deviceNameChanged)
    Q_PROPERTY(bool leverIsAuto READ leverIsAuto WRITE setLeverIsAuto NOTIFY leverIsAutoChanged)
    Q_PROPERTY(bool leverKnown READ leverKnown WRITE setLeverKnown NOTIFY leverKnownChanged)
    Q_PROPERTY(bool voiceListening READ voiceListening WRITE setVoiceListening NOTIFY voiceListeningChanged)
    Q_PROPERTY(bool voiceRecording READ voiceRecording WRITE setVoiceRecording NOTIFY voiceRecordingChanged)
    Q_PROPERTY(QString compactStatusPrimary READ compactStatusPrimary WRITE setCompactStatusPrimary NOTIFY compactStatusPrimaryChanged)
    Q_PROPERTY(QString compactStatusSecondary READ compactStatusSecondary WRITE setCompactStatusSecondary NOTIFY compactStatusSecondaryChanged)
    Q_PROPERTY(bool compactShowsPauseIndicator READ compactShowsPauseIndicator WRITE setCompactShowsPauseIndicator NOTIFY compactShowsPauseIndicatorChanged)
    Q_PROPERTY(NimboBarRestingStateKinds::NimboBarRestingStateKind compactRestingStateKind READ compactRestingStateKind WRITE setCompactRestingStateKind NOTIFY compactRestingStateKindChanged)
    Q_PROPERTY(NimboBarRightSlotDisplays::NimboBarRightSlotDisplay compactRightSlot READ compactRightSlot WRITE setCompactRightSlot NOTIFY compactRightSlotChanged)
    Q_PROPERTY(NimboBarLeftSlotDisplays::NimboBarLeftSlotDisplay compactLeftSlot READ compactLeftSlot WRITE setCompactLeftSlot NOTIFY compactLeftSlotChanged)
    Q_PROPERTY(bool compactLightStripEnabled READ compactLightStripEnabled WRITE setCompactLightStripEnabled NOTIFY compactLightStripEnabledChanged)
    // A whole number, or null while no session is counted.
    Q_PROPERTY(QVariant compactSessionCount READ compactSessionCountValue WRITE setCompactSessionCountValue NOTIFY compactSessionCountChanged)
    Q_PROPERTY(double compactSideWidth READ compactSideWidth WRITE setCompactSideWidth NOTIFY compactSideWidthChanged)
    Q_PROPERTY(double islandWidth READ islandWidth WRITE setIslandWidth NOTIFY islandWidthChanged)
    // NimboBarExpandedModule values in display order.
    Q_PROPERTY(QVariantList enabledExpandedModules READ enabledExpandedModulesValue WRITE setEnabledExpandedModulesValue NOTIFY enabledExpandedModulesChanged)
    Q_PROPERTY(NimboBarAgentStatuses::NimboBarAgentStatus agentStatus READ agentStatus WRITE setAgentStatus NOTIFY agentStatusChanged)
    Q_PROPERTY(QString agentTaskTitle READ agentTaskTitle WRITE setAgentTaskTitle NOTIFY agentTaskTitleChanged)
    Q_PROPERTY(double agentProgress READ agentProgress WRITE setAgentProgress NOTIFY agentProgressChanged)
    Q_PROPERTY(bool agentRunning READ agentRunning WRITE setAgentRunning NOTIFY agentRunningChanged)
    // The live light-state number, or null while there is no fresh one.
    Q_PROPERTY(QVariant liveIDEStateValue READ liveIDEStateValueValue WRITE setLiveIDEStateValueValue NOTIFY liveIDEStateValueChanged)
    // A short notice the compact island shows in place of its left slot; empty: none.
    Q_PROPERTY(QString notice READ notice WRITE setNotice NOTIFY noticeChanged)
public:
    // Every field at its initial value; the island width from the stored setting.
    explicit NimboBarState(QObject* parent = nullptr);

    bool keyboardConnected() const { return m_keyboardConnected; }
    void setKeyboardConnected(bool value);
    NimboBarOtherHolder keyboardOtherHolder() const { return m_keyboardOtherHolder; }
    void setKeyboardOtherHolder(NimboBarOtherHolder value);
    // The keyboard's keys as its current mode binds them, for the key pad.
    const NimboBarBoundKeyList& keyPadBoundKeys() const { return m_keyPadBoundKeys; }
    void setKeyPadBoundKeys(const NimboBarBoundKeyList& value);
    qint64 batteryLevel() const { return m_batteryLevel; }
    void setBatteryLevel(qint64 value);
    const std::optional<QString>& deviceName() const { return m_deviceName; }
    void setDeviceName(std::optional<QString> value);
    bool leverIsAuto() const { return m_leverIsAuto; }
    void setLeverIsAuto(bool value);
    bool leverKnown() const { return m_leverKnown; }
    void setLeverKnown(bool value);
    bool voiceListening() const { return m_voiceListening; }
    void setVoiceListening(bool value);
    bool voiceRecording() const { return m_voiceRecording; }
    void setVoiceRecording(bool value);
    const QString& compactStatusPrimary() const { return m_compactStatusPrimary; }
    void setCompactStatusPrimary(const QString& value);
    const QString& compactStatusSecondary() const { return m_compactStatusSecondary; }
    void setCompactStatusSecondary(const QString& value);
    bool compactShowsPauseIndicator() const { return m_compactShowsPauseIndicator; }
    void setCompactShowsPauseIndicator(bool value);
    NimboBarRestingStateKind compactRestingStateKind() const { return m_compactRestingStateKind; }
    void setCompactRestingStateKind(NimboBarRestingStateKind value);
    NimboBarRightSlotDisplay compactRightSlot() const { return m_compactRightSlot; }
    void setCompactRightSlot(NimboBarRightSlotDisplay value);
    NimboBarLeftSlotDisplay compactLeftSlot() const { return m_compactLeftSlot; }
    void setCompactLeftSlot(NimboBarLeftSlotDisplay value);
    bool compactLightStripEnabled() const { return m_compactLightStripEnabled; }
    void setCompactLightStripEnabled(bool value);
    // The sessions the capsule's session-count slot shows; none while nothing counts
    // them (the slot then stays empty; the settings' previews take their own count).
    const std::optional<qint64>& compactSessionCount() const { return m_compactSessionCount; }
    void setCompactSessionCount(std::optional<qint64> value);
    double compactSideWidth() const { return m_compactSideWidth; }
    void setCompactSideWidth(double value);
    double islandWidth() const { return m_islandWidth; }
    void setIslandWidth(double value);
    const QList<NimboBarExpandedModule>& enabledExpandedModules() const { return m_enabledExpandedModules; }
    void setEnabledExpandedModules(QList<NimboBarExpandedModule> value);
    NimboBarAgentStatus agentStatus() const { return m_agentStatus; }
    void setAgentStatus(NimboBarAgentStatus value);
    const QString& agentTaskTitle() const { return m_agentTaskTitle; }
    void setAgentTaskTitle(const QString& value);
    double agentProgress() const { return m_agentProgress; }
    void setAgentProgress(double value);
    bool agentRunning() const { return m_agentRunning; }
    void setAgentRunning(bool value);
    const std::optional<qint64>& liveIDEStateValue() const { return m_liveIDEStateValue; }
    void setLiveIDEStateValue(std::optional<qint64> value);
    const QString& notice() const { return m_notice; }
    void setNotice(const QString& value);

    // The QML forms of the optional and list properties. A write QML cannot mean
    // (a number for the name, a list entry that is no module) is refused with a
    // warning and stores nothing.
    QVariant deviceNameValue() const;
    void setDeviceNameValue(const QVariant& value);
    QVariantList enabledExpandedModulesValue() const;
    void setEnabledExpandedModulesValue(const QVariantList& value);
    QVariant liveIDEStateValueValue() const;
    QVariant compactSessionCountValue() const;
    void setCompactSessionCountValue(const QVariant& value);
    void setLiveIDEStateValueValue(const QVariant& value);

    // Runs the callback of that name ("onOpenDevice"; "onIslandHoverChanged" takes
    // `argument` as its bool) and tells whether one was set. An unknown name, or a
    // hover argument that is no bool, is reported and runs nothing.
    Q_INVOKABLE bool call(const QString& name, const QVariant& argument = {});

    // Empty until someone sets them; replacing one releases what the old one captured.
    std::function<void()> onOpenMainWindow;
    std::function<void()> onOpenVoiceAgent;
    std::function<void()> onOpenDevice;
    std::function<void()> onOpenApprove;
    std::function<void()> onOpenOLED;
    std::function<void()> onOpenVoice;
    std::function<void()> onKeyRecord;
    std::function<void()> onKeyApprove;
    std::function<void()> onKeyReject;
    std::function<void()> onKeySwitch;
    std::function<void(bool)> onIslandHoverChanged;  // the pointer is over the expanded island
    std::function<void()> onIslandCompact;
    std::function<void()> onIslandAppear;
    std::function<void()> onIslandInteractionSound;

signals:
    // After every write of any property.
    void changed();

    void keyboardConnectedChanged();
    void keyboardOtherHolderChanged();
    void keyPadBoundKeysChanged();
    void batteryLevelChanged();
    void deviceNameChanged();
    void leverIsAutoChanged();
    void leverKnownChanged();
    void voiceListeningChanged();
    void voiceRecordingChanged();
    void compactStatusPrimaryChanged();
    void compactStatusSecondaryChanged();
    void compactShowsPauseIndicatorChanged();
    void compactRestingStateKindChanged();
    void compactRightSlotChanged();
    void compactLeftSlotChanged();
    void compactLightStripEnabledChanged();
    void compactSessionCountChanged();
    void compactSideWidthChanged();
    void islandWidthChanged();
    void enabledExpandedModulesChanged();
    void agentStatusChanged();
    void agentTaskTitleChanged();
    void agentProgressChanged();
    void agentRunningChanged();
    void liveIDEStateValueChanged();
    void noticeChanged();

private:
    template <typename T, typename U>
    void assign(T& field, U&& value, void (NimboBarState::*notify)());

    bool m_keyboardConnected = false;
    NimboBarOtherHolder m_keyboardOtherHolder = NimboBarOtherHolder::none;
    NimboBarBoundKeyList m_keyPadBoundKeys;
    qint64 m_batteryLevel = 0;
    std::optional<QString> m_deviceName;
    bool m_leverIsAuto = false;
    bool m_leverKnown = false;
    bool m_voiceListening = false;
    bool m_voiceRecording = false;
    QString m_compactStatusPrimary = QStringLiteral("Claude");
    QString m_compactStatusSecondary = QStringLiteral("editing");
    bool m_compactShowsPauseIndicator = true;
    NimboBarRestingStateKind m_compactRestingStateKind = NimboBarRestingStateKind::automatic;
    NimboBarRightSlotDisplay m_compactRightSlot = NimboBarRightSlotDisplay::hidden;
    NimboBarLeftSlotDisplay m_compactLeftSlot = NimboBarLeftSlotDisplay::statusLine;
    bool m_compactLightStripEnabled = true;
    std::optional<qint64> m_compactSessionCount;
    double m_compactSideWidth = 135;
    double m_islandWidth;
    QList<NimboBarExpandedModule> m_enabledExpandedModules = NimboBarExpandedModules::defaultEnabledOrder();
    NimboBarAgentStatus m_agentStatus = NimboBarAgentStatus::idle;
    QString m_agentTaskTitle;
    double m_agentProgress = 0;
    bool m_agentRunning = false;
    std::optional<qint64> m_liveIDEStateValue;
    QString m_notice;
};
