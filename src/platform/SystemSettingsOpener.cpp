/*
 * Hands out one process-wide DesktopSystemSettingsOpener, created on first use and never deleted.
 */
#include "platform/SystemSettingsOpener.h"

#include "platform/DesktopSystemSettingsOpener.h"

SystemSettingsOpener& SystemSettingsOpener::system()
{
    static auto* const opener = new DesktopSystemSettingsOpener;
    return *opener;
}
