/*
 * Turns the state, the notch and content sizes, hovering, the style and an optional shell width
 * into the sizes, offsets and radii the notch is laid out with. Each setter ignores an equal
 * value, stores a new one and ends in changed(), which remeasures the sides, settles the spring
 * and signals. The geometry getters work from the stored inputs on each call, so a new input must
 * go through changed() for its dependants to be read again. With a shell width set, many of them
 * follow a second set of rules.
 */
#include "notch/NotchViewModel.h"

#include "notch/OptionalWidth.h"

#include <algorithm>

namespace {

constexpr qreal kShellExtraHeight = 18;

}  // namespace

NotchViewModel::NotchViewModel(QObject* parent) : QObject(parent), m_animation(stateSpring()) {}

CorvaneSpring NotchViewModel::widthSpring()
{
    static const CorvaneSpring spring(0.5, 1.0);
    return spring;
}

CorvaneSpring NotchViewModel::stateSpring() const
{
    // The shell's damping of 0.7 overshoots a little; without a shell the spring is critically
    // damped and does not.
    static const CorvaneSpring shell(0.38, 0.7);
    static const CorvaneSpring plain(0.5, 1.0);
    return hasShell() ? shell : plain;
}

// The spring is announced before the inputs, so geometry that moves in answer to inputsChanged()
// already finds the spring meant for it.
void NotchViewModel::changed(const CorvaneSpring& spring)
{
    measureSides();
    if (!(m_animation == spring)) {
        m_animation = spring;
        emit animationChanged();
    }
    emit inputsChanged();
}

// A side that is not laid out keeps its last measured width, so leaving the compact state does not
// reset it.
void NotchViewModel::measureSides()
{
    // A side reports its width while it is laid out.
    if (showsLegacyLeading())
        m_leadingWidth = leadingSideSize().width();
    if (showsLegacyTrailing())
        m_trailingWidth = trailingSideSize().width();
}

void NotchViewModel::setState(CorvaneState::Value state)
{
    if (state == m_state)
        return;
    m_state = state;
    changed(stateSpring());
}

void NotchViewModel::setNotchSize(const QSizeF& size)
{
    if (size == m_notchSize)
        return;
    m_notchSize = size;
    // Passing the current spring back leaves the animation as the last state or width change set
    // it.
    changed(m_animation);
}

void NotchViewModel::setMenubarHeight(qreal height)
{
    if (height == m_menubarHeight)
        return;
    m_menubarHeight = height;
    changed(m_animation);
}

void NotchViewModel::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    changed(m_animation);
}

void NotchViewModel::setIslandShellWidth(std::optional<qreal> width)
{
    if (width == m_shell)
        return;
    m_shell = width;
    changed(widthSpring());
}

QVariant NotchViewModel::islandShellWidthValue() const { return variantOfWidth(m_shell); }

void NotchViewModel::setIslandShellWidthValue(const QVariant& width) { setIslandShellWidth(widthOfVariant(width)); }

void NotchViewModel::setStyle(const CorvaneStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed(m_animation);
}

void NotchViewModel::setDisableCompactLeading(bool disable)
{
    if (disable == m_disableLeading)
        return;
    m_disableLeading = disable;
    // measureSides() skips a disabled side and would leave its old width standing, so it is zeroed
    // here.
    if (disable)
        m_leadingWidth = 0;
    changed(widthSpring());
}

void NotchViewModel::setDisableCompactTrailing(bool disable)
{
    if (disable == m_disableTrailing)
        return;
    m_disableTrailing = disable;
    if (disable)
        m_trailingWidth = 0;
    changed(widthSpring());
}

void NotchViewModel::setExpandedContentSize(const QSizeF& size)
{
    if (size == m_expandedContent)
        return;
    m_expandedContent = size;
    changed(m_animation);
}

void NotchViewModel::setLeadingContentSize(const QSizeF& size)
{
    if (size == m_leadingContent)
        return;
    m_leadingContent = size;
    changed(widthSpring());
}

void NotchViewModel::setTrailingContentSize(const QSizeF& size)
{
    if (size == m_trailingContent)
        return;
    m_trailingContent = size;
    changed(widthSpring());
}

// A notch height of 32 gives a shell of 32 + 18 = 50.
qreal NotchViewModel::compactShellHeight() const { return hasShell() ? notchHeight() + kShellExtraHeight : notchHeight(); }

qreal NotchViewModel::topCornerRadius() const
{
    // Half the shell height for both radii makes them add up to the full height: a shell of 50
    // gets 25 and 25, with no straight side left between the curves.
    if (hasShell())
        return compactShellHeight() * 0.5;
    if (m_state != CorvaneState::Expanded)
        return 6;
    return m_style.isNotch() ? m_style.topCornerRadius() : 15;
}

