#pragma once

#include "foundation/QivletAppLanguage.h"
#include "foundation/QivletAppRegion.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class UserDefaults;

// The locale of the settings window from the stored language ("system", "zhHans",
// "english") and region ("system", "chinaMainland", "unitedStates"); a text that
// names neither counts as "system". The window's controls and every date, time and
// number the application formats for it use this one locale.
namespace QivletLocaleResolver {

// The locale identifier ("en_CN"); the system's own locale name for "system" twice.
QString identifier(const QString& language, const QString& region);
QString identifier(QivletAppLanguage language, QivletAppRegion region);
// The locale of that identifier (Qt falls back to the nearest locale it knows).
QLocale locale(const QString& language, const QString& region);
QLocale locale(QivletAppLanguage language, QivletAppRegion region);
// The locale of the language and region stored in `defaults`, as they are now.
QLocale stored(const UserDefaults& defaults);
// True for the two keys that stored() reads: a change of either changes the locale.
bool isStorageKey(const QString& key);
// "zh" or "en" from the user's preferred languages ("zh" when there are none).
QString preferredLanguagePrefix(const QStringList& uiLanguages);

}  // namespace QivletLocaleResolver
