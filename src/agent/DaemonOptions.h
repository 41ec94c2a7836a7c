#pragma once

#include <QString>
#include <QStringList>

// The daemon's command line: `--socket <path>`; everything else is ignored.
namespace DaemonOptions {

// The value after the first "--socket", whatever it looks like; the default
// socket when there is none or nothing follows it.
QString socketPath(const QStringList& arguments);

}  // namespace DaemonOptions
