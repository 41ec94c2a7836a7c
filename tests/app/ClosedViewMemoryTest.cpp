#include "app/ClosedViewMemory.h"
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// A pane or sheet the view loader lets go gives its memory back once, a while after
// the last of a run of closes; a view that is only built asks for nothing.
TEST(ClosedViewMemory, AViewLetGoIsReleasedOnceAfterTheLastCloseSettles)
{
    ManualStandardScheduler manual;
    QTemporaryDir folder;
    const auto view = [&](const QString& name) {
        QFile file(folder.filePath(name + QStringLiteral(".qml")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { objectName: \"" + name.toUtf8() + "\" }\n");
        return QUrl::fromLocalFile(file.fileName()).toString();
    };
    const QString first = view(QStringLiteral("first")), second = view(QStringLiteral("second"));

    QuickScene scene;
    QQuickItem* loader = scene.load("import QivletConfig\nViewLoader {}\n", {200, 200});
    ASSERT_TRUE(loader);
    auto* memory = scene.engine().singletonInstance<ClosedViewMemory*>(qmlTypeId("QivletConfig", 1, 0, "ClosedViewMemory"));
    ASSERT_TRUE(memory);
    int releases = 0;
    memory->setRelease([&releases] { ++releases; });
    const auto show = [loader](const QString& file) {
        QMetaObject::invokeMethod(loader, "show", Q_ARG(QVariant, file), Q_ARG(QVariant, QVariantMap()));
    };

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

    loader->setProperty("source", QUrl());
    manual.scheduler.advance(ClosedViewMemory::kSettle);
    EXPECT_EQ(releases, 2) << "a view let go for none";
}
