#pragma once

#include <QList>
#include <QString>

class UserDefaults;

// The application region of the general settings; with the language it sets
// the settings window's locale. Stored under
// "qivlet.general.appRegion" as its case name.
enum class QivletAppRegion { system, chinaMainland, unitedStates };

namespace QivletAppRegions {

QList<QivletAppRegion> allCases();
QString rawValue(QivletAppRegion region);
// A text that names no case counts as `system`.
QivletAppRegion fromRawValue(const QString& raw);
// The picker's title ("跟随系统", "中国大陆", "美国").
QString title(QivletAppRegion region);

QString storageKey();
QivletAppRegion stored(const UserDefaults& defaults);
void store(UserDefaults& defaults, QivletAppRegion region);

}  // namespace QivletAppRegions
