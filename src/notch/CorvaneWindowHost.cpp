/*
 * Loads the notch view from QML, puts it in a new panel window and tracks that one window until it
 * is closed. open() stores the panel only after the view is made, framed and fronted, so an
 * earlier failure leaves the host closed. close() forgets the panel at once but leaves its
 * destruction to the event loop, and m_closing remembers it so the destructor can delete it if
 * that has not happened yet.
 */
#include "notch/CorvaneWindowHost.h"

#include "notch/Corvane.h"
#include "notch/CorvanePanel.h"
#include "platform/ScreenLayout.h"
#include "platform/WindowShape.h"
#include "platform/WindowStacking.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

Q_DECLARE_LOGGING_CATEGORY(lcPanel)

CorvaneWindowHost::CorvaneWindowHost(QQmlEngine& engine, ScreenLayout& screens, WindowShape& shape,
                                     WindowStacking& stacking)
    : m_engine(engine), m_screens(screens), m_shape(shape), m_stacking(stacking)
{
}

CorvaneWindowHost::CorvaneWindowHost(QQmlEngine& engine)
    : CorvaneWindowHost(engine, ScreenLayout::standard(), WindowShape::standard(), WindowStacking::standard())
{
}

CorvaneWindowHost::~CorvaneWindowHost()
{
    // A host that goes outside the event loop (at the exit) takes its closed panels along.
    for (const QPointer<CorvanePanel>& panel : std::as_const(m_closing))
        delete panel.data();
    delete m_panel.data();
}

void CorvaneWindowHost::open(Corvane& controller, const ScreenFrame& screen, const QRectF& frame,
                             const CorvaneStyle& style)
{
    // Runs ahead of the support and view checks, so the old panel goes even when no new one can be
    // made.
    close();
    if (!CorvanePanel::isSupported())
        return;
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/qt/qml/CorvaneKit/NotchContentView.qml")));
    // A component that is not ready must not be asked to create.
    QObject* made = component.isReady() ? component.createWithInitialProperties(
                                              {{QStringLiteral("controller"), QVariant::fromValue(&controller)},
                                               {QStringLiteral("notchStyle"), QVariant::fromValue(style)}})
                                        : nullptr;
    auto* root = qobject_cast<QQuickItem*>(made);
    if (!root) {
        qCWarning(lcPanel).noquote() << "the notch view could not be made:" << component.errorString();
        // Frees a root object that is not a QQuickItem; with nothing made the pointer is null and
        // this does nothing.
        delete made;
        return;
    }
    auto* panel = new CorvanePanel(m_screens, m_shape, m_stacking);
    // The view goes with its window.
    root->setParent(panel);
    // The QObject parent settles ownership, while this visual parent is what makes the item draw
    // in the window.
    root->setParentItem(panel->contentItem());
    panel->setFrame(frame);
    panel->orderFront();
    m_panel = panel;
    m_screenName = screen.name;
}

void CorvaneWindowHost::close()
{
    if (!m_panel)
        return;
    CorvanePanel* panel = m_panel;
    // Cleared before ordering out, so isOpen() is already false for whatever that call sets off,
    // and a nested close() returns early.
    m_panel = nullptr;
    panel->orderOut();
    // A request may come from the panel's own views: the window goes once they are done.
    m_closing.removeAll(nullptr);
    m_closing.append(panel);
    panel->deleteLater();
}

std::optional<QString> CorvaneWindowHost::screenName() const
{
    if (!m_panel)
        return std::nullopt;
    // Looks the stored name up afresh, since the screen may have been unplugged after open().
    for (const ScreenFrame& screen : m_screens.screens())
        if (screen.name == m_screenName)
            return m_screenName;
    return std::nullopt;
}

CorvanePanel* CorvaneWindowHost::panel() const { return m_panel; }
