/*
 * Turns a language and a region text into a locale identifier: unknown texts are first reduced to
 * "system", then the pair decides. The user's language list is consulted just when the language is
 * open but the region is set.
 */
#include "app/settings/QivletLocaleResolver.h"

namespace QivletLocaleResolver {

QString preferredLanguagePrefix(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return QStringLiteral("zh");
    // Only the first preference counts: {"fr-FR", "en-US"} gives "zh", because "fr" is neither of
    // the two.
    const QString first = uiLanguages.first();
    if (first.startsWith(QLatin1String("zh")))
        return QStringLiteral("zh");
    return first.startsWith(QLatin1String("en")) ? QStringLiteral("en") : QStringLiteral("zh");
}

QLocale locale(const QString& language, const QString& region) { return QLocale(identifier(language, region)); }

QString identifier(const QString& language, const QString& region)
{
    const QString lang = language == QLatin1String("zhHans") || language == QLatin1String("english") ? language : QStringLiteral("system");
    const QString reg = region == QLatin1String("chinaMainland") || region == QLatin1String("unitedStates") ? region : QStringLiteral("system");
    const bool china = reg == QLatin1String("chinaMainland");
    const bool us = reg == QLatin1String("unitedStates");
    if (lang == QLatin1String("system")) {
        // With neither chosen the system's name passes through unchanged, so the result can lie
        // outside the four identifiers built below.
        if (!china && !us)
            return QLocale::system().name();
        const QString prefix = preferredLanguagePrefix(QLocale::system().uiLanguages());
        if (china)
            return prefix == QLatin1String("en") ? QStringLiteral("en_CN") : QStringLiteral("zh_CN");
        return prefix == QLatin1String("zh") ? QStringLiteral("zh_Hans_US") : QStringLiteral("en_US");
    }
    // An explicit language without a region takes a default one: "zhHans" gives "zh_CN", "english"
    // gives "en_US".
    if (lang == QLatin1String("zhHans"))
        return us ? QStringLiteral("zh_Hans_US") : QStringLiteral("zh_CN");
    return china ? QStringLiteral("en_CN") : QStringLiteral("en_US");
}

}  // namespace QivletLocaleResolver
