#pragma once

#include <QString>

// What the rename editor says of the name typed into it, trimmed. A name that
// another start could not find is refused: the agent, and a computer that never
// connected this keyboard, know the keyboard by its name's beginning alone. A name
// longer than the keyboard keeps is taken, and the notice tells what it becomes.
struct DeviceNameCheck {
    bool refused = false;
    QString notice;  // empty: nothing to say (a blank name included)

    static DeviceNameCheck of(const QString& typed);
};
