// The info presenter's views in a scene: default colours by the notch style (outside
// any panel too), the ring's width by section and its one appearance, the expanded
// layout, the compact sides' labels, custom items, and the shared icon carried across
// an in-place change.

#include "NotchPrinters.h"
#include "SteppedAnimationDriver.h"
#include "foundation/ManualScheduler.h"
#include "notch/CorvaneInfo.h"
#include "notch/CorvaneInfoCompactViewModel.h"
#include "notch/CorvaneInfoIconMatch.h"
#include "notch/CorvaneInfoProgress.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SourceTree.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

#include <QEasingCurve>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const ScreenFrame kLaptopScreen{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 868), QStringLiteral("A")};

// Resolves against the colour scheme in force, so the expected colours hold in light and dark
// alike.
QColor systemColor(const char* name)
{
    return QivletSystemColors::resolve(QString::fromLatin1(name), QivletAppearance::shared().colorScheme());
}

// Scales the alpha instead of setting it: an opaque colour goes to 0.5, one at 0.6 to 0.3.
QColor halfOf(QColor color)
{
    color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

// Compares position and size one by one, each strictly within the tolerance, because animated
// geometry seldom lands on exact numbers.
bool near(const QRectF& a, const QRectF& b, qreal within = 0.5)
{
    return std::abs(a.x() - b.x()) < within && std::abs(a.y() - b.y()) < within
           && std::abs(a.width() - b.width()) < within && std::abs(a.height() - b.height()) < within;
}

// Maps from the item's own coordinates, so a transform on the item counts. Mapping its position
// and size through the parent leaves that transform out, and the icon tests rely on the
// difference.
QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The view must not be null; a view without a model object gives null.
QObject* modelOf(const QQuickItem* view) { return view->property("model").value<QObject*>(); }

// Can hold several presenters at once, each with a panel host of its own, while the scheduler,
// screens and scene are shared.
class InfoViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        screens.list = {kLaptopScreen};
        screens.axis = 900;
    }
    void TearDown() override
    {
        // Ends the driver only if drive() was called, so begin and end stay paired.
        if (driving)
            driver.end();
        // The scene's items are bound to the presenters, so they go before the presenters are
        // destroyed with the fixture.
        scene.clear();
    }

    // Unlike a single slot, the list keeps earlier presenters alive, and a returned reference
    // stays good as the list grows because the vector moves the pointers and not the objects.
    CorvaneInfo& make(CorvaneInfo::Contents contents, CorvaneStyle style = CorvaneStyle::notch(15, 20))
    {
        hosts.push_back(std::make_unique<RecordingCorvanePanelHost>());
        presenters.push_back(std::make_unique<CorvaneInfo>(Corvane::Services{*hosts.back(), scheduler, screens},
                                                           scene.engine(), std::move(contents),
                                                           CorvaneHoverBehavior::keepVisible(), style));
        return *presenters.back();
    }
    // Puts two import lines before the body, so line numbers in a QML error are two higher than in
    // the text passed in. A failed load is reported here but does not stop the test; callers
    // assert on the returned item.
    QQuickItem* load(const QByteArray& body, QSize size = QSize(800, 300))
    {
        QString error;
        QQuickItem* root = scene.load("import QtQuick\nimport CorvaneKit\n" + body, size, &error);
        EXPECT_TRUE(root) << qPrintable(error);
        return root;
    }
    // Call it before load(), so that the name is known when the QML bindings are first evaluated.
    void show(QObject* value, const char* name = "testInfo")
    {
        scene.engine().rootContext()->setContextProperty(QString::fromLatin1(name), value);
    }
    // The presenter compact, drawn by a notch panel's root view.
    QQuickItem* showCompactInPanel(CorvaneInfo& info)
    {
        // The state is settled before the view is loaded, so the panel's root view starts out
        // compact and has no change to animate.
        info.compactInPlace(kLaptopScreen);
        scheduler.advance(1s);
        show(&info);
        return load(R"(
Item {
    NotchContentView { controller: testInfo.internalCorvane; notchStyle: CorvaneStyles.notch(15, 20) }
}
)");
    }
    // From here on the test moves animations by hand with step(). Tests load their scene first and
    // then call this.
    void drive()
    {
        driver.begin();
        driving = true;
    }
    QQuickItem* find(QQuickItem* in, const char* name) const
    {
        return QuickScene::findItemIn(in, QString::fromLatin1(name));
    }

    ManualScheduler scheduler;
    FakeScreenLayout screens;
    // Held by pointer because each presenter keeps using its host, whose address must not change
    // when another is added.
    std::vector<std::unique_ptr<RecordingCorvanePanelHost>> hosts;
    SteppedAnimationDriver driver;
    bool driving = false;
    QuickScene scene;
    // After the scene's engine, so they go first.
    std::vector<std::unique_ptr<CorvaneInfo>> presenters;
};

