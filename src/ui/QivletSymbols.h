#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The symbol table for QML: QivletSymbols.glyph("gearshape") drawn in
// QivletSymbols.fontFamily. QivletSymbol.qml wraps both.
class QivletSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString fallbackGlyph READ fallbackGlyph CONSTANT)
public:
    using QObject::QObject;

    QString fontFamily() const;
    QString fallbackGlyph() const;

    Q_INVOKABLE QString glyph(const QString& symbol) const;
    Q_INVOKABLE bool contains(const QString& symbol) const;
};
