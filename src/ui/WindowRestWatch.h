#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Lets the window it is placed in rest (WindowRest): after a while without use the
// window's looping previews hold their frame until the next input. A window opts in
// by holding one. It draws nothing and takes no input.
class WindowRestWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowRestWatch(QQuickItem* parent = nullptr);
    ~WindowRestWatch() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> m_window;
};
