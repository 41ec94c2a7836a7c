/*
 * Chooses the unit from the magnitude, rounds to that unit's precision and puts the sign back in
 * front.
 */
#include "keyboard/ByteCountFormatter.h"

#include <QLocale>

#include <cmath>

namespace ByteCountFormatter {

QString fileText(qint64 byteCount)
{
    if (byteCount == 0)
        return QStringLiteral("Zero bytes");

    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    // Converting to double before std::abs avoids overflow for the most negative qint64.
    const double magnitude = std::abs(static_cast<double>(byteCount));
    const QString sign = byteCount < 0 ? QStringLiteral("-") : QString();

    if (magnitude < 1000) {
        const QString unit = magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes");
        return sign + numbers.toString(static_cast<qlonglong>(magnitude)) + unit;
    }
    // A count that rounds up to 1,000 KB reads as MB.
    const double kilobytes = std::round(magnitude / 1000.0);
    // 999,499 gives "999 KB"; 999,500 rounds to 1000, falls through and reads "1 MB".
    if (kilobytes < 1000)
        return sign + numbers.toString(static_cast<qlonglong>(kilobytes)) + QStringLiteral(" KB");

    // Rounding to whole tenths first makes 2,149,000 into 21, shown as "2.1 MB".
    const double tenthsOfMegabytes = std::round(magnitude / 100'000.0);
    QString text = numbers.toString(tenthsOfMegabytes / 10.0, 'f', 1);
    // The fixed US locale guarantees the point this test looks for.
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return sign + text + QStringLiteral(" MB");
}

}  // namespace ByteCountFormatter
