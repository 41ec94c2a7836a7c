/*
 * Loads the QML files of the QivletConfigUI module and two fixture pages in light and dark and
 * expects no warnings, then checks how the two button styles look. The Looks fixture lays both
 * buttons out in a scene under a light appearance; its tests read colours from the live items,
 * before and after setting a button's state or switching the mode.
 */
#include "TestAppearance.h"

#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"
#include "ui/QivletSystemColors.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

QStringList moduleFiles() { return QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfigUI")); }

// The looks of the module laid out in a window, so that layouts and sizes settle.
class Looks : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use `root` without
    // checking it for null.
    void SetUp() override
    {
        QString error;
        root = scene.load(R"(
import QtQuick
import QtQuick.Layouts
import QivletConfigUI
ColumnLayout {
    width: 600
    spacing: 0
    QivletPrimaryButton { objectName: "primary"; text: "写入" }
    QivletSecondaryButton { objectName: "secondary"; text: "取消" }
}
)",
                          QSize(600, 600), &error);
        ASSERT_TRUE(root) << qPrintable(error);
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // The named property holds an item, such as the control's background, and the colour is that
    // item's own. A name that yields no item would dereference null.
    static QColor color(QQuickItem* item, const char* property)
    {
        return item->property(property).value<QQuickItem*>()->property("color").value<QColor>();
    }
    // The overlay is recognised by its z of exactly 1 among the direct children; the result is
    // null when there is none.
    static QQuickItem* overlay(QQuickItem* control)
    {
        for (QQuickItem* child : control->childItems())
            if (child->z() == 1)
                return child;
        return nullptr;
    }

    // Declared before the scene, so the light mode is in force when the QML is created and the
    // appearance outlives the items.
    TestAppearance appearance{QivletAppearanceMode::Light};
    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST(QmlModule, EveryFileLoadsWithoutWarningsInBothAppearances)
{
    TempHome home;  // the feature tips read the standard defaults
    const QStringList files = moduleFiles();
    // Without a lower bound, an empty file list would let the loops below pass with no module file
    // loaded.
    ASSERT_GE(files.size(), 10);
    for (auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files) {
            const QStringList warnings = QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("QivletConfigUI"), file));
            EXPECT_TRUE(warnings.isEmpty()) << qPrintable(file) << ": " << qPrintable(warnings.join('\n'));
        }
        for (const char* fixture : {"/StyleGallery.qml", "/FeatureCoachTipLooks.qml"}) {
            const QUrl gallery = QUrl::fromLocalFile(SourceTree::path(QStringLiteral("tests/ui/fixtures")) + QLatin1String(fixture));
            const QStringList warnings = QmlLoadCheck::warnings(gallery);
            EXPECT_TRUE(warnings.isEmpty()) << fixture << ": " << qPrintable(warnings.join('\n'));
        }
    }
}

TEST_F(Looks, PressingChangesOnlyTheFill)
{
    QQuickItem* primary = item("primary");
    QQuickItem* secondary = item("secondary");
    const QColor accent = color(primary, "background");
    EXPECT_EQ(accent.alphaF(), 1.0f);
    const QColor secondaryFill = color(secondary, "background");
    // One step of an 8-bit channel is about 0.004, so the tolerance allows for rounding: 0.72 may
    // be stored as 184/255, about 0.7216.
    EXPECT_NEAR(secondaryFill.alphaF(), 0.72, 0.005);

    primary->setProperty("down", true);
    secondary->setProperty("down", true);
    const QColor pressed = color(primary, "background");
    // rgb() leaves the alpha out, so this compares the hue alone and the next line the opacity.
    EXPECT_EQ(pressed.rgb(), accent.rgb());
    EXPECT_NEAR(pressed.alphaF(), 0.82, 0.005);
    EXPECT_EQ(primary->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(),
              QColor(Qt::white));
    const QColor tint = color(secondary, "background");
    EXPECT_EQ(tint.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(tint.alphaF(), 0.06, 0.005);
    ASSERT_NE(overlay(secondary), nullptr);
    EXPECT_TRUE(overlay(secondary)->isVisible());
}

TEST_F(Looks, LooksFollowTheAppearance)
{
    QQuickItem* secondary = item("secondary");
    // The button already exists, so its colours must follow the switch by themselves, without a
    // reload.
    appearance.appearance.setModeValue(QivletAppearanceMode::Dark);
    EXPECT_EQ(color(secondary, "background").rgb(),
              QivletSystemColors::resolve("textBackground", QivletColorScheme::Dark).rgb());
    EXPECT_EQ(overlay(secondary)->property("color").value<QColor>().rgb(), QColor(Qt::white).rgb());
}
