/*
 * Holds a single part for the process: a later set() replaces it, and take() leaves the slot
 * empty.
 */
#include "navigation/PendingStudioSelection.h"

namespace {
QString g_part;
}

namespace PendingStudioSelection {

void set(const QString& part) { g_part = part; }

QString take()
{
    QString part;
    std::swap(part, g_part);
    return part;
}

void clear() { g_part.clear(); }

}  // namespace PendingStudioSelection
