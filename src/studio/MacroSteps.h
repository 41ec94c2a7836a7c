#pragma once

#include "studio/MacroStep.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QUuid>

#include <functional>
#include <optional>

// A key's macro: its steps, played in order.
namespace MacroSteps {

// The keyboard takes at most 49 steps (98 bytes) per key.
inline constexpr qsizetype maxSteps = 49;
inline constexpr qsizetype bytesPerStep = 2;
inline constexpr qsizetype maxBytes = maxSteps * bytesPerStep;
constexpr bool exceedsLimit(qsizetype stepCount) { return stepCount > maxSteps; }

// The parameter a step gets when it is switched to this action: Return for the key
// actions, 15 ms for a pause, 0 for the rest.
quint8 defaultParam(MacroAction action);
// Switches the step's action. The parameter becomes the new action's default when the
// two actions differ in taking a key or in being a pause, else it stays.
void setAction(MacroStep& step, MacroAction action);

// Applies `change` to the first step with this identity; false when none has it.
bool updateStep(QList<MacroStep>& steps, const QUuid& id, const std::function<void(MacroStep&)>& change);
// Exchanges the step at `from` with the one `by` places away; nothing when either
// position is outside the list.
void moveStep(QList<MacroStep>& steps, qsizetype from, qsizetype by);
// Nothing when the position is outside the list.
void removeStep(QList<MacroStep>& steps, qsizetype at);
// A new step that presses Return.
MacroStep newStep();

// The key-macro bytes: action and parameter of each step. Nothing is cut; the
// keyboard itself takes at most 49 steps.
QByteArray flattenedBytes(const QList<MacroStep>& steps);

// The one-line label: "↓ → +15ms → ↓ → +15ms → Enter". A press directly followed
// by the release of the same key shows as the key's name alone.
QString displaySummary(const QList<MacroStep>& steps);

QJsonArray toJson(const QList<MacroStep>& steps);
// Fails when the value is not an array or any step fails.
std::optional<QList<MacroStep>> fromJson(const QJsonValue& value, QString* error = nullptr);

}  // namespace MacroSteps