// One presenter is drawn three times, so just the surroundings differ. The style is set on the
// enclosing item and reaches the view inside it; the last view has no such item around it.
const QByteArray kThreeEnvironments = R"(
Item {
    Item {
        CorvaneEnvironment.notchStyle: CorvaneStyles.notch(15, 20)
        CorvaneInfoInfoView { objectName: "notch"; corvane: testInfo }
    }
    Item {
        CorvaneEnvironment.notchStyle: CorvaneStyles.floating(20)
        CorvaneInfoInfoView { objectName: "floating"; corvane: testInfo }
    }
    CorvaneInfoInfoView { objectName: "outside"; corvane: testInfo }
}
)";

}  // namespace

TEST_F(InfoViews, DefaultColoursFollowTheNotchStyle)
{
    CorvaneInfo& info = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt.fill")), QStringLiteral("Title"),
                              QStringLiteral("Description")});
    show(&info);
    QQuickItem* root = load(kThreeEnvironments);
    ASSERT_TRUE(root);
    struct Case {
        const char* view;
        QColor title, description, icon;
    };
    const QColor white(Qt::white);
    // On the notch the texts are white, with the description at half alpha. Outside a panel the
    // system colours apply, the same as in the floating style.
    const Case defaults[] = {
        {"notch", white, halfOf(white), white},
        {"floating", systemColor("label"), systemColor("secondaryLabel"), systemColor("label")},
        {"outside", systemColor("label"), systemColor("secondaryLabel"), systemColor("label")},
    };
    for (const Case& c : defaults) {
        SCOPED_TRACE(c.view);
        QQuickItem* view = find(root, c.view);
        ASSERT_TRUE(view);
        EXPECT_EQ(modelOf(view)->property("titleColor").value<QColor>(), c.title);
        EXPECT_EQ(modelOf(view)->property("descriptionColor").value<QColor>(), c.description);
        EXPECT_EQ(modelOf(find(view, "infoIcon"))->property("color").value<QColor>(), c.icon);
        // The model's colour is compared above and the drawn text's here, so a binding missing
        // between the two would show.
        EXPECT_EQ(find(view, "infoTitle")->property("color").value<QColor>(), c.title);
    }

    // A text colour holds in every style, the description at half; the icon keeps its own.
    const QColor red(Qt::red);
    // The scene is not loaded again: the views already on screen have to follow the change.
    info.setTextColor(red);
    for (const Case& c : defaults) {
        SCOPED_TRACE(c.view);
        QQuickItem* view = find(root, c.view);
        EXPECT_EQ(modelOf(view)->property("titleColor").value<QColor>(), red);
        EXPECT_EQ(modelOf(view)->property("descriptionColor").value<QColor>(), halfOf(red));
        EXPECT_EQ(modelOf(find(view, "infoIcon"))->property("color").value<QColor>(), c.icon);
    }

    // A label's own colour wins over the default.
    info.setIcon(CorvaneInfoLabel::systemImage(QStringLiteral("bolt.fill"), QColor(Qt::green)));
    // The default on the notch is white and the text colour is still red, so green can come from
    // the label alone.
    EXPECT_EQ(modelOf(find(find(root, "notch"), "infoIcon"))->property("color").value<QColor>(), QColor(Qt::green));
}

TEST_F(InfoViews, TheRingIsWiderExpandedThanOnACompactSide)
{
    CorvaneInfoProgress progress(0.4);
    // The icon also serves as the compact leading label, so the three places each hold a ring
    // reading the same progress.
    CorvaneInfo& info = make({CorvaneInfoLabel::progress(&progress), QStringLiteral("Title"), std::nullopt, std::nullopt,
                              CorvaneInfoLabel::progress(&progress)});
    ASSERT_TRUE(showCompactInPanel(info));
    Corvane* controller = info.internalCorvane();
    // Expected line widths: 4 in the expanded view and 3 on either compact side.
    const std::pair<QQuickItem*, qreal> rings[] = {
        {controller->makeExpandedContent(), 4}, {controller->compactLeadingContent(), 3}, {controller->compactTrailingContent(), 3}};
    for (const auto& [content, thickness] : rings) {
        QQuickItem* ring = find(content, "progressRing");
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->property("thickness").toReal(), thickness);
    }
}

