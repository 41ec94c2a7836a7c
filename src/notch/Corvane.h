#pragma once

#include "foundation/Scheduler.h"
#include "notch/CorvaneControllable.h"
#include "notch/CorvaneHoverBehavior.h"
#include "notch/CorvaneSpring.h"
#include "notch/CorvaneState.h"
#include "notch/CorvaneStyle.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class CorvanePanelHost;
class NotchScreen;
class ScreenLayout;

// The controller of one notch panel: shows its content hidden, compact (a leading and
// a trailing side beside the notch) or expanded (under it) at the top centre of a
// screen. It decides when the panel window is made, moved to another screen and
// closed, publishes the state and geometry its views read, and moves between states
// on fixed springs and pauses: `stateAnimation` is the spring of the last state
// change, set before the state itself, for the views to animate on.
//
// The content is made once by three builders (expanded, compact leading, compact
// trailing); the items belong to the controller and are put into every new panel by
// its views. The compact sides are made at construction. The expanded content is
// made only when it is first needed, at the first request to expand (or earlier by
// makeExpandedContent, for a caller that sees an expansion coming): until then a
// notch that only rests compact holds none of it, and the views place it when it
// arrives (expandedContentChanged). No geometry reads its size before it expands.
// Without compact content both sides are disabled, so that every compact request
// hides the notch.
//
// Every wait runs on the scheduler; nothing here blocks.
class Corvane final : public QObject, public CorvaneControllable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A notch controller is made in C++")
    Q_PROPERTY(CorvaneState::Value state READ state NOTIFY stateChanged)
    Q_PROPERTY(CorvaneSpring stateAnimation READ stateAnimation NOTIFY stateAnimationChanged)
    Q_PROPERTY(CorvaneStyle style READ style CONSTANT)
    Q_PROPERTY(CorvaneHoverBehavior hoverBehavior READ hoverBehavior CONSTANT)
    Q_PROPERTY(int namespaceId READ namespaceId WRITE setNamespaceId NOTIFY namespaceIdChanged)
    // Null until it is first needed.
    Q_PROPERTY(QQuickItem* expandedContent READ expandedContent NOTIFY expandedContentChanged)
    Q_PROPERTY(QQuickItem* compactLeadingContent READ compactLeadingContent CONSTANT)
    Q_PROPERTY(QQuickItem* compactTrailingContent READ compactTrailingContent CONSTANT)
    Q_PROPERTY(bool disableCompactLeading READ disableCompactLeading WRITE setDisableCompactLeading NOTIFY
                   disableCompactLeadingChanged)
    Q_PROPERTY(bool disableCompactTrailing READ disableCompactTrailing WRITE setDisableCompactTrailing NOTIFY
                   disableCompactTrailingChanged)
    Q_PROPERTY(QSizeF notchSize READ notchSize NOTIFY notchSizeChanged)
    Q_PROPERTY(qreal menubarHeight READ menubarHeight NOTIFY menubarHeightChanged)
    Q_PROPERTY(bool isHovering READ isHovering NOTIFY isHoveringChanged)
    // A number, or undefined while absent.
    Q_PROPERTY(QVariant islandShellWidth READ islandShellWidthValue WRITE setIslandShellWidthValue NOTIFY
                   islandShellWidthChanged)
    Q_PROPERTY(bool hasIslandShellWidth READ hasIslandShellWidth NOTIFY islandShellWidthChanged)

