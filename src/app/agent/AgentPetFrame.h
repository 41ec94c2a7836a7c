#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One frame of an assistant pet mark: the opacities of its lit body, highlight, rim
// and glyph shadow, and how far the glyph is scaled, turned, lifted and faded.
struct AgentPetFrame {
    Q_GADGET
    QML_VALUE_TYPE(agentPetFrame)
    Q_PROPERTY(double phase MEMBER phase)
    Q_PROPERTY(double bodyLeadOpacity MEMBER bodyLeadOpacity)
    Q_PROPERTY(double bodyTrailOpacity MEMBER bodyTrailOpacity)
    Q_PROPERTY(double highlightOpacity MEMBER highlightOpacity)
    Q_PROPERTY(double highlightLift MEMBER highlightLift)
    Q_PROPERTY(double rimOpacity MEMBER rimOpacity)
    Q_PROPERTY(double rimWidth MEMBER rimWidth)
    Q_PROPERTY(double shadowOpacity MEMBER shadowOpacity)
    Q_PROPERTY(double glyphScale MEMBER glyphScale)
    Q_PROPERTY(double glyphRotation MEMBER glyphRotation)
    Q_PROPERTY(double glyphOffsetY MEMBER glyphOffsetY)
    Q_PROPERTY(double glyphOpacity MEMBER glyphOpacity)

public:
    double phase = 0;
    // The tint's opacity at the body gradient's leading and trailing ends.
    double bodyLeadOpacity = 0;
    double bodyTrailOpacity = 0;
    // White at the highlight's centre; the highlight rises by `highlightLift` points.
    double highlightOpacity = 0;
    double highlightLift = 0;
    double rimOpacity = 0;
    double rimWidth = 1;
    double shadowOpacity = 0;
    double glyphScale = 1;
    // Degrees, clockwise.
    double glyphRotation = 0;
    // Points, negative up.
    double glyphOffsetY = 0;
    double glyphOpacity = 1;
};
