#pragma once

#include "plugins/PluginManifest.h"

#include <QString>
#include <QStringList>

#include <optional>

// What an install would do, as the user approves it: the candidate checked
// completely, and the installed version it would replace.
struct PluginInstallPreview {
    enum class SourceKind { Archive, DevelopmentFolder };

    QString sourcePath;  // absolute, "." and ".." removed, links kept
    SourceKind sourceKind = SourceKind::Archive;
    QString pluginID;
    QString name;
    QString version;
    qint64 apiVersion = 1;
    QStringList permissions;
    std::optional<QString> packageSHA256;  // none for a development folder
    std::optional<QString> installedVersion;
    std::optional<bool> installedEnabled;

    bool operator==(const PluginInstallPreview&) const = default;

    bool isUpdate() const { return installedVersion.has_value(); }
    QString id() const;
    static QString sourceKindName(SourceKind kind);
    // The manifest and package hash are the approved ones.
    bool matches(const PluginManifest& manifest, const std::optional<QString>& sha256) const;
};
