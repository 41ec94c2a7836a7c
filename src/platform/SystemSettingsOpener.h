#pragma once

#include <QString>

// Opens a pane of the system's settings by its address, for example the
// microphone privacy pane "x-apple.systempreferences:…?Privacy_Microphone".
// Returns at once.
class SystemSettingsOpener {
public:
    virtual ~SystemSettingsOpener() = default;
    virtual void open(const QString& address) = 0;
};
