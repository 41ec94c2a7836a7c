#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts as file sizes are shown to users: decimal units (1 KB = 1,000 bytes),
// bytes, KB and MB only. Bytes and KB carry no fraction, MB one digit at most
// ("999 bytes", "1 byte", "Zero bytes", "2 KB", "2.1 MB", "1,234.5 MB").
namespace ByteCountFormatter {

QString fileText(qint64 byteCount);

}  // namespace ByteCountFormatter
