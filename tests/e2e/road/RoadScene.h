#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

// What the road sees of the application's window: its items by name, the popups
// open over it, where an item is on the screen, and the input and frames the
// window has taken so far. Every wait runs the event loop until its condition
// holds or its time-out passes.
class RoadScene : public QObject {
public:
    explicit RoadScene(QQuickWindow& window);

    QQuickWindow& window() { return m_window; }
    // The window's root, over the content and the popups' overlay.
    QQuickItem* root() const;

    // The first shown item of that name under `from` (the whole window if null).
    QQuickItem* find(const QString& objectName, QQuickItem* from = nullptr) const;
    // The popups open over the window, tool tips aside, in the order they opened.
    QList<QObject*> openPopups() const;
    // The popup's own item (background and content), once it has been shown.
    static QQuickItem* popupItem(QObject* popup);
    // A name for the road's report: the object name, or the type of the QML component.
    static QString nameOf(QObject* object);

    // Visible, enabled and not clipped away by a scrolling or clipping ancestor.
    bool isReachable(QQuickItem* item) const { return whyUnreachable(item).isEmpty(); }
    // What keeps the item from being reached (its size, a transparent ancestor, the
    // window's edge, the ancestor that clips it away); empty when it is reachable.
    QString whyUnreachable(QQuickItem* item) const;
    // Scrolls the flickables around the item until its centre shows; false if it cannot.
    bool bringIntoView(QQuickItem* item);
    QPoint globalCenter(QQuickItem* item) const;
    // A point of the window that no control takes (the sidebar's brand corner).
    QPoint restPoint() const;

    // Runs the events of the process until `condition` holds; false after `timeout`.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Until everything that happened so far is handled and laid out, and, when the
    // settles draw, the window has drawn a frame that follows it: what moves (a view
    // scrolling, a group unfolding) has moved on by then.
    bool settle();
    void setDrawsOnSettle(bool draws) { m_drawsOnSettle = draws; }
    // Until the item stays where it is over a drawn frame (a group still unfolding or a
    // view scrolling moves it on); false when it is gone or still moving after 30 frames.
    bool comesToRest(QQuickItem* item);
    // The control the presses that follow are aimed at (null for none): a press that
    // would fall beside it, as it has moved on since, is held back from the window with
    // its release, and counted.
    void aimAt(QQuickItem* item);
    int missedPresses() const { return m_missedPresses; }
    // Until the window has the keyboard focus.
    bool activate();

    // Whether a press at that point of the item's window falls on the item: inside it
    // and inside every ancestor that clips.
    static bool isUnder(QQuickItem* item, QPointF point);

    int mouseReleases() const { return m_mouseReleases; }
    int keyPresses() const { return m_keyPresses; }
    // Whether the last key that arrived went to a popup other than `popup`: the focus
    // was inside another one (an alert that opened over it meanwhile, closed by that key).
    bool lastKeyWentPast(QObject* popup) const { return m_keyInPopup && m_keyPopup != popup; }
    QPoint lastPointer() const { return m_lastPointer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickWindow& m_window;
    // Runs the events and lays out what they changed.
    bool layOut();
    // Until the window has drawn a frame that follows what happened so far.
    bool drawFrame();

    std::atomic<int> m_frames{0};
    bool m_drawsOnSettle = false;
    int m_mouseReleases = 0;
    int m_keyPresses = 0;
    // The popup that held the focus when the last key arrived.
    QPointer<QObject> m_keyPopup;
    bool m_keyInPopup = false;
    QPoint m_lastPointer{-1, -1};
    QPointer<QQuickItem> m_aim;
    int m_missedPresses = 0;
    bool m_holdingPress = false;
};
