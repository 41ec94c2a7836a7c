/*
 * Names a preview and checks that a package is still the one the user approved.
 */
#include "plugins/PluginInstallPreview.h"

QString PluginInstallPreview::id() const
{
    // A folder has no hash, so its id ends in the word: "/p|demo|1.0|folder".
    return QStringList{sourcePath, pluginID, version, packageSHA256.value_or(QStringLiteral("folder"))}.join(QLatin1Char('|'));
}

QString PluginInstallPreview::sourceKindName(SourceKind kind)
{
    return kind == SourceKind::Archive ? QStringLiteral("archive") : QStringLiteral("developmentFolder");
}

bool PluginInstallPreview::matches(const PluginManifest& manifest, const std::optional<QString>& sha256) const
{
    // Permissions compare in order too, and two absent hashes count as equal.
    return pluginID == manifest.id && name == manifest.name && version == manifest.version && apiVersion == manifest.apiVersion
           && permissions == manifest.permissions && packageSHA256 == sha256;
}
