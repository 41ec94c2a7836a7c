#include "platform/OnDemandLibrary.h"

#include <dlfcn.h>

OnDemandLibrary::OnDemandLibrary(const char* soname) : m_soname(soname) {}

// The handle is kept: what was resolved from it may be in use until the program ends.
OnDemandLibrary::~OnDemandLibrary() = default;

bool OnDemandLibrary::open()
{
    if (m_handle)
        return true;
    m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        m_openError = error ? QString::fromLocal8Bit(error) : QString::fromLatin1(m_soname);
    }
    return m_handle != nullptr;
}

void* OnDemandLibrary::symbol(const char* name)
{
    void* found = m_handle ? ::dlsym(m_handle, name) : nullptr;
    if (!found && m_handle && m_missing.isEmpty())
        m_missing = QString::fromLatin1(m_soname) + QStringLiteral(": no ") + QString::fromLatin1(name);
    return found;
}

QString OnDemandLibrary::errorString() const
{
    if (!m_handle)
        return m_openError.isEmpty() ? QString::fromLatin1(m_soname) + QStringLiteral(": not opened") : m_openError;
    return m_missing;
}
