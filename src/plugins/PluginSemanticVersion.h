#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A plug-in version as installs compare them: three numbers and an optional
// pre-release list; build metadata plays no part.
class PluginSemanticVersion {
public:
    using Identifier = std::variant<qint64, QString>;  // numeric or text

    static std::optional<PluginSemanticVersion> parse(const QString& text);

    const QList<qint64>& core() const { return m_core; }
    const std::optional<QList<Identifier>>& prerelease() const { return m_prerelease; }

    bool operator==(const PluginSemanticVersion&) const = default;
    bool operator<(const PluginSemanticVersion& other) const;

private:
    QList<qint64> m_core;
    std::optional<QList<Identifier>> m_prerelease;
};
