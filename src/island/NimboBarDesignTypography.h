/*
 * Declares the font object that QML reads through the design tokens singleton. Each property is
 * CONSTANT, so a binding reads it once and no change signal exists.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// NimboBarDesignTokens.typography in QML.
class NimboBarDesignTypography : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont compact READ compact CONSTANT)
    Q_PROPERTY(QFont compactMic READ compactMic CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QFont tileTitle READ tileTitle CONSTANT)
    Q_PROPERTY(QFont tileBadge READ tileBadge CONSTANT)
    Q_PROPERTY(QFont footnote READ footnote CONSTANT)
public:
    using QObject::QObject;
    // Returned by value: QFont shares its data until written to, so the copy is cheap and changing
    // it leaves the token's font alone.
    QFont compact() const;
    QFont compactMic() const;
    QFont title() const;
    QFont subtitle() const;
    QFont tileTitle() const;
    QFont tileBadge() const;
    QFont footnote() const;
};
