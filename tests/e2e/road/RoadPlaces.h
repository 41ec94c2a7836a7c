#pragma once

#include "RoadPlace.h"

#include <QList>
#include <QStringList>

// The places of the application the road visits, in order, and the controls it
// never clicks.
namespace RoadPlaces {

QList<RoadPlace> all();
QStringList neverClicked();

}  // namespace RoadPlaces
