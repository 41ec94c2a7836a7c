#pragma once

#include <QString>

// The link status texts shown to the user (`bleConnectionStatus`). "连接中…" also
// marks a pending connect request: the reconnect timer leaves the link alone then.
namespace BLEConnectionStatus {

inline QString notConnected() { return QStringLiteral("未连接"); }
inline QString permissionDenied() { return QStringLiteral("蓝牙权限未开启"); }
inline QString poweredOff() { return QStringLiteral("蓝牙关闭"); }
inline QString scanning() { return QStringLiteral("扫描中…"); }
inline QString connecting() { return QStringLiteral("连接中…"); }
inline QString waitingForDevice() { return QStringLiteral("等待设备"); }
inline QString connected() { return QStringLiteral("已连接"); }
inline QString connectFailed() { return QStringLiteral("连接失败"); }
inline QString disconnected() { return QStringLiteral("已断开"); }

}  // namespace BLEConnectionStatus
