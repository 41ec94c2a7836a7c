/*
 * Keeps the chosen mode and the light or dark scheme that results from it, and signals what
 * changed. Setters, changes in the user defaults and changes of the desktop's preference all lead
 * to update(), the one place that alters the two after construction. shared() hands out the
 * override if one is set, and otherwise a default built on first use.
 */
#include "ui/QivletAppearance.h"

#include "foundation/UserDefaults.h"
#include "ui/PortalDesktopColorScheme.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppearance, "lab.morvu.qivletconfig.Appearance")

namespace {

// QPointers turn null when their object is destroyed, so shared() never returns a dangling
// override and goes back to the default.
QPointer<QivletAppearance> g_default;
QPointer<QivletAppearance> g_override;

// A fixed mode wins over the desktop: Light stays light under PreferDark. For System only
// PreferDark gives dark, so no preference reads as light.
QivletColorScheme resolve(QivletAppearanceMode::Value mode, DesktopColorScheme::Preference desktop)
{
    if (auto fixed = QivletAppearanceMode::colorScheme(mode))
        return *fixed;
    return desktop == DesktopColorScheme::Preference::PreferDark ? QivletColorScheme::Dark : QivletColorScheme::Light;
}

}  // namespace

// m_scheme is computed from m_mode, so m_mode has to stay declared before it in the class.
QivletAppearance::QivletAppearance(UserDefaults& defaults, DesktopColorScheme& desktop, QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_desktop(desktop),
      m_mode(QivletAppearanceMode::read(defaults)),
      m_scheme(resolve(m_mode, desktop.preference()))
{
    // Catches writes to the stored mode made elsewhere; other keys are ignored.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(QivletAppearanceMode::storageKey))
            reload();
    });
    // Runs under a fixed mode too: the scheme then stays as it is, but desktopPrefersDark still
    // has to notify.
    connect(&m_desktop, &DesktopColorScheme::preferenceChanged, this, [this] { update(m_mode, true); });
}

QivletAppearance& QivletAppearance::shared()
{
    if (g_override)
        return *g_override;
    if (!g_default) {
        // Lives as long as the application object.
        auto* desktop = new PortalDesktopColorScheme(QCoreApplication::instance());
        // Parented to the desktop object it refers to, which in turn belongs to the application
        // object.
        g_default = new QivletAppearance(UserDefaults::standard(), *desktop, desktop);
    }
    return *g_default;
}

void QivletAppearance::setShared(QivletAppearance* appearance) { g_override = appearance; }

QivletAppearance* QivletAppearance::create(QQmlEngine*, QJSEngine*)
{
    QivletAppearance* appearance = &shared();
    // Without this the QML engine could take ownership of the singleton and delete an object C++
    // code still uses.
    QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

QivletColorScheme QivletAppearance::colorScheme() const { return m_scheme; }

void QivletAppearance::setModeValue(QivletAppearanceMode::Value mode)
{
    QivletAppearanceMode::write(m_defaults, mode);
    // If the write has already led to reload(), this finds no difference and emits nothing more.
    update(mode, false);
}

void QivletAppearance::setMode(const QString& raw)
{
    const auto mode = QivletAppearanceMode::fromRawValue(raw);
    if (!mode) {
        qCWarning(lcAppearance) << "unknown appearance mode" << raw << "- expected system, light or dark";
        return;
    }
    setModeValue(*mode);
}

QStringList QivletAppearance::modes() const
{
    QStringList list;
    for (auto mode : QivletAppearanceMode::allCases())
        list << QivletAppearanceMode::rawValue(mode);
    return list;
}

bool QivletAppearance::desktopPrefersDark() const
{
    return m_desktop.preference() == DesktopColorScheme::Preference::PreferDark;
}

void QivletAppearance::cycle() { setModeValue(QivletAppearanceMode::next(m_mode)); }

QString QivletAppearance::title(const QString& raw) const
{
    // An unknown text gives an empty title, without the warning setMode() logs.
    const auto mode = QivletAppearanceMode::fromRawValue(raw);
    return mode ? QivletAppearanceMode::title(*mode) : QString();
}

QString QivletAppearance::systemImage(const QString& raw) const
{
    const auto mode = QivletAppearanceMode::fromRawValue(raw);
    return mode ? QivletAppearanceMode::systemImage(*mode) : QString();
}

void QivletAppearance::reload() { update(QivletAppearanceMode::read(m_defaults), false); }

void QivletAppearance::update(QivletAppearanceMode::Value mode, bool desktopChanged)
{
    // Both differences are taken before the members are overwritten, and both members are set
    // before the first signal, so a slot never sees a new mode beside an old scheme. Going from
    // System on a light desktop to Light emits modeChanged alone, as the scheme stays light.
    const bool modeChangedNow = mode != m_mode;
    const QivletColorScheme scheme = resolve(mode, m_desktop.preference());
    const bool schemeChangedNow = scheme != m_scheme;
    m_mode = mode;
    m_scheme = scheme;
    if (modeChangedNow)
        emit modeChanged();
    if (desktopChanged)
        emit desktopPreferenceChanged();
    if (schemeChangedNow)
        emit colorSchemeChanged();
}
