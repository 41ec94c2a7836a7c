/*
 * Opens and closes the island as the pointer comes and goes. A repeating timer samples the
 * pointer: entering the top hot zone starts a delayed expansion, and leaving the retention area of
 * an expanded island starts a delayed collapse; the view's hover, appear and compact signals work
 * on the same flags. Both delays are steps whose checks test the conditions again before acting.
 * The flags change at once, while the notch itself is asked on a later turn of the scheduler.
 * start() has to come first, and stop() undoes it so that start() can run again.
 */
#include "island/NimboBarController.h"

#include "foundation/NotificationCenter.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarNotchLayout.h"
#include "island/NimboBarPointerSource.h"
#include "island/NimboBarState.h"
#include "notch/Corvane.h"
#include "notch/CorvaneWindowHost.h"
#include "platform/ScreenLayout.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>

Q_LOGGING_CATEGORY(lcIsland, "lab.morvu.qivletconfig.Island")

using namespace std::chrono_literals;
namespace Settings = NimboBarIslandAppearanceSettings;

namespace {

qreal islandWidth() { return Settings::islandWidth(); }

}  // namespace

NimboBarController::NimboBarController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

NimboBarController::~NimboBarController()
{
    // Nothing runs after the controller: the pending checks lapse with it.
    for (Step* step : {&m_pendingCompact, &m_pendingExpand})
        if (step->timer)
            m_services.scheduler.cancel(step->timer);
    if (m_pointerTimer)
        m_services.scheduler.cancel(m_pointerTimer);
    if (m_appearanceObserver)
        NotificationCenter::defaultCenter().unobserve(m_appearanceObserver);
    // The notch was given *m_panels, so it has to go before them.
    m_notch.reset();
    m_panels.reset();
}

NimboBarController& NimboBarController::shared()
{
    // Never destroyed: the application stops it before its engine goes.
    static NimboBarController* controller = new NimboBarController(
        {Scheduler::standard(), ScreenLayout::standard(), NimboBarPointerSource::standard(),
         [](QQmlEngine& engine) { return std::make_unique<CorvaneWindowHost>(engine); }});
    return *controller;
}

void NimboBarController::start(NimboBarState& state, QQmlEngine& engine, Builder expandedBuilder)
{
    // A second start without a stop changes nothing, not even the state or the builder.
    if (m_notch)
        return;
    m_state = &state;
    m_expandedContent = std::move(expandedBuilder);
    installCallbacks(state);
    // Needs m_state, and comes before the notch and its views are made, so that they find the
    // width already in the state.
    writeSideWidth(targetScreen(m_services.pointer.position()));

    m_panels = m_services.makePanels(engine);
    QPointer<NimboBarState> shown(&state);
    // Called at the first expansion, however much later: the engine may be gone by then.
    const auto expanded = [this, views = QPointer<QQmlEngine>(&engine), shown]() -> QQuickItem* {
        if (m_expandedContent)
            return m_expandedContent();
        QQuickItem* menu = views ? makeView(*views, "NimboBarExpandedMenu.qml", shown) : nullptr;
        if (menu) {
            // The menu's signals are declared in QML, so they are connected by name at run time; a
            // name that does not match gives only a warning.
            connect(menu, SIGNAL(appear()), this, SLOT(expandedMenuAppeared()));
            connect(menu, SIGNAL(hoverChanged(bool)), this, SLOT(expandedHoverChanged(bool)));
            connect(menu, SIGNAL(compact()), this, SLOT(compactFromView()));
        }
        return menu;
    };
    // The capsule's own hover expands nothing: the samples decide.
    const auto leading = [this, &engine, shown] { return makeView(engine, "NimboBarCompactStatusItem.qml", shown); };
    const auto trailing = [] { return new QQuickItem; };
    m_notch = std::make_unique<Corvane>(Corvane::Services{*m_panels, m_services.scheduler, m_services.screens},
                                        CorvaneHoverBehavior::keepVisible(), CorvaneStyle::notch(15, 20), expanded,
                                        leading, trailing);
    m_notch->setDisableCompactTrailing(true);
    applyShellAppearance();
    observeAppearanceChanges();
    refreshPointerTracking();
    compactNow(false);
}

void NimboBarController::stop()
{
    if (m_appearanceObserver)
        NotificationCenter::defaultCenter().unobserve(m_appearanceObserver);
    m_appearanceObserver = 0;
    if (m_pointerTimer)
        m_services.scheduler.cancel(m_pointerTimer);
    m_pointerTimer = 0;
    // Cancelling a waiting step still runs its check on a later turn. The flags cleared below make
    // both checks return at once, as the m_notch test does for an expansion or collapse already
    // posted.
    cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, true);
    cancelStep(m_pendingExpand, &NimboBarController::expandIfPointerStillInHotZone, true);
    // The panel closes with its controller; then its windows go.
    m_notch.reset();
    m_panels.reset();
    m_state = nullptr;
    m_isHoveringExpanded = false;
    m_isExpanded = false;
    m_isExpandHoverActive = false;
    m_expandGraceUntil.reset();
}

