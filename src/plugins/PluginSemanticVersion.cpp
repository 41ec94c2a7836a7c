/*
 * Turns version text into three core numbers and an optional pre-release list, and orders two such
 * versions. Parsing drops what follows a plus sign, splits core from pre-release, and yields
 * nothing unless exactly three core numbers result. The comparison relies on that count, and looks
 * at the pre-release only when the cores are equal.
 */
#include "plugins/PluginSemanticVersion.h"

#include <QRegularExpression>

namespace {

// The pattern comes first because toLongLong alone would also take a sign. Digits beyond the
// qint64 range give nullopt as well.
std::optional<qint64> decimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

std::optional<PluginSemanticVersion> PluginSemanticVersion::parse(const QString& text)
{
    const QStringList build = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    const QString withoutBuild = build.isEmpty() ? text : build.first();
    // Split on the first "-" only.
    QStringList parts;
    // "1.2.3-rc-1.2" gives the core 1.2.3 and the identifiers "rc-1" and 2.
    const qsizetype dash = withoutBuild.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        parts.append(withoutBuild);
    } else {
        parts.append(withoutBuild.left(dash));
        parts.append(withoutBuild.mid(dash + 1));
    }
    // With nothing after the dash, as in "1.2.3-", the version counts as a release.
    parts.removeAll(QString());
    if (parts.isEmpty())
        return std::nullopt;

    PluginSemanticVersion version;
    for (const QString& piece : parts.first().split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (const auto number = decimal(piece))
            version.m_core.append(*number);
    }
    if (version.m_core.size() != 3)
        return std::nullopt;
    if (parts.size() > 1) {
        QList<Identifier> identifiers;
        for (const QString& piece : parts.at(1).split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            if (const auto number = decimal(piece))
                identifiers.append(*number);
            else
                identifiers.append(piece);
        }
        version.m_prerelease = identifiers;
    }
    return version;
}

bool PluginSemanticVersion::operator<(const PluginSemanticVersion& other) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_core.at(i) != other.m_core.at(i))
            return m_core.at(i) < other.m_core.at(i);
    }
    // A release ranks above its own pre-releases: 1.0.0-rc is below 1.0.0.
    if (!m_prerelease)
        return false;
    if (!other.m_prerelease)
        return true;
    const QList<Identifier>& a = *m_prerelease;
    const QList<Identifier>& b = *other.m_prerelease;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a.at(i) == b.at(i))
            continue;
        const bool aNumeric = std::holds_alternative<qint64>(a.at(i));
        const bool bNumeric = std::holds_alternative<qint64>(b.at(i));
        // A number ranks below text: 1.0.0-1 comes before 1.0.0-alpha.
        if (aNumeric != bNumeric)
            return aNumeric;
        if (aNumeric)
            return std::get<qint64>(a.at(i)) < std::get<qint64>(b.at(i));
        // Compared by code unit, so "rc10" sorts before "rc2".
        return std::get<QString>(a.at(i)) < std::get<QString>(b.at(i));
    }
    // After an equal start the shorter list is lower: alpha before alpha.1.
    return a.size() < b.size();
}
