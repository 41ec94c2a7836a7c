/*
 * Turns a settings address into a desktop program and starts it. The address is mapped to a pane,
 * the pane and the desktop's name choose a program with its arguments, and the search path decides
 * whether a command results at all. Opening a pane and asking whether it can be opened share this
 * lookup. Without a command nothing is started and the completion gets false.
 */
#include "platform/DesktopSystemSettingsOpener.h"

#include "platform/ProgramLaunch.h"
#include "platform/SystemSettingsPanes.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace {

enum class Pane { bluetooth, sound, privacy };

// The whole address must match exactly, including case; any other gives no pane.
std::optional<Pane> paneOf(const QString& address)
{
    static const QHash<QString, Pane> table{
        {QString::fromLatin1(SystemSettingsPanes::bluetooth), Pane::bluetooth},
        {QStringLiteral("x-apple.systempreferences:com.apple.BluetoothSettings"), Pane::bluetooth},
        {QString::fromLatin1(SystemSettingsPanes::microphone), Pane::sound},
        {QString::fromLatin1(SystemSettingsPanes::privacy), Pane::privacy},
    };
    const auto it = table.constFind(address);
    return it == table.constEnd() ? std::nullopt : std::optional<Pane>(*it);
}

const QString kGnomeSettings = QStringLiteral("gnome-control-center");
const QString kKdeSettings = QStringLiteral("systemsettings");
const QString kXfceSettings = QStringLiteral("xfce4-settings-manager");

// Upper-cases the names so that they compare without regard to case: "ubuntu:GNOME" gives "UBUNTU"
// and "GNOME". Names compared with the result must therefore be written in upper case.
QStringList desktopNames(const QString& currentDesktop)
{
    QStringList names;
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names << name.trimmed().toUpper();
    return names;
}

}  // namespace

DesktopSystemSettingsOpener::Environment DesktopSystemSettingsOpener::Environment::current()
{
    return {qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)};
}

// The scheduler is kept by reference and must outlive this opener.
DesktopSystemSettingsOpener::DesktopSystemSettingsOpener(Environment environment, Scheduler& scheduler,
                                                         std::chrono::milliseconds patience)
    : m_environment(std::move(environment)), m_scheduler(scheduler), m_patience(patience)
{
}

bool DesktopSystemSettingsOpener::isKde() const
{
    return desktopNames(m_environment.currentDesktop).contains(QStringLiteral("KDE"));
}

std::optional<DesktopSystemSettingsOpener::Command> DesktopSystemSettingsOpener::found(const QString& program,
                                                                                      QStringList arguments) const
{
    // An empty search path would make findExecutable look in the system's.
    if (m_environment.searchPaths.isEmpty())
        return std::nullopt;
    const QString path = QStandardPaths::findExecutable(program, m_environment.searchPaths);
    if (path.isEmpty())
        return std::nullopt;
    return Command{path, std::move(arguments)};
}

std::optional<DesktopSystemSettingsOpener::Command> DesktopSystemSettingsOpener::commandFor(const QString& address) const
{
    const std::optional<Pane> pane = paneOf(address);
    if (!pane)
        return std::nullopt;
    const bool kde = isKde();
    switch (*pane) {
    case Pane::bluetooth:
        // Every desktop but KDE is given GNOME's panel. Where that program is missing the result
        // is none, with no fallback to the general settings application; the sound pane works the
        // same way.
        return kde ? found(kKdeSettings, {QStringLiteral("kcm_bluetooth")})
                   : found(kGnomeSettings, {QStringLiteral("bluetooth")});
    case Pane::sound:
        return kde ? found(kKdeSettings, {QStringLiteral("kcm_pulseaudio")})
                   : found(kGnomeSettings, {QStringLiteral("sound")});
    case Pane::privacy:
        return settingsApplicationCommand();
    }
    return std::nullopt;
}

std::optional<DesktopSystemSettingsOpener::Command> DesktopSystemSettingsOpener::settingsApplicationCommand() const
{
    // The first of each pair is in upper case to match what desktopNames() returns.
    static const QList<std::pair<QString, QString>> ownApplications{
        {QStringLiteral("GNOME"), kGnomeSettings},
        {QStringLiteral("UNITY"), kGnomeSettings},
        {QStringLiteral("KDE"), kKdeSettings},
        {QStringLiteral("XFCE"), kXfceSettings},
        {QStringLiteral("X-CINNAMON"), QStringLiteral("cinnamon-settings")},
        {QStringLiteral("MATE"), QStringLiteral("mate-control-center")},
        {QStringLiteral("LXQT"), QStringLiteral("lxqt-config")},
    };
    QStringList candidates;
    // The desktop's own order of names decides, not the table's, since the names are the outer
    // loop.
    for (const QString& name : desktopNames(m_environment.currentDesktop))
        for (const auto& [desktop, program] : ownApplications)
            if (name == desktop)
                candidates << program;
    // The general programs follow as fallbacks. "ubuntu:GNOME" gives GNOME's, KDE's, then Xfce's;
    // "XFCE" gives Xfce's, GNOME's, then KDE's, because removing duplicates keeps the first
    // occurrence.
    candidates << kGnomeSettings << kKdeSettings << kXfceSettings;
    candidates.removeDuplicates();
    // The first candidate on the search path wins.
    for (const QString& program : std::as_const(candidates))
        if (auto command = found(program, {}))
            return command;
    return std::nullopt;
}

QStringList DesktopSystemSettingsOpener::lastResortAddresses(const QStringList& addresses) const
{
    QStringList general;
    for (const QString& address : addresses)
        if (paneOf(address) == Pane::privacy)
            general << address;
    return general;
}

void DesktopSystemSettingsOpener::run(const std::optional<Command>& command, Completion done)
{
    // Here the completion runs before this call returns, so callers must be ready for an answer at
    // once.
    if (!command) {
        if (done)
            done(false);
        return;
    }
    // The completion may be empty, so the callback checks it before passing on the result.
    ProgramLaunch::start(command->program, command->arguments, m_scheduler, m_patience,
                         [done = std::move(done)](bool opened) {
                             if (done)
                                 done(opened);
                         });
}

void DesktopSystemSettingsOpener::open(const QString& address, Completion done) { run(commandFor(address), std::move(done)); }

void DesktopSystemSettingsOpener::openSettingsApplication(Completion done)
{
    run(settingsApplicationCommand(), std::move(done));
}
