/*
 * Makes plug-in folders and zip archives for the tests, leaving the zip format to a python3
 * process. makeZips() sends paths and Python snippets as JSON on standard input, and the script
 * runs each snippet with functions bound to the archive being written. makeZip() is the same call
 * with a list of one. detachingShell() starts nothing; it composes arguments that a manifest can
 * carry.
 */
#include "PluginPackageFixture.h"

#include "ProcessTable.h"

#include "support/BuiltProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace PluginPackageFixture {

namespace {

// Reads [[path, body], ...] as JSON on its input and builds each archive.
const char* kScript = R"PY(
import json, struct, sys, zipfile
command = sys.argv[1]
def build(path, body):
    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)
    sizes = []
    def add(name, data=b'', mode=0o100644, system=3, attr=None):
        info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
        info.create_system = system
        info.external_attr = attr if attr is not None else (mode << 16)
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data if isinstance(data, bytes) else data.encode())
    def manifest(folder='', id='dev.test.pkg', version='1.0.0', command=command, **extra):
        m = {'id': id, 'name': 'Package', 'version': version,
             'entrypoint': {'command': command, 'args': []}, 'permissions': ['host/log']}
        add(folder + 'plugin.json', json.dumps(m), **extra)
    def declare_size(size):
        sizes.append(size)
    exec(body, {'z': z, 'add': add, 'manifest': manifest, 'declare_size': declare_size})
    z.close()
    for size in sizes:
        b = bytearray(open(path, 'rb').read())
        for sig, offset in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
            i = b.find(sig)
            while i >= 0:
                b[i + offset:i + offset + 4] = struct.pack('<I', size)
                i = b.find(sig, i + 4)
        open(path, 'wb').write(b)
for path, body in json.load(sys.stdin):
    build(path, body)
)PY";

}  // namespace

QString helper(const char* name) { return BuiltProgram::helper(name); }

// Calling it again on the same folder replaces plugin.json and leaves other files alone, which is
// how the tests turn a folder into a newer version or change its permissions.
void writeManifest(const QString& folder, const QString& id, const QString& version, const QString& command,
                   const QStringList& permissions, const QStringList& arguments)
{
    QDir().mkpath(folder);
    const QJsonObject manifest{{"id", id}, {"name", "Package"}, {"version", version},
                               {"entrypoint", QJsonObject{{"command", command}, {"args", QJsonArray::fromStringList(arguments)}}},
                               {"permissions", QJsonArray::fromStringList(permissions)}};
    QFile file(folder + "/plugin.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(manifest).toJson());
}

QStringList detachingShell(const QString& pidFile, const QString& program)
{
    // With sh -c, the first argument after the script is $0 and the next $1, so the file and the
    // program need no quoting inside the script text. exec turns the helper's shell into sleep
    // under the same process id, so the recorded id stays right. The sleep ends by itself after
    // 300 seconds.
    const QString detach = QStringLiteral(R"(setsid -f sh -c '%1; exec sleep 300' "$0" </dev/null >/dev/null 2>&1; )")
                               .arg(QLatin1String(ProcessTable::kRecordPid));
    // With a program, exec gives it this shell's process id and standard streams, so the caller
    // speaks to the program directly. Without one, the loop ends at the end of input.
    const QString then = program.isEmpty() ? QStringLiteral(R"(while read line; do case "$line" in *exit*) exit 3;; esac; done)")
                                           : QStringLiteral(R"(exec "$1")");
    QStringList arguments{QStringLiteral("-c"), detach + then, pidFile};
    if (!program.isEmpty())
        arguments << program;
    return arguments;
}

bool makeZips(const QList<std::pair<QString, QString>>& archives)
{
    QJsonArray list;
    for (const auto& [path, body] : archives)
        list.append(QJsonArray{path, body});
    QProcess python;
    // Error output joins standard output, so a Python traceback appears in the failure message
    // below.
    python.setProcessChannelMode(QProcess::MergedChannels);
    // With -c, the first argument after the script is sys.argv[1]; the script uses it as the
    // default command of manifest().
    python.start("python3", {"-c", QString::fromUtf8(kScript), helper("plugin-echo")});
    python.write(QJsonDocument(list).toJson());
    // json.load reads up to the end of input, so without closing the channel the script would wait
    // until the time-out.
    python.closeWriteChannel();
    // waitForFinished() also returns false when python3 could not be started. An error in one
    // snippet ends the whole run, so the archives after it in the list are not built.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAll().toStdString();
        return false;
    }
    return true;
}

bool makeZip(const QString& path, const QString& body) { return makeZips({{path, body}}); }

}  // namespace PluginPackageFixture
