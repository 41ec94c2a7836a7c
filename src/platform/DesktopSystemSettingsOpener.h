#pragma once

#include "foundation/Scheduler.h"
#include "platform/SystemSettingsOpener.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The settings of a Linux desktop in place of the system's settings panes. A
// fixed table maps the few addresses that have a counterpart here to the
// desktop's own settings program: the Bluetooth panes to its Bluetooth panel,
// the microphone pane to its sound panel, the privacy settings to the settings
// application on its start page. Every other address opens nothing and starts
// nothing. A program is started only when it is on the search path, with an
// argument vector; its exit status answers, and one still running after
// `patience` has opened its window (it is left running).
class DesktopSystemSettingsOpener final : public SystemSettingsOpener {
public:
    struct Environment {
        // As in XDG_CURRENT_DESKTOP: names separated by colons ("ubuntu:GNOME").
        QString currentDesktop;
        // The folders of PATH, in order.
        QStringList searchPaths;
        // This process's.
        static Environment current();
    };

    struct Command {
        QString program;  // the absolute path found on the search path
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    explicit DesktopSystemSettingsOpener(Environment environment = Environment::current(),
                                         Scheduler& scheduler = Scheduler::standard(),
                                         std::chrono::milliseconds patience = std::chrono::seconds(1));

    void open(const QString& address, Completion done) override;
    void openSettingsApplication(Completion done) override;
    // Only the privacy settings as a whole: here the Bluetooth and sound panels
    // belong to those permissions alone.
    QStringList lastResortAddresses(const QStringList& addresses) const override;
    // A pane of the table whose program is on the search path.
    bool canOpen(const QString& address) const override { return commandFor(address).has_value(); }

    // What shows the pane of `address` on this desktop; none when the table has
    // no pane for it or its program is not on the search path. The privacy
    // settings give the settings application's command.
    std::optional<Command> commandFor(const QString& address) const;
    // The desktop's own settings application, else the first of GNOME's, KDE's
    // and Xfce's on the search path; no argument.
    std::optional<Command> settingsApplicationCommand() const;

    bool isKde() const;

private:
    std::optional<Command> found(const QString& program, QStringList arguments) const;
    void run(const std::optional<Command>& command, Completion done);

    Environment m_environment;
    Scheduler& m_scheduler;
    std::chrono::milliseconds m_patience;
};
