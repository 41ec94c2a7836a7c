#pragma once

#include "foundation/Scheduler.h"

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Starts a program that hands something to the desktop (an opener, a settings
// panel) and answers whether it did: with its exit status when it ends, with
// true when it is still running after `patience` (it went on to show a window,
// and is left to run), with false when it cannot start. Started with an argument
// vector, never through a shell; its standard streams go nowhere. GUI thread;
// `done` is called there once.
namespace ProgramLaunch {

// The process, which deletes itself once it has ended.
QPointer<QProcess> start(const QString& program, const QStringList& arguments, Scheduler& scheduler,
                         std::chrono::milliseconds patience, std::function<void(bool started)> done);

}  // namespace ProgramLaunch
