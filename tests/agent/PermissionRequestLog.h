#pragma once

// The hook's log of permission requests, relative to HOME.
inline const char* const kPermissionRequestLog = ".local/state/QivletConfig/diagnostics/permission-request.log";
