/*
 * Wraps dlopen() and dlsym() and keeps the error text for the user. open() has to succeed before
 * symbol() can find anything.
 */
#include "platform/OnDemandLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

OnDemandLibrary::OnDemandLibrary(QByteArray file) : m_file(std::move(file)) {}

// A program in /opt/app/bin gets /opt/app/lib/<fileName>. Without an application object the folder
// comes from /proc/self/exe, with the last path part cut off.
QByteArray OnDemandLibrary::besideProgram(const QString& fileName)
{
    const QString programFolder = QCoreApplication::instance()
                                      ? QCoreApplication::applicationDirPath()
                                      : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return QFile::encodeName(QDir::cleanPath(programFolder + QStringLiteral("/../lib/") + fileName));
}

// The handle is kept: what was resolved from it may be in use until the program ends.
OnDemandLibrary::~OnDemandLibrary() = default;

bool OnDemandLibrary::open()
{
    if (m_handle)
        return true;
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols out of other libraries' lookups. A failed open is tried again on the
    // next call.
    m_handle = ::dlopen(m_file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        m_openError = error ? QString::fromLocal8Bit(error) : QString::fromLocal8Bit(m_file);
    }
    return m_handle != nullptr;
}

void* OnDemandLibrary::symbol(const char* name)
{
    void* found = m_handle ? ::dlsym(m_handle, name) : nullptr;
    // Only the first missing name is kept for the error text.
    if (!found && m_handle && m_missing.isEmpty())
        m_missing = QString::fromLocal8Bit(m_file) + QStringLiteral(": no ") + QString::fromLatin1(name);
    return found;
}

QString OnDemandLibrary::errorString() const
{
    if (!m_handle)
        return m_openError.isEmpty() ? QString::fromLocal8Bit(m_file) + QStringLiteral(": not opened") : m_openError;
    return m_missing;
}
