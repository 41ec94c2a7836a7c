/*
 * Holds one label with the notch style and section around it and works out how it is to be drawn.
 * The setters ignore a value that changes nothing, and otherwise store it before they signal.
 * Colours depend on the label, the style and the system's scheme, so a change of any of these
 * emits colorsChanged, while the ring's thickness follows the section alone.
 */
#include "notch/CorvaneInfoLabelViewModel.h"

#include "notch/CorvaneInfo.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

namespace {

QColor systemColor(const char* name, QivletColorScheme scheme)
{
    return QivletSystemColors::resolve(QString::fromLatin1(name), scheme);
}

}  // namespace

CorvaneInfoLabelViewModel::CorvaneInfoLabelViewModel(QObject* parent) : QObject(parent)
{
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &CorvaneInfoLabelViewModel::colorsChanged);
}

QColor CorvaneInfoLabelViewModel::defaultColor(const CorvaneStyle& style)
{
    if (style.isNotch())
        return QColor(Qt::white);
    // Resolved for the scheme of this moment, so a caller has to ask again after
    // colorSchemeChanged.
    return systemColor("label", QivletAppearance::shared().colorScheme());
}

qreal CorvaneInfoLabelViewModel::ringThickness(CorvaneSection::Value section)
{
    return section == CorvaneSection::Expanded ? 4 : 3;
}

void CorvaneInfoLabelViewModel::setLabel(const std::optional<CorvaneInfoLabel>& label)
{
    // A copy of the label shown is the same drawing.
    if (label.has_value() == m_label.has_value() && (!label || label->id() == m_label->id()))
        return;
    // Reached when a label appears, goes away or has another id; the ids are compared only when
    // both sides hold a label.
    m_label = label;
    emit labelChanged();
    // The new label may bring a colour of its own or lack one, so the colour must be read again.
    emit colorsChanged();
}

QVariant CorvaneInfoLabelViewModel::labelValue() const { return CorvaneInfo::variantOfLabel(m_label); }

void CorvaneInfoLabelViewModel::setLabelValue(const QVariant& label) { setLabel(CorvaneInfo::labelOfVariant(label)); }

void CorvaneInfoLabelViewModel::setNotchStyle(const CorvaneStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit notchStyleChanged();
    emit colorsChanged();
}

void CorvaneInfoLabelViewModel::setNotchSection(CorvaneSection::Value section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit notchSectionChanged();
}

qreal CorvaneInfoLabelViewModel::margin() const
{
    if (isProgress())
        return 2;
    // Without a label every kind test is false, so its absence is checked separately; otherwise it
    // would get the 4 of images and symbols.
    if (isCustomView() || !m_label)
        return 0;
    return 4;
}

QColor CorvaneInfoLabelViewModel::color() const
{
    // Images and custom items are made without a colour, so they report the default.
    if (m_label)
        if (const std::optional<QColor> own = m_label->iconStyle().color())
            return *own;
    return defaultColor(m_style);
}

QColor CorvaneInfoLabelViewModel::trackColor() const
{
    // A faint version of the foreground: on the black notch that of the dark appearance.
    return systemColor("tertiaryLabel",
                       m_style.isNotch() ? QivletColorScheme::Dark : QivletAppearance::shared().colorScheme());
}
