#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The language of the island's texts, in picker order. The settings name it
// NimboBarIslandAppearanceSettings::LanguageMode.
namespace NimboBarLanguageModes {
Q_NAMESPACE
QML_ELEMENT

enum class LanguageMode { system, simplifiedChinese, english };
Q_ENUM_NS(LanguageMode)

QString title(LanguageMode mode);

}  // namespace NimboBarLanguageModes

template <>
struct RawValueTable<NimboBarLanguageModes::LanguageMode> {
    using E = NimboBarLanguageModes::LanguageMode;
    static constexpr std::array<std::pair<E, const char*>, 3> entries{{
        {E::system, "system"},
        {E::simplifiedChinese, "simplifiedChinese"},
        {E::english, "english"},
    }};
};
