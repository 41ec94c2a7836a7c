/*
 * Presents the studio's module state as display text and picker values, and turns clicks and drags
 * into edits of that state. No reading is stored here: getters consult state() on each call, and
 * the editing methods go through edit(), which gives the studio a changed copy. The studio's
 * change signal comes back as changed(), upon which bound properties are read again. Raw numbers
 * and direction texts are checked before an edit, and an unknown one leaves the state as it was.
 */
#include "studio/MagneticModuleInspectorViewModel.h"

#include "studio/JoystickPadModel.h"
#include "studio/KeyboardCanvasCaptions.h"
#include "studio/QivletStudioViewModel.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

MagneticModuleInspectorViewModel::MagneticModuleInspectorViewModel(QivletStudioViewModel& studio,
                                                                   std::function<void()> onToggleVirtualSwitch)
    : QObject(&studio), m_studio(studio), m_onToggleVirtualSwitch(std::move(onToggleVirtualSwitch))
{
    // One signal serves all the notifying properties, so a change to one reading makes every
    // binding on them evaluate again.
    connect(&studio, &QivletStudioViewModel::magneticModuleStateChanged, this,
            &MagneticModuleInspectorViewModel::changed);
}

// Differs from the canvas only for the empty port, which is named as having no module here and as
// the magnetic base there.
QString MagneticModuleInspectorViewModel::displayName(MagneticModuleType type)
{
    // The attachable modules carry the names of the canvas's captions.
    return type == MagneticModuleType::none ? QStringLiteral("无模块") : KeyboardCanvasCaptions::magneticBase(type);
}

QString MagneticModuleInspectorViewModel::cardSymbol(MagneticModuleType type)
{
    switch (type) {
    case MagneticModuleType::none: return QStringLiteral("square.dashed");
    case MagneticModuleType::toggle: return QStringLiteral("switch.2");
    case MagneticModuleType::joystick: return QStringLiteral("plus.circle");
    case MagneticModuleType::knob: return QStringLiteral("dial.medium");
    case MagneticModuleType::scrollWheel: return QStringLiteral("scroll");
    case MagneticModuleType::dpad: return QStringLiteral("dpad");
    }
    // Only a value outside the enumerators gets here; it is drawn like the empty port.
    return QStringLiteral("square.dashed");
}

QString MagneticModuleInspectorViewModel::togglePositionName(qint64 position)
{
    switch (position) {
    case 0: return QStringLiteral("自动批准");
    case 2: return QStringLiteral("中间档");
    default: return QStringLiteral("手动批准");
    }
}

QStringList MagneticModuleInspectorViewModel::togglePositionNames()
{
    return {togglePositionName(0), togglePositionName(1), togglePositionName(2)};
}

QString MagneticModuleInspectorViewModel::dpadSymbol(DPadDirection direction)
{
    switch (direction) {
    case DPadDirection::up: return QStringLiteral("↑");
    case DPadDirection::down: return QStringLiteral("↓");
    case DPadDirection::left: return QStringLiteral("←");
    case DPadDirection::right: return QStringLiteral("→");
    case DPadDirection::center: return QStringLiteral("●");
    }
    return {};
}

int MagneticModuleInspectorViewModel::columnCount(qreal width)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative widths;
    // casting NaN to int below would be undefined.
    if (!(width > 0))
        return 1;
    // n columns have n - 1 gaps, so one spacing is added to the width before dividing. A width of
    // 300 gives 308 / 80 = 3.85, hence 3 columns; a fourth would need 312. Widths below 72 still
    // get one column.
    return std::max(1, int(std::floor((width + kColumnSpacing) / (kMinColumnWidth + kColumnSpacing))));
}

const MagneticModuleState& MagneticModuleInspectorViewModel::state() const { return m_studio.magneticModuleState(); }

QVariantList MagneticModuleInspectorViewModel::moduleCards() const
{
    QVariantList cards;
    for (MagneticModuleType type : MagneticModuleTypes::attachableCases)
        cards.append(QVariantMap{{QStringLiteral("type"), MagneticModuleTypes::rawValue(type)},
                                 {QStringLiteral("name"), displayName(type)},
                                 {QStringLiteral("symbol"), cardSymbol(type)},
                                 {QStringLiteral("attached"), state().attachedType == type}});
    return cards;
}

QString MagneticModuleInspectorViewModel::controlsKind() const
{
    switch (state().attachedType) {
    case MagneticModuleType::none: return {};
    case MagneticModuleType::toggle: return QStringLiteral("toggle");
    case MagneticModuleType::joystick: return QStringLiteral("joystick");
    case MagneticModuleType::knob: return QStringLiteral("knob");
    case MagneticModuleType::scrollWheel: return QStringLiteral("scrollWheel");
    case MagneticModuleType::dpad: return QStringLiteral("dpad");
    }
    return {};
}

QString MagneticModuleInspectorViewModel::controlSectionTitle() const
{
    if (showsEmptyNotice())
        return {};
    return displayName(state().attachedType) + QStringLiteral(" 模拟");
}

int MagneticModuleInspectorViewModel::togglePickerIndex() const
{
    const qint64 position = state().togglePosition;
    // A stored position outside 0-2 selects nothing in the picker, although togglePositionText()
    // still names it with the fallback: 7 gives -1 here and "手动批准" there.
    return position >= 0 && position <= 2 ? int(position) : -1;
}

