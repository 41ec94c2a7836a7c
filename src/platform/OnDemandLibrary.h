#pragma once

#include <QByteArray>
#include <QString>

// A shared library of the system opened on its first use instead of at the program's
// start, for what the first window never needs: the dynamic loader's work and the
// pages it touches are paid by the first user. Its functions are looked up by name
// with the types their header declares, ON_DEMAND_FUNCTION(library, archive_read_new);
// the header is included but the library is not linked. Once opened it stays.
class OnDemandLibrary {
public:
    // `file` is the soname the linker would have recorded (e.g. "libarchive.so.13"), or a path.
    explicit OnDemandLibrary(QByteArray file);
    // The path of our module `fileName` in lib/ beside the program's folder.
    static QByteArray besideProgram(const QString& fileName);
    ~OnDemandLibrary();
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // Opens it; false when it cannot be (see errorString()).
    bool open();
    // nullptr (and errorString() says which) when it is not open or lacks the symbol.
    void* symbol(const char* name);
    // Every symbol looked up so far was found.
    bool complete() const { return m_handle && m_missing.isEmpty(); }
    // Why it is not complete, for the user's error text; empty while it is.
    QString errorString() const;

private:
    QByteArray m_file;
    void* m_handle = nullptr;
    QString m_openError;
    QString m_missing;
};

// The function `name` of the library, typed as its header declares it.
#define ON_DEMAND_FUNCTION(library, name) reinterpret_cast<decltype(&::name)>((library).symbol(#name))
