#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Opens the system's settings: one pane by its address (for example the
// microphone privacy pane "x-apple.systempreferences:…?Privacy_Microphone"), or
// the settings application itself. Call it on the GUI thread; `done` (which may
// be empty) is called there once, at once or later, with whether it opened.
class SystemSettingsOpener {
public:
    using Completion = std::function<void(bool opened)>;

    virtual ~SystemSettingsOpener() = default;

    virtual void open(const QString& address, Completion done) = 0;
    // The settings application on its start page.
    virtual void openSettingsApplication(Completion done) = 0;

    // Of the addresses of a last-resort list (tried when a permission's own pane
    // did not open), those that lead to the privacy settings as a whole and not to
    // some other permission's pane. Where every privacy pane is a section of one
    // privacy page, that is all of them.
    virtual QStringList lastResortAddresses(const QStringList& addresses) const { return addresses; }

    // Whether this system has a pane for the address at all, so that a view offers
    // to open it only where something would open.
    virtual bool canOpen(const QString& address) const = 0;

    // The desktop's (DesktopSystemSettingsOpener).
    static SystemSettingsOpener& system();
};
