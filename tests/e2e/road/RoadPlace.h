#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RoadWalker;

// One place of the application a user can reach, as the road visits it: the
// controls clicked in turn to get there from anywhere in the window, the item
// whose every control is then tried, and the steps of its own the place needs.
struct RoadPlace {
    QString name;
    // Object names, clicked in turn.
    QStringList route;
    // The object name of the item whose controls are all tried; empty for none.
    QString scope;
    // Object names under the scope left alone (a trailing * matches a prefix):
    // the ways to other places, which have their own entries.
    QStringList skip;
    // Further steps, once at the place (null for none).
    std::function<void(RoadWalker&)> steps;
    // The route goes on inside what its clicks open (a sheet, then a page of it):
    // each click leaves it open.
    bool routeInsideSheet = false;
    // Why the place's content is not ready for its controls yet, empty once it is (null
    // for a place always ready): the sweep waits for it before it looks for each control.
    std::function<QString(RoadWalker&)> notReady = nullptr;
};
