#pragma once

#include <QtGlobal>

// The seven integers of one keyboard status frame. A status built from the
// daemon's caches instead of a fresh frame carries -1 in every field but
// lightMode and switchState.
struct AgentDeviceStatus {
    qint64 battery = -1;
    qint64 signal = -1;
    qint64 firmwareMain = -1;
    qint64 firmwareSub = -1;
    qint64 workMode = -1;
    qint64 lightMode = 0;
    qint64 switchState = 0;  // the lever: 0 = automatic approval

    bool operator==(const AgentDeviceStatus&) const = default;
};
