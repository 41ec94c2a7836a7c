#pragma once

#include <QString>

#include <functional>

class QivletConfigApp;
class RoadInput;
class RoadScene;

// The start and the end of a program that drives the built application on the X
// display: the application runs from its entry; once its main window shows, placed
// below the notch island's hot zone and given the keyboard focus, `drive` takes it and
// returns the faults it found; then the application quits the way its menu does.
// `note` prints a line of the program's report. The exit code is the application's
// own when it failed, else 1 with faults and 0 without.
namespace RoadLaunch {

using Note = void (*)(const QString& line);
using Drive = std::function<int(QivletConfigApp& app, RoadScene& scene, RoadInput& input)>;

int run(int argc, char* argv[], Note note, const Drive& drive);

}  // namespace RoadLaunch
