#pragma once

#include "ui/DesktopColorScheme.h"
#include "ui/QivletAppearanceMode.h"
#include "ui/QivletColorScheme.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class UserDefaults;

// The appearance in force: the stored appearance mode, and for "system" the
// desktop's colour-scheme preference (light when the desktop states none). Every
// colour of the design system resolves against `colorScheme`.
class QivletAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Raw value of the stored mode: "system", "light" or "dark".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY modeChanged)
    Q_PROPERTY(QString modeSystemImage READ modeSystemImage NOTIFY modeChanged)
    Q_PROPERTY(QStringList modes READ modes CONSTANT)
    Q_PROPERTY(bool dark READ isDark NOTIFY colorSchemeChanged)
    Q_PROPERTY(QString colorSchemeName READ colorSchemeName NOTIFY colorSchemeChanged)
    Q_PROPERTY(bool desktopPrefersDark READ desktopPrefersDark NOTIFY desktopPreferenceChanged)
public:
    QivletAppearance(UserDefaults& defaults, DesktopColorScheme& desktop, QObject* parent = nullptr);

    // The process's appearance: the standard user defaults and the desktop portal.
    static QivletAppearance& shared();
    // Tools and tests put their own in place (not owned); nullptr restores the default.
    static void setShared(QivletAppearance* appearance);
    static QivletAppearance* create(QQmlEngine*, QJSEngine*);

    QivletAppearanceMode::Value modeValue() const { return m_mode; }
    void setModeValue(QivletAppearanceMode::Value mode);
    QivletColorScheme colorScheme() const;

    QString mode() const { return QivletAppearanceMode::rawValue(m_mode); }
    // An unknown text is refused with a warning and changes nothing.
    void setMode(const QString& raw);
    QString modeTitle() const { return QivletAppearanceMode::title(m_mode); }
    QString modeSystemImage() const { return QivletAppearanceMode::systemImage(m_mode); }
    QStringList modes() const;
    bool isDark() const { return colorScheme() == QivletColorScheme::Dark; }
    QString colorSchemeName() const { return ::colorSchemeName(colorScheme()); }
    bool desktopPrefersDark() const;

    // Moves the stored mode to the next one (system, light, dark, system, ...).
    Q_INVOKABLE void cycle();
    Q_INVOKABLE QString title(const QString& raw) const;
    Q_INVOKABLE QString systemImage(const QString& raw) const;

signals:
    void modeChanged();
    void colorSchemeChanged();
    void desktopPreferenceChanged();

private:
    void reload();
    void update(QivletAppearanceMode::Value mode, bool desktopChanged);

    UserDefaults& m_defaults;
    DesktopColorScheme& m_desktop;
    QivletAppearanceMode::Value m_mode;
    QivletColorScheme m_scheme;
};
