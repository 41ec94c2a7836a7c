#pragma once

#include <QByteArray>

// Bytes written as hex digits, spaces allowed: hex("AA BB 90").
inline QByteArray hex(const QByteArray& text) { return QByteArray::fromHex(text); }
