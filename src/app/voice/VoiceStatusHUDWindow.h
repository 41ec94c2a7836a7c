#pragma once

#include <QObject>

#include <functional>
#include <memory>

class FloatingPanel;
class VoiceStatusHUDController;

// The window of the voice status panel: made on the controller's first shown
// state, ordered in and out with it and placed where it says.
class VoiceStatusHUDWindow : public QObject {
    Q_OBJECT
public:
    using PanelFactory = std::function<std::unique_ptr<FloatingPanel>(VoiceStatusHUDController&)>;

    VoiceStatusHUDWindow(VoiceStatusHUDController& controller, PanelFactory makePanel, QObject* parent = nullptr);
    ~VoiceStatusHUDWindow() override;

    FloatingPanel* panel() const { return m_panel.get(); }

private:
    void orderFront();
    void follow();

    VoiceStatusHUDController& m_controller;
    PanelFactory m_makePanel;
    std::unique_ptr<FloatingPanel> m_panel;
};
