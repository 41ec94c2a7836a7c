#pragma once

#include "app/voice/FloatingPanel.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

class FloatingWindowHints;
class QQmlEngine;
class ScreenLayout;

// A FloatingPanel made of a QML Window: frameless tool window on top, without
// focus, with a transparent background (and, when asked, transparent for input).
// Frames are converted to window geometry here, once.
class FloatingPanelWindow final : public FloatingPanel {
public:
    struct Options {
        QSizeF size;
        bool transparentForInput = false;
    };

    // Creates the window from `qml` (a Window) with `properties`; null window when
    // the component fails (reported on the console).
    FloatingPanelWindow(QQmlEngine& engine, const QUrl& qml, const QVariantMap& properties, Options options,
                        ScreenLayout& screens, FloatingWindowHints& hints);
    ~FloatingPanelWindow() override;

    QRectF frame() const override;
    void setFrame(const QRectF& frame) override;
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;

    QQuickWindow* window() const { return m_window; }

private:
    QPointer<QQuickWindow> m_window;
    Options m_options;
    ScreenLayout& m_screens;
    FloatingWindowHints& m_hints;
};