public:
    using Builder = std::function<QQuickItem*()>;

    // What the controller works with: the panel windows, the timers, the screens and
    // the haptic hook (none plays nothing).
    struct Services {
        CorvanePanelHost& panels;
        Scheduler& scheduler = Scheduler::standard();
        ScreenLayout& screens;
        std::function<void()> haptic = {};
    };

    Corvane(Services services, CorvaneHoverBehavior hoverBehavior, CorvaneStyle style, const Builder& expanded,
            const Builder& compactLeading, const Builder& compactTrailing, QObject* parent = nullptr);
    // Without compact content.
    Corvane(Services services, CorvaneHoverBehavior hoverBehavior, CorvaneStyle style, const Builder& expanded,
            QObject* parent = nullptr);
    ~Corvane() override;

    // The springs: hides move critically damped; shows move on a livelier spring
    // while the island shell is drawn.
    static CorvaneSpring hideSpring();
    static CorvaneSpring showSpring(bool islandShell);

    // The style the panel draws with on a screen: notch and floating stand; automatic
    // is notch(15, 20) with a camera housing and floating(20) without.
    static CorvaneStyle effectiveStyle(const CorvaneStyle& style, const NotchScreen& screen);
    // The panel's frame: half the screen wide and high, centred, its top at the top.
    static QRectF panelFrame(const ScreenFrame& screen);

    void expand(const ScreenFrame& screen, Completion done = {}) override;
    void expandInPlace(const ScreenFrame& screen, Completion done = {}) override;
    void compact(const ScreenFrame& screen, Completion done = {}) override;
    void compactInPlace(const ScreenFrame& screen, Completion done = {}) override;
    void hide(Completion done = {}) override;

    // The two state changes with an explicit hide step: with `skipHide` false a move
    // between compact and expanded passes through hidden for 0.25 s.
    void expandOn(const ScreenFrame& screen, bool skipHide, Completion done = {});
    void compactOn(const ScreenFrame& screen, bool skipHide, Completion done = {});

    // Told by the notch view when the pointer enters or leaves the notch content.
    Q_INVOKABLE void updateHoverState(bool hovering);

    CorvaneState::Value state() const { return m_state; }
    CorvaneSpring stateAnimation() const { return m_stateAnimation; }
    CorvaneStyle style() const { return m_style; }
    CorvaneHoverBehavior hoverBehavior() const { return m_hoverBehavior; }
    int namespaceId() const { return m_namespaceId; }
    void setNamespaceId(int id);
    // The expanded content once made; null before.
    QQuickItem* expandedContent() const { return m_expanded; }
    // Makes the expanded content now, unless it exists: an empty item where there is no
    // builder or the builder gives none. The first expansion calls it itself.
    QQuickItem* makeExpandedContent();
    QQuickItem* compactLeadingContent() const { return m_leading; }
    QQuickItem* compactTrailingContent() const { return m_trailing; }
    bool disableCompactLeading() const { return m_disableLeading; }
    void setDisableCompactLeading(bool disable);
    bool disableCompactTrailing() const { return m_disableTrailing; }
    void setDisableCompactTrailing(bool disable);
    QSizeF notchSize() const { return m_notchSize; }
    qreal menubarHeight() const { return m_menubarHeight; }
    bool isHovering() const { return m_hovering; }
    std::optional<qreal> islandShellWidth() const { return m_islandShellWidth; }
    void setIslandShellWidth(std::optional<qreal> width);
    bool hasIslandShellWidth() const { return m_islandShellWidth.has_value(); }
    QVariant islandShellWidthValue() const;
    void setIslandShellWidthValue(const QVariant& width);

    // Whether a panel window exists now.
    bool hasPanel() const;

signals:
    void stateChanged();
    void stateAnimationChanged();
    void expandedContentChanged();
    void namespaceIdChanged();
    void disableCompactLeadingChanged();
    void disableCompactTrailingChanged();
    void notchSizeChanged();
    void menubarHeightChanged();
    void isHoveringChanged();
    void islandShellWidthChanged();

private:
    QQuickItem* adopt(QQuickItem* item);
    void animate(CorvaneState::Value state, const CorvaneSpring& spring, bool clearHover = false);
    // A request that goes on to change the state: a pending close is called off (its
    // hide's completion runs at the next turn) and pending hide retries lapse.
    void overtakePendingHide();
    // Shows the notch in `target` on `screen`, passing through hidden unless `skipHide`.
    void showOn(CorvaneState::Value target, const ScreenFrame& screen, bool skipHide, Completion done);
    bool needsPanel(const ScreenFrame& screen) const;
    void initializeWindow(const ScreenFrame& screen);
    void deinitializeWindow();
    void screensChanged();
    void hideStep(const Completion& done, quint64 generation);
    void finishAfterTransition(const Completion& done);
    // Runs `step` after `delay` on the scheduler unless the controller is gone by then.
    Scheduler::TimerId after(std::chrono::milliseconds delay, Completion step);

    Services m_services;
    const CorvaneHoverBehavior m_hoverBehavior;
    const CorvaneStyle m_style;
    // Dropped once it has made the expanded content.
    Builder m_expandedBuilder;
    QPointer<QQuickItem> m_expanded;
    QPointer<QQuickItem> m_leading;
    QPointer<QQuickItem> m_trailing;

    CorvaneState::Value m_state = CorvaneState::Hidden;
    CorvaneSpring m_stateAnimation;
    int m_namespaceId = 0;
    bool m_disableLeading = false;
    bool m_disableTrailing = false;
    QSizeF m_notchSize;
    qreal m_menubarHeight = 0;
    bool m_hovering = false;
    std::optional<qreal> m_islandShellWidth;

    // The pending close after a hide and that hide's completion.
    Scheduler::TimerId m_closePanel = 0;
    Completion m_closeCompletion;
    // Bumped by each request that overtakes a waiting hide.
    quint64 m_hideGeneration = 0;
    // The screen of the last request that showed the notch, followed across screen changes.
    std::optional<QString> m_screenName;
};
