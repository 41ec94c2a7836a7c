#pragma once

#include "agent/AgentDeviceStatus.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The reply shapes of the daemon's socket and their wire form.
namespace DaemonReply {

// The values of "set_bluetooth_owner" and of its reply's "owner".
inline constexpr const char* kStudioOwner = "qivletStudio";
inline constexpr const char* kDaemonOwner = "agentDaemon";

QJsonObject ok();
// "switchState" and "lightMode": a fresh or synthesized status wins; without one
// the effective lever and the cached light mode (null when absent).
QJsonObject status(const std::optional<AgentDeviceStatus>& fresh, std::optional<quint8> effectiveLever,
                   std::optional<quint8> cachedLightMode);
QJsonObject switchOverride(std::optional<quint8> effectiveLever, std::optional<quint8> override);
// {"ok":known,"owner":…}: the application while the daemon has let the keyboard go;
// with "lease":true when the release lasts while the asking connection stays open.
QJsonObject bluetoothOwner(bool known, bool released, bool lease = false);
QJsonObject error(const QString& command);
// A connection sent `received` requests; it may send one.
QJsonObject oneRequestOnly(int received);

// One compact line with its line feed; forward slashes escaped as "\/".
QByteArray line(const QJsonObject& reply);

}  // namespace DaemonReply
