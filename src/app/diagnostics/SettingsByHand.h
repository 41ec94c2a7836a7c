#pragma once

#include <QString>
#include <QStringList>

// What a user opens by hand when no settings program of the desktop answered a way
// into the settings: a line for each pane that was asked for and has a place on this
// desktop (the same line once for panes that share one), then the re-check.
namespace SettingsByHand {

// `panes`: the settings addresses the attempt was after (SystemSettingsPanes), in order.
QString note(const QStringList& panes);

}  // namespace SettingsByHand
