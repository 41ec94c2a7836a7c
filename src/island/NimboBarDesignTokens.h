#pragma once

#include "island/NimboBarDesignColors.h"
#include "island/NimboBarDesignTypography.h"
#include "ui/QivletColorScheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours and fonts the island library's own views share. The island is drawn
// on black: texts are white at different strengths, accents bright. C++ reads
// NimboBarDesignTokens::Color::textPrimary() and so on; QML reads the singleton:
// NimboBarDesignTokens.color.textPrimary, NimboBarDesignTokens.typography.compact.
class NimboBarDesignTokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(NimboBarDesignColors* color READ color CONSTANT)
    Q_PROPERTY(NimboBarDesignTypography* typography READ typography CONSTANT)
public:
    // Opaque sRGB unless an opacity is given.
    struct Color {
        static QColor textPrimary();       // white
        static QColor textSecondary();     // white at 0.64
        static QColor fillSoft();          // white at 0.08
        // The standard cyan, in the given appearance or the one in force.
        static QColor accentCyan(QivletColorScheme scheme);
        static QColor accentCyan();
        static QColor accentIslandBlue();  // 0.337, 0.761, 1.0
        static QColor accentVoice();       // 0.749, 0.353, 0.949
        static QColor accentSuccess();     // 0.188, 0.82, 0.345
        static QColor accentWarning();     // 1.0, 0.839, 0.039
        static QColor accentError();       // 1.0, 0.271, 0.227
    };

    // The system font at these sizes, each built once on first use.
    struct Typography {
        static const QFont& compact();     // 11 semibold
        static const QFont& compactMic();  // 11 semibold
        static const QFont& title();       // 16 semibold
        static const QFont& subtitle();    // 11 medium
        static const QFont& tileTitle();   // 11 semibold
        static const QFont& tileBadge();   // 10 medium
        static const QFont& footnote();    // 11, default weight
    };

    explicit NimboBarDesignTokens(QObject* parent = nullptr);

    NimboBarDesignColors* color() { return &m_color; }
    NimboBarDesignTypography* typography() { return &m_typography; }

private:
    NimboBarDesignColors m_color;
    NimboBarDesignTypography m_typography;
};
