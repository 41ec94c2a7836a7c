// The views of the application read the agent manager, which probes the daemon's
// socket and reads files under the home folder: in this test program both point
// into a folder of its own, set before anything runs.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const bool g_environment = [] {
    static QTemporaryDir folder;
    const QByteArray home = QDir(folder.path()).filePath(QStringLiteral("home")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(home));
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    ::setenv("QIVLET_AGENT_SOCKET", QDir(folder.path()).filePath(QStringLiteral("agent.sock")).toLocal8Bit().constData(), 1);
    return true;
}();

}  // namespace
