#pragma once

// Whether the studio has a window of its own (with its own top bar and
// device-information sheet) or is embedded in the settings window. Never stored.
enum class QivletStudioPresentation { standalone, embeddedClient };
