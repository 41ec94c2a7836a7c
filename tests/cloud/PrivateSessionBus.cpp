/*
 * Runs a dbus-daemon on a socket in a temporary folder and, if asked, a gnome-keyring-daemon on
 * that bus, and builds the environment that leads other programs to both. The bus has to come
 * first, because the keyring finds it through the address that startBus() reads from the daemon's
 * output. A failure at any step leaves the address empty and a reason in m_error, so callers need
 * to check only the address.
 */
#include "PrivateSessionBus.h"

#include "support/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>

namespace {

// Listens in the runtime folder; no service folders, so nothing is activated.
const char* const kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Does nothing for a process that was never created. Waiting after the kill lets the child end
// before its QProcess is destroyed.
void stop(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    process->kill();
    process->waitForFinished(5000);
    process.reset();
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(const QString& home, bool withKeyring) : m_home(home)
{
    // If the bus fails, the keyring is not tried and the address was never set. If only the
    // keyring fails, the address is cleared although the bus runs on until the destructor.
    if (startBus() && withKeyring && !startKeyring())
        m_address.clear();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // Goes from clients to server: the connection, the keyring, then the bus. The temporary folder
    // with the socket is a member, so it is removed only after this body.
    QDBusConnection::disconnectFromBus(QStringLiteral("qivlet-private-session"));
    stop(m_keyring);
    stop(m_bus);
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME and XDG_DATA_HOME would take precedence over the folders under HOME and lead
    // programs out of the test's home.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_KEYRING_CONTROL",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    return env;
}

bool PrivateSessionBus::startBus()
{
    const QString config = m_runtime.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QString::fromLatin1(kConfig).arg(m_runtime.path()).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    // Flushes the buffered text, so the daemon reads a complete file.
    file.close();
    m_bus = std::make_unique<QProcess>();
    // With --nofork the daemon stays the direct child that stop() can kill; --print-address=1
    // writes the address to standard output.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus->waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start (scripts/setup installs it)");
        return false;
    }
    // The output may arrive in pieces, so it is gathered until a whole line is there.
    QByteArray line;
    const bool printed = waitUntil([&] {
        line += m_bus->readAllStandardOutput();
        return line.contains('\n');
    }, std::chrono::seconds(10));
    if (!printed) {
        m_error = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    m_address = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
    return true;
}

bool PrivateSessionBus::startKeyring()
{
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(environment());
    m_keyring->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_keyring->start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring->waitForStarted(5000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start (scripts/setup installs it)");
        return false;
    }
    // With --unlock the daemon reads the password from standard input up to its end, so the
    // channel has to be closed. A newline would become part of the password.
    m_keyring->write("throwaway-test-password");
    m_keyring->closeWriteChannel();
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("qivlet-private-session"));
    // A started process does not yet serve requests, so this waits for the bus name. The
    // connection is tested first because interface() is null without one.
    const bool serving = waitUntil([&] {
        return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    }, std::chrono::seconds(10));
    if (!serving)
        m_error = QStringLiteral("gnome-keyring-daemon did not take the Secret Service name");
    return serving;
}
