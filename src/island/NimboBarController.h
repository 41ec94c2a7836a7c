#pragma once

#include "foundation/Scheduler.h"
#include "notch/NotchScreen.h"

#include <QObject>
#include <QPointer>
#include <QPointF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Corvane;
class CorvanePanelHost;
class NimboBarPointerSource;
class NimboBarState;
class QQmlEngine;
class QQuickItem;
class ScreenLayout;

// The island's driver: owns the one notch panel controller, shows the resting
// capsule (NimboBarCompactStatusItem) in it, and decides when the island expands into
// the expanded view and when it compacts again. Hover is decided by sampling the
// pointer every 0.05 s against the top hot zone (while compact) and the retention
// rectangle (while expanded) of the target screen (NimboBarNotchLayout): the island
// expands after the hover delay of the settings and compacts 0.4 s after the pointer
// left, never within 0.35 s of an expansion. It asks the application for the
// interaction sound (at most once per 0.35 s) through the state's callback and keeps
// the shell width and the state's widths in step with the settings.
//
// Every delay is a step on the scheduler. Cancelling a pending step ends its wait:
// its check still runs at the next turn of the event loop and re-tests its own
// conditions there.
class NimboBarController final : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<QQuickItem*()>;

    // What the controller works with: the timers, the screens, the pointer, the notch
    // kit's panel windows (made once per start, in the start's engine) and the haptic
    // tap of an expansion (none taps nothing).
    struct Services {
        Scheduler& scheduler;
        ScreenLayout& screens;
        NimboBarPointerSource& pointer;
        std::function<std::unique_ptr<CorvanePanelHost>(QQmlEngine&)> makePanels;
        std::function<void()> haptic = {};
    };

    static constexpr std::chrono::milliseconds kSamplePeriod{50};
    static constexpr std::chrono::milliseconds kLeaveCompactDelay{400};
    static constexpr std::chrono::milliseconds kExpandGrace{350};
    static constexpr std::chrono::milliseconds kGraceRecheck{50};
    static constexpr std::chrono::milliseconds kSoundInterval{350};

    explicit NimboBarController(Services services, QObject* parent = nullptr);
    ~NimboBarController() override;

    // The process's controller, on the standard scheduler, screens and pointer, its
    // panels CorvaneWindowHost windows. Lives for the whole run.
    static NimboBarController& shared();

    // Starts the island over `state` (held weakly), its views made in `engine`; the
    // expanded view from `expandedBuilder`, or the library's NimboBarExpandedMenu
    // without one, made when the pointer first comes to expand the island (or at the
    // first expansion). Nothing while started: the first start's arguments stay in use.
    void start(NimboBarState& state, QQmlEngine& engine, Builder expandedBuilder = {});
    // Stops sampling, drops every pending step and the state, and closes the panel.
    // A later start starts afresh.
    void stop();

    bool isStarted() const { return m_notch != nullptr; }
    bool isExpanded() const { return m_isExpanded; }
    bool isHoveringExpanded() const { return m_isHoveringExpanded; }
    bool isExpandHoverActive() const { return m_isExpandHoverActive; }
    // The notch panel controller while started.
    Corvane* notch() const { return m_notch.get(); }

    // The screen the island goes to for a pointer at `pointer`: with the preferred
    // display `main` the main screen; else the first screen that holds the pointer,
    // or the main one. The first screen without a main one; none without screens.
    std::optional<ScreenFrame> targetScreen(const std::optional<QPointF>& pointer) const;

private slots:
    // The expanded panel's reports (the state's callbacks and NimboBarExpandedMenu).
    void expandedHoverChanged(bool hovering);
    void expandedMenuAppeared();
    void compactFromView();

private:
    // A delayed step: its wait on the scheduler, or its prompt check once cancelled.
    struct Step {
        Scheduler::TimerId timer = 0;
        quint64 generation = 0;
        bool waiting = false;
    };
    using Check = void (NimboBarController::*)();

    QQuickItem* makeView(QQmlEngine& engine, const char* file, NimboBarState* state);
    void installCallbacks(NimboBarState& state);
    void compactNow(bool playSound);
    void observeAppearanceChanges();
    void refreshPointerTracking();
    void evaluatePointerInteraction();
    void scheduleExpandAfterHover();
    void expandIfPointerStillInHotZone();
    void expandNow();
    void scheduleCompactIfIdle();
    void compactIfIdle();
    void playInteractionSound();
    void applyShellAppearance();
    void applyShellAppearanceToLiveNotch();
    void writeSideWidth(const std::optional<ScreenFrame>& screen);

    void startStep(Step& step, std::chrono::milliseconds delay, Check check);
    // Ends the step's wait: its check runs at the next turn. `drop` also forgets it.
    void cancelStep(Step& step, Check check, bool drop);
    void runStep(Step& step, quint64 generation, Check check);
    std::chrono::milliseconds now() const;

    Services m_services;
    std::unique_ptr<CorvanePanelHost> m_panels;
    std::unique_ptr<Corvane> m_notch;
    Step m_pendingCompact;
    Step m_pendingExpand;
    Scheduler::TimerId m_pointerTimer = 0;
    quint64 m_appearanceObserver = 0;
    bool m_isHoveringExpanded = false;
    bool m_isExpanded = false;
    bool m_isExpandHoverActive = false;
    QPointer<NimboBarState> m_state;
    Builder m_expandedContent;
    std::optional<std::chrono::milliseconds> m_expandGraceUntil;
    std::optional<std::chrono::milliseconds> m_lastInteractionSoundAt;
};
