/*
 * Translates the language setting between its enum, its stored text and its picker title. stored()
 * reads the text under storageKey() and passes it to fromRawValue(), which looks for a match among
 * allCases(); store() goes the other way through rawValue().
 */
#include "foundation/QivletAppLanguage.h"

#include "foundation/UserDefaults.h"

namespace QivletAppLanguages {

QList<QivletAppLanguage> allCases()
{
    // fromRawValue() searches this list, so a case left out here would be stored correctly yet
    // read back as system.
    return {QivletAppLanguage::system, QivletAppLanguage::zhHans, QivletAppLanguage::english};
}

QString rawValue(QivletAppLanguage language)
{
    switch (language) {
    case QivletAppLanguage::zhHans:
        return QStringLiteral("zhHans");
    case QivletAppLanguage::english:
        return QStringLiteral("english");
    case QivletAppLanguage::system:
        break;
    }
    return QStringLiteral("system");
}

QivletAppLanguage fromRawValue(const QString& raw)
{
    // The match is exact: "english" gives english, "English" gives system.
    for (const QivletAppLanguage language : allCases())
        if (rawValue(language) == raw)
            return language;
    return QivletAppLanguage::system;
}

QString title(QivletAppLanguage language)
{
    switch (language) {
    case QivletAppLanguage::zhHans:
        return QStringLiteral("简体中文");
    case QivletAppLanguage::english:
        return QStringLiteral("English");
    case QivletAppLanguage::system:
        break;
    }
    return QStringLiteral("跟随系统");
}

QString storageKey() { return QStringLiteral("qivlet.general.appLanguage"); }

QivletAppLanguage stored(const UserDefaults& defaults)
{
    return fromRawValue(defaults.string(storageKey()).value_or(QString()));
}

void store(UserDefaults& defaults, QivletAppLanguage language) { defaults.setString(storageKey(), rawValue(language)); }

}  // namespace QivletAppLanguages
