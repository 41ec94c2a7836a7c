/*
 * Declares the colours as read-only properties that all notify through one signal, so a single
 * emission refreshes every binding on them. The type is anonymous in QML: it cannot be created
 * there by name and is reached through the QivletUI singleton. A new colour needs a property, a
 * getter here and a token in QivletUI::ColorToken.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// QivletUI.colorToken in QML, resolved for the appearance in force.
class QivletUIColorToken : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor base READ base NOTIFY colorsChanged)
    Q_PROPERTY(QColor card READ card NOTIFY colorsChanged)
    Q_PROPERTY(QColor control READ control NOTIFY colorsChanged)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY colorsChanged)
    Q_PROPERTY(QColor hover READ hover NOTIFY colorsChanged)
    Q_PROPERTY(QColor border READ border NOTIFY colorsChanged)
    Q_PROPERTY(QColor borderStrong READ borderStrong NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor success READ success NOTIFY colorsChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY colorsChanged)
    Q_PROPERTY(QColor disabledFill READ disabledFill NOTIFY colorsChanged)
    Q_PROPERTY(QColor disabledLabel READ disabledLabel NOTIFY colorsChanged)
public:
    explicit QivletUIColorToken(QObject* parent = nullptr);
    QColor base() const;
    QColor card() const;
    QColor control() const;
    QColor canvas() const;
    QColor hover() const;
    QColor border() const;
    QColor borderStrong() const;
    // The accent colour, not the neutral one that hover and the borders are made from.
    QColor primary() const;
    QColor success() const;
    QColor warning() const;
    QColor disabledFill() const;
    QColor disabledLabel() const;

signals:
    // Without this notification a binding would keep the colour of the scheme in which it was
    // first evaluated.
    void colorsChanged();
};