QQuickItem* NimboBarController::makeView(QQmlEngine& engine, const char* file, NimboBarState* state)
{
    // A component that is not ready makes nothing, and a root that is not a QQuickItem is deleted
    // below; both cases log a warning and return null.
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/NimboBar/") + QLatin1String(file)));
    QObject* made = component.isReady() ? component.createWithInitialProperties(
                                              {{QStringLiteral("islandState"), QVariant::fromValue(state)}})
                                        : nullptr;
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        qCWarning(lcIsland).noquote() << "the island view" << file << "could not be made:" << component.errorString();
        delete made;
    }
    return item;
}

void NimboBarController::installCallbacks(NimboBarState& state)
{
    // The callbacks are stored in the state, which can outlast the controller, so each holds it
    // weakly.
    const QPointer<NimboBarController> self(this);
    state.onIslandHoverChanged = [self](bool hovering) {
        if (self)
            self->expandedHoverChanged(hovering);
    };
    state.onIslandCompact = [self] {
        if (self)
            self->compactNow(true);
    };
    state.onIslandAppear = [self] {
        if (self)
            self->expandedMenuAppeared();
    };
}

std::optional<ScreenFrame> NimboBarController::targetScreen(const std::optional<QPointF>& pointer) const
{
    const QList<ScreenFrame> screens = m_services.screens.screens();
    if (screens.isEmpty())
        return std::nullopt;
    const std::optional<ScreenFrame> main = m_services.screens.mainScreen();
    // Unless the main display is preferred, the screen under the pointer wins. With no pointer, or
    // one in no frame, the main screen is used, or the first listed if there is no main.
    if (Settings::preferredDisplay() != Settings::PreferredDisplay::main && pointer) {
        const auto holding = std::find_if(screens.begin(), screens.end(), [&](const ScreenFrame& screen) {
            return NimboBarNotchLayout::contains(screen.frame, *pointer);
        });
        if (holding != screens.end())
            return *holding;
    }
    return main ? main : screens.first();
}

void NimboBarController::writeSideWidth(const std::optional<ScreenFrame>& screen)
{
    if (m_state && screen)
        m_state->setCompactSideWidth(NimboBarNotchLayout::compactSideWidth(NotchScreen::ofDesktop(*screen), islandWidth()));
}

void NimboBarController::expandedHoverChanged(bool hovering)
{
    m_isHoveringExpanded = hovering;
    // Calling off the collapse runs its check early instead of not at all, and that check stops at
    // the flag set just above.
    if (hovering)
        cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, false);
    else
        scheduleCompactIfIdle();
}

void NimboBarController::expandedMenuAppeared()
{
    cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, false);
    // Counts as hovered before the pointer is known to be inside, so the first sample outside
    // registers as a leave and starts the collapse.
    m_isHoveringExpanded = true;
    m_isExpanded = true;
    m_expandGraceUntil = now() + kExpandGrace;
}

void NimboBarController::compactFromView() { compactNow(true); }

// Leaves m_isExpandHoverActive as it is: after an expansion by hover, a pointer still in the hot
// zone does not reopen the island, as the samples expand only once the flag has been cleared.
void NimboBarController::compactNow(bool playSound)
{
    cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, false);
    cancelStep(m_pendingExpand, &NimboBarController::expandIfPointerStillInHotZone, true);
    // Read before the reset below: the sound is for an island that was open, not for a repeated
    // compact.
    const bool wasExpanded = m_isExpanded;
    m_isHoveringExpanded = false;
    m_isExpanded = false;
    m_expandGraceUntil.reset();
    if (playSound && wasExpanded)
        playInteractionSound();
    // The notch is asked even when it is compact already, on the screen of that moment.
    m_services.scheduler.singleShot(0ms, [self = QPointer<NimboBarController>(this)] {
        if (!self || !self->m_notch)
            return;
        if (const std::optional<ScreenFrame> screen = self->targetScreen(self->m_services.pointer.position()))
            self->m_notch->compactInPlace(*screen);
    });
}

