/*
 * Builds the URL of each cloud request: endpoint() joins the base that apiBase() picks and
 * normalises with a relative path, then lets permits() decide whether it may be used.
 */
#include "cloud/CloudApiBase.h"

#include <QHostAddress>

#ifndef QIVLET_CLOUD_DEFAULT_BASE
#define QIVLET_CLOUD_DEFAULT_BASE "https://cloud.qivlet.invalid/prod-api"
#endif

namespace CloudApiBase {

QString normalizeAPIBase(const QString& text)
{
    QString base = text.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    if (base.contains(QLatin1String("://")))
        return base;
    return QStringLiteral("https://") + base;
}

QString builtInBase() { return QStringLiteral(QIVLET_CLOUD_DEFAULT_BASE); }

QString apiBase()
{
    // A variable that is unset, blank or only slashes normalises to empty, and the next source is
    // tried.
    for (const char* name : {"NIMBO_TYPELESS_API_BASE", "NIMBO_API_BASE"}) {
        const QString base = normalizeAPIBase(qEnvironmentVariable(name));
        if (!base.isEmpty())
            return base;
    }
    return normalizeAPIBase(builtInBase());
}

bool permits(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QUrl> endpoint(const QString& path)
{
    const QUrl url(apiBase() + QLatin1Char('/') + path, QUrl::StrictMode);
    if (!permits(url))
        return std::nullopt;
    return url;
}

}  // namespace CloudApiBase
