/*
 * Builds the two voice panels on QML windows. The floating panel's controller receives its
 * services in one bundle, with a factory that makes a window for a capsule model and a function
 * that looks up the main window's frame at each call. The status panel's window gets a similar
 * factory, and both factories hand their object to QML as an initial property.
 */
#include "app/voice/VoicePanels.h"

#include "app/voice/FloatingPanelWindow.h"
#include "app/voice/VoiceInputFloatingHUDModel.h"
#include "app/voice/VoiceStatusHUDWindow.h"
#include "foundation/Scheduler.h"
#include "platform/FloatingWindowHints.h"
#include "platform/QtScreenLayout.h"
#include "ui/DesktopReduceMotion.h"
#include "voice/VoiceStatusHUDController.h"

#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

namespace {

QUrl panelFile(const char* name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/QivletConfig/voice/") + QLatin1String(name));
}

}  // namespace

VoicePanels::VoicePanels(QQmlEngine& engine, NativeSpeechTranscriptionService& speech,
                         VoiceStatusHUDController& status, std::function<QWindow*()> mainWindow)
{
    ScreenLayout& screens = ScreenLayout::standard();
    // The lambdas outlive this constructor and refer to the engine, which must therefore stand as
    // long as they may be called. Capturing the local reference `screens` by reference is sound,
    // as it binds to the layout object and not to the local name.
    VoiceHUDPanelController::Services services{
        speech,
        Scheduler::standard(),
        screens,
        DesktopReduceMotion::standard(),
        [&engine, &screens](VoiceInputFloatingHUDModel& capsule) -> std::unique_ptr<FloatingPanel> {
            return std::make_unique<FloatingPanelWindow>(
                engine, panelFile("VoiceInputFloatingPanel.qml"),
                QVariantMap{{QStringLiteral("model"), QVariant::fromValue<QObject*>(&capsule)}},
                FloatingPanelWindow::Options{VoiceHUDPanelController::kPanelSize, false}, screens,
                FloatingWindowHints::standard());
        },
        [&screens, mainWindow = std::move(mainWindow)] { return mainWindowFrame(mainWindow(), screens); },
    };
    m_floating = std::make_unique<VoiceHUDPanelController>(std::move(services));
    m_statusWindow = std::make_unique<VoiceStatusHUDWindow>(
        status, [&engine, &screens](VoiceStatusHUDController& controller) -> std::unique_ptr<FloatingPanel> {
            return std::make_unique<FloatingPanelWindow>(
                engine, panelFile("VoiceStatusHUDPanel.qml"),
                QVariantMap{{QStringLiteral("controller"), QVariant::fromValue<QObject*>(&controller)}},
                FloatingPanelWindow::Options{VoiceStatusHUDController::kPanelSize, true}, screens,
                FloatingWindowHints::standard());
        });
}

// Defaulted here because the header only forward-declares VoiceStatusHUDWindow, and unique_ptr
// needs the complete type to delete it.
VoicePanels::~VoicePanels() = default;

std::optional<VoiceHUDPanelController::MainWindowFrame> VoicePanels::mainWindowFrame(QWindow* window,
                                                                                   const ScreenLayout& screens)
{
    if (!window || window->windowState() == Qt::WindowMinimized)
        return std::nullopt;
    // The frame includes the window's decorations and is passed through flipped() for the panel's
    // coordinates. The screen's visible frame stays empty when the window has no screen.
    VoiceHUDPanelController::MainWindowFrame result{screens.flipped(QRectF(window->frameGeometry())), std::nullopt};
    if (const QScreen* screen = window->screen())
        result.screenVisibleFrame = QtScreenLayout::frameOf(*screen).visibleFrame;
    return result;
}
