#include "DesktopSession.h"

#include "support/BuiltProgram.h"
#include "support/QtOwnWarnings.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>

namespace {

// The desktop's service manager (`systemctl --user ...`), standing in. The unit's
// program is started as its ExecStart line says (the application writes each word
// quoted) with both output streams appended to its log; the call returns once the
// program serves the socket that is its last argument, as a service manager's start
// of an idle machine would, so that a sanitizer build on a loaded machine does not
// miss the application's probes; disabling or stopping it returns once the program
// has ended. Its process number is kept beside the unit's name.
const QByteArray kServiceManager = R"sh(#!/bin/sh
printf '%s\n' "$*" >>"$HOME/service-calls"
for unit; do :; done
file="$HOME/.config/systemd/user/$unit"
pids="$XDG_RUNTIME_DIR/$unit.pid"
running() { [ -f "$pids" ] && kill -0 "$(cat "$pids")" 2>/dev/null; }
case " $* " in
*" enable "*|*" start "*)
  running && exit 0
  [ -f "$file" ] || { echo "Unit $unit not found." >&2; exit 5; }
  log=$(sed -n 's/^StandardOutput=append://p' "$file")
  eval "set -- $(sed -n 's/^ExecStart=//p' "$file")"
  "$@" >>"$log" 2>&1 </dev/null &
  echo $! >"$pids"
  for socket; do :; done
  n=0
  while [ ! -S "$socket" ] && [ $n -lt 160 ] && kill -0 "$(cat "$pids")" 2>/dev/null; do sleep 0.05; n=$((n + 1)); done
  ;;
*" disable "*|*" stop "*)
  # As the service manager's stop does, this returns once the program has ended.
  if running; then
    pid=$(cat "$pids")
    kill "$pid"
    n=0
    while [ -r "/proc/$pid/stat" ] && ! grep -q ') Z ' "/proc/$pid/stat" && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
  fi
  rm -f "$pids"
  ;;
esac
exit 0
)sh";

const QByteArray kInertServiceManager = R"sh(#!/bin/sh
printf '%s\n' "$*" >>"$HOME/service-calls"
exit 0
)sh";

const QByteArray kUnreachableServiceManager = R"sh(#!/bin/sh
printf '%s\n' "$*" >>"$HOME/service-calls"
echo "Failed to connect to bus: No medium found" >&2
exit 1
)sh";

// A stand-in program in the home's bin folder, which the session puts first on PATH.
void writeTool(const TempHome& home, const char* name, const QByteArray& script)
{
    const QString relative = QStringLiteral("bin/") + QLatin1String(name);
    home.write(relative, script);
    QFile::setPermissions(home.file(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Whether the process has ended (gone, or a zombie that its new parent has not reaped).
bool ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

}  // namespace

DesktopSession::DesktopSession(ServiceManager serviceManager) : m_serviceManager(serviceManager) {}

DesktopSession::~DesktopSession() { stopServices(); }

bool DesktopSession::start()
{
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeServiceManager();
    writeTool(home, "xdg-open", "#!/bin/sh\nexit 0\n");
    // The settings programs the application looks for answer nothing, as one does outside
    // its own desktop: no click opens the machine's settings, and every one says so.
    for (const char* settings : {"gnome-control-center", "systemsettings", "xfce4-settings-manager"})
        writeTool(home, settings, "#!/bin/sh\nexit 1\n");
    return m_keyboard.start("listening on");
}

void DesktopSession::setServiceManager(ServiceManager serviceManager)
{
    m_serviceManager = serviceManager;
    writeServiceManager();
}

void DesktopSession::writeServiceManager() const
{
    writeTool(home, "systemctl", m_serviceManager == ServiceManager::acting ? kServiceManager
                                 : m_serviceManager == ServiceManager::inert ? kInertServiceManager
                                                                             : kUnreachableServiceManager);
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QIVLET_KEYBOARD"), QStringLiteral("simulator:") + keyboardSocket);
    env.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), agentSocket);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // The cloud service at a loopback port nothing serves: no click reaches the network.
    env.insert(QStringLiteral("NIMBO_TYPELESS_API_BASE"), QStringLiteral("http://127.0.0.1:9/prod-api"));
    env.insert(QStringLiteral("PATH"), home.file(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("qt.%{type}: %{if-category}%{category}: %{endif}%{message}"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    // No desktop of the machine's: the application looks only for the settings programs above.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.insert(m_variables);
    return env;
}

DesktopSession::Run DesktopSession::run(const QString& program, const QStringList& arguments,
                                        std::chrono::milliseconds timeout) const
{
    Run result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment());
    process.start(BuiltProgram::path(program), arguments);
    if (!process.waitForStarted())
        return result;
    if (!waitForEvents([&] { return process.state() == QProcess::NotRunning; }, timeout)) {
        process.kill();
        process.waitForFinished();
    }
    result.log = process.readAll();
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    return result;
}

QStringList DesktopSession::faultsIn(const QByteArray& log)
{
    static const QRegularExpression fault(QStringLiteral(
        "^(qt\\.(warning|critical|fatal): |(road|journey): .* FAIL \\[|.*(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error: ))"));
    QStringList faults;
    for (const QString& line : QString::fromUtf8(log).split(QLatin1Char('\n'))) {
        if (!fault.match(line).hasMatch())
            continue;
        if (!QtOwnWarnings::contains(line))
            faults.append(line);
    }
    return faults;
}

QByteArrayList DesktopSession::keyboardFrames() const
{
    const auto run = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                       {QStringLiteral("--socket"), keyboardSocket, QStringLiteral("frames")});
    QByteArrayList lines = run.standardOutput.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

bool DesktopSession::keyboardCommand(const QStringList& arguments) const
{
    return BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"), QStringList{QStringLiteral("--socket"), keyboardSocket} + arguments)
               .exitCode
           == 0;
}

QStringList DesktopSession::serviceCalls() const
{
    QStringList calls = QString::fromUtf8(home.read(QStringLiteral("service-calls"))).split(QLatin1Char('\n'));
    calls.removeAll(QString());
    return calls;
}

QByteArray DesktopSession::serviceLog() const
{
    static const QRegularExpression logLine(QStringLiteral("^StandardOutput=append:(.*)$"), QRegularExpression::MultilineOption);
    QByteArray log;
    const QDir units(home.file(QStringLiteral(".config/systemd/user")));
    for (const QString& unit : units.entryList({QStringLiteral("*.service")}, QDir::Files)) {
        QFile unitFile(units.filePath(unit));
        const QRegularExpressionMatch match =
            logLine.match(unitFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(unitFile.readAll()) : QString());
        if (QFile file(match.captured(1)); match.hasMatch() && file.open(QIODevice::ReadOnly))
            log += file.readAll();
    }
    return log;
}

void DesktopSession::stopServices()
{
    const QDir run(runtimeDir);
    for (const QString& name : run.entryList({QStringLiteral("*.pid")}, QDir::Files)) {
        QFile file(run.filePath(name));
        const pid_t pid = file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
        if (pid <= 0)
            continue;
        ::kill(pid, SIGTERM);
        if (!waitUntil([&] { return ended(pid); }))
            ::kill(pid, SIGKILL);
    }
}
