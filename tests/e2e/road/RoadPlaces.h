#pragma once

#include "RoadPlace.h"

#include <QList>
#include <QStringList>

// The places of the application the road visits, in order, and the controls it
// never clicks.
namespace RoadPlaces {

QList<RoadPlace> all();
// The places of the studio standing alone (QIVLET_STUDIO_PRESENTATION=standalone),
// which then is the application's window.
QList<RoadPlace> standaloneStudio();
QStringList neverClicked();

}  // namespace RoadPlaces
