#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct NimboBarCompactNotchModel;

// What one slot of the resting capsule draws, settled from the model: its kind
// ("hidden", "text", "battery": a symbol then a text, "squares": the agent's three
// squares, "statusLine": two texts), its texts, symbol and colours, and its font
// ("rounded": 11 bold, "digits": 11 bold with digits of equal width, "compact": the
// island's compact font).
struct NimboBarCompactSlotContent {
    Q_GADGET
    QML_VALUE_TYPE(nimboBarCompactSlotContent)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString secondaryText MEMBER secondaryText)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QColor secondaryColor MEMBER secondaryColor)
    Q_PROPERTY(QString font MEMBER font)
    Q_PROPERTY(bool elides MEMBER elides)

public:
    QString kind = QStringLiteral("hidden");
    QString text;
    QString secondaryText;  // the status line's " · secondary"
    QString symbol;         // the battery's system symbol
    QColor color;
    QColor secondaryColor;
    QString font = QStringLiteral("rounded");
    bool elides = false;  // one line, cut at its end with an ellipsis

    // What the slots read besides the model: the shared focus timer and the clock.
    struct Inputs {
        QString focusTimerText;
        bool focusTimerRunning = false;
        QString clockText;  // "HH:mm"
    };

    static NimboBarCompactSlotContent left(const NimboBarCompactNotchModel& model, const Inputs& inputs);
    static NimboBarCompactSlotContent right(const NimboBarCompactNotchModel& model, const Inputs& inputs);

    friend bool operator==(const NimboBarCompactSlotContent&, const NimboBarCompactSlotContent&) = default;
};
