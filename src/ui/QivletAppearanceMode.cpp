/*
 * Maps each appearance mode to its stored text, title, symbol and fixed scheme, and reads and
 * writes the choice in the user defaults. The stored form is the raw value, which fromRawValue()
 * turns back into a mode.
 */
#include "ui/QivletAppearanceMode.h"

#include "foundation/UserDefaults.h"

QList<QivletAppearanceMode::Value> QivletAppearanceMode::allCases() { return {System, Light, Dark}; }

std::optional<QivletAppearanceMode::Value> QivletAppearanceMode::fromRawValue(const QString& raw)
{
    // Compares with rawValue() itself, so the texts are spelt in one place: "dark" is found,
    // "Dark" is not.
    for (Value mode : allCases())
        if (raw == rawValue(mode))
            return mode;
    return std::nullopt;
}

// These texts are what the user defaults hold; after renaming one, a choice stored under the old
// text would read as the default mode.
QString QivletAppearanceMode::rawValue(Value mode)
{
    switch (mode) {
    case System: return QStringLiteral("system");
    case Light: return QStringLiteral("light");
    case Dark: return QStringLiteral("dark");
    }
    // Reached only by a value outside the three cases, as each of them returns above.
    return {};
}

QString QivletAppearanceMode::title(Value mode)
{
    switch (mode) {
    case System: return QStringLiteral("跟随系统");
    case Light: return QStringLiteral("浅色");
    case Dark: return QStringLiteral("深色");
    }
    return {};
}

QString QivletAppearanceMode::systemImage(Value mode)
{
    switch (mode) {
    case System: return QStringLiteral("circle.lefthalf.filled");
    case Light: return QStringLiteral("sun.max");
    case Dark: return QStringLiteral("moon.fill");
    }
    return {};
}

std::optional<QivletColorScheme> QivletAppearanceMode::colorScheme(Value mode)
{
    switch (mode) {
    case System: return std::nullopt;
    case Light: return QivletColorScheme::Light;
    case Dark: return QivletColorScheme::Dark;
    }
    return std::nullopt;
}

QivletAppearanceMode::Value QivletAppearanceMode::next(Value mode)
{
    switch (mode) {
    case System: return Light;
    case Light: return Dark;
    case Dark: return System;
    }
    return defaultMode;
}

QivletAppearanceMode::Value QivletAppearanceMode::read(const UserDefaults& defaults)
{
    // Two fallbacks: a missing entry becomes the default's raw value, and a stored text such as
    // "blue" fails in fromRawValue() and becomes the default there. Neither is written back.
    const QString stored = defaults.string(QString::fromLatin1(storageKey)).value_or(rawValue(defaultMode));
    return fromRawValue(stored).value_or(defaultMode);
}

void QivletAppearanceMode::write(UserDefaults& defaults, Value mode)
{
    defaults.setString(QString::fromLatin1(storageKey), rawValue(mode));
}
