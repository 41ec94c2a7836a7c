/*
 * Drives the key pad settings pane with synthetic clicks and key events, then compares what the
 * page shows with what NimboBarKeyPadSettings has stored. A test loads the pane into the scene,
 * finds items by name, acts on them and lets the scene settle before it looks. A test that needs
 * slots other than the defaults stores them before it loads the pane. Slot lists count from 0
 * while the card names count from key1, so key3 is slot 2.
 */
#include "island/NimboBarKeyPadSettings.h"
#include "support/ManualStandardScheduler.h"
#include "support/QuickScene.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace K = NimboBarKeyPadSettings;

namespace {

// The key pad page, tall enough to show every card, on a home of its own.
class KeyPadPaneView : public ::testing::Test {
protected:
    void load()
    {
        QString error;
        ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nQivletKeyPadSettingsPane { width: 900; height: 2400 }\n",
                               {900, 2400}, &error))
            << qPrintable(error);
        settle();
    }
    // Grabs the window for its side effect: rendering a frame also runs pending polish, so items
    // have their final geometry before the next click or check.
    void settle()
    {
        QCoreApplication::processEvents();
        scene.window().grabWindow();
    }
    QQuickItem* item(const QString& name) const { return scene.findItem(name); }
    // Item names such as rowSwitch occur once per card, so the search starts at the named parent.
    // A missing parent gives null, which click() reports as a failure.
    QQuickItem* inside(const QString& parent, const QString& name) const
    {
        QQuickItem* p = item(parent);
        return p ? QuickScene::findItemIn(p, name) : nullptr;
    }
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        scene.click(target);
        settle();
    }
    // These events carry no text, so they suit shortcuts and Backspace but type nothing into a
    // field.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, modifiers);
            QCoreApplication::sendEvent(&scene.window(), &event);
        }
        settle();
    }
    // An outline that exists but is fully transparent counts as not outlined.
    bool outlined(const char* id) const
    {
        QQuickItem* outline = item(QStringLiteral("keyPadSlotOutline_") + QLatin1String(id));
        return outline && outline->property("border").value<QObject*>()->property("color").value<QColor>().alpha() > 0;
    }
    QString fieldText(const char* id) const
    {
        return item(QStringLiteral("keyTitleField_") + QLatin1String(id))->property("text").toString();
    }

    // Declared before the scene, so the home and the scheduler exist before it and outlive it.
    TempHome home;
    ManualStandardScheduler manual;
    QuickScene scene;
};

}  // namespace

TEST_F(KeyPadPaneView, ACardTapOrAPreviewKeyOutlinesThatCard)
{
    load();
    EXPECT_TRUE(outlined("key1"));
    click(inside("keyPadSlotCard_key3", "cardSectionTitle"));
    EXPECT_TRUE(outlined("key3"));
    EXPECT_FALSE(outlined("key1"));
    // A control of a card selects it too.
    click(item("keySymbol_key4_star.fill"));
    EXPECT_TRUE(outlined("key4"));
    EXPECT_EQ(K::keyPadSlots()[3].systemImage, "star.fill");

    // The preview counts its keys from 0, so commandKey_1 belongs to the card of key2.
    click(inside("keyPadPreview", "commandKey_1"));
    EXPECT_TRUE(outlined("key2"));
    EXPECT_FALSE(outlined("key4"));
}

TEST_F(KeyPadPaneView, TheLastShownKeysSwitchSpringsBackOnAndOthersMove)
{
    QList<NimboBarKeyPadSlot> caps = K::defaultSlots();
    // Slots 0, 1 and 3 go off, which leaves key3 as the one key shown.
    for (int i : {0, 1, 3})
        caps[i].isEnabled = false;
    K::setKeyPadSlots(caps);
    load();

    QQuickItem* last = inside("keyShownRow_key3", "rowSwitch");
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->property("checked").toBool());
    click(last);
    EXPECT_TRUE(last->property("checked").toBool());
    EXPECT_TRUE(K::keyPadSlots()[2].isEnabled);

    QQuickItem* first = inside("keyShownRow_key1", "rowSwitch");
    // With key1 back there are two shown keys, so key3 is no longer the last.
    click(first);
    EXPECT_TRUE(first->property("checked").toBool());
    EXPECT_TRUE(K::keyPadSlots()[0].isEnabled);
    // Now key3 can go, and its switch follows.
    click(last);
    EXPECT_FALSE(last->property("checked").toBool());
    EXPECT_FALSE(K::keyPadSlots()[2].isEnabled);
}

TEST_F(KeyPadPaneView, AnEmptiedTitleStaysEmptyWhileTypingAndShowsTheStoredTitleAfter)
{
    load();
    click(item("keyTitleField_key2"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    EXPECT_EQ(fieldText("key2"), "");
    // The emptied field is not written through: page and store differ until text is typed.
    EXPECT_EQ(K::keyPadSlots()[1].title, "Approve");
    for (const auto& [code, text] : {std::pair{Qt::Key_O, "o"}, std::pair{Qt::Key_K, "k"}}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(&scene.window(), &press);
    }
    settle();
    EXPECT_EQ(fieldText("key2"), "ok");
    EXPECT_EQ(K::keyPadSlots()[1].title, "ok");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(fieldText("key2"), "");

    // Editing another field ends this one's.
    click(item("keyTitleField_key1"));
    // The stored title is Approve again, not the "ok" typed before the field was emptied.
    EXPECT_EQ(fieldText("key2"), "Approve");
    EXPECT_EQ(fieldText("key1"), "Voice");
}

TEST_F(KeyPadPaneView, ThePageScrollsPastItsResetButtonInTheSmallestWindow)
{
    // The detail column of the smallest main window.
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nQivletKeyPadSettingsPane { width: 960; height: 624 }\n",
                           {960, 624}, &error))
        << qPrintable(error);
    settle();
    QQuickItem* reset = item("keyPadResetButton");
    ASSERT_TRUE(reset);
    QQuickItem* flick = reset->parentItem();
    // The flickable's C++ class is private to Qt Quick, so it is recognised by class name.
    while (flick && !flick->inherits("QQuickFlickable"))
        flick = flick->parentItem();
    ASSERT_TRUE(flick);
    auto* content = flick->property("contentItem").value<QQuickItem*>();
    // Measured in the content item's coordinates, which do not depend on the scroll position. A
    // button ending at 1200 needs a content height of 1228.
    const qreal bottom = reset->mapToItem(content, QPointF(0, reset->height())).y();
    EXPECT_EQ(flick->property("contentHeight").toReal(), bottom + 28);
}