QString MagneticModuleInspectorViewModel::togglePositionText() const
{
    return QStringLiteral("当前：") + togglePositionName(state().togglePosition);
}

QString MagneticModuleInspectorViewModel::joystickReadout() const
{
    return QStringLiteral("X: %1  Y: %2").arg(state().joystickX).arg(state().joystickY);
}

QString MagneticModuleInspectorViewModel::knobTitle() const
{
    return QStringLiteral("累计增量：") + QString::number(state().knobDelta);
}

QString MagneticModuleInspectorViewModel::scrollTitle() const
{
    return QStringLiteral("滚动增量：") + QString::number(state().scrollDelta);
}

QString MagneticModuleInspectorViewModel::dpadDirectionText() const
{
    // The direction is optional and is tested before it is dereferenced; no press yet gives an
    // empty text.
    return state().dpadDirection ? DPadDirections::rawValue(*state().dpadDirection) : QString();
}

QString MagneticModuleInspectorViewModel::dpadDirectionLine() const
{
    return state().dpadDirection ? QStringLiteral("当前方向：") + dpadSymbol(*state().dpadDirection) : QString();
}

void MagneticModuleInspectorViewModel::edit(const std::function<void(MagneticModuleState&)>& change)
{
    // The change is made on a copy, so the studio's own state stays untouched until the complete
    // result is handed over.
    MagneticModuleState next = state();
    change(next);
    // changed() is not emitted here; the properties refresh only when the studio announces the new
    // state.
    m_studio.setMagneticModuleState(next);
}

void MagneticModuleInspectorViewModel::attach(int type)
{
    const auto module = MagneticModuleTypes::fromRaw(type);
    if (!module)
        return;
    edit([&](MagneticModuleState& s) { s.attachedType = *module; });
}

void MagneticModuleInspectorViewModel::clear()
{
    // Only the type is reset. The toggle, joystick, knob, scroll and direction readings remain and
    // show again once their module is attached.
    edit([](MagneticModuleState& s) { s.attachedType = MagneticModuleType::none; });
}

void MagneticModuleInspectorViewModel::setTogglePosition(int position)
{
    // Keeps out values without a picker entry, including the -1 that togglePickerIndex() uses for
    // no choice.
    if (position < 0 || position > 2)
        return;
    edit([&](MagneticModuleState& s) { s.togglePosition = position; });
}

void MagneticModuleInspectorViewModel::syncVirtualSwitch()
{
    // Calling an empty std::function throws, so the check is needed even though the button is
    // hidden in that case.
    if (m_onToggleVirtualSwitch)
        m_onToggleVirtualSwitch();
}

qint64 MagneticModuleInspectorViewModel::stepped(qint64 value, int step)
{
    // The sum is formed in 64 bits and then clamped: 998 with a step of 5 stops at 999. A stored
    // count already beyond the limit is pulled back to it by the next click.
    return std::clamp(value + step, -kStepperLimit, kStepperLimit);
}

void MagneticModuleInspectorViewModel::stepKnob(int step)
{
    edit([&](MagneticModuleState& s) { s.knobDelta = stepped(s.knobDelta, step); });
}

void MagneticModuleInspectorViewModel::resetKnob()
{
    edit([](MagneticModuleState& s) { s.knobDelta = 0; });
}

void MagneticModuleInspectorViewModel::stepScroll(int step)
{
    edit([&](MagneticModuleState& s) { s.scrollDelta = stepped(s.scrollDelta, step); });
}

void MagneticModuleInspectorViewModel::resetScroll()
{
    edit([](MagneticModuleState& s) { s.scrollDelta = 0; });
}

void MagneticModuleInspectorViewModel::pressDPad(const QString& direction)
{
    // An unknown text returns early, leaving the last pressed direction in place.
    const auto pressed = DPadDirections::fromRawValue(direction);
    if (!pressed)
        return;
    edit([&](MagneticModuleState& s) { s.dpadDirection = *pressed; });
}

QString MagneticModuleInspectorViewModel::dpadSymbolFor(const QString& direction) const
{
    const auto d = DPadDirections::fromRawValue(direction);
    return d ? dpadSymbol(*d) : QString();
}

void MagneticModuleInspectorViewModel::dragJoystick(qreal width, qreal height, qreal pointerX, qreal pointerY)
{
    // The pointer may leave the pad: on 200 × 200, a pointer at (250, 100) is 150 from the centre
    // with a radius of 84, so x is clamped from 178 to 100 and y is 0.
    const auto r = JoystickPadModel::readings(QSizeF(width, height), QPointF(pointerX, pointerY));
    // Setting both axes in one edit spares the studio an intermediate state with the new x and the
    // old y.
    edit([&](MagneticModuleState& s) {
        s.joystickX = r.x;
        s.joystickY = r.y;
    });
}

QPointF MagneticModuleInspectorViewModel::stickCentre(qreal width, qreal height, int x, int y)
{
    // The readings come in as arguments instead of from state(), so a QML binding that passes
    // joystickX and joystickY is evaluated again when they change.
    return JoystickPadModel::stickCentre(QSizeF(width, height), x, y);
}
