#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// Runs the project's built executables in black-box tests.
namespace BuiltProgram {

struct Run {
    int exitCode = -1;
    bool finished = false;  // false: did not start, crashed or timed out
    QByteArray standardOutput;
    QByteArray standardError;
};

// Path of a program built by this project (qivletconfig-agent, qivlet-keyboard-sim, ...).
QString path(const QString& name);
// Path of a helper program of the tests (bin/test-helpers/<name>).
QString helper(const char* name);
// Folder of the built data files (share/qivlet).
QString shareDir();

// Runs it with the current environment (HOME as set by TempHome) unless `environment` is given.
Run run(const QString& name, const QStringList& arguments, const QByteArray& standardInput = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

}  // namespace BuiltProgram
