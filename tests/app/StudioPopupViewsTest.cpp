// The studio's small popups as a user meets them: a menu's entry chosen, and the
// hover help of a part changed while it was closed.
#include "support/QuickScene.h"
#include "support/ShownTextItems.h"
#include "support/WarningLog.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The items of a popup live in the window's overlay, beside the scene's root.
QQuickItem* shown(QuickScene& scene, const QString& name)
{
    QQuickItem* item = QuickScene::findItemIn(scene.window().contentItem(), name);
    return item && item->isVisible() ? item : nullptr;
}

}  // namespace

TEST(KeyBindingMenuPicker, ChoosingAnEntryReportsItsValueAndClosesTheList)
{
    QuickScene scene;
    QString error;
    QQuickItem* picker = scene.load("import QtQuick\nimport QivletConfig\n"
                                    "KeyBindingMenuPicker { width: 120; currentIndex: 0\n"
                                    "    options: [{ text: \"A\", value: 7 }, { text: \"B\", value: 9 }] }\n",
                                    QSize(300, 300), &error);
    ASSERT_TRUE(picker) << qPrintable(error);
    QSignalSpy activated(picker, SIGNAL(activated(int)));
    QObject* menu = nullptr;
    for (QObject* child : picker->children())
        if (child->inherits("QQuickPopup"))
            menu = child;
    ASSERT_TRUE(menu);

    scene.click(picker);
    scene.window().grabWindow();
    ASSERT_TRUE(menu->property("visible").toBool());
    QQuickItem* entry = shown(scene, QStringLiteral("menuEntry_B"));
    ASSERT_TRUE(entry);
    WarningLog warnings;
    scene.click(entry);
    scene.window().grabWindow();
    // Closing the list takes its rows: the choice is still reported, without an error.
    EXPECT_FALSE(menu->property("visible").toBool());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 9);
    EXPECT_TRUE(warnings.lines.isEmpty()) << qPrintable(warnings.lines.join('\n'));
}

