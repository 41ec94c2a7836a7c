#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The leak check's own reading of the dynamic TLS of libraries loaded at run time
// (libjpeg, through Qt's image plug-in) takes glibc's block for another of its
// shape now and then and crashes its tracer at the exit. Those blocks stay reachable
// through glibc's own tables, which the check scans anyway. ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace TestEnvironment {

void isolate()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qivlet-test-XXXXXX"));
    const QByteArray root = QFile::encodeName(folder.path());
    const struct {
        const char* name;
        const char* relative;
    } variables[] = {
        {"HOME", "/home"},
        {"XDG_CONFIG_HOME", "/home/.config"},
        {"XDG_DATA_HOME", "/home/.local/share"},
        {"XDG_CACHE_HOME", "/home/.cache"},
        {"XDG_STATE_HOME", "/home/.local/state"},
        {"XDG_RUNTIME_DIR", "/runtime"},
    };
    for (const auto& v : variables) {
        const QByteArray path = root + v.relative;
        QDir().mkpath(QFile::decodeName(path));
        ::setenv(v.name, path.constData(), 1);
    }
    QFile::setPermissions(QFile::decodeName(root + "/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("QIVLET_AGENT_SOCKET", (root + "/runtime/qivlet.sock").constData(), 1);
}

}  // namespace TestEnvironment
