#pragma once

#include "notch/CorvaneSpring.h"
#include "notch/CorvaneState.h"
#include "notch/CorvaneStyle.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The geometry of the notch view, worked out from what it reads of its controller and
// the ideal sizes of the three contents. Two geometries: with an island-shell width W
// a capsule H + 18 tall around W (H the notch height), radii half its height, the
// compact leading content W wide; without one the shape fits the notch (radii 6 and
// 14) compact and hidden and takes the style's radii expanded, with the two legacy
// compact sides beside the notch and the view shifted so the gap stays on the notch.
// Sizes are the frames the view gives its layers; the view animates them on
// `animation`, the spring of the last change (the state's, or the widths').
class NotchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorvaneState::Value state READ state WRITE setState NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF notchSize READ notchSize WRITE setNotchSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal menubarHeight READ menubarHeight WRITE setMenubarHeight NOTIFY inputsChanged)
    Q_PROPERTY(bool isHovering READ isHovering WRITE setHovering NOTIFY inputsChanged)
    Q_PROPERTY(QVariant islandShellWidth READ islandShellWidthValue WRITE setIslandShellWidthValue NOTIFY
                   inputsChanged)
    Q_PROPERTY(CorvaneStyle style READ style WRITE setStyle NOTIFY inputsChanged)
    Q_PROPERTY(bool disableCompactLeading READ disableCompactLeading WRITE setDisableCompactLeading NOTIFY
                   inputsChanged)
    Q_PROPERTY(bool disableCompactTrailing READ disableCompactTrailing WRITE setDisableCompactTrailing NOTIFY
                   inputsChanged)
    Q_PROPERTY(QSizeF expandedContentSize READ expandedContentSize WRITE setExpandedContentSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF leadingContentSize READ leadingContentSize WRITE setLeadingContentSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF trailingContentSize READ trailingContentSize WRITE setTrailingContentSize NOTIFY
                   inputsChanged)

    Q_PROPERTY(bool hasShell READ hasShell NOTIFY inputsChanged)
    Q_PROPERTY(qreal compactShellHeight READ compactShellHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal topCornerRadius READ topCornerRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal bottomCornerRadius READ bottomCornerRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal minWidth READ minWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal compactLeadingWidth READ compactLeadingWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal compactTrailingWidth READ compactTrailingWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal compactXOffset READ compactXOffset NOTIFY inputsChanged)
    Q_PROPERTY(qreal xOffset READ xOffset NOTIFY inputsChanged)
    Q_PROPERTY(bool showsShellLeading READ showsShellLeading NOTIFY inputsChanged)
    Q_PROPERTY(bool showsLegacyLeading READ showsLegacyLeading NOTIFY inputsChanged)
    Q_PROPERTY(bool showsLegacyTrailing READ showsLegacyTrailing NOTIFY inputsChanged)
    Q_PROPERTY(bool showsExpanded READ showsExpanded NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF leadingSideSize READ leadingSideSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF trailingSideSize READ trailingSideSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF compactContentSize READ compactContentSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF compactLayerSize READ compactLayerSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal compactLayerXOffset READ compactLayerXOffset NOTIFY inputsChanged)
    Q_PROPERTY(qreal expandedTopInset READ expandedTopInset NOTIFY inputsChanged)
    Q_PROPERTY(qreal expandedBottomInset READ expandedBottomInset NOTIFY inputsChanged)
    Q_PROPERTY(qreal expandedSideInset READ expandedSideInset NOTIFY inputsChanged)
    Q_PROPERTY(qreal expandedMinWidth READ expandedMinWidth NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF expandedLayerSize READ expandedLayerSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal expandedLayerXOffset READ expandedLayerXOffset NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF maskSize READ maskSize NOTIFY inputsChanged)
    Q_PROPERTY(bool reportsHover READ reportsHover NOTIFY inputsChanged)
    Q_PROPERTY(CorvaneSpring stateSpring READ stateSpring NOTIFY inputsChanged)
    Q_PROPERTY(CorvaneSpring animation READ animation NOTIFY animationChanged)

