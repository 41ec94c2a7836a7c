/*
 * Swaps a fixed list of environment variables for the lifetime of an object and offers file
 * helpers that resolve their paths against the temporary folder.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QIVLET_PLUGINS_DIR"};
}

TempHome::TempHome()
{
    // Saved before the first one is cleared; nullopt marks a variable that was not set, so that
    // the destructor unsets it again instead of leaving it empty.
    for (const char* name : kVariables)
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    for (const char* name : kVariables)
        qunsetenv(name);
    qputenv("HOME", QFile::encodeName(m_dir.path()));
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
}

void TempHome::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = file(relative);
    // Opening a file for writing does not create its missing parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A missing file reads as empty, just as an empty one does; exists() tells them apart.
QByteArray TempHome::read(const QString& relative) const
{
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempHome::exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }
