/*
 * Tests a collapsible settings section in a live scene. The host item holds the expanded flag: a
 * click makes the section signal the value it wants, the host stores it, and the binding hands it
 * back to the section. The fixture builds the QML anew for each load and finds items by object
 * name. The host also counts how often the content is completed, which tells rebuilt content from
 * content that was only hidden.
 */
#include "TestAppearance.h"

#include "support/QuickScene.h"

#include <QTest>

#include <gtest/gtest.h>


namespace {

// A host page that owns the expanded flag and counts how often the content is built.
class DisclosureSection : public ::testing::Test {
protected:
    // The subtitle is pasted in as a QML expression, so a text must bring its own quotes:
    // undefined means none, a pair of quotes an empty one. With the default duration of 0, end
    // values can be checked right after a click.
    void load(const QByteArray& subtitle = "undefined", bool expanded = false, int animationDuration = 0)
    {
        QString error;
        root = scene.load(R"(
import QtQuick
import QtQuick.Layouts
import QivletConfigUI
Item {
    id: host
    width: 500
    height: 400
    property bool expanded: )" + QByteArray(expanded ? "true" : "false") + R"(
    property int builds: 0
    QivletSettingsDisclosureSection {
        objectName: "section"
        width: host.width
        title: "权限与隐私"
        subtitle: )" + subtitle + R"(
        isExpanded: host.expanded
        onToggled: (value) => host.expanded = value
        animationDuration: )" + QByteArray::number(animationDuration) + R"(
        ColumnLayout {
            objectName: "content"
            spacing: 16
            Component.onCompleted: host.builds++
            Text { text: "麦克风" }
            Text { text: "辅助功能" }
        }
    }
}
)",
                          QSize(500, 400), &error);
        ASSERT_TRUE(root) << qPrintable(error);
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // Null while the section is collapsed, since the content does not exist then.
    QQuickItem* content() const { return item("section")->property("contentItem").value<QQuickItem*>(); }
    int builds() const { return root->property("builds").toInt(); }
    bool expanded() const { return root->property("expanded").toBool(); }
    qreal chevron() const { return item("disclosureChevron")->rotation(); }
    void clickHeader()
    {
        QQuickItem* header = item("disclosureHeader");
        // The click lands 40 from the header's left edge at half its height, mapped to the
        // window's coordinates that mouseClick expects.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, header->mapToScene(QPointF(40, header->height() / 2)).toPoint());
    }

    // Declared before the scene, so it is made first and outlives the items loaded there.
    TestAppearance appearance;
    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(DisclosureSection, BuildsItsContentOnlyWhileExpandedAndAnewEachTime)
{
    load();
    EXPECT_EQ(content(), nullptr);
    EXPECT_EQ(builds(), 0);
    EXPECT_EQ(chevron(), 0);

    struct Step {
        bool expanded;
        int builds;
    };
    // The count rises on opening alone: 1, 1, 2, 2. Content that was kept and hidden would stay at
    // 1.
    for (const Step step : {Step{true, 1}, Step{false, 1}, Step{true, 2}, Step{false, 2}}) {
        clickHeader();
        EXPECT_EQ(expanded(), step.expanded);
        EXPECT_EQ(content() != nullptr, step.expanded);
        EXPECT_EQ(builds(), step.builds);
        EXPECT_EQ(chevron(), step.expanded ? 90 : 0);
    }

    // The host changes its flag itself: the section follows.
    root->setProperty("expanded", true);
    ASSERT_NE(content(), nullptr);
    // Grabbing renders a frame, which brings the layout up to date before sizes and positions are
    // read.
    scene.window().grabWindow();
    EXPECT_EQ(content()->width(), 500);
    EXPECT_EQ(content()->mapToItem(item("section"), QPointF(0, 0)).y(), item("disclosureHeader")->height() + 12);
}

TEST_F(DisclosureSection, AbsentAndEmptySubtitlesLeaveTheTitleAlone)
{
    struct Case {
        QByteArray subtitle;
        bool shown;
    };
    const Case cases[] = {{"undefined", false}, {"\"\"", false}, {"\"系统权限一览\"", true}};
    qreal titleOnly = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString());
        load(c.subtitle);
        EXPECT_EQ(item("disclosureSubtitle")->isVisible(), c.shown);
        const qreal height = item("disclosureHeader")->height();
        // The first case has no subtitle, so its height is the measure for the later ones; it has
        // to stay first.
        if (titleOnly == 0)
            titleOnly = height;
        if (c.shown)
            EXPECT_GT(height, titleOnly);
        else
            EXPECT_EQ(height, titleOnly);
    }
}

TEST_F(DisclosureSection, TwoQuickClicksEndWhereTheyBegan)
{
    // With 180 ms of animation and no wait between the clicks, the second can arrive while the
    // section is still opening. The host's flag and the section's own must both end up false.
    load("undefined", false, 180);
    clickHeader();
    clickHeader();
    EXPECT_FALSE(expanded());
    EXPECT_FALSE(item("section")->property("isExpanded").toBool());
}

TEST_F(DisclosureSection, ExpandedBeforeTheFirstFrameShowsAtOnce)
{
    // A duration is set, yet nothing here waits: a section that starts expanded must have its
    // content, arrow angle and opacity at their end values straight after loading.
    load("undefined", true, 180);
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(builds(), 1);
    EXPECT_EQ(chevron(), 90);
    EXPECT_EQ(content()->opacity(), 1);
}
