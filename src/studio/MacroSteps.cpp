/*
 * Edits a macro's step list in place and converts it to keyboard bytes, a one-line label and JSON.
 * Steps are found by identity or by position, and a target that does not exist leaves the list
 * unchanged. No function here enforces maxSteps, so callers have to test exceedsLimit themselves.
 */
#include "studio/MacroSteps.h"

#include "keyboard/HIDUsage.h"

#include <QStringList>

namespace MacroSteps {

namespace {

// In the delay unit of 3 ms: 5 × 3 = 15 ms.
constexpr quint8 kFifteenMilliseconds = 5;

}  // namespace

quint8 defaultParam(MacroAction action)
{
    if (MacroActions::takesKeycodeParam(action))
        return HIDUsage::enter;
    return action == MacroAction::delay ? kFifteenMilliseconds : 0;
}

void setAction(MacroStep& step, MacroAction action)
{
    const MacroAction old = step.action;
    step.action = action;
    // Going from downKey to upKey keeps the chosen key, while going from delay to downKey replaces
    // the pause length, which would otherwise be read as a key.
    if (MacroActions::takesKeycodeParam(old) != MacroActions::takesKeycodeParam(action)
        || (old == MacroAction::delay) != (action == MacroAction::delay))
        step.param = defaultParam(action);
}

bool updateStep(QList<MacroStep>& steps, const QUuid& id, const std::function<void(MacroStep&)>& change)
{
    for (MacroStep& step : steps) {
        if (step.id == id) {
            change(step);
            return true;
        }
    }
    return false;
}

void moveStep(QList<MacroStep>& steps, qsizetype from, qsizetype by)
{
    const qsizetype to = from + by;
    // Both ends are checked because `by` may be negative: moving the first step by -1 gives
    // position -1 and does nothing.
    if (from < 0 || from >= steps.size() || to < 0 || to >= steps.size())
        return;
    steps.swapItemsAt(from, to);
}

void removeStep(QList<MacroStep>& steps, qsizetype at)
{
    if (at >= 0 && at < steps.size())
        steps.removeAt(at);
}

MacroStep newStep() { return MacroStep(MacroAction::downKey, HIDUsage::enter); }

QByteArray flattenedBytes(const QList<MacroStep>& steps)
{
    QByteArray bytes;
    bytes.reserve(2 * steps.size());
    for (const MacroStep& step : steps) {
        bytes.append(char(MacroActions::rawValue(step.action)));
        bytes.append(char(step.param));
    }
    return bytes;
}

QString displaySummary(const QList<MacroStep>& steps)
{
    QStringList tokens;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const MacroStep& step = steps[i];
        switch (step.action) {
        case MacroAction::noOp:
            tokens << QStringLiteral("no-op");
            break;
        case MacroAction::downKey:
            // The bounds test must come first, since a press can be the last step. A delay between
            // press and release prevents the pairing, and both are then shown with arrows.
            if (i + 1 < steps.size() && steps[i + 1].action == MacroAction::upKey && steps[i + 1].param == step.param) {
                tokens << HIDUsage::name(step.param);
                // Skips the release that this token already covers.
                ++i;
            } else {
                tokens << QStringLiteral("↓") + HIDUsage::name(step.param);
            }
            break;
        case MacroAction::upKey:
            tokens << QStringLiteral("↑") + HIDUsage::name(step.param);
            break;
        case MacroAction::delay:
            // Widened to int before multiplying; the largest parameter, 255, shows as +765ms.
            tokens << QStringLiteral("+%1ms").arg(int(step.param) * 3);
            break;
        case MacroAction::upAllKeys:
            tokens << QStringLiteral("↑ALL");
            break;
        }
    }
    return tokens.join(QStringLiteral(" → "));
}

QJsonArray toJson(const QList<MacroStep>& steps)
{
    QJsonArray array;
    for (const MacroStep& step : steps)
        array.append(step.toJson());
    return array;
}

std::optional<QList<MacroStep>> fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("macro is not an array");
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    QList<MacroStep> steps;
    steps.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString reason;
        auto step = MacroStep::fromJson(array[i], &reason);
        if (!step) {
            // Positions are counted from 1 in the message, so a failure at index 0 reads "step 1:
            // …".
            if (error)
                *error = QStringLiteral("step %1: %2").arg(i + 1).arg(reason);
            // One bad step rejects the whole macro, so a caller never receives a partial list.
            return std::nullopt;
        }
        steps.append(*step);
    }
    return steps;
}

}  // namespace MacroSteps
