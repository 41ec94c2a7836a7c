#pragma once

#include "plugins/PluginEntrypoint.h"
#include "plugins/PluginManifestError.h"
#include "plugins/ResolvedEntrypoint.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The "plugin.json" of a plug-in folder: reading, the static rules, the
// runtime check of the entry command and the launch description.
//
// The runtime check and the launch share one resolution: the command is found
// once (a relative path against the plug-in folder, a bare name on the built
// PATH) and that file is what the client starts, directly, with the manifest's
// arguments.
class PluginManifest {
public:
    using Environment = QMap<QString, QString>;

    static constexpr qint64 supportedAPIVersion = 1;

    QString id;
    QString name;
    QString version;
    qint64 apiVersion = 1;
    PluginEntrypoint entrypoint;
    QStringList permissions;
    // The plug-in folder; "/" for a manifest decoded on its own.
    QString directory = QStringLiteral("/");

    bool operator==(const PluginManifest&) const = default;

    // Reads, decodes and validates <folder>/plugin.json.
    static PluginManifest load(const QString& folder);
    // Decodes the JSON form; raises Decode naming `manifestPath`.
    static PluginManifest decode(const QByteArray& bytes, const QString& manifestPath);
    QJsonObject toJson() const;

    // The static rules, in order; the first broken one raises.
    void validate() const;
    // Raises RuntimeUnavailable when the entry command cannot be started.
    void validateRuntime() const { (void)resolvedEntrypoint(); }
    void validateRuntime(const Environment& hostEnvironment) const { (void)resolvedEntrypoint(hostEnvironment); }

    // The launch description, from the host's environment as it is now.
    // Raises RuntimeUnavailable exactly when validateRuntime() does.
    ResolvedEntrypoint resolvedEntrypoint() const;
    ResolvedEntrypoint resolvedEntrypoint(const Environment& hostEnvironment) const;
    // The child's environment: the host's, PATH rebuilt, the manifest's additions.
    Environment resolvedEnvironment(const Environment& hostEnvironment) const;

    // Every "${pluginDir}" replaced by the folder's path.
    QString substitute(const QString& text) const;

    static Environment processEnvironment();
};
