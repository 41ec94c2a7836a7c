/*
 * Declares the read-only colour object that QML reaches through the design tokens singleton; being
 * anonymous, it can't be created by name in QML. The CONSTANT properties are read once by a
 * binding, while accentCyan is read again at each change signal.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// NimboBarDesignTokens.color in QML; accentCyan follows the appearance in force.
class NimboBarDesignColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor fillSoft READ fillSoft CONSTANT)
    Q_PROPERTY(QColor accentCyan READ accentCyan NOTIFY colorsChanged)
    Q_PROPERTY(QColor accentIslandBlue READ accentIslandBlue CONSTANT)
    Q_PROPERTY(QColor accentVoice READ accentVoice CONSTANT)
    Q_PROPERTY(QColor accentSuccess READ accentSuccess CONSTANT)
    Q_PROPERTY(QColor accentWarning READ accentWarning CONSTANT)
    Q_PROPERTY(QColor accentError READ accentError CONSTANT)
public:
    explicit NimboBarDesignColors(QObject* parent = nullptr);
    QColor textPrimary() const;
    QColor textSecondary() const;
    QColor fillSoft() const;
    QColor accentCyan() const;
    QColor accentIslandBlue() const;
    QColor accentVoice() const;
    QColor accentSuccess() const;
    QColor accentWarning() const;
    QColor accentError() const;

signals:
    // Carries no value; listeners read the property again. A colour that comes to depend on the
    // appearance has to name this signal instead of CONSTANT, or bindings keep their first value.
    void colorsChanged();
};
