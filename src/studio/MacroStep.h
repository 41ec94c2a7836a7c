#pragma once

#include "studio/MacroAction.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <optional>

// One step of a key's macro. Every step made gets a new identity; two steps are
// equal only when their identities are equal too.
struct MacroStep {
    QUuid id = QUuid::createUuid();
    MacroAction action = MacroAction::noOp;
    quint8 param = 0;  // a key's usage or a pause in 3 ms units, by action

    MacroStep() = default;
    MacroStep(MacroAction action, quint8 param) : action(action), param(param) {}
    MacroStep(const QUuid& id, MacroAction action, quint8 param) : id(id), action(action), param(param) {}

    // The canonical 36-character form in upper case.
    QString idText() const;

    // {"id": "UPPER-CASE-UUID", "action": n, "param": n}
    QJsonObject toJson() const;
    // A missing "id" gives a new identity and a missing "param" 0. Fails on a missing
    // action, an action outside 0-4, a number that is not 0-255 and an id that is not
    // a UUID text.
    static std::optional<MacroStep> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const MacroStep&, const MacroStep&) = default;
};
