#pragma once

#include <QString>

// The plug-in runtime's failures as the market shows them: in the interface's
// language, naming the plug-in and saying what to do. The runtime keeps its own
// texts (terse English diagnostics, as its log and its callers have them); their
// known forms are read here. Texts that are already the interface's (the package
// errors) pass unchanged; an unknown English one follows a plain lead naming the
// plug-in.
namespace PluginFailureText {

// A failure of the plug-in called `name` (its id or folder name when it has none).
QString forPlugin(const QString& name, const QString& runtimeError);
// A discovery error of the runtime, "<folder>: <error>": a folder whose manifest
// could not be read, named by its folder.
QString forDiscovery(const QString& discoveryError);
// A manifest's fault ("\"id\" must be a string", "missing key \"args\" in
// \"entrypoint\"", ...) in the interface's language; an unknown one unchanged.
QString manifestFault(const QString& message);

}  // namespace PluginFailureText
