#pragma once

#include <QtGlobal>

// Whether the studio has a window of its own (with its own top bar and
// device-information sheet) or is embedded in the settings window. Never stored.
enum class QivletStudioPresentation { standalone, embeddedClient };

// The application's: QIVLET_STUDIO_PRESENTATION=standalone gives the studio a window
// of its own in place of the settings window; embedded otherwise.
inline QivletStudioPresentation studioPresentationFromEnvironment()
{
    return qgetenv("QIVLET_STUDIO_PRESENTATION") == "standalone" ? QivletStudioPresentation::standalone
                                                                   : QivletStudioPresentation::embeddedClient;
}
