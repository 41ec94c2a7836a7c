/*
 * Wraps a window created from QML as a floating panel, translating between the panel's bottom-left
 * frames and Qt's window geometry. If creation fails, the object lives on without a window and its
 * methods do nothing or return empty values.
 */
#include "app/voice/FloatingPanelWindow.h"

#include "platform/FloatingWindowHints.h"
#include "platform/ScreenLayout.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

FloatingPanelWindow::FloatingPanelWindow(QQmlEngine& engine, const QUrl& qml, const QVariantMap& properties,
                                         Options options, ScreenLayout& screens, FloatingWindowHints& hints)
    : m_options(options), m_screens(screens), m_hints(hints)
{
    QQmlComponent component(&engine, qml);
    QObject* object = component.createWithInitialProperties(properties);
    m_window = qobject_cast<QQuickWindow*>(object);
    // Null both when the component failed and when its root is not a window; in the second case
    // the object exists and has to be deleted here.
    if (!m_window) {
        qWarning().noquote() << "floating panel" << qml.toString() << "could not be created:" << component.errorString();
        delete object;
        return;
    }
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                            | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (m_options.transparentForInput)
        flags |= Qt::WindowTransparentForInput;
    m_window->setFlags(flags);
    m_window->setColor(Qt::transparent);
    m_window->resize(m_options.size.toSize());
}

// The QPointer is null if the window was already destroyed elsewhere, and deleting null does
// nothing.
FloatingPanelWindow::~FloatingPanelWindow() { delete m_window.data(); }

QRectF FloatingPanelWindow::frame() const
{
    if (!m_window)
        return {};
    return m_screens.flipped(QRectF(m_window->geometry()));
}

void FloatingPanelWindow::setFrame(const QRectF& frame)
{
    // toRect rounds to whole pixels, so frame() can differ slightly from the frame that was set.
    if (m_window)
        m_window->setGeometry(m_screens.flipped(frame).toRect());
}

void FloatingPanelWindow::orderFront()
{
    if (!m_window)
        return;
    if (!m_window->isVisible()) {
        // The native window has to exist before the hints are applied, and they are applied before
        // it is first seen. A visible panel skips all this and is only raised.
        m_window->create();
        m_hints.apply(*m_window);
        m_window->show();
    }
    m_window->raise();
}

void FloatingPanelWindow::orderOut()
{
    if (m_window)
        m_window->hide();
}

bool FloatingPanelWindow::isOrderedIn() const { return m_window && m_window->isVisible(); }
