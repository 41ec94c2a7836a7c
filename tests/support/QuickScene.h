#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>

#include <memory>

// A QML item laid out in a shown offscreen window with the software renderer, on an
// engine that finds the modules compiled into the test.
class QuickScene {
public:
    QuickScene();

    // Creates the item from `qml` (an error fails the calling test through
    // `errorString`), puts it in the window at `size` and lets its layouts settle.
    // The previous item goes first.
    QQuickItem* load(const QByteArray& qml, QSize size, QString* errorString = nullptr);
    void clear() { m_root.reset(); }
    // A left click (press and release) in the middle of `item`.
    void click(QQuickItem* item);

    QQuickItem* root() const { return m_root.get(); }
    QQuickWindow& window() { return m_window; }
    QQmlEngine& engine() { return m_engine; }

    template <typename T = QQuickItem>
    T* find(const QString& objectName) const
    {
        return m_root ? m_root->findChild<T*>(objectName) : nullptr;
    }

    // Through the item tree, which also holds what the object tree does not: the
    // delegates of a Repeater.
    QQuickItem* findItem(const QString& objectName) const { return m_root ? findItemIn(m_root.get(), objectName) : nullptr; }
    static QQuickItem* findItemIn(QQuickItem* parent, const QString& objectName);

private:
    // Chooses the software renderer before the first window; once per process.
    struct SoftwareRenderer {
        SoftwareRenderer();
    };
    SoftwareRenderer m_renderer;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};
