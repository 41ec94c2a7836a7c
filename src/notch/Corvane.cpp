/*
 * Drives one panel between hidden, compact and expanded. Expand and compact requests meet in
 * showOn, which calls off a pending hide, opens a panel where one is needed and changes the state
 * in the next turn. A hide runs through hideStep, which may wait for the pointer to leave, then
 * animates and closes the panel later. The two paths share the generation counter, which ends a
 * waiting hide, and the timer id of the pending close. Delayed steps go through after(), which
 * drops them once the controller is gone.
 */
#include "notch/Corvane.h"

#include "notch/CorvanePanelHost.h"
#include "notch/NotchScreen.h"
#include "notch/OptionalWidth.h"
#include "platform/ScreenLayout.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto kTransition = 400ms;
constexpr auto kHidePause = 250ms;
// How often a hide held up by the pointer looks again.
constexpr auto kHideRetry = 100ms;
constexpr auto kClose = 400ms;

}  // namespace

Corvane::Corvane(Services services, CorvaneHoverBehavior hoverBehavior, CorvaneStyle style, const Builder& expanded,
                 const Builder& compactLeading, const Builder& compactTrailing, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_hoverBehavior(hoverBehavior), m_style(style),
      m_expandedBuilder(expanded)
{
    // A missing builder still yields an empty item, so the compact properties are not null in QML.
    m_leading = adopt(compactLeading ? compactLeading() : nullptr);
    m_trailing = adopt(compactTrailing ? compactTrailing() : nullptr);
    connect(&m_services.screens, &ScreenLayout::changed, this, &Corvane::screensChanged);
}

Corvane::Corvane(Services services, CorvaneHoverBehavior hoverBehavior, CorvaneStyle style, const Builder& expanded,
                 QObject* parent)
    : Corvane(std::move(services), hoverBehavior, style, expanded, {}, {}, parent)
{
    // Set directly, without signals: nobody can be connected during construction.
    m_disableLeading = true;
    m_disableTrailing = true;
}

Corvane::~Corvane()
{
    // The window is closed right here instead. The completion of that hide is dropped, not run.
    if (m_closePanel)
        m_services.scheduler.cancel(m_closePanel);
    deinitializeWindow();
}

QQuickItem* Corvane::makeExpandedContent()
{
    if (m_expanded)
        return m_expanded;
    // Taken out of the member before it runs, so the builder is called at most once and what it
    // captured is released on return.
    const Builder build = std::exchange(m_expandedBuilder, {});
    m_expanded = adopt(build ? build() : nullptr);
    emit expandedContentChanged();
    return m_expanded;
}

QQuickItem* Corvane::adopt(QQuickItem* item)
{
    if (!item)
        item = new QQuickItem;
    // The QObject parent makes the controller delete the item; C++ ownership keeps the QML engine
    // from collecting it when a property hands it to QML.
    item->setParent(this);
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // Shown only by a panel's views, in the slot that shows it.
    item->setVisible(false);
    return item;
}

CorvaneSpring Corvane::hideSpring()
{
    static const CorvaneSpring spring(0.4, 1.0);
    return spring;
}

CorvaneSpring Corvane::showSpring(bool islandShell)
{
    static const CorvaneSpring plain(0.4, 0.85);
    static const CorvaneSpring shell(0.38, 0.7);
    return islandShell ? shell : plain;
}

CorvaneStyle Corvane::effectiveStyle(const CorvaneStyle& style, const NotchScreen& screen)
{
    if (!style.isAutomatic())
        return style;
    return screen.hasCameraHousing() ? CorvaneStyle::notch(15, 20) : CorvaneStyle::floating(20);
}

QRectF Corvane::panelFrame(const ScreenFrame& screen)
{
    // Here y grows upwards, so a frame that starts at mid-height ends at the top of the screen. A
    // 1440 x 900 screen at the origin gives x = 720 - 360 = 360, y = 900 - 450 = 450 and a size of
    // 720 x 450.
    const QRectF& frame = screen.frame;
    return {frame.center().x() - frame.width() / 4, frame.y() + frame.height() - frame.height() / 2,
            frame.width() / 2, frame.height() / 2};
}

void Corvane::expand(const ScreenFrame& screen, Completion done) { expandOn(screen, false, std::move(done)); }

void Corvane::expandInPlace(const ScreenFrame& screen, Completion done) { expandOn(screen, true, std::move(done)); }

void Corvane::compact(const ScreenFrame& screen, Completion done) { compactOn(screen, false, std::move(done)); }

void Corvane::compactInPlace(const ScreenFrame& screen, Completion done) { compactOn(screen, true, std::move(done)); }

void Corvane::expandOn(const ScreenFrame& screen, bool skipHide, Completion done)
{
    // Already there: the request ends without looking at the screen it names, and a hide that
    // still waits for the pointer is not overtaken.
    if (m_state == CorvaneState::Expanded) {
        if (done)
            done();
        return;
    }
    // Made before the panel and the transition, so both find it in place.
    makeExpandedContent();
    showOn(CorvaneState::Expanded, screen, skipHide, std::move(done));
}

void Corvane::compactOn(const ScreenFrame& screen, bool skipHide, Completion done)
{
    if (m_state == CorvaneState::Compact) {
        if (done)
            done();
        return;
    }
    // A floating card has no compact form, nor has a notch without either side.
    if (effectiveStyle(m_style, NotchScreen::ofDesktop(screen)).isFloating() || (m_disableLeading && m_disableTrailing)) {
        // The completion goes along, so the caller is told when the hide is over rather than after
        // a transition.
        hide(std::move(done));
        return;
    }
    showOn(CorvaneState::Compact, screen, skipHide, std::move(done));
}

void Corvane::showOn(CorvaneState::Value target, const ScreenFrame& screen, bool skipHide, Completion done)
{
    // Must come before the panel is chosen: a close still pending would otherwise shut the panel
    // this request shows in.
    overtakePendingHide();
    m_screenName = screen.name;
    if (needsPanel(screen))
        initializeWindow(screen);
    // The transition reads the state when it runs, in the next turn.
    after(0ms, [this, target, skipHide] {
        if (m_state == CorvaneState::Hidden || skipHide) {
            animate(target, showSpring(hasIslandShellWidth()));
            return;
        }
        // From compact to expanded, for example, the hide spring starts in the next turn and the
        // show spring 250 ms later.
        animate(CorvaneState::Hidden, hideSpring());
        // After the pause a plain expand ends expanded whatever came in between; a plain
        // compact gives way to a request that changed the state meanwhile.
        after(kHidePause, [this, target] {
            if (target == CorvaneState::Expanded || m_state == CorvaneState::Hidden)
                animate(target, showSpring(hasIslandShellWidth()));
        });
    });
    // Counted from the request, not from the last animation: with the hide step the target state
    // is set about 250 ms in, so the completion runs some 150 ms after that.
    finishAfterTransition(done);
}

void Corvane::hide(Completion done)
{
    if (m_state == CorvaneState::Hidden) {
        if (done)
            done();
        return;
    }
    // The new generation also ends an earlier hide that is still waiting: at its next retry it
    // finds its number outdated and only runs its completion.
    hideStep(done, ++m_hideGeneration);
}

void Corvane::hideStep(const Completion& done, quint64 generation)
{
    // Overtaken by a later request, or hidden meanwhile: over, without hiding.
    if (generation != m_hideGeneration || m_state == CorvaneState::Hidden) {
        if (done)
            done();
        return;
    }
    if (m_hoverBehavior.keepsVisible() && m_hovering) {
        after(kHideRetry, [this, done, generation] { hideStep(done, generation); });
        return;
    }
    // Hover is cleared with the hide, because updateHoverState ignores the pointer leaving once
    // the state is hidden and the flag would stay set.
    animate(CorvaneState::Hidden, hideSpring(), true);
    // Calls off a close left from an earlier hide, so that only one is pending at a time and its
    // timer id is not overwritten.
    overtakePendingHide();
    // This hide's own retries are over; only its close is left.
    m_closeCompletion = done;
    m_closePanel = after(kClose, [this] {
        // The id and the completion are taken out first and the completion runs last, so a new
        // request made from it finds no pending close and the old panel gone.
        m_closePanel = 0;
        const Completion completion = std::exchange(m_closeCompletion, {});
        deinitializeWindow();
        if (completion)
            completion();
    });
}

void Corvane::overtakePendingHide()
{
    // Bumped even when no close is pending: a hide waiting for the pointer has only its generation
    // to tell it that it is over.
    ++m_hideGeneration;
    if (!m_closePanel)
        return;
    m_services.scheduler.cancel(m_closePanel);
    m_closePanel = 0;
    // The overtaken hide is over: its caller goes on, without the panel closing.
    if (Completion completion = std::exchange(m_closeCompletion, {}))
        after(0ms, std::move(completion));
}

void Corvane::finishAfterTransition(const Completion& done)
{
    if (done)
        after(kTransition, done);
}

Scheduler::TimerId Corvane::after(std::chrono::milliseconds delay, Completion step)
{
    // The scheduler may outlive the controller, and steps capture a bare this. The weak pointer is
    // checked before the step runs; a caller's completion is dropped in the same way.
    return m_services.scheduler.singleShot(delay, [self = QPointer<Corvane>(this), step = std::move(step)] {
        if (self)
            step();
    });
}

void Corvane::animate(CorvaneState::Value state, const CorvaneSpring& spring, bool clearHover)
{
    if (!(m_stateAnimation == spring)) {
        m_stateAnimation = spring;
        emit stateAnimationChanged();
    }
    if (m_state != state) {
        m_state = state;
        emit stateChanged();
    }
    if (clearHover && m_hovering) {
        m_hovering = false;
        emit isHoveringChanged();
    }
}

bool Corvane::hasPanel() const { return m_services.panels.isOpen(); }

bool Corvane::needsPanel(const ScreenFrame& screen) const
{
    // A hidden notch gets a new panel even while the old one is still open, as when an expand
    // comes 100 ms after a hide.
    if (m_state == CorvaneState::Hidden || !m_services.panels.isOpen())
        return true;
    const std::optional<QString> shownOn = m_services.panels.screenName();
    // A panel that cannot name its screen counts as being on another one.
    return !shownOn || *shownOn != screen.name;
}

void Corvane::initializeWindow(const ScreenFrame& screen)
{
    // The old panel goes first, which also frees the content items for the views of the new one.
    deinitializeWindow();
    const NotchScreen notch = NotchScreen::ofDesktop(screen);
    const QSizeF notchSize = notch.notchFrameWithMenubarAsBackup().size();
    if (notchSize != m_notchSize) {
        m_notchSize = notchSize;
        emit notchSizeChanged();
    }
    if (notch.menubarHeight() != m_menubarHeight) {
        m_menubarHeight = notch.menubarHeight();
        emit menubarHeightChanged();
    }
    // Opened last, so the views it creates already read the sizes of the new screen.
    m_services.panels.open(*this, screen, panelFrame(screen), effectiveStyle(m_style, notch));
}

void Corvane::deinitializeWindow()
{
    if (!m_services.panels.isOpen())
        return;
    // The content outlives every panel it was shown in, unseen between panels.
    for (QQuickItem* item : {m_expanded.data(), m_leading.data(), m_trailing.data()})
        if (item) {
            // Hidden first: it never shows on its own in between.
            item->setVisible(false);
            // Only the visual parent is dropped; the controller stays the QObject parent and still
            // owns the item.
            item->setParentItem(nullptr);
        }
    m_services.panels.close();
}

void Corvane::screensChanged()
{
    const QList<ScreenFrame> screens = m_services.screens.screens();
    // With no screen to move to, the panel is left as it is until the next change.
    if (screens.isEmpty())
        return;
    // The panel stays with the screen it was asked onto while that screen exists,
    // whatever its new geometry; else it goes to the main screen.
    std::optional<ScreenFrame> target;
    if (m_screenName)
        for (const ScreenFrame& screen : screens)
            if (screen.name == *m_screenName) {
                target = screen;
                break;
            }
    if (!target)
        target = m_services.screens.mainScreen();
    // There may be no main screen either; the list is known not to be empty here.
    if (!target)
        target = screens.first();
    initializeWindow(*target);
}

void Corvane::updateHoverState(bool hovering)
{
    if (m_state == CorvaneState::Hidden || hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit isHoveringChanged();
    // Entering and leaving both play it, since repeated reports have returned above.
    if (m_hoverBehavior.playsHapticFeedback() && m_services.haptic)
        m_services.haptic();
}

void Corvane::setNamespaceId(int id)
{
    if (id == m_namespaceId)
        return;
    m_namespaceId = id;
    emit namespaceIdChanged();
}

void Corvane::setDisableCompactLeading(bool disable)
{
    if (disable == m_disableLeading)
        return;
    // Moves nothing by itself: compactOn reads the two flags at the next compact request, and only
    // both together turn it into a hide.
    m_disableLeading = disable;
    emit disableCompactLeadingChanged();
}

void Corvane::setDisableCompactTrailing(bool disable)
{
    if (disable == m_disableTrailing)
        return;
    m_disableTrailing = disable;
    emit disableCompactTrailingChanged();
}

void Corvane::setIslandShellWidth(std::optional<qreal> width)
{
    // Absent equals absent, but absent and 0 differ: a width of 0 still counts as having an island
    // shell.
    if (width == m_islandShellWidth)
        return;
    m_islandShellWidth = width;
    emit islandShellWidthChanged();
}

QVariant Corvane::islandShellWidthValue() const { return variantOfWidth(m_islandShellWidth); }

void Corvane::setIslandShellWidthValue(const QVariant& width) { setIslandShellWidth(widthOfVariant(width)); }
