#pragma once

#include <QList>
#include <QPoint>
#include <QString>

struct _XDisplay;

// The user's hands on the X display: pointer moves, left clicks and key strokes sent
// through the test extension on a connection of its own, so that they reach the
// application the way a person's do (through the server, to the window under the
// pointer or with the focus).
class RoadInput {
public:
    // Waits up to 20 s for the display (it may still be starting).
    RoadInput();
    ~RoadInput();
    RoadInput(const RoadInput&) = delete;
    RoadInput& operator=(const RoadInput&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void moveTo(QPoint global);
    void pressLeft();
    void releaseLeft();
    void tapEscape();
    // A stroke of the key with that X key symbol, the modifier keys given held around it.
    void tapKey(unsigned long keysym, const QList<unsigned long>& held = {});
    // Types printable ASCII text key by key, with Shift where a character needs it;
    // false (nothing typed) when the display's keyboard map lacks a character.
    bool type(const QString& text);

    // Asks the X window `window` to close as a window manager's close button does
    // (WM_DELETE_WINDOW), which works on a display without one as well.
    void closeWindow(unsigned long window);

    // Whether the X window `window` is the topmost shown child of the root at
    // `global`, so that a click there reaches it.
    bool isTopmostAt(QPoint global, unsigned long window) const;
    // The top-level X window the server has under the pointer, which a press goes to
    // (shapes that let the pointer through taken into account); 0 for the root.
    unsigned long windowUnderPointer() const;

private:
    void flush();

    _XDisplay* m_display = nullptr;
};
