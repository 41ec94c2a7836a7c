#pragma once

// The echo plug-in's package as the plug-in journey finds it in the home, for the
// journey and for the road's test, which packs it there and checks the home after:
// the echo helper, started to declare one method, answers every call with what it
// was given.
namespace EchoPackage {

inline constexpr const char* id = "dev.qivlet.road.echo";
inline constexpr const char* name = "Echo";
inline constexpr const char* version = "1.2.0";
inline constexpr const char* method = "echo/say";
// Under the home.
inline constexpr const char* file = "Downloads/echo.qivletplugin";
// The same plug-in as an unpacked folder, which the journey moves into the plug-in folder.
inline constexpr const char* folder = "Downloads/echo-folder";

}  // namespace EchoPackage
