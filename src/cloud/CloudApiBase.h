#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the cloud service is: resolved anew for every request from the
// environment, else the built-in default. Shared by every cloud client.
namespace CloudApiBase {

// The build's own base (scheme, host and "/prod-api"), as configured.
QString builtInBase();
// $NIMBO_TYPELESS_API_BASE, else $NIMBO_API_BASE, else the built-in default;
// normalised, without a trailing "/".
QString apiBase();
// Trimmed, trailing slashes removed, "https://" put in front when no scheme
// is given; the empty text for nothing usable.
QString normalizeAPIBase(const QString& text);
// Requests go over https:// to any host, over http:// only to this machine.
bool permits(const QUrl& url);
// apiBase(), "/", `path`: the URL to send to, or nothing when it does not parse
// or is not permitted.
std::optional<QUrl> endpoint(const QString& path);

}  // namespace CloudApiBase