void NimboBarController::observeAppearanceChanges()
{
    m_appearanceObserver = NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(Settings::appearanceDidChangeNotification), this, [this](const QVariantMap&) {
            m_services.scheduler.singleShot(0ms, [self = QPointer<NimboBarController>(this)] {
                if (!self)
                    return;
                self->applyShellAppearanceToLiveNotch();
                // Ends a pending expansion when the setting goes off; an island already open is
                // left open.
                if (!Settings::hoverExpandEnabled()) {
                    self->cancelStep(self->m_pendingExpand, &NimboBarController::expandIfPointerStillInHotZone, true);
                    self->m_isExpandHoverActive = false;
                }
            });
        });
}

void NimboBarController::refreshPointerTracking()
{
    if (m_pointerTimer)
        m_services.scheduler.cancel(m_pointerTimer);
    m_pointerTimer = m_services.scheduler.repeating(kSamplePeriod, [self = QPointer<NimboBarController>(this)] {
        if (self)
            self->evaluatePointerInteraction();
    });
}

void NimboBarController::evaluatePointerInteraction()
{
    const std::optional<QPointF> pointer = m_services.pointer.position();
    const std::optional<ScreenFrame> screen = targetScreen(pointer);
    if (!screen)
        return;
    if (!m_isExpanded) {
        const QRectF zone = NimboBarNotchLayout::topHotZone(NotchScreen::ofDesktop(*screen), islandWidth());
        // A missing pointer counts as outside the zone. With the flag cleared, the early check
        // that the cancel posts returns without expanding.
        if (!pointer || !NimboBarNotchLayout::contains(zone, *pointer)) {
            m_isExpandHoverActive = false;
            cancelStep(m_pendingExpand, &NimboBarController::expandIfPointerStillInHotZone, true);
        } else if (Settings::hoverExpandEnabled() && !m_isExpandHoverActive) {
            // The flag starts the step once per visit to the zone. Starting it at each sample
            // would cancel the one before, whose check would then run before its delay was up.
            m_isExpandHoverActive = true;
            scheduleExpandAfterHover();
        }
        return;
    }
    const QRectF retention = NimboBarNotchLayout::expandedRetentionRect(*screen, islandWidth());
    if (pointer && NimboBarNotchLayout::contains(retention, *pointer)) {
        m_isHoveringExpanded = true;
        cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, false);
    } else if (m_isHoveringExpanded) {
        // Acts on the change from inside to outside, so the collapse is started once and later
        // samples outside leave its delay alone.
        m_isHoveringExpanded = false;
        scheduleCompactIfIdle();
    }
}

void NimboBarController::scheduleExpandAfterHover()
{
    startStep(m_pendingExpand, std::chrono::milliseconds(Settings::hoverExpandDelayMs()),
              &NimboBarController::expandIfPointerStillInHotZone);
    // The expanded view is made the first time the pointer comes to expand it: it takes
    // tens of milliseconds to make, spent here within the hover delay, so the expansion
    // never waits on it, and a start that is never expanded makes none.
    if (m_notch)
        m_notch->makeExpandedContent();
}

void NimboBarController::expandIfPointerStillInHotZone()
{
    // Also reached early from a cancelled step, so it goes by the flags and a fresh pointer
    // reading, not by the delay having passed.
    if (!m_isExpandHoverActive || m_isExpanded)
        return;
    const std::optional<QPointF> pointer = m_services.pointer.position();
    const std::optional<ScreenFrame> screen = targetScreen(pointer);
    if (pointer && screen
        && NimboBarNotchLayout::contains(NimboBarNotchLayout::topHotZone(NotchScreen::ofDesktop(*screen), islandWidth()),
                                         *pointer))
        expandNow();
    else
        m_isExpandHoverActive = false;
}

void NimboBarController::expandNow()
{
    if (m_isExpanded || !Settings::hoverExpandEnabled())
        return;
    cancelStep(m_pendingCompact, &NimboBarController::compactIfIdle, false);
    cancelStep(m_pendingExpand, &NimboBarController::expandIfPointerStillInHotZone, true);
    const std::optional<ScreenFrame> screen = targetScreen(m_services.pointer.position());
    writeSideWidth(screen);
    // Set at once, though the notch is asked a turn later: samples in between already treat the
    // island as expanded, and compactIfIdle spares it until the grace is over.
    m_isHoveringExpanded = true;
    m_isExpanded = true;
    m_expandGraceUntil = now() + kExpandGrace;
    if (Settings::hapticFeedbackEnabled() && m_services.haptic)
        m_services.haptic();
    playInteractionSound();
    if (!screen)
        return;
    m_services.scheduler.singleShot(0ms, [self = QPointer<NimboBarController>(this), target = *screen] {
        if (self && self->m_notch)
            self->m_notch->expandInPlace(target);
    });
}