TEST_F(InfoViews, TheRingGrowsInOnceWhenFirstShown)
{
    CorvaneInfoProgress progress(0.25);
    // Kept in a variable so that a copy with the same id can be set further down.
    const CorvaneInfoLabel label = CorvaneInfoLabel::progress(&progress);
    scene.engine().rootContext()->setContextProperty(QStringLiteral("testLabel"), QVariant::fromValue(label));
    // The label sits in a hidden holder, so the ring exists before it has been on screen.
    QQuickItem* root = load(R"(
Item {
    Item {
        objectName: "holder"
        visible: false
        CorvaneInfoLabelView { objectName: "label"; width: 40; height: 40; label: testLabel }
    }
}
)");
    ASSERT_TRUE(root);
    drive();
    QQuickItem* view = find(root, "label");
    // A QPointer turns null if the ring is deleted, so the later comparison cannot be fooled by a
    // new ring that reuses the old address.
    QPointer<QQuickItem> ring = find(view, "progressRing");
    ASSERT_TRUE(ring);
    const auto arc = [&] { return ring->property("arcFraction").toReal(); };

    // Nothing happens while hidden.
    driver.step(2000);
    EXPECT_EQ(arc(), 0);
    EXPECT_FALSE(ring->property("isLoaded").toBool());

    find(root, "holder")->setVisible(true);
    // A zero step first, so the times that follow count from the moment the ring is shown.
    driver.step(0);
    driver.step(90);
    EXPECT_EQ(arc(), 0) << "the track alone for 0.1 s";
    // The curve the ring's entrance is expected to follow, built here to work out the halfway
    // value.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0.55), QPointF(0.45, 1), QPointF(1, 1));
    // Now 90 + 410 = 500 ms since showing. Less the 100 ms delay that is 400 of 800 ms, so
    // progress is 0.5; the next 400 ms complete the entrance at 900.
    driver.step(410);
    EXPECT_NEAR(arc(), 0.25 * curve.valueForProgress(0.5), 0.01);
    EXPECT_NEAR(ring->property("arcOpacity").toReal(), curve.valueForProgress(0.5), 0.01);
    driver.step(400);
    EXPECT_EQ(arc(), 0.25);
    EXPECT_EQ(ring->property("arcOpacity").toReal(), 1);

    // Later values are drawn at once.
    progress.setValue(0.75);
    EXPECT_EQ(arc(), 0.75);

    // A copy keeps the ring; a label of another id is a new ring, which grows in again.
    view->setProperty("label", QVariant::fromValue(CorvaneInfoLabel(label)));
    driver.step(0);
    EXPECT_EQ(find(view, "progressRing"), ring.data());
    // The progress object is the same and so is its value; the new id alone makes the view replace
    // its ring.
    view->setProperty("label", QVariant::fromValue(CorvaneInfoLabel::progress(&progress)));
    driver.step(0);
    QQuickItem* fresh = find(view, "progressRing");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, ring.data());
    EXPECT_EQ(fresh->property("arcFraction").toReal(), 0);
    // Longer than the 900 ms the entrance takes, so the new ring stands at the current value of
    // 0.75.
    driver.step(1000);
    EXPECT_EQ(fresh->property("arcFraction").toReal(), 0.75);
}

