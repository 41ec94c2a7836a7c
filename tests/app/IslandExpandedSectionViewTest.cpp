/*
 * Clicks through the island tab's expanded-island pages inside the complete settings root and
 * compares what is drawn with the route, the stored settings and the library's model. SetUp leads
 * each test to the same starting page, and the tests go on from there by object name. One test
 * covers the switches and the slider, the other the component library and the way to its subpages
 * and back.
 */
#include "InstalledSystemSound.h"
#include "SettingsRootScene.h"

#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace S = NimboBarIslandAppearanceSettings;

// The island tab's expanded-island section in the settings root, in a home of its own.
class IslandExpandedSectionView : public ::testing::Test {
protected:
    // The tab has to be open before its segment can be clicked, so the order of the two clicks is
    // fixed.
    void SetUp() override
    {
        scene.load(QSize(1180, 1600));
        click("tabRow_dynamicIsland");
        click("islandSegment_islandConfig");
    }

    QQuickItem* item(const QString& name) { return scene.item(name); }
    // Rows reuse names such as moveUp and moduleSwitch, so a control is looked up below its own
    // row. The result is null if the row is absent.
    QQuickItem* inside(const QString& parent, const QString& name)
    {
        QQuickItem* p = item(parent);
        return p ? SettingsRootScene::find(p, name, false) : nullptr;
    }
    void click(const QString& name)
    {
        // Puts the item's name into any failure raised during the click, which otherwise would not
        // say which step broke.
        SCOPED_TRACE(name.toStdString());
        scene.click(item(name));
    }
    QString route() const { return scene.model()->property("dynamicIslandRoute").toString(); }
    QString shownTitle()
    {
        QQuickItem* title = item("scaffoldTitle");
        return title ? title->property("text").toString() : QString();
    }
    // Reads the module names from the pane's model, not from the drawn rows, so it works only
    // while the library page is open.
    QStringList enabledRows()
    {
        QStringList rows;
        for (const QVariant& row : item("componentLibraryPane")->property("model").value<QObject*>()->property("enabledModules").toList())
            rows << row.toMap().value("module").toString();
        return rows;
    }

    InstalledSystemSound f;
    SettingsRootScene scene;
};

}  // namespace

TEST_F(IslandExpandedSectionView, TheSwitchesAndTheSliderStoreWhatTheyShow)
{
    EXPECT_EQ(shownTitle(), "展开岛配置");
    // The row does not exist until the disclosure has been opened.
    EXPECT_FALSE(item("hapticFeedbackSwitchRow"));
    click("disclosureHeader");
    // The section opens gradually. Its controls are still moving until the openness is 1, and a
    // click aimed too early could miss them; if the time runs out, the test stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("moreInteractionSection")->property("openness").toDouble() == 1; }));
    scene.settle();
    EXPECT_EQ(item("hoverDelayValue")->property("text").toString(), "0.1 s");
    EXPECT_EQ(item("behaviorWidthValue")->property("text").toString(), "450 pt");

    QQuickItem* haptic = inside("hapticFeedbackSwitchRow", "rowSwitch");
    scene.click(haptic);
    EXPECT_EQ(UserDefaults::standard().boolValue(S::hapticFeedbackKey), false);
    EXPECT_FALSE(haptic->property("checked").toBool());
    // Written elsewhere, the switch follows.
    S::setHapticFeedbackEnabled(true);
    scene.settle();
    EXPECT_TRUE(haptic->property("checked").toBool());

    // A click at the slider's middle stores its step there.
    scene.click(item("hoverDelaySlider"));
    const qint64 stored = S::hoverExpandDelayMs();
    // The exact pixel hit is left open, the step is not: only 1000 and 1100 lie between the bounds
    // and divide by 100. The label then reads "1.0 s" or "1.1 s".
    EXPECT_GT(stored, 900);
    EXPECT_LT(stored, 1200);
    EXPECT_EQ(stored % 100, 0);
    EXPECT_EQ(item("hoverDelayValue")->property("text").toString(), QString::number(stored / 1000.0, 'f', 1) + " s");

    click("displayLinkRow");
    EXPECT_EQ(route(), "display");
}

TEST_F(IslandExpandedSectionView, TheLibraryMovesAndSwitchesModulesAndARefusedSwitchSpringsBack)
{
    click("componentLibraryRow");
    ASSERT_EQ(route(), "componentLibrary");
    EXPECT_EQ(shownTitle(), "组件库");
    EXPECT_TRUE(item("allModulesEnabled"));
    // The first row has nowhere to go up and the last nowhere to go down.
    EXPECT_FALSE(inside("enabledModule_lightStrip", "moveUp")->isEnabled());
    EXPECT_FALSE(inside("enabledModule_magneticBase", "moveDown")->isEnabled());

    scene.click(inside("enabledModule_focusChip", "moveUp"));
    EXPECT_EQ(enabledRows(), (QStringList{"focusChip", "lightStrip", "oledPet", "keyPad", "magneticBase"}));
    scene.click(inside("enabledModule_lightStrip", "moduleSwitch"));
    EXPECT_EQ(enabledRows(), (QStringList{"focusChip", "oledPet", "keyPad", "magneticBase"}));
    ASSERT_TRUE(item("disabledModule_lightStrip"));
    EXPECT_FALSE(item("allModulesEnabled"));
    // The row is now found under its disabled name. Switched on again, lightStrip returns to the
    // front and not to second place, where it stood before: its earlier position is not
    // remembered.
    scene.click(inside("disabledModule_lightStrip", "moduleSwitch"));
    EXPECT_EQ(enabledRows(), (QStringList{"lightStrip", "focusChip", "oledPet", "keyPad", "magneticBase"}));

    // The pet's switch is off limits; were it moved, the refusal shows and it stays on.
    QQuickItem* pet = inside("enabledModule_oledPet", "moduleSwitch");
    EXPECT_FALSE(pet->isEnabled());
    // A disabled switch would swallow the click, so it is enabled by hand to reach the model's own
    // refusal. The switch must end up checked even though the click was delivered.
    pet->setEnabled(true);
    scene.click(pet);
    EXPECT_TRUE(pet->property("checked").toBool());
    EXPECT_EQ(item("libraryStatusMessage")->property("text").toString(), "OLED Pet 为展开岛核心，不可关闭");
    EXPECT_EQ(S::enabledExpandedModules().size(), 5);

    // Rows without a destination lead nowhere; the key pad's and the pet's lead to their pages and back.
    EXPECT_FALSE(inside("enabledModule_lightStrip", "moduleButton_lightStrip")->isEnabled());
    // Going back between the two matters, because the second module's button is on the library
    // page.
    for (const auto& [module, title] : {std::pair{"keyPad", "四键键帽"}, std::pair{"oledPet", "OLED Pet"}}) {
        click(QStringLiteral("moduleButton_") + module);
        EXPECT_EQ(shownTitle(), QString::fromUtf8(title));
        click("scaffoldBack");
        EXPECT_EQ(route(), "componentLibrary");
    }
    click("scaffoldBack");
    EXPECT_EQ(route(), "root");
    EXPECT_EQ(shownTitle(), "展开岛配置");
}
