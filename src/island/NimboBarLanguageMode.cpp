/*
 * Gives each language mode its fixed picker label; a value outside the enum gives a null string.
 */
#include "island/NimboBarLanguageMode.h"

namespace NimboBarLanguageModes {

QString title(LanguageMode mode)
{
    switch (mode) {
    case LanguageMode::system: return QStringLiteral("跟随系统");
    case LanguageMode::simplifiedChinese: return QStringLiteral("简体中文");
    case LanguageMode::english: return QStringLiteral("English");
    }
    return {};
}

}  // namespace NimboBarLanguageModes
