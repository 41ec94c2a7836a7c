#pragma once

#include "agent/AgentDeviceStatus.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The four reply shapes of the daemon's socket and their wire form.
namespace DaemonReply {

QJsonObject ok();
// "switchState" and "lightMode": a fresh or synthesized status wins; without one
// the effective lever and the cached light mode (null when absent).
QJsonObject status(const std::optional<AgentDeviceStatus>& fresh, std::optional<quint8> effectiveLever,
                   std::optional<quint8> cachedLightMode);
QJsonObject switchOverride(std::optional<quint8> effectiveLever, std::optional<quint8> override);
QJsonObject error(const QString& command);

// One compact line with its line feed; forward slashes escaped as "\/".
QByteArray line(const QJsonObject& reply);

}  // namespace DaemonReply
