#pragma once

#include <QString>
#include <QTime>

// A time of day in the user's locale, medium style: hours, minutes and seconds,
// no date and no time zone (the "检查于 …" of the permission summaries).
QString mediumTimeText(const QTime& time);
