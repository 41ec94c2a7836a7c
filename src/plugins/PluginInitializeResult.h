#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// A plug-in's answer to "plugin/initialize".
struct PluginInitializeResult {
    std::optional<QString> name;
    std::optional<QString> version;
    std::optional<QStringList> methods;

    bool operator==(const PluginInitializeResult&) const = default;

    // Fails (with a reason) when the result is not an object or a member has the wrong type.
    static std::optional<PluginInitializeResult> fromJson(const QJsonValue& value, QString* error = nullptr);
};
