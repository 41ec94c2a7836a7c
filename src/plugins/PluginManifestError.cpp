/*
 * Builds the errors raised while a manifest is read, checked or resolved, and words them for the
 * user. Each factory fills only the fields its case needs, and description() picks the sentence by
 * that case.
 */
#include "plugins/PluginManifestError.h"

PluginManifestError::PluginManifestError(Case kind, QString path, QString message, qint64 requested, qint64 supported)
    : m_case(kind), m_path(std::move(path)), m_message(std::move(message)), m_requested(requested), m_supported(supported)
{
    // Has to run after the members are set, because description() reads them. The stored text is a
    // std::string, which owns its bytes for as long as the error lives.
    m_what = description().toStdString();
}

PluginManifestError PluginManifestError::fileNotFound(QString manifestPath)
{
    return {Case::FileNotFound, std::move(manifestPath), {}};
}

PluginManifestError PluginManifestError::decode(QString manifestPath, QString message)
{
    return {Case::Decode, std::move(manifestPath), std::move(message)};
}

PluginManifestError PluginManifestError::invalid(QString message)
{
    return {Case::Invalid, {}, std::move(message)};
}

PluginManifestError PluginManifestError::incompatibleAPIVersion(qint64 requested, qint64 supported)
{
    return {Case::IncompatibleAPIVersion, {}, {}, requested, supported};
}

PluginManifestError PluginManifestError::runtimeUnavailable(QString message)
{
    return {Case::RuntimeUnavailable, {}, std::move(message)};
}

QString PluginManifestError::description() const
{
    switch (m_case) {
    case Case::FileNotFound:
        return QStringLiteral("Plugin manifest not found: ") + m_path;
    case Case::Decode:
        return QStringLiteral("Invalid plugin manifest at ") + m_path + QStringLiteral(": ") + m_message;
    case Case::Invalid:
        return QStringLiteral("Invalid plugin manifest: ") + m_message;
    case Case::IncompatibleAPIVersion:
        // With 2 requested and 1 supported this reads "Plugin requires API v2, but this host
        // supports v1".
        return QStringLiteral("Plugin requires API v%1, but this host supports v%2").arg(m_requested).arg(m_supported);
    case Case::RuntimeUnavailable:
        return QStringLiteral("Plugin runtime is unavailable: ") + m_message;
    }
    // Reached only if the case holds none of the values above.
    return {};
}
