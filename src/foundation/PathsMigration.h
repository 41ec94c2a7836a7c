#pragma once

#include <QString>
#include <QStringList>

// The one move of the files that earlier builds kept under ~/Library (the macOS
// places) to where Paths puts them now: the live state and the diagnostics to the
// state folder, the plug-ins, the voice store and the clean-up configuration to the
// data folder. A file goes to its new place unless one is there already that is as
// new or newer; then the old one stays where it is. The launch-agent file, which
// nothing reads on Linux, is removed. Folders of ours that the move left empty are
// removed; a folder that still holds anything is left alone.
//
// Run by the application and the daemon at every start, before they touch their
// files: without an old tree it does nothing and creates nothing. Both may run it
// at once (a lock in the state folder keeps them apart).
namespace PathsMigration {

// One line per entry moved, kept or removed, for the caller's log; empty when
// there was nothing to move.
QStringList run();

}  // namespace PathsMigration
