#include "TestAppearance.h"

#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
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
    QivletPanel { objectName: "panel"; Text { objectName: "panelText"; text: "内容" } }
    QivletPanel { objectName: "remark"; isRemark: true; Text { objectName: "remarkText"; text: "备注" } }
    QivletIconButton { objectName: "icon"; text: "a label far wider than the button"; font.pixelSize: 40 }
    QivletPrimaryButton { objectName: "primary"; text: "写入" }
    QivletSecondaryButton { objectName: "secondary"; text: "取消" }
    QivletPill { objectName: "neutralPill"; text: "中性" }
    QivletPill { objectName: "accentPill"; text: "已连接"; accent: "#ff0000" }
    QivletSurface { objectName: "square"; radius: 0; Item { implicitWidth: 40; implicitHeight: 20 } }
}
)",
                          QSize(600, 600), &error);
        ASSERT_TRUE(root) << qPrintable(error);
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    static QColor color(QQuickItem* item, const char* property)
    {
        return item->property(property).value<QQuickItem*>()->property("color").value<QColor>();
    }
    static QQuickItem* overlay(QQuickItem* control)
    {
        for (QQuickItem* child : control->childItems())
            if (child->z() == 1)
                return child;
        return nullptr;
    }

    TestAppearance appearance{QivletAppearanceMode::Light};
    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST(QmlModule, EveryFileLoadsWithoutWarningsInBothAppearances)
{
    TempHome home;  // the feature tips read the standard defaults
    const QStringList files = moduleFiles();
    ASSERT_GE(files.size(), 10);
    for (auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files) {
            const QStringList warnings = QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("QivletConfigUI"), file));
            EXPECT_TRUE(warnings.isEmpty()) << qPrintable(file) << ": " << qPrintable(warnings.join('\n'));
        }
        for (const char* fixture : {"/StyleGallery.qml", "/FeatureCoachTipLooks.qml"}) {
            const QUrl gallery = QUrl::fromLocalFile(QStringLiteral(QIVLET_UI_FIXTURES) + QLatin1String(fixture));
            const QStringList warnings = QmlLoadCheck::warnings(gallery);
            EXPECT_TRUE(warnings.isEmpty()) << fixture << ": " << qPrintable(warnings.join('\n'));
        }
    }
}

TEST_F(Looks, PanelsSpanTheWidthWithTheirContentAtTheLeadingEdge)
{
    QQuickItem* panel = item("panel");
    QQuickItem* remark = item("remark");
    EXPECT_EQ(panel->width(), 600);
    EXPECT_EQ(remark->width(), 600);
    const QPointF text = item("panelText")->mapToItem(panel, QPointF(0, 0));
    const QPointF remarkText = item("remarkText")->mapToItem(remark, QPointF(0, 0));
    EXPECT_EQ(text, QPointF(14, 14));
    EXPECT_EQ(remarkText, QPointF(12, 12));
    EXPECT_LT(item("panelText")->width(), 100);

    EXPECT_FALSE(overlay(panel)->property("dashed").toBool());
    EXPECT_TRUE(overlay(remark)->property("dashed").toBool());
    const QColor fill = color(panel, "background");
    const QColor remarkFill = color(remark, "background");
    EXPECT_NEAR(fill.alphaF(), 0.72, 0.005);
    EXPECT_NEAR(remarkFill.alphaF(), 0.72 * 0.62, 0.005);
    EXPECT_NEAR(overlay(remark)->property("color").value<QColor>().alphaF(), 0.18, 0.005);
}

TEST_F(Looks, IconButtonIsSquareWhateverItsLabel)
{
    QQuickItem* icon = item("icon");
    EXPECT_EQ(icon->width(), 34);
    EXPECT_EQ(icon->height(), 34);
}

TEST_F(Looks, PressingChangesOnlyTheFill)
{
    QQuickItem* primary = item("primary");
    QQuickItem* secondary = item("secondary");
    const QColor accent = color(primary, "background");
    EXPECT_EQ(accent.alphaF(), 1.0f);
    const QColor secondaryFill = color(secondary, "background");
    EXPECT_NEAR(secondaryFill.alphaF(), 0.72, 0.005);

    primary->setProperty("down", true);
    secondary->setProperty("down", true);
    const QColor pressed = color(primary, "background");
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

TEST_F(Looks, PillsAreNeutralOrShowTheirAccent)
{
    QQuickItem* neutral = item("neutralPill");
    QQuickItem* accent = item("accentPill");
    EXPECT_EQ(color(neutral, "background").rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(overlay(neutral)->property("color").value<QColor>().alphaF(), 0.1, 0.005);
    const QColor fill = color(accent, "background");
    const QColor border = overlay(accent)->property("color").value<QColor>();
    EXPECT_EQ(fill.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(fill.alphaF(), 0.12, 0.005);
    EXPECT_EQ(border.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(border.alphaF(), 0.35, 0.005);
}

TEST_F(Looks, SquareSurfaceKeepsItsBorderInside)
{
    QQuickItem* square = item("square");
    EXPECT_EQ(square->size(), QSizeF(40, 20));
    QQuickItem* border = overlay(square);
    EXPECT_EQ(border->property("clampedRadius").toReal(), 0);
    EXPECT_EQ(QRectF(border->position(), border->size()), QRectF(0, 0, 40, 20));
}

TEST_F(Looks, LooksFollowTheAppearance)
{
    QQuickItem* neutral = item("neutralPill");
    appearance.appearance.setModeValue(QivletAppearanceMode::Dark);
    EXPECT_EQ(color(neutral, "background").rgb(),
              QivletSystemColors::resolve("textBackground", QivletColorScheme::Dark).rgb());
    EXPECT_EQ(overlay(neutral)->property("color").value<QColor>().rgb(), QColor(Qt::white).rgb());
}