TEST_F(InfoViews, TheExpandedRow)
{
    CorvaneInfo& both = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt")), QStringLiteral("Title"),
                              QStringLiteral("A description")});
    CorvaneInfo& alone = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt")), QStringLiteral("Title")});
    CorvaneInfo& bare = make({std::nullopt, QStringLiteral("Title"), QStringLiteral("A description")});
    show(&both, "withDescription");
    show(&alone, "titleAlone");
    show(&bare, "noIcon");
    QQuickItem* root = load(R"(
Column {
    CorvaneInfoInfoView { objectName: "withDescription"; corvane: withDescription }
    CorvaneInfoInfoView { objectName: "titleAlone"; corvane: titleAlone }
    CorvaneInfoInfoView { objectName: "noIcon"; corvane: noIcon }
}
)");
    ASSERT_TRUE(root);
    // Gives an item's rectangle in the coordinates of its row, so the row's place in the column
    // does not matter. The named item must exist.
    const auto placeIn = [](QQuickItem* view, const char* name) {
        QQuickItem* item = QuickScene::findItemIn(view, QString::fromLatin1(name));
        return item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    };

    QQuickItem* withDescription = find(root, "withDescription");
    EXPECT_EQ(withDescription->height(), 40);
    const QRectF title = placeIn(withDescription, "infoTitle");
    const QRectF description = placeIn(withDescription, "infoDescription");
    // The icon fills the row's height of 40, which puts the texts at 40 + 10 = 50.
    EXPECT_EQ(placeIn(withDescription, "infoIcon"), QRectF(0, 0, 40, 40));
    EXPECT_EQ(title.x(), 50) << "10 points after the icon";
    EXPECT_EQ(description.x(), 50);
    EXPECT_GT(description.y(), title.bottom());
    // The row is 40 high, so its middle is at 20. The title and description are centred together,
    // not each on its own.
    EXPECT_NEAR((title.top() + description.bottom()) / 2, 20, 0.5) << "the pair centred in the row";
    // The row is as wide as its content: the wider of the two texts decides.
    EXPECT_EQ(withDescription->width(), 50 + std::max(title.width(), description.width()));

    QQuickItem* titleAlone = find(root, "titleAlone");
    // The description item exists without a text but is hidden, and the title then takes the
    // middle of the row alone.
    EXPECT_FALSE(find(titleAlone, "infoDescription")->isVisible());
    EXPECT_NEAR(placeIn(titleAlone, "infoTitle").center().y(), 20, 0.5);

    QQuickItem* noIcon = find(root, "noIcon");
    EXPECT_FALSE(find(noIcon, "infoIcon")->isVisible());
    // Without an icon the gap after it goes too, so the title starts at 0 and not at 10.
    EXPECT_EQ(placeIn(noIcon, "infoTitle").x(), 0);

    // The texts are translation keys, drawn as they are without a translation; changes show.
    EXPECT_EQ(find(titleAlone, "infoTitle")->property("text").toString(), QStringLiteral("Title"));
    alone.setTitle(QStringLiteral("Another"));
    EXPECT_EQ(find(titleAlone, "infoTitle")->property("text").toString(), QStringLiteral("Another"));
}

TEST_F(InfoViews, ACompactSideKeepsDrawingItsLastLabelWhileItLeaves)
{
    CorvaneInfo& info = make({std::nullopt, QStringLiteral("Title")});
    // The model is used without any view, so the label it keeps comes from the model itself.
    CorvaneInfoCompactViewModel model;
    model.setSide(CorvaneSection::CompactTrailing);
    model.setCorvane(&info);
    EXPECT_FALSE(model.isShown());
    EXPECT_FALSE(model.labelValue().isValid());

    const CorvaneInfoLabel label = CorvaneInfoLabel::systemImage(QStringLiteral("clock"));
    info.setCompactTrailing(label);
    EXPECT_TRUE(model.isShown());
    // isShown() and labelValue() are separate so that a side can fade out with its label: clearing
    // the label turns the first off and leaves the second as it was.
    EXPECT_EQ(CorvaneInfo::labelOfVariant(model.labelValue())->id(), label.id());
    info.setCompactTrailing(std::nullopt);
    EXPECT_FALSE(model.isShown());
    EXPECT_EQ(CorvaneInfo::labelOfVariant(model.labelValue())->id(), label.id()) << "still drawn as it leaves";

    // It comes and goes on the spring of the controller's last change.
    info.setCompactTrailing(label);
    // An in-place change leaves showSpring(false) as the controller's last spring, and the model
    // has to report that one.
    info.expandInPlace(kLaptopScreen);
    scheduler.advance(1s);
    EXPECT_EQ(model.spring(), Corvane::showSpring(false));
    // The leading side reads its own label.
    model.setSide(CorvaneSection::CompactLeading);
    EXPECT_FALSE(model.isShown());
}

