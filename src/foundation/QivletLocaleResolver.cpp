/*
 * Turns a language and a region into one locale identifier and builds the QLocale from it. The
 * text and stored() forms convert their input to the enums first, so the enum form of identifier()
 * makes every decision. The system's language list is consulted only when the language is system
 * and the region is fixed.
 */
#include "foundation/QivletLocaleResolver.h"

namespace QivletLocaleResolver {

QString preferredLanguagePrefix(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return QStringLiteral("zh");
    // Only the first language counts: fr-FR before en-US gives zh, en-GB gives en.
    const QString first = uiLanguages.first();
    if (first.startsWith(QLatin1String("zh")))
        return QStringLiteral("zh");
    return first.startsWith(QLatin1String("en")) ? QStringLiteral("en") : QStringLiteral("zh");
}

QLocale locale(const QString& language, const QString& region) { return QLocale(identifier(language, region)); }

QLocale stored(const UserDefaults& defaults)
{
    return locale(QivletAppLanguages::stored(defaults), QivletAppRegions::stored(defaults));
}

bool isStorageKey(const QString& key)
{
    return key == QivletAppLanguages::storageKey() || key == QivletAppRegions::storageKey();
}

QLocale locale(QivletAppLanguage language, QivletAppRegion region) { return QLocale(identifier(language, region)); }

QString identifier(const QString& language, const QString& region)
{
    return identifier(QivletAppLanguages::fromRawValue(language), QivletAppRegions::fromRawValue(region));
}

QString identifier(QivletAppLanguage language, QivletAppRegion region)
{
    const bool china = region == QivletAppRegion::chinaMainland;
    const bool us = region == QivletAppRegion::unitedStates;
    switch (language) {
    case QivletAppLanguage::system:
        // Nothing is chosen, so the system's name passes through unchanged, even one that is
        // neither Chinese nor English.
        if (!china && !us)
            return QLocale::system().name();
        if (china)
            return preferredLanguagePrefix(QLocale::system().uiLanguages()) == QLatin1String("en")
                       ? QStringLiteral("en_CN")
                       : QStringLiteral("zh_CN");
        // With en-US first this gives en_US; with fr-FR first the prefix is zh, hence zh_Hans_US.
        return preferredLanguagePrefix(QLocale::system().uiLanguages()) == QLatin1String("zh")
                   ? QStringLiteral("zh_Hans_US")
                   : QStringLiteral("en_US");
    case QivletAppLanguage::zhHans:
        return us ? QStringLiteral("zh_Hans_US") : QStringLiteral("zh_CN");
    case QivletAppLanguage::english:
        break;
    }
    // English with the system region ends at en_US, whatever the system's own region is.
    return china ? QStringLiteral("en_CN") : QStringLiteral("en_US");
}

}  // namespace QivletLocaleResolver
