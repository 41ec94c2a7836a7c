#pragma once

#include "app/settings/QivletAppLanguage.h"
#include "app/settings/QivletAppRegion.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The locale of the settings window from the stored language ("system", "zhHans",
// "english") and region ("system", "chinaMainland", "unitedStates"); a text that
// names neither counts as "system".
namespace QivletLocaleResolver {

// The locale identifier ("en_CN"); the system's own locale name for "system" twice.
QString identifier(const QString& language, const QString& region);
QString identifier(QivletAppLanguage language, QivletAppRegion region);
// The locale of that identifier (Qt falls back to the nearest locale it knows).
QLocale locale(const QString& language, const QString& region);
QLocale locale(QivletAppLanguage language, QivletAppRegion region);
// "zh" or "en" from the user's preferred languages ("zh" when there are none).
QString preferredLanguagePrefix(const QStringList& uiLanguages);

}  // namespace QivletLocaleResolver
