// The screens' change notification: what Qt reports within one turn of the event loop
// reaches every observer once; the test double tells at once.

#include "platform/FakeScreenLayout.h"
#include "platform/QtScreenLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(ScreenLayout, SignalsOfOneTurnReachEveryObserverOnce)
{
    QtScreenLayout layout;
    int first = 0;
    int second = 0;
    QObject::connect(&layout, &ScreenLayout::changed, [&first] { ++first; });
    QObject::connect(&layout, &ScreenLayout::changed, [&second] { ++second; });
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);

    // The signals are emitted by hand with the current values, so no screen really changes; three
    // different sources have to merge into one notification.
    emit screen->geometryChanged(screen->geometry());
    emit screen->availableGeometryChanged(screen->availableGeometry());
    emit qGuiApp->primaryScreenChanged(screen);
    EXPECT_EQ(first, 0) << "told in the next turn, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A later change must be told again, so the merging may not stay latched after the first
    // delivery; the extra turn afterwards shows that nothing is left queued.
    emit screen->geometryChanged(screen->geometry());
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 2);
}

TEST(ScreenLayout, FramesCarryTheScreensName)
{
    QtScreenLayout layout;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // Equal sizes, with a primary screen known to exist, mean that neither list is empty when
    // first() is read below.
    ASSERT_EQ(layout.screens().size(), QGuiApplication::screens().size());
    EXPECT_EQ(layout.mainScreen()->name, screen->name());
    EXPECT_EQ(layout.screens().first().name, QGuiApplication::screens().first()->name());
}

TEST(ScreenLayout, TheDoubleTellsOnDemand)
{
    FakeScreenLayout layout;
    int told = 0;
    QObject::connect(&layout, &ScreenLayout::changed, [&told] { ++told; });
    // No event loop runs here: each call reaches the observer before it returns, and two calls are
    // not merged into one.
    layout.notifyChanged();
    layout.notifyChanged();
    EXPECT_EQ(told, 2);
}