TEST_F(InfoViews, ACustomItemIsMadeOnceAndShownWhereItsLabelIs)
{
    show(nullptr);
    // Both views are given one label made from one component. The second view starts hidden, so at
    // first there is a single place for the item to be.
    QQuickItem* root = load(R"(
Item {
    property int made: 0
    property var custom: CorvaneInfoLabels.content(badge)
    Component {
        id: badge
        Rectangle { objectName: "badge"; implicitWidth: 14; implicitHeight: 10; Component.onCompleted: made++ }
    }
    CorvaneInfoLabelView { objectName: "first"; width: 40; height: 40; label: parent.custom }
    CorvaneInfoLabelView { objectName: "second"; x: 100; width: 20; height: 20; label: parent.custom; visible: false }
}
)");
    ASSERT_TRUE(root);
    // Two views use the label, yet its component was created once, when the label was made.
    EXPECT_EQ(root->property("made").toInt(), 1);
    QQuickItem* first = find(root, "first");
    QQuickItem* badge = find(first, "badge");
    ASSERT_TRUE(badge);
    // Its own size, centred, no margin.
    EXPECT_EQ(badge->mapRectToItem(first, QRectF(0, 0, badge->width(), badge->height())), QRectF(13, 15, 14, 10));

    // One item: it goes to the label view that comes on screen.
    QQuickItem* second = find(root, "second");
    second->setVisible(true);
    EXPECT_EQ(find(second, "badge"), badge);
    // An item has one parent, so the first view loses it even though that view is still visible.
    EXPECT_FALSE(find(first, "badge"));
    EXPECT_EQ(root->property("made").toInt(), 1);
}

TEST_F(InfoViews, TheIconMatchPairsOnlyInPlaceWithANamespace)
{
    CorvaneInfo& pairing = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt")), QStringLiteral("Title")});
    Corvane* controller = pairing.internalCorvane();
    // Plain items with round positions stand in for the real icon and label, so the expected
    // rectangles can be worked out by hand.
    QQuickItem* root = load(R"(
Item {
    Item { objectName: "icon"; x: 300; y: 60; width: 40; height: 40 }
    Item { objectName: "leading"; x: 10; y: 4; width: 20; height: 20 }
}
)");
    ASSERT_TRUE(root);
    QQuickItem* icon = find(root, "icon");
    QQuickItem* leading = find(root, "leading");
    // Pairing is possible here because the presenter has no compact leading label and its icon
    // serves for both.
    CorvaneInfoIconMatch& match = *pairing.iconMatch();
    // Its own views first (they set their members as they are made), then these.
    controller->makeExpandedContent();
    // Replaces the items that the presenter's own views registered. In the other order those views
    // would take the places back.
    match.setItem(CorvaneInfoIconMatch::Icon, icon);
    match.setItem(CorvaneInfoIconMatch::CompactLeading, leading);
    // Expanded, the icon is the one arriving and the compact leading item is the place it comes
    // from.
    pairing.expandInPlace(kLaptopScreen);
    scheduler.advance(1s);

    EXPECT_FALSE(match.startRect(CorvaneInfoIconMatch::Icon).isValid()) << "no namespace yet";
    // Any id other than 0 would do; setting it is the one change between no start rectangle and a
    // valid one.
    controller->setNamespaceId(7);
    EXPECT_TRUE(match.isActive());
    // The start is the compact leading item's rectangle in the scene, not the icon's own.
    EXPECT_EQ(match.startRect(CorvaneInfoIconMatch::Icon).toRectF(), QRectF(10, 4, 20, 20));
    EXPECT_FALSE(match.startRect(CorvaneInfoIconMatch::CompactLeading).isValid()) << "not the source while expanded";
    leading->setVisible(false);
    EXPECT_FALSE(match.startRect(CorvaneInfoIconMatch::Icon).isValid()) << "the other is gone";
    leading->setVisible(true);

    // The way from the other's place to its own.
    const QRectF from(10, 4, 20, 20);
    // The transform works in the icon's own coordinates, so its result is moved by the icon's
    // position and then mapped through the parent to the scene, the order in which Qt Quick draws
    // it.
    const auto drawnAt = [&](qreal progress) {
        return icon->parentItem()->mapRectToScene(
            match.transformAt(icon, from, progress).mapRect(QRectF(0, 0, 40, 40)).translated(icon->position()));
    };
    EXPECT_EQ(drawnAt(0), from);
    // Halfway in both place and size: x (10 + 300) / 2 = 155, y (4 + 60) / 2 = 32, side (20 + 40)
    // / 2 = 30.
    EXPECT_EQ(drawnAt(0.5), QRectF(155, 32, 30, 30));
    EXPECT_EQ(drawnAt(1), QRectF(300, 60, 40, 40));

    // A presenter with its own compact leading label never pairs.
    CorvaneInfo& separate = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt")), QStringLiteral("Title"),
                                  std::nullopt, CorvaneInfoLabel::systemImage(QStringLiteral("clock"))});
    // The namespace is set as well, so the separate leading label is all that can keep the match
    // inactive.
    separate.internalCorvane()->setNamespaceId(8);
    EXPECT_FALSE(separate.iconMatch()->isActive());
}

