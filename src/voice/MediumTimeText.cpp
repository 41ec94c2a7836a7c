/*
 * Drops the time zone letters from the locale's long format, then tidies leftover spaces.
 */
#include "voice/MediumTimeText.h"

QString mediumTimeText(const QTime& time, const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.simplified());
}
