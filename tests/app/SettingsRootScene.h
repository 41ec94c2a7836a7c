#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// The settings window's root view, laid out in a shown offscreen window with the
// software renderer. Items of loaders, repeaters and popups are found through the
// window's item tree.
class SettingsRootScene {
public:
    SettingsRootScene() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Creates the root (a type of the application's module) at `size` with the
    // given properties; a failure fails the test.
    void load(QSize size, const QVariantMap& properties = {}, const QString& type = QStringLiteral("QivletSettingsRootView"))
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport QivletConfig\n%3 { width: %1; height: %2 }\n")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(type)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/settings-root.qml")));
        // Creating from a component that failed to load crashes: its errors fail the test.
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        ASSERT_TRUE(root) << qPrintable(component.errorString());
        root->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        settle();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        window.grabWindow();
    }

    // The settings root's model (QivletSettingsRootViewModel).
    QObject* model() const { return root ? root->property("model").value<QObject*>() : nullptr; }

    // The first item of that name; with `shownOnly`, among the visible ones only.
    static QQuickItem* find(QQuickItem* from, const QString& name, bool shownOnly = true)
    {
        if (from->objectName() == name && (!shownOnly || from->isVisible()))
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name, shownOnly))
                return found;
        return nullptr;
    }
    QQuickItem* item(const QString& name, bool shownOnly = true) { return find(window.contentItem(), name, shownOnly); }

    static QRectF sceneRect(QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }
    // A left click at the item's centre.
    void click(QQuickItem* i)
    {
        ASSERT_TRUE(i);
        const QPointF at = sceneRect(i).center();
        const QPointF global = window.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&window, &release);
        settle();
    }

private:
    // Chooses the software renderer before the first window; once per process.
    struct SoftwareRenderer {
        SoftwareRenderer()
        {
            static const bool chosen = [] {
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
                return true;
            }();
            Q_UNUSED(chosen);
        }
    };
    SoftwareRenderer m_renderer;

public:
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};
