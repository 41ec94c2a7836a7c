#pragma once

#include "ui/QivletColorScheme.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class UserDefaults;

// The user's appearance choice: follow the desktop, or a fixed light or dark one.
// Stored in the user defaults as its raw value.
class QivletAppearanceMode {
    Q_GADGET
public:
    enum Value { System, Light, Dark };
    Q_ENUM(Value)

    static constexpr const char* storageKey = "Qivlet.AppearanceMode";
    static constexpr Value defaultMode = Dark;

    // In the order system, light, dark.
    static QList<Value> allCases();

    // The case whose raw value equals `raw` exactly (letter case included).
    static std::optional<Value> fromRawValue(const QString& raw);
    static QString rawValue(Value mode);   // also the mode's id
    static QString title(Value mode);
    static QString systemImage(Value mode);
    // None for `System`: the desktop's appearance applies.
    static std::optional<QivletColorScheme> colorScheme(Value mode);
    // system → light → dark → system.
    static Value next(Value mode);

    // The stored mode; `defaultMode` when nothing or an unknown text is stored.
    static Value read(const UserDefaults& defaults);
    static void write(UserDefaults& defaults, Value mode);
};
