/*
 * Turns a presenter and a notch style into the texts, icon and colours that a QML row binds to. No
 * text or colour is cached: the getters read the presenter when asked, so the main work is telling
 * QML when to ask again. Changes of the presenter and of the shared colour scheme are passed on as
 * contentChanged or colorsChanged, and the setters emit these too, once the new state is stored.
 */
#include "notch/CorvaneInfoInfoViewModel.h"

#include "notch/CorvaneInfo.h"
#include "notch/CorvaneInfoLabelViewModel.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

#include <QCoreApplication>

namespace {

QColor systemColor(const char* name)
{
    return QivletSystemColors::resolve(QString::fromLatin1(name), QivletAppearance::shared().colorScheme());
}

QColor atOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The presenter's texts are keys of the application's translations.
QString translated(const QString& key)
{
    // A key without a translation comes back as its own text, so it is shown as it stands.
    return QCoreApplication::translate("CorvaneInfo", key.toUtf8().constData());
}

}  // namespace

CorvaneInfoInfoViewModel::CorvaneInfoInfoViewModel(QObject* parent) : QObject(parent)
{
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &CorvaneInfoInfoViewModel::colorsChanged);
}

void CorvaneInfoInfoViewModel::setCorvane(CorvaneInfo* corvane)
{
    if (corvane == m_corvane)
        return;
    // The old presenter may live on, and its changes would still refresh this row. Cutting by
    // handle leaves the constructor's connection to the appearance in place.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_corvane = corvane;
    if (corvane) {
        for (const auto signal : {&CorvaneInfo::iconChanged, &CorvaneInfo::titleChanged, &CorvaneInfo::descriptionChanged})
            m_connections << connect(corvane, signal, this, &CorvaneInfoInfoViewModel::contentChanged);
        m_connections << connect(corvane, &CorvaneInfo::textColorChanged, this, &CorvaneInfoInfoViewModel::colorsChanged);
    }
    // Emitted last, because bindings call the getters at once and must find the new presenter.
    emit corvaneChanged();
    emit contentChanged();
    emit colorsChanged();
}

void CorvaneInfoInfoViewModel::setNotchStyle(const CorvaneStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit notchStyleChanged();
    emit colorsChanged();
}

bool CorvaneInfoInfoViewModel::hasIcon() const { return m_corvane && m_corvane->icon(); }

QVariant CorvaneInfoInfoViewModel::icon() const { return m_corvane ? m_corvane->iconValue() : QVariant(); }

QString CorvaneInfoInfoViewModel::titleText() const { return m_corvane ? translated(m_corvane->title()) : QString(); }

bool CorvaneInfoInfoViewModel::hasDescription() const { return m_corvane && m_corvane->description(); }

QString CorvaneInfoInfoViewModel::descriptionText() const
{
    // The dereference relies on hasDescription having checked both the presenter and its
    // description.
    return hasDescription() ? translated(*m_corvane->description()) : QString();
}

QColor CorvaneInfoInfoViewModel::titleColor() const
{
    if (m_corvane)
        if (const std::optional<QColor> own = m_corvane->textColor())
            return *own;
    return CorvaneInfoLabelViewModel::defaultColor(m_style);
}

QColor CorvaneInfoInfoViewModel::descriptionColor() const
{
    if (m_corvane)
        if (const std::optional<QColor> own = m_corvane->textColor())
            return atOpacity(*own, 0.5);
    // Only white is halved here; the secondary label colour is used as resolved.
    return m_style.isNotch() ? atOpacity(Qt::white, 0.5) : systemColor("secondaryLabel");
}
