#include "app/ClosedViewMemory.h"
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"

#include <QFile>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace closedviewmemory {

// Views in a folder of their own, each an item named as its file, and the view loader
// that shows them in a scene.
struct Views {
    QString write(const QString& name, const QByteArray& objectName)
    {
        QFile file(folder.filePath(name + QStringLiteral(".qml")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { objectName: \"" + objectName + "\" }\n");
        return QUrl::fromLocalFile(file.fileName()).toString();
    }
    QString write(const QString& name) { return write(name, name.toUtf8()); }

    bool load()
    {
        loader = scene.load("import QivletConfig\nViewLoader {}\n", {200, 200});
        memory = scene.engine().singletonInstance<ClosedViewMemory*>(qmlTypeId("QivletConfig", 1, 0, "ClosedViewMemory"));
        return loader && memory;
    }
    void show(const QString& file)
    {
        QMetaObject::invokeMethod(loader, "show", Q_ARG(QVariant, file), Q_ARG(QVariant, QVariantMap()));
    }
    QString shown() const
    {
        const auto* item = loader->property("item").value<QQuickItem*>();
        return item ? item->objectName() : QString();
    }

    QTemporaryDir folder;
    QuickScene scene;
    QQuickItem* loader = nullptr;
    ClosedViewMemory* memory = nullptr;
};

}  // namespace closedviewmemory

using closedviewmemory::Views;

// A pane or sheet the view loader lets go gives its memory back once, a while after
// the last of a run of closes; a view that is only built asks for nothing; the start's
// end asks for a release as a close does.
TEST(ClosedViewMemory, AViewLetGoIsReleasedOnceAfterTheLastCloseSettles)
{
    ManualStandardScheduler manual;
    Views views;
    const QString first = views.write(QStringLiteral("first")), second = views.write(QStringLiteral("second"));
    ASSERT_TRUE(views.load());
    int releases = 0;
    views.memory->setRelease([&releases] { ++releases; });
    const auto show = [&views](const QString& file) { views.show(file); };

    show(first);
    manual.scheduler.advance(ClosedViewMemory::kSettle);
    EXPECT_EQ(releases, 0) << "a view built is no view closed";

    show(second);
    manual.scheduler.advance(ClosedViewMemory::kSettle / 2);
    show(first);
    manual.scheduler.advance(ClosedViewMemory::kSettle - 1ms);
    EXPECT_EQ(releases, 0) << "not before the last close has settled";
    manual.scheduler.advance(1ms);
    EXPECT_EQ(releases, 1) << "two closes, one release";

    views.loader->setProperty("source", QUrl());
    manual.scheduler.advance(ClosedViewMemory::kSettle);
    EXPECT_EQ(releases, 2) << "a view let go for none";

    views.memory->startEnded();
    manual.scheduler.advance(ClosedViewMemory::kSettle - 1ms);
    EXPECT_EQ(releases, 2) << "the start's end settles as a close does";
    manual.scheduler.advance(1ms);
    EXPECT_EQ(releases, 3);
}

// A user still at the window (moving, clicking, typing) holds the release back until
// they have left it alone as long as a close must settle; once it ran, input asks for nothing.
TEST(ClosedViewMemory, InputWhileAReleaseWaitsHoldsItBackUntilTheUserHasRestedAsLong)
{
    ManualStandardScheduler manual;
    Views views;
    const QString first = views.write(QStringLiteral("first")), second = views.write(QStringLiteral("second"));
    ASSERT_TRUE(views.load());
    int releases = 0;
    views.memory->setRelease([&releases] { ++releases; });
    QSignalSpy released(views.memory, &ClosedViewMemory::released);
    QWindow& window = views.scene.window();
    const QPointF at(20, 20);
    const auto send = [&window](QEvent&& event) { QCoreApplication::sendEvent(&window, &event); };
    using Input = std::function<void()>;
    const std::vector<std::pair<const char*, Input>> inputs{
        {"a move", [&] { send(QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier)); }},
        {"a press", [&] { send(QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier)); }},
        {"a key", [&] { send(QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier)); }},
    };

    views.show(first);
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        const int before = releases;
        views.show(views.shown() == QLatin1String("first") ? second : first);
        EXPECT_TRUE(views.memory->releasePending());
        manual.scheduler.advance(ClosedViewMemory::kSettle - 10ms);
        input();
        manual.scheduler.advance(10ms);
        EXPECT_EQ(releases, before) << "the user is still there";
        manual.scheduler.advance(ClosedViewMemory::kSettle - 10ms - 1ms);
        EXPECT_EQ(releases, before);
        manual.scheduler.advance(1ms);
        EXPECT_EQ(releases, before + 1) << "as long after the last input as after a close";
        EXPECT_FALSE(views.memory->releasePending());
    }
    EXPECT_EQ(released.count(), int(inputs.size()));

    inputs.front().second();
    manual.scheduler.advance(ClosedViewMemory::kSettle * 4);
    EXPECT_EQ(releases, int(inputs.size())) << "input with no view closed asks for no release";
}

// The release as the application runs it: what the closed view's component held goes,
// so the view shown again is read again (here from a file changed meanwhile), and the
// part off the GUI thread reports its end.
TEST(ClosedViewMemory, TheReleaseDropsTheComponentsOfViewsLetGoAndSaysWhenItHasEnded)
{
    Views views;
    const QString first = views.write(QStringLiteral("first")), second = views.write(QStringLiteral("second"));
    ASSERT_TRUE(views.load());
    QSignalSpy released(views.memory, &ClosedViewMemory::released);

    views.show(first);
    views.show(second);
    ASSERT_EQ(views.shown().toStdString(), "second");
    views.write(QStringLiteral("first"), "first, read again");
    ASSERT_TRUE(views.memory->releasePending());
    ASSERT_TRUE(released.wait(10000));
    EXPECT_FALSE(views.memory->releasePending());

    views.show(first);
    EXPECT_EQ(views.shown().toStdString(), "first, read again");
}
