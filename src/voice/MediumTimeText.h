#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// A time of day in the locale's medium style: hours, minutes and seconds, no date
// and no time zone (the "检查于 …" of the permission summaries, in the settings
// window's locale).
QString mediumTimeText(const QTime& time, const QLocale& locale);
