// The studio's small popups as a user meets them: a menu's entry chosen, and the
// hover help of a part changed while it was closed.
#include "support/QuickScene.h"
#include "support/WarningLog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The items of a popup live in the window's overlay, beside the scene's root.
QQuickItem* shown(QuickScene& scene, const QString& name)
{
    QQuickItem* item = QuickScene::findItemIn(scene.window().contentItem(), name);
    return item && item->isVisible() ? item : nullptr;
}

// The texts shown under `item`, in tree order.
void collectTexts(QQuickItem* item, QStringList& texts)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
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
    collectTexts(popover->property("contentItem").value<QQuickItem*>(), texts);
    EXPECT_EQ(texts, QStringList({QStringLiteral("Key 2")}) + longLines);
    EXPECT_EQ(popover->property("width").toReal(), 240);
    EXPECT_TRUE(warnings.lines.isEmpty()) << qPrintable(warnings.lines.join('\n'));
}
