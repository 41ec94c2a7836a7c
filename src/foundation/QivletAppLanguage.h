#pragma once

#include <QList>
#include <QString>

class UserDefaults;

// The application language of the general settings; it sets the settings
// window's locale (the texts stay Chinese). Stored under
// "qivlet.general.appLanguage" as its case name.
enum class QivletAppLanguage { system, zhHans, english };

namespace QivletAppLanguages {

QList<QivletAppLanguage> allCases();
QString rawValue(QivletAppLanguage language);
// A text that names no case counts as `system`.
QivletAppLanguage fromRawValue(const QString& raw);
// The picker's title ("跟随系统", "简体中文", "English").
QString title(QivletAppLanguage language);

QString storageKey();
QivletAppLanguage stored(const UserDefaults& defaults);
void store(UserDefaults& defaults, QivletAppLanguage language);

}  // namespace QivletAppLanguages