TEST_F(InfoViews, AnInPlaceChangeCarriesTheIconAcross)
{
    // The second round is the counterpart: with a label of its own on the compact side, the icon
    // must not travel.
    for (const bool separateLeading : {false, true}) {
        SCOPED_TRACE(separateLeading ? "own compact leading label" : "the icon doubles as the compact label");
        CorvaneInfo& info = make({CorvaneInfoLabel::systemImage(QStringLiteral("bolt")), QStringLiteral("Title"),
                                  std::nullopt,
                                  separateLeading ? std::optional(CorvaneInfoLabel::systemImage(QStringLiteral("clock")))
                                                  : std::nullopt});
        ASSERT_TRUE(showCompactInPanel(info));
        // The driver stays on from the first round, so it must not be begun again in the second.
        if (!driving)
            drive();
        driver.step(0);
        // Lets whatever the scene started on loading finish, so the compact label is measured at
        // rest.
        driver.step(2000);
        const Corvane* controller = info.internalCorvane();
        // The test sets no namespace itself: showing the presenter in a panel has to provide one,
        // since without it the icon would not pair.
        ASSERT_NE(controller->namespaceId(), 0);
        QQuickItem* compact = find(controller->compactLeadingContent(), "compactLabel");
        ASSERT_TRUE(compact);
        ASSERT_TRUE(compact->isVisible());
        // Measured before the expansion, while the compact label still stands in its place.
        const QRectF compactAt = sceneRect(compact);

        // The first expansion makes the icon, into the panel that shows the label.
        info.expandInPlace(kLaptopScreen);
        // Runs what is due without moving the clock, and no animation step follows, so the icon is
        // caught at the very start of its way.
        scheduler.runDue();
        ASSERT_EQ(controller->state(), CorvaneState::Expanded);
        QQuickItem* icon = find(controller->expandedContent(), "infoIcon");
        ASSERT_TRUE(icon);
        ASSERT_TRUE(icon->isVisible());
        // Taken through the parent from position and size, so the transform that carries the icon
        // is left out and this is where it will end up.
        const QRectF ownPlace = icon->parentItem()->mapRectToScene(QRectF(icon->position(), icon->size()));
        if (separateLeading) {
            EXPECT_TRUE(near(sceneRect(icon), ownPlace)) << "laid out alone";
        } else {
            EXPECT_TRUE(near(sceneRect(icon), compactAt)) << "starts where the compact label stood";
            // The two places have to differ, or the check above would pass for an icon that never
            // moved.
            EXPECT_FALSE(near(compactAt, ownPlace));
        }
        driver.step(0);
        // The spring's full length plus 20 ms to spare, after which no transform may be left on
        // the icon.
        driver.step(Corvane::showSpring(false).duration() + 20);
        EXPECT_TRUE(near(sceneRect(icon), icon->parentItem()->mapRectToScene(QRectF(icon->position(), icon->size()))))
            << "at its own place in the end";
        // The next round puts another presenter under the same context name, so the old scene goes
        // first. The old presenter itself lives on in the fixture's list.
        scene.clear();
    }
}

TEST(CorvaneKitQml, TheInfoFixtureLoadsWithoutWarnings)
{
    // Without presenters the gallery stays empty; the views load through the module check.
    const QUrl fixture = QUrl::fromLocalFile(SourceTree::path(QStringLiteral("tests/notch/fixtures/InfoViews.qml")));
    const QStringList warnings = QmlLoadCheck::warnings(fixture);
    // The warnings are joined into the failure message, so a broken fixture names its problem in
    // the test output.
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
}