void NimboBarController::scheduleCompactIfIdle()
{
    if (!Settings::autoCollapseOnLeave())
        return;
    startStep(m_pendingCompact, kLeaveCompactDelay, &NimboBarController::compactIfIdle);
}

void NimboBarController::compactIfIdle()
{
    if (!m_isExpanded || !Settings::autoCollapseOnLeave() || m_isHoveringExpanded)
        return;
    // The hover flag can lag behind the pointer, so the position is read afresh; with no pointer
    // the collapse goes on.
    const std::optional<QPointF> pointer = m_services.pointer.position();
    const std::optional<ScreenFrame> screen = targetScreen(pointer);
    if (pointer && screen
        && NimboBarNotchLayout::contains(NimboBarNotchLayout::expandedRetentionRect(*screen, islandWidth()), *pointer))
        return;
    const std::chrono::milliseconds at = now();
    if (m_expandGraceUntil && at < *m_expandGraceUntil) {
        // Put off to the end of the grace period. A step still waiting is replaced
        // without its prompt check, which would only put itself off again (and two
        // such checks would replace each other every turn until the grace is over).
        if (m_pendingCompact.waiting) {
            m_services.scheduler.cancel(m_pendingCompact.timer);
            m_pendingCompact.waiting = false;
        }
        // Waits out what is left of the grace, but at least kGraceRecheck, so a tiny remainder
        // does not bring the check straight back.
        startStep(m_pendingCompact, std::max(*m_expandGraceUntil - at, kGraceRecheck), &NimboBarController::compactIfIdle);
        return;
    }
    compactNow(true);
}

void NimboBarController::playInteractionSound()
{
    const std::chrono::milliseconds at = now();
    // Expanding and collapsing share this interval, so a collapse soon after an expansion can be
    // silent. A skipped sound does not move the stamp and so does not lengthen the silence.
    if (m_lastInteractionSoundAt && at - *m_lastInteractionSoundAt < kSoundInterval)
        return;
    m_lastInteractionSoundAt = at;
    if (m_state && m_state->onIslandInteractionSound)
        m_state->onIslandInteractionSound();
}

// Expects m_notch to exist: start() calls it after making the notch, and
// applyShellAppearanceToLiveNotch() tests for it first.
void NimboBarController::applyShellAppearance()
{
    const qreal width = islandWidth();
    m_notch->setIslandShellWidth(width);
    m_notch->setDisableCompactTrailing(true);
    if (m_state)
        m_state->setIslandWidth(width);
}

void NimboBarController::applyShellAppearanceToLiveNotch()
{
    if (!m_notch)
        return;
    applyShellAppearance();
    writeSideWidth(targetScreen(m_services.pointer.position()));
}

// Runs the check once after the delay. A step still waiting is dropped first, which runs its check
// early as well, so a check has to give the right result whenever it comes.
void NimboBarController::startStep(Step& step, std::chrono::milliseconds delay, Check check)
{
    cancelStep(step, check, true);
    // If generation 4 was waiting, the cancel above posted an early run for 4 and moved on to 5,
    // and this makes 6. The run for 4 then leaves the timer and waiting flag of 6 alone, but still
    // makes its check.
    const quint64 generation = ++step.generation;
    step.waiting = true;
    step.timer = m_services.scheduler.singleShot(delay, [self = QPointer<NimboBarController>(this), &step, generation,
                                                         check] {
        if (self)
            self->runStep(step, generation, check);
    });
}

// Cancels the delay, not the check, which moves up to a zero-delay turn. With drop, the step is
// free for a new start and the early run no longer counts as its own; without it, the early run
// keeps the generation and clears the step when it comes.
void NimboBarController::cancelStep(Step& step, Check check, bool drop)
{
    if (step.waiting) {
        m_services.scheduler.cancel(step.timer);
        step.waiting = false;
        const quint64 generation = step.generation;
        step.timer = m_services.scheduler.singleShot(0ms, [self = QPointer<NimboBarController>(this), &step, generation,
                                                           check] {
            if (self)
                self->runStep(step, generation, check);
        });
    }
    if (drop) {
        ++step.generation;
        step.timer = 0;
    }
}

void NimboBarController::runStep(Step& step, quint64 generation, Check check)
{
    // Only the current generation may clear the step. That happens before the check runs, since
    // compactIfIdle may start the same step again and its new timer must stay recorded.
    if (step.generation == generation) {
        step.timer = 0;
        step.waiting = false;
    }
    (this->*check)();
}

// Monotonic, so a change of the system's wall clock neither stretches nor cuts the grace period or
// the sound interval.
std::chrono::milliseconds NimboBarController::now() const { return m_services.scheduler.clock().monotonic(); }
