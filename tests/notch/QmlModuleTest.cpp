// The kit's QML: every file loads cleanly, and the transition inserts and removes its
// child through the active modifiers.

#include "SteppedAnimationDriver.h"
#include "notch/CorvaneSpring.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SourceTree.h"

#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

TEST(CorvaneKitQml, EveryFileLoadsWithoutWarnings)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/CorvaneKit"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QStringList warnings = QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("CorvaneKit"), file));
        EXPECT_TRUE(warnings.isEmpty()) << qPrintable(file) << ": " << qPrintable(warnings.join('\n'));
    }
}

namespace {

bool sameRect(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3 && std::abs(a.width() - b.width()) < 1e-3
           && std::abs(a.height() - b.height()) < 1e-3;
}

class Transition : public ::testing::Test {
protected:
    void TearDown() override { driver.end(); }
    void SetUp() override
    {
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testSpring"),
                                                         QVariant::fromValue(CorvaneSpring(0.4, 0.85)));
        QString error;
        root = scene.load(R"(
import QtQuick
import CorvaneKit
Item {
    property alias transition: transition
    CorvaneTransition {
        id: transition
        objectName: "transition"
        spring: testSpring
        blur: 10
        xScale: 1
        yScale: 0.6
        anchor: Qt.point(0.5, 0)
        removalYScale: 0.9
        Rectangle { objectName: "content"; implicitWidth: 200; implicitHeight: 60; color: "white" }
    }
}
)",
                          QSize(300, 200), &error);
        ASSERT_TRUE(root) << qPrintable(error);
        transition = scene.find(QStringLiteral("transition"));
        content = scene.find(QStringLiteral("content"));
        ASSERT_TRUE(transition && content);
        body = content->parentItem();
        // After the window's render loop has put its own in place.
        driver.begin();
    }

    QObject* settling() const
    {
        for (QObject* child : transition->findChildren<QObject*>())
            if (child->inherits("QQuickNumberAnimation"))
                return child;
        return nullptr;
    }
    // The body's scale transform, mapped: where the top-left and bottom-right corners land.
    QRectF mappedBody() const { return body->mapRectToItem(transition, QRectF(0, 0, body->width(), body->height())); }

    SteppedAnimationDriver driver;
    QuickScene scene;
    QQuickItem* root = nullptr;
    QQuickItem* transition = nullptr;
    QQuickItem* content = nullptr;
    QQuickItem* body = nullptr;
};

}  // namespace

TEST_F(Transition, RunsOnItsSpring)
{
    QObject* anim = settling();
    ASSERT_TRUE(anim);
    const CorvaneSpring spring(0.4, 0.85);
    EXPECT_EQ(anim->property("duration").toInt(), spring.duration());
    const QEasingCurve easing = anim->property("easing").value<QEasingCurve>();
    EXPECT_EQ(easing.type(), QEasingCurve::Custom);
    EXPECT_EQ(easing.valueForProgress(0.3), spring.easing().valueForProgress(0.3));
}

TEST_F(Transition, InsertsFromTheActiveModifiersAndRemovesBackToThem)
{
    const CorvaneSpring spring(0.4, 0.85);
    // Absent: no size, nothing drawn.
    EXPECT_FALSE(transition->property("present").toBool());
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(transition->implicitWidth(), 0);

    transition->setProperty("shown", true);
    EXPECT_TRUE(transition->property("present").toBool());
    EXPECT_TRUE(transition->property("running").toBool());
    EXPECT_EQ(transition->implicitWidth(), 200);
    transition->setSize(QSizeF(200, 60));
    // At the start: faded out, squeezed to 0.6 of its height towards the top.
    EXPECT_EQ(body->opacity(), 0);
    EXPECT_TRUE(sameRect(mappedBody(), QRectF(0, 0, 200, 36)));
    EXPECT_FALSE(body->property("layer").value<QObject*>()->property("enabled").toBool())
        << "no effect layer on the software renderer";

    // Half way in time the spring has done most of its way.
    driver.step(0);
    driver.step(spring.duration() / 2);
    EXPECT_NEAR(body->opacity(), spring.value(spring.duration() / 2 / 1000.0), 0.01);
    driver.step(spring.duration());
    EXPECT_FALSE(transition->property("running").toBool());
    EXPECT_EQ(body->opacity(), 1);
    EXPECT_TRUE(sameRect(mappedBody(), QRectF(0, 0, 200, 60)));

    // Removal: still there while it runs, starting from rest, and never gone for a moment
    // on the way (a view that tells when it comes on screen would tell it again); gone
    // once it ends, at its own scale.
    int visibilityChanges = 0;
    QObject::connect(content, &QQuickItem::visibleChanged, content, [&] { ++visibilityChanges; });
    transition->setProperty("shown", false);
    EXPECT_EQ(visibilityChanges, 0);
    EXPECT_TRUE(transition->property("present").toBool());
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(body->opacity(), 1);
    driver.step(spring.duration() + 1);
    EXPECT_FALSE(transition->property("present").toBool());
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(transition->implicitWidth(), 0);
    EXPECT_TRUE(sameRect(mappedBody(), QRectF(0, 0, 200, 54)));
}

TEST_F(Transition, ARemovalDuringTheInsertionTurnsBackFromWhereItStands)
{
    const CorvaneSpring spring(0.4, 0.85);
    transition->setProperty("shown", true);
    driver.step(0);
    driver.step(100);
    const qreal reached = transition->property("progress").toReal();
    EXPECT_NEAR(reached, spring.value(0.1), 0.01);

    // The spring starts again, at rest, from the point reached: no jump, and at first
    // slower than the spring was going.
    transition->setProperty("shown", false);
    driver.step(0);
    EXPECT_NEAR(transition->property("progress").toReal(), reached, 1e-6);
    driver.step(20);
    const qreal back = reached - transition->property("progress").toReal();
    EXPECT_NEAR(back, reached * spring.value(0.02), 0.01);
    EXPECT_TRUE(transition->property("present").toBool());
    driver.step(spring.duration());
    EXPECT_FALSE(transition->property("present").toBool());
}

TEST(CorvaneKitQml, TheShapesFixtureLoadsWithoutWarnings)
{
    const QUrl fixture = QUrl::fromLocalFile(SourceTree::path(QStringLiteral("tests/notch/fixtures/NotchShapes.qml")));
    const QStringList warnings = QmlLoadCheck::warnings(fixture);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
}
