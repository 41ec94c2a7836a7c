#pragma once

#include <QString>

#include <optional>

// The plug-in runtime's failures as the market shows them: in the interface's
// language, naming the plug-in and saying what to do. The runtime keeps its own
// texts (terse English diagnostics, as its log and its callers have them); their
// known forms are read here. Texts that are already the interface's (the package
// errors) pass unchanged; an unknown English one follows a plain lead naming the
// plug-in.
namespace PluginFailureText {

// Where a text shows, which decides the control it names for trying again: the
// library's "刷新", on the plug-in's own page its "重新加载" (or "启用" while it is
// disabled), and for an install the library's two install buttons.
enum class Place { library, enabledPluginPage, disabledPluginPage, install };

// A failure of the plug-in called `name` (its id or folder name when it has none).
QString forPlugin(const QString& name, const QString& runtimeError, Place place = Place::library);
// Why the plug-in was stopped, in a few words for its status pill, when the runtime's
// failure is one of a plug-in that had started: it sent what the host cannot read, too
// much log or too large a message, or it exited or closed its output while it ran.
// Nothing for a failure to load.
std::optional<QString> stopReason(const QString& runtimeError);
// A refused package or folder install, named by `name` (the file chosen, or the
// manifest's name once it was read) when the text does not name it already. Once the
// package was approved, whatever failed (the plug-in's own start too) says that the
// plug-in was not installed, or not updated when it replaced an installed one.
enum class Install { preview, install, update };
QString forPackage(const QString& name, const QString& error, Install step = Install::preview);
// A discovery error of the runtime, "<folder>: <error>": a folder whose manifest
// could not be read, named by its folder.
QString forDiscovery(const QString& discoveryError);
// A manifest's fault ("\"id\" must be a string", "missing key \"args\" in
// \"entrypoint\"", ...) in the interface's language; an unknown one unchanged.
QString manifestFault(const QString& message);

}  // namespace PluginFailureText
