#pragma once

#include <QString>

// Whether the X display of that name (as DISPLAY names one) opens now; it is closed
// again at once.
bool x11DisplayOpens(const QString& name);
