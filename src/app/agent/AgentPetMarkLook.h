#pragma once

#include "app/agent/AgentPetLiveStyle.h"
#include "island/NimboBarPetAppearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What an assistant pet mark shows: the pet's glyph, its tint, how it moves and
// how fast, from the pet appearance and whether the assistant is working.
struct AgentPetMarkLook {
    Q_GADGET
    QML_VALUE_TYPE(agentPetMarkLook)
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QColor tint MEMBER tint)
    // An AgentPetLiveStyle raw value.
    Q_PROPERTY(QString style MEMBER style)
    Q_PROPERTY(double period MEMBER period)

public:
    // The header's large mark or the small avatar beside a reply.
    enum class Place { header, avatar };

    QString glyph;
    QColor tint;
    QString style;
    // Seconds of one motion cycle.
    double period = 1.4;

    // Working: the thinking glyph and tint, busy. Resting: the idle ones, moving in
    // the idle status's style at the appearance's speed (an avatar never faster than
    // 1.1 s a cycle).
    static AgentPetMarkLook make(const NimboBarPetAppearance& appearance, bool working, Place place);

    friend bool operator==(const AgentPetMarkLook&, const AgentPetMarkLook&) = default;
};