qreal NotchViewModel::bottomCornerRadius() const
{
    if (hasShell())
        return compactShellHeight() * 0.5;
    if (m_state != CorvaneState::Expanded)
        return 14;
    return m_style.isNotch() ? m_style.bottomCornerRadius() : 20;
}

// Without a shell the flares take one top radius at each end, so a compact notch 200 wide needs
// 200 + 2 × 6 = 212.
qreal NotchViewModel::minWidth() const { return hasShell() ? *m_shell : m_notchSize.width() + 2 * topCornerRadius(); }

qreal NotchViewModel::xOffset() const
{
    return !hasShell() && m_state == CorvaneState::Compact ? compactXOffset() : 0;
}

bool NotchViewModel::showsShellLeading() const
{
    return hasShell() && m_state == CorvaneState::Compact && !m_disableLeading;
}

bool NotchViewModel::showsLegacyLeading() const
{
    return !showsShellLeading() && m_state == CorvaneState::Compact && !m_disableLeading;
}

bool NotchViewModel::showsLegacyTrailing() const
{
    // With a shell, this side appears only when the leading one is disabled, because
    // showsShellLeading() is false then.
    return !showsShellLeading() && m_state == CorvaneState::Compact && !m_disableTrailing;
}

QSizeF NotchViewModel::leadingSideSize() const
{
    // The outer inset counts once, as it applies to one end of the side only.
    return {m_leadingContent.width() + kSideOuterInset, m_leadingContent.height() + kSideTopInset + kSideBottomInset};
}

QSizeF NotchViewModel::trailingSideSize() const
{
    return {m_trailingContent.width() + kSideOuterInset, m_trailingContent.height() + kSideTopInset + kSideBottomInset};
}

QSizeF NotchViewModel::compactContentSize() const
{
    if (showsShellLeading())
        return {*m_shell, compactShellHeight()};
    // Sides that are not shown add nothing: a notch of 200 with sides of 40 and 30 gives 270, with
    // the trailing one disabled 240.
    qreal width = m_notchSize.width();
    if (showsLegacyLeading())
        width += leadingSideSize().width();
    if (showsLegacyTrailing())
        width += trailingSideSize().width();
    return {width, compactShellHeight()};
}

QSizeF NotchViewModel::compactLayerSize() const
{
    const bool compact = m_state == CorvaneState::Compact;
    const qreal width = compact ? compactContentSize().width() : m_notchSize.width();
    // Hovering takes the menu bar's height only in the compact state without a shell.
    const qreal height = compact && m_hovering && !hasShell() ? m_menubarHeight : compactShellHeight();
    return {width, height};
}

qreal NotchViewModel::compactLayerXOffset() const { return m_state == CorvaneState::Compact ? 0 : compactXOffset(); }

// The floor of 8 holds for low notches: a height of 32 gives 11.2, while 20 would give 7 and so
// gets 8.
qreal NotchViewModel::expandedTopInset() const { return hasShell() ? std::max(0.35 * notchHeight(), 8.0) : notchHeight(); }

qreal NotchViewModel::expandedBottomInset() const { return hasShell() ? 6 : kSafeAreaInset; }

qreal NotchViewModel::expandedSideInset() const { return hasShell() ? 4 : kSafeAreaInset; }

qreal NotchViewModel::expandedMinWidth() const { return hasShell() ? *m_shell : m_notchSize.width(); }

QSizeF NotchViewModel::expandedLayerSize() const
{
    // An empty size outside the expanded state leaves contentSize() to the compact layer and the
    // minimums.
    if (m_state != CorvaneState::Expanded)
        return {0, 0};
    // With a shell of 260, content 300 wide gives 300 + 2 × 4 = 308, while content 200 wide is
    // held at 260.
    const qreal width = std::max(m_expandedContent.width() + 2 * expandedSideInset(), expandedMinWidth());
    return {width, m_expandedContent.height() + expandedTopInset() + expandedBottomInset()};
}

// In the compact state without a shell this is the exact opposite of xOffset(), so the two add up
// to zero.
qreal NotchViewModel::expandedLayerXOffset() const { return m_state == CorvaneState::Compact ? -compactXOffset() : 0; }

QSizeF NotchViewModel::contentSize() const
{
    const QSizeF compactLayer = compactLayerSize();
    const QSizeF expandedLayer = expandedLayerSize();
    // The layers lie over each other, so the wider one counts, and the flares come on top: a
    // compact layer of 270 with radius 6 makes 282.
    const qreal width = std::max(compactLayer.width(), expandedLayer.width()) + 2 * topCornerRadius();
    const qreal height = std::max(compactLayer.height(), expandedLayer.height());
    return {std::max(width, minWidth()), std::max(height, compactShellHeight())};
}

QSizeF NotchViewModel::maskSize() const
{
    // While hidden the mask shrinks to the bare notch height, without the extra height
    // contentSize() would keep for a shell.
    if (m_state == CorvaneState::Hidden)
        return {minWidth(), notchHeight()};
    return contentSize();
}
