/*
 * Feeds one compact side of an info presenter to its view. Changing the presenter or the side
 * rebuilds the connections in follow(), which then reads the label afresh; later label signals
 * lead to readLabel() alone. Whether the label is shown comes from the presenter's current value,
 * while the label itself comes from the remembered copy.
 */
#include "notch/CorvaneInfoCompactViewModel.h"

#include "notch/CorvaneInfo.h"

CorvaneInfoCompactViewModel::CorvaneInfoCompactViewModel(QObject* parent) : QObject(parent) {}

void CorvaneInfoCompactViewModel::setCorvane(CorvaneInfo* corvane)
{
    if (corvane == m_corvane)
        return;
    m_corvane = corvane;
    follow();
    emit corvaneChanged();
}

void CorvaneInfoCompactViewModel::setSide(CorvaneSection::Value side)
{
    if (side == m_side)
        return;
    m_side = side;
    follow();
    emit sideChanged();
}

void CorvaneInfoCompactViewModel::follow()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_corvane) {
        // Any side other than CompactTrailing is treated as leading, here and in current().
        const auto labelSignal = m_side == CorvaneSection::CompactTrailing ? &CorvaneInfo::compactTrailingChanged
                                                                          : &CorvaneInfo::compactLeadingChanged;
        m_connections << connect(m_corvane, labelSignal, this, &CorvaneInfoCompactViewModel::readLabel);
        // The controller comes during the presenter's construction, after its views.
        const auto followController = [this] {
            if (Corvane* controller = m_corvane ? m_corvane->internalCorvane() : nullptr)
                m_connections << connect(controller, &Corvane::stateAnimationChanged, this,
                                         &CorvaneInfoCompactViewModel::springChanged);
            emit springChanged();
        };
        m_connections << connect(m_corvane, &CorvaneInfo::internalCorvaneChanged, this, followController);
        // Run once by hand for a controller that already exists; during the presenter's
        // construction it finds none, and the signal connected above runs it again.
        followController();
    }
    // Forgets the label of the former presenter or side, which would otherwise stay drawn if the
    // new one has none.
    m_drawn.reset();
    readLabel();
}

std::optional<CorvaneInfoLabel> CorvaneInfoCompactViewModel::current() const
{
    if (!m_corvane)
        return std::nullopt;
    return m_side == CorvaneSection::CompactTrailing ? m_corvane->compactTrailing() : m_corvane->compactLeading();
}

void CorvaneInfoCompactViewModel::readLabel()
{
    // Overwritten only by a present label: when A is removed, shown turns false while label still
    // gives A. The signal goes out either way, as it also announces shown.
    if (const std::optional<CorvaneInfoLabel> label = current())
        m_drawn = label;
    emit labelChanged();
}

bool CorvaneInfoCompactViewModel::isShown() const { return current().has_value(); }

QVariant CorvaneInfoCompactViewModel::labelValue() const { return CorvaneInfo::variantOfLabel(m_drawn); }

CorvaneSpring CorvaneInfoCompactViewModel::spring() const
{
    const Corvane* controller = m_corvane ? m_corvane->internalCorvane() : nullptr;
    return controller ? controller->stateAnimation() : CorvaneSpring();
}
