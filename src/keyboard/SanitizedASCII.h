#pragma once

#include <QString>
#include <QStringView>

// The ASCII characters of `text` (control characters included), in order, every
// other character skipped, at most `maxLength` of them.
QString sanitizedASCII(QStringView text, qsizetype maxLength);
