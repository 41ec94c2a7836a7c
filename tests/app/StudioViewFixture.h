/*
 * Puts a studio view into a QuickScene window and drives it with synthetic mouse and key events.
 * show() prepares the studio first, then loads QML that reaches it through the testStudio context
 * property. The other helpers look items up by object name under the window's content item, so
 * they need a loaded scene. Clicks settle the scene afterwards, while keys leave that to the
 * caller.
 */
#pragma once

#include "../studio/StudioFixture.h"

#include "support/QuickScene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>

// The studio view on a studio of the simulated keyboard, in a window of the main
// window's minimum size.
class StudioViewFixture : public StudioFixture {
protected:
    void show(QivletStudioPresentation presentation, const QString& generation = QStringLiteral("zv1"))
    {
        setGeneration(generation);
        sim.connected();
        makeStudio(presentation);
        // Set before the load, because the QML resolves testStudio while the view is being
        // created.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testStudio"), studio.get());
        QString error;
        ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\n"
                               "QivletStudioView { width: 1180; height: 680; studio: testStudio }\n",
                               QSize(1180, 680), &error))
            << qPrintable(error);
        settle();
    }
    void TearDown() override
    {
        // The QML holds a plain pointer to the studio, so the scene has to go first.
        scene.clear();
        studio.reset();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // Grabbing renders a frame at once, which brings item layout up to date before positions
        // are read.
        scene.window().grabWindow();
    }
    QQuickItem* item(const QString& name) { return find(scene.window().contentItem(), name); }
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // The search is depth first and the first visible match wins, so a hidden item of the same
        // name does not shadow a shown one.
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return nullptr;
    }
    QString text(const QString& name)
    {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    QPoint centre(QQuickItem* i) const { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, scene.window().mapToGlobal(at), Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(&scene.window(), &event);
    }
    void click(const QString& name)
    {
        QQuickItem* i = item(name);
        ASSERT_TRUE(i) << qPrintable(name);
        mouse(QEvent::MouseButtonPress, centre(i), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, centre(i), Qt::NoButton);
        settle();
    }
    void doubleClick(const QString& name)
    {
        QQuickItem* i = item(name);
        ASSERT_TRUE(i) << qPrintable(name);
        // Taken once, so all five events land on the same point even if the first click moves the
        // item.
        const QPoint at = centre(i);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Qt delivers the double click in addition to the second press, not in place of it.
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        settle();
    }
    void key(int code, const QString& text = {})
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier, text);
            QCoreApplication::sendEvent(&scene.window(), &event);
        }
    }

    void type(const char* text)
    {
        // Takes one byte per key, so it suits ASCII text: 'a' is sent as code 65 (Qt::Key_A) with
        // the text "a".
        for (const char* c = text; *c; ++c)
            key(QChar(*c).toUpper().unicode(), QString(QChar(*c)));
    }

    QuickScene scene;
};
