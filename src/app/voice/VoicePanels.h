#pragma once

#include "app/voice/VoiceHUDPanelController.h"

#include <functional>
#include <memory>

class NativeSpeechTranscriptionService;
class QQmlEngine;
class QWindow;
class ScreenLayout;
class VoiceStatusHUDController;
class VoiceStatusHUDWindow;

// The application's two voice panels on real windows: the floating voice panel
// (the delegate installs and drives it) and the voice status panel's window.
class VoicePanels {
public:
    // `mainWindow` finds the main window the floating panel is placed against (none: null).
    VoicePanels(QQmlEngine& engine, NativeSpeechTranscriptionService& speech, VoiceStatusHUDController& status,
                std::function<QWindow*()> mainWindow);
    ~VoicePanels();

    VoiceHUDPanelController& floatingPanel() { return *m_floating; }

    // The main window as the floating panel is placed against: not when minimised.
    static std::optional<VoiceHUDPanelController::MainWindowFrame> mainWindowFrame(QWindow* window,
                                                                                   const ScreenLayout& screens);

private:
    std::unique_ptr<VoiceHUDPanelController> m_floating;
    std::unique_ptr<VoiceStatusHUDWindow> m_statusWindow;
};
