#pragma once

// The hook's log of permission requests, relative to HOME.
inline const char* const kPermissionRequestLog = "Library/Application Support/QivletConfig/diagnostics/permission-request.log";
