#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

// Plug-in folders and crafted package archives for the package and install tests.
namespace PluginPackageFixture {

QString helper(const char* name);

// Writes <folder>/plugin.json (making the folder).
void writeManifest(const QString& folder, const QString& id, const QString& version, const QString& command,
                   const QStringList& permissions = {"host/log"}, const QStringList& arguments = {});

// The arguments of /bin/sh for a plug-in that first leaves a helper behind that
// detaches as a daemon does (a session of its own, after a double fork, its
// standard streams closed), the helper's process id added to `pidFile`; then it
// becomes `program`, or without one reads its input until it ends (and exits
// with 3 on a line holding "exit").
QStringList detachingShell(const QString& pidFile, const QString& program = {});

// Builds a zip at `path` with python3's zipfile. `body` is Python run with:
//   z                 the open ZipFile
//   add(name, data=b'', mode=0o100644, system=3, attr=None)
//   manifest(folder='', id='dev.test.pkg', version='1.0.0', command=<plugin-echo>)
//   declare_size(size)  after the archive is closed: every entry's declared size
// Returns false (with the script's output printed) when python fails.
bool makeZip(const QString& path, const QString& body);
// Several at once, in one run of python3.
bool makeZips(const QList<std::pair<QString, QString>>& archives);

}  // namespace PluginPackageFixture
