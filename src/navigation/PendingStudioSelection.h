#pragma once

#include <QString>

// A studio part announced while no studio view existed (the settings root switches
// to the hardware tab and announces the part in one go): the studio takes it when
// it appears, so the request is not lost. Main thread only.
namespace PendingStudioSelection {

void set(const QString& part);
// The part waiting for the studio, once; empty when none.
QString take();
void clear();

}  // namespace PendingStudioSelection
