#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DesktopReduceMotion;
class FloatingPanel;
class NativeSpeechTranscriptionService;
class Scheduler;
class ScreenLayout;
class VoiceInputFloatingHUDModel;

// The application delegate's floating voice panel: created once, ordered in while
// the speech service records or finalises and for 1.35 s after each new committed
// text, placed above the main window (or the main screen's bottom) unless the
// user dragged it somewhere, and kept inside the screen it is on. Geometry is in
// bottom-left screen coordinates. GUI thread only.
class VoiceHUDPanelController : public QObject {
    Q_OBJECT
public:
    static constexpr QSizeF kPanelSize{180, 58};
    static constexpr qreal kScreenMargin = 8;
    static constexpr qreal kBottomGap = 18;
    static constexpr int kLingerMs = 1350;
    // A text left on the clipboard stays up long enough to read how to paste it.
    static constexpr int kCopiedLingerMs = 3150;
    static constexpr QRectF kFallbackScreen{0, 0, 1280, 800};

    // The main window as placement sees it: its frame and its screen's visible frame.
    struct MainWindowFrame {
        QRectF frame;
        std::optional<QRectF> screenVisibleFrame;
    };

    struct Services {
        NativeSpeechTranscriptionService& speech;
        Scheduler& scheduler;
        ScreenLayout& screens;
        DesktopReduceMotion& reduceMotion;
        // Makes the panel around the capsule's model.
        std::function<std::unique_ptr<FloatingPanel>(VoiceInputFloatingHUDModel&)> makePanel;
        // The window that can become main and is not minimised, if any.
        std::function<std::optional<MainWindowFrame>()> mainWindow;
    };

    explicit VoiceHUDPanelController(Services services, QObject* parent = nullptr);
    ~VoiceHUDPanelController() override;

    // Creates the capsule (once); its panel is made when it first shows.
    void install();
    // Follows the service's recording, status and committed text, and evaluates them now.
    void observe();
    void updateVisibility();

    // What the capsule's buttons and drag do.
    void stopFromCapsule();
    void moveBy(QSizeF offset);
    void rememberOrigin();

    // A frame of `size` at `origin` kept 8 points inside the visible frame of the
    // screen it overlaps (else the main, else the first screen, else the fallback).
    static QPointF clampedOrigin(QPointF origin, QSizeF size, const ScreenLayout& screens);
    // Where the panel shows when the user has not dragged it.
    static QPointF defaultOrigin(const std::optional<MainWindowFrame>& mainWindow, const ScreenLayout& screens);

    FloatingPanel* panel() const { return m_panel.get(); }
    VoiceInputFloatingHUDModel* capsule() const { return m_capsule.get(); }
    bool wasVisible() const { return m_wasVisible; }
    QString lastCommittedText() const { return m_lastCommittedText; }
    std::optional<QPointF> userFrameOrigin() const { return m_userFrameOrigin; }

private:
    bool makePanel();
    void position();
    void orderOut();

    Services m_services;
    std::unique_ptr<VoiceInputFloatingHUDModel> m_capsule;
    std::unique_ptr<FloatingPanel> m_panel;
    QString m_lastCommittedText;
    std::optional<QPointF> m_userFrameOrigin;
    bool m_wasVisible = false;
    int m_pendingLingers = 0;
    bool m_observing = false;
};
