#pragma once

#include "studio/MacroStep.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A key's macro: its steps, played in order.
namespace MacroSteps {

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
