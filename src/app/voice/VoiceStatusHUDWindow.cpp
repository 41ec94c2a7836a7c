/*
 * Keeps one panel in step with the status controller. The panel is made on the first orderFront(),
 * reused afterwards, and only ordered out, not destroyed, when the controller turns invisible.
 */
#include "app/voice/VoiceStatusHUDWindow.h"

#include "app/voice/FloatingPanel.h"
#include "voice/VoiceStatusHUDController.h"

VoiceStatusHUDWindow::VoiceStatusHUDWindow(VoiceStatusHUDController& controller, PanelFactory makePanel,
                                           QObject* parent)
    : QObject(parent), m_controller(controller), m_makePanel(std::move(makePanel))
{
    connect(&m_controller, &VoiceStatusHUDController::orderedFront, this, &VoiceStatusHUDWindow::orderFront);
    connect(&m_controller, &VoiceStatusHUDController::visibilityChanged, this, &VoiceStatusHUDWindow::follow);
    // A controller that is already visible will not announce it again for this new connection.
    if (m_controller.isVisible())
        orderFront();
}

VoiceStatusHUDWindow::~VoiceStatusHUDWindow() = default;

void VoiceStatusHUDWindow::orderFront()
{
    // A factory that returned null is asked again the next time.
    if (!m_panel)
        m_panel = m_makePanel(m_controller);
    if (!m_panel)
        return;
    // Placed before it is ordered in, so it appears at the controller's current origin.
    m_panel->setFrame(QRectF(m_controller.origin(), VoiceStatusHUDController::kPanelSize));
    m_panel->orderFront();
}

void VoiceStatusHUDWindow::follow()
{
    if (!m_controller.isVisible() && m_panel)
        m_panel->orderOut();
}