public:
    explicit NotchViewModel(QObject* parent = nullptr);

    // The clear margin around the expanded content of the notch geometry, and the outer
    // and vertical insets of a legacy compact side.
    static constexpr qreal kSafeAreaInset = 15;
    static constexpr qreal kSideOuterInset = 8;
    static constexpr qreal kSideTopInset = 4;
    static constexpr qreal kSideBottomInset = 8;

    static CorvaneSpring widthSpring();

    CorvaneState::Value state() const { return m_state; }
    void setState(CorvaneState::Value state);
    QSizeF notchSize() const { return m_notchSize; }
    void setNotchSize(const QSizeF& size);
    qreal menubarHeight() const { return m_menubarHeight; }
    void setMenubarHeight(qreal height);
    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering);
    std::optional<qreal> islandShellWidth() const { return m_shell; }
    void setIslandShellWidth(std::optional<qreal> width);
    QVariant islandShellWidthValue() const;
    void setIslandShellWidthValue(const QVariant& width);
    CorvaneStyle style() const { return m_style; }
    void setStyle(const CorvaneStyle& style);
    bool disableCompactLeading() const { return m_disableLeading; }
    void setDisableCompactLeading(bool disable);
    bool disableCompactTrailing() const { return m_disableTrailing; }
    void setDisableCompactTrailing(bool disable);
    QSizeF expandedContentSize() const { return m_expandedContent; }
    void setExpandedContentSize(const QSizeF& size);
    QSizeF leadingContentSize() const { return m_leadingContent; }
    void setLeadingContentSize(const QSizeF& size);
    QSizeF trailingContentSize() const { return m_trailingContent; }
    void setTrailingContentSize(const QSizeF& size);

    bool hasShell() const { return m_shell.has_value(); }
    qreal notchHeight() const { return m_notchSize.height(); }
    qreal compactShellHeight() const;
    qreal topCornerRadius() const;
    qreal bottomCornerRadius() const;
    qreal minWidth() const;
    // The last measured widths of the legacy sides, outer inset included; kept while
    // a side is absent, 0 once it is disabled.
    qreal compactLeadingWidth() const { return m_leadingWidth; }
    qreal compactTrailingWidth() const { return m_trailingWidth; }
    qreal compactXOffset() const { return (m_trailingWidth - m_leadingWidth) * 0.5; }
    qreal xOffset() const;
    bool showsShellLeading() const;
    bool showsLegacyLeading() const;
    bool showsLegacyTrailing() const;
    bool showsExpanded() const { return m_state == CorvaneState::Expanded; }
    QSizeF leadingSideSize() const;
    QSizeF trailingSideSize() const;
    QSizeF compactContentSize() const;
    QSizeF compactLayerSize() const;
    qreal compactLayerXOffset() const;
    qreal expandedTopInset() const;
    qreal expandedBottomInset() const;
    qreal expandedSideInset() const;
    qreal expandedMinWidth() const;
    QSizeF expandedLayerSize() const;
    qreal expandedLayerXOffset() const;
    QSizeF contentSize() const;
    QSizeF maskSize() const;
    bool reportsHover() const { return !hasShell(); }
    CorvaneSpring stateSpring() const;
    CorvaneSpring animation() const { return m_animation; }

signals:
    void inputsChanged();
    void animationChanged();

private:
    // The spring first, so a view's animation of the change reads it.
    void changed(const CorvaneSpring& spring);
    void measureSides();

    CorvaneState::Value m_state = CorvaneState::Hidden;
    QSizeF m_notchSize;
    qreal m_menubarHeight = 0;
    bool m_hovering = false;
    std::optional<qreal> m_shell;
    CorvaneStyle m_style;
    bool m_disableLeading = false;
    bool m_disableTrailing = false;
    QSizeF m_expandedContent;
    QSizeF m_leadingContent;
    QSizeF m_trailingContent;
    qreal m_leadingWidth = 0;
    qreal m_trailingWidth = 0;
    CorvaneSpring m_animation;
};
