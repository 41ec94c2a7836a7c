#pragma once

#include "keyboard/DPadDirection.h"
#include "keyboard/MagneticModuleState.h"
#include "keyboard/MagneticModuleType.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QivletStudioViewModel;

// The magnetic module inspector: which module sits on the simulated port and its
// control's reading. Every edit reads the studio's module state, changes one field
// and hands the whole state back to the studio, which saves it; nothing reaches the
// keyboard. The toggle module's sync button calls the studio's virtual lever.
class MagneticModuleInspectorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The magnetic module inspector belongs to the studio.")
    Q_PROPERTY(int attachedType READ attachedTypeValue NOTIFY changed)
    Q_PROPERTY(bool showsEmptyNotice READ showsEmptyNotice NOTIFY changed)
    // Cards of {type, name, symbol, attached}, one per attachable module in order.
    Q_PROPERTY(QVariantList moduleCards READ moduleCards NOTIFY changed)
    Q_PROPERTY(bool clearEnabled READ clearEnabled NOTIFY changed)
    // "toggle", "joystick", "knob", "scrollWheel", "dpad", or empty for the empty port.
    Q_PROPERTY(QString controlsKind READ controlsKind NOTIFY changed)
    Q_PROPERTY(QString controlSectionTitle READ controlSectionTitle NOTIFY changed)
    Q_PROPERTY(int togglePosition READ togglePosition NOTIFY changed)
    // The picker's choice for the position, -1 when it names none of them.
    Q_PROPERTY(int togglePickerIndex READ togglePickerIndex NOTIFY changed)
    Q_PROPERTY(QString togglePositionText READ togglePositionText NOTIFY changed)
    Q_PROPERTY(bool showsSyncButton READ showsSyncButton CONSTANT)
    Q_PROPERTY(int joystickX READ joystickX NOTIFY changed)
    Q_PROPERTY(int joystickY READ joystickY NOTIFY changed)
    Q_PROPERTY(QString joystickReadout READ joystickReadout NOTIFY changed)
    Q_PROPERTY(int knobDelta READ knobDelta NOTIFY changed)
    Q_PROPERTY(QString knobTitle READ knobTitle NOTIFY changed)
    Q_PROPERTY(int scrollDelta READ scrollDelta NOTIFY changed)
    Q_PROPERTY(QString scrollTitle READ scrollTitle NOTIFY changed)
    // The pressed direction's raw value, empty for none.
    Q_PROPERTY(QString dpadDirection READ dpadDirectionText NOTIFY changed)
    Q_PROPERTY(QString dpadDirectionLine READ dpadDirectionLine NOTIFY changed)
    Q_PROPERTY(QString slotTitle READ slotTitle CONSTANT)
    Q_PROPERTY(QString emptyNotice READ emptyNotice CONSTANT)
    Q_PROPERTY(QString clearTitle READ clearTitle CONSTANT)
    Q_PROPERTY(QStringList togglePositionNames READ togglePositionNames CONSTANT)
    Q_PROPERTY(QString syncButtonTitle READ syncButtonTitle CONSTANT)
    Q_PROPERTY(QString togglePositionLabel READ togglePositionLabel CONSTANT)
    Q_PROPERTY(QString resetTitle READ resetTitle CONSTANT)
public:
    static constexpr qint64 kStepperLimit = 999;
    static constexpr int kMinColumnWidth = 72;
    static constexpr int kColumnSpacing = 8;

    // `onToggleVirtualSwitch` may be empty: the sync button is then not shown.
    MagneticModuleInspectorViewModel(QivletStudioViewModel& studio, std::function<void()> onToggleVirtualSwitch);

    // The inspector's own tables.
    static QString displayName(MagneticModuleType type);
    static QString cardSymbol(MagneticModuleType type);
    // "自动批准" for 0, "中间档" for 2, "手动批准" for every other value.
    static QString togglePositionName(qint64 position);
    static QString dpadSymbol(DPadDirection direction);
    // The adaptive grid's columns in a width: as many 72-point columns, 8 apart, as fit.
    Q_INVOKABLE static int columnCount(qreal width);

    const MagneticModuleState& state() const;
    int attachedTypeValue() const { return MagneticModuleTypes::rawValue(state().attachedType); }
    bool showsEmptyNotice() const { return state().attachedType == MagneticModuleType::none; }
    QVariantList moduleCards() const;
    bool clearEnabled() const { return !showsEmptyNotice(); }
    QString controlsKind() const;
    QString controlSectionTitle() const;
    int togglePosition() const { return int(state().togglePosition); }
    int togglePickerIndex() const;
    QString togglePositionText() const;
    bool showsSyncButton() const { return bool(m_onToggleVirtualSwitch); }
    int joystickX() const { return int(state().joystickX); }
    int joystickY() const { return int(state().joystickY); }
    QString joystickReadout() const;
    int knobDelta() const { return int(state().knobDelta); }
    QString knobTitle() const;
    int scrollDelta() const { return int(state().scrollDelta); }
    QString scrollTitle() const;
    QString dpadDirectionText() const;
    QString dpadDirectionLine() const;

    static QString slotTitle() { return QStringLiteral("磁吸模块"); }
    static QString emptyNotice() { return QStringLiteral("当前为空槽，请从下方选择要吸附的模块。"); }
    static QString clearTitle() { return QStringLiteral("清空磁吸槽"); }
    static QStringList togglePositionNames();
    static QString syncButtonTitle() { return QStringLiteral("同步虚拟拨杆（0x91 占位）"); }
    static QString togglePositionLabel() { return QStringLiteral("档位"); }
    static QString resetTitle() { return QStringLiteral("归零"); }

    // A card's click: attaches the module (MagneticModuleType raw value), every
    // reading kept.
    Q_INVOKABLE void attach(int type);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setTogglePosition(int position);
    // Calls the studio's virtual lever; the toggle position stays.
    Q_INVOKABLE void syncVirtualSwitch();
    // A stepper click: the count moves by `step` and stops at ±999.
    Q_INVOKABLE void stepKnob(int step);
    Q_INVOKABLE void resetKnob();
    Q_INVOKABLE void stepScroll(int step);
    Q_INVOKABLE void resetScroll();
    // A direction pad button (DPadDirection raw value); nothing clears the direction.
    Q_INVOKABLE void pressDPad(const QString& direction);
    Q_INVOKABLE QString dpadSymbolFor(const QString& direction) const;
    // A drag on the joystick pad of `width` × `height` at the pointer: both readings in
    // one new state.
    Q_INVOKABLE void dragJoystick(qreal width, qreal height, qreal pointerX, qreal pointerY);
    // Where the stick is drawn for the readings.
    Q_INVOKABLE static QPointF stickCentre(qreal width, qreal height, int x, int y);

signals:
    void changed();

private:
    void edit(const std::function<void(MagneticModuleState&)>& change);
    static qint64 stepped(qint64 value, int step);

    QivletStudioViewModel& m_studio;
    const std::function<void()> m_onToggleVirtualSwitch;
};