TEST(InspectorHelpButton, ChangesWhileClosedLeaveThePopoverWithTheLinesOfNow)
{
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load("import QtQuick\nimport QivletConfig\n"
                                  "Item { property alias help: help\n"
                                  "    InspectorHelpButton { id: help; x: 360; y: 12; title: \"Key 2\"\n"
                                  "        lines: [\"first\", \"second\", \"third\"]; popoverWidth: 280 } }\n",
                                  QSize(400, 300), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    QObject* help = root->property("help").value<QObject*>();
    QObject* popover = help->findChild<QObject*>(QStringLiteral("helpPopover"));
    ASSERT_TRUE(popover);

    // Another part while the popover is closed: its lines first, then its width (a
    // closed popover that kept its rows laid out the removed ones and crashed).
    help->setProperty("lines", QStringList{QStringLiteral("only")});
    scene.window().grabWindow();
    help->setProperty("popoverWidth", 320);
    scene.window().grabWindow();
    const QStringList longLines{QStringLiteral("a line long enough to wrap at the popover's width, twice over"),
                                QStringLiteral("and another one, as long as the first, to make the popover tall")};
    help->setProperty("lines", longLines);
    help->setProperty("popoverWidth", 240);
    scene.window().grabWindow();

    // Opened near the window's top it shows the lines of now, placed once (no binding loop).
    WarningLog warnings;
    QMetaObject::invokeMethod(popover, "open");
    scene.window().grabWindow();
    ASSERT_TRUE(popover->property("visible").toBool());
    QStringList texts;
    for (QQuickItem* text : shownTextItems(popover->property("contentItem").value<QQuickItem*>()))
        texts << text->property("text").toString();
    EXPECT_EQ(texts, QStringList({QStringLiteral("Key 2")}) + longLines);
    EXPECT_EQ(popover->property("width").toReal(), 240);
    EXPECT_TRUE(warnings.lines.isEmpty()) << qPrintable(warnings.lines.join('\n'));
}

// Wherever its question mark stands, the popover holds all its lines: none runs
// below its card. Where the window has room it moves along the edge to show them
// all; where the window is smaller than its lines, they scroll inside the card.
TEST(InspectorHelpButton, ThePopoverHoldsEveryLineWhereverItOpens)
{
    const QStringList lines{QStringLiteral("1. 点右侧元件 Tab，或点键盘热区选中部件。"),
                            QStringLiteral("2. 配置完成后点「写入键盘」同步到键盘。"),
                            QStringLiteral("同步后短按实体键切模式时，LCD 会先短暂显示按键描述，再回到该模式动图。"),
                            QStringLiteral("设备实际写入描述：Backspace（仅稳定支持 ASCII）。"),
                            QStringLiteral("Mode 1 默认文案：Record / Yes / No / Backspace。"),
                            QStringLiteral("出厂默认 Backspace，适合删除、撤销输入或清理当前内容。"),
                            QStringLiteral("快捷键与描述会一并写入；长按绑定需固件 v2+，当前仅短按写入设备。")};
    const struct {
        const char* edge;
        int x, y, windowHeight;
        bool scrolls;
    } cases[] = {{"leading", 360, 12, 600, false}, {"leading", 360, 580, 600, false}, {"top", 200, 590, 600, false},
                 {"bottom", 200, 8, 600, false},   {"leading", 360, 12, 300, true}};
    for (const auto& c : cases) {
        const std::string where = std::string(c.edge) + " at " + std::to_string(c.y) + " of " + std::to_string(c.windowHeight);
        QuickScene scene;
        QString error;
        const QByteArray qml = QStringLiteral("import QtQuick\nimport QivletConfig\n"
                                              "Item { property alias help: help\n"
                                              "    InspectorHelpButton { id: help; x: %1; y: %2; title: \"Key 3 · 说明\"\n"
                                              "        arrowEdge: \"%3\"; popoverWidth: 280 } }\n")
                                   .arg(c.x)
                                   .arg(c.y)
                                   .arg(QLatin1String(c.edge))
                                   .toUtf8();
        QQuickItem* root = scene.load(qml, QSize(400, c.windowHeight), &error);
        ASSERT_TRUE(root) << qPrintable(error);
        QObject* help = root->property("help").value<QObject*>();
        help->setProperty("lines", lines);
        QObject* popover = help->findChild<QObject*>(QStringLiteral("helpPopover"));
        QMetaObject::invokeMethod(popover, "open");
        scene.window().grabWindow();
        scene.window().grabWindow();
        ASSERT_TRUE(popover->property("visible").toBool()) << where;
        const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF card = sceneRect(popover->property("background").value<QQuickItem*>());
        EXPECT_GE(card.top(), 0) << where;
        EXPECT_LE(card.bottom(), c.windowHeight) << where;
        auto* list = popover->property("contentItem").value<QQuickItem*>();
        EXPECT_EQ(list->property("interactive").toBool(), c.scrolls) << where;
        EXPECT_TRUE(card.contains(sceneRect(list))) << where;
        QList<QQuickItem*> texts;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->inherits("QQuickText") && item->isVisible())
                texts << item;
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(list);
        ASSERT_EQ(texts.size(), lines.size() + 1) << where;
        // Shown whole, or scrolled to: inside the card, or inside the list's content.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* text : texts) {
            const QRectF drawn = text->mapRectToItem(c.scrolls ? content : nullptr, text->boundingRect());
            const QRectF holder = c.scrolls ? QRectF(0, 0, list->width(), list->property("contentHeight").toReal()) : card;
            EXPECT_LE(drawn.bottom(), holder.bottom() + 1) << where << ": " << qPrintable(text->property("text").toString());
            EXPECT_GE(drawn.top(), holder.top() - 1) << where;
        }
    }
}
