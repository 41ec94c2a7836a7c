#pragma once

#include "notch/CorvanePanelHost.h"

#include <QList>
#include <QPointer>

class CorvanePanel;
class QQmlEngine;
class ScreenLayout;
class WindowShape;
class WindowStacking;

// Notch panels as CorvanePanel windows showing the kit's NotchContentView, made in
// `engine` for the controller and the style. Where the platform has no panels there
// is none, and the panel counts as closed.
class CorvaneWindowHost final : public CorvanePanelHost {
public:
    CorvaneWindowHost(QQmlEngine& engine, ScreenLayout& screens, WindowShape& shape, WindowStacking& stacking);
    // On the system's screens, shape and stacking.
    explicit CorvaneWindowHost(QQmlEngine& engine);
    ~CorvaneWindowHost() override;

    void open(Corvane& controller, const ScreenFrame& screen, const QRectF& frame, const CorvaneStyle& style) override;
    void close() override;
    bool isOpen() const override { return !m_panel.isNull(); }
    std::optional<QString> screenName() const override;

    // The current panel, for tests.
    CorvanePanel* panel() const;

private:
    QQmlEngine& m_engine;
    ScreenLayout& m_screens;
    WindowShape& m_shape;
    WindowStacking& m_stacking;
    QPointer<CorvanePanel> m_panel;
    // Closed panels on their way out (deleted later), deleted with the host at the latest.
    QList<QPointer<CorvanePanel>> m_closing;
    QString m_screenName;
};
