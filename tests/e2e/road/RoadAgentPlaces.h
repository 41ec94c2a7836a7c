#pragma once

#include "RoadPlace.h"

#include <QStringList>

// The agent tab's chat, linkage and general panes as the road visits them, by `route`: the
// ways that lead elsewhere (the links under replies, the general pane's rows) are
// followed by the places' own steps and come back, the rest is swept.
namespace RoadAgentPlaces {

RoadPlace assistant(const QStringList& route);
// The linkage pane: its advanced section's failures, their details and the
// uninstall's question by the place's steps, then every control.
RoadPlace status(const QStringList& route);
RoadPlace general(const QStringList& route);

}  // namespace RoadAgentPlaces
