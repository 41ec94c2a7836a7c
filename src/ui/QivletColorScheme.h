#pragma once

#include <QString>

// The two appearances every colour of the design system has a variant for.
enum class QivletColorScheme { Light, Dark };

inline QString colorSchemeName(QivletColorScheme scheme)
{
    return scheme == QivletColorScheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}
