#pragma once

#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "island/NimboBarController.h"

class NimboBarState;
class QivletBLEManager;
class QQmlEngine;

// The island controller's builder of the application's expanded island: each call
// makes a NimboBarIslandExpandedView in `engine` with the keyboard link and the
// island state as its initial properties, and hands its model the quit
// confirmation. A view that cannot be made is reported and gives null (the notch
// kit then shows an empty item).
NimboBarController::Builder nimboBarIslandExpandedViewBuilder(QQmlEngine& engine, QivletBLEManager* bleManager,
                                                              NimboBarState& state,
                                                              NimboBarIslandExpandedViewModel::QuitConfirmation quit);
