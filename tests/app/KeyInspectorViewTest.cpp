/*
 * Tests the key inspector as a QML view on a studio in its embedded presentation, with fakes
 * standing in for the speech and text cleanup services. The tests change the studio, the inspector
 * or a fake, call settle() so that the view catches up, and then check which named items are on
 * show and what they display. The voice key is selected at the start, and moving to another part
 * swaps the cards.
 */
#include "../studio/FakeStudioVoice.h"
#include "../studio/StudioFixture.h"

#include "studio/StudioKeyInspector.h"
#include "support/QuickScene.h"

#include <QKeyEvent>

namespace {

using Part = QivletStudioPart;

class KeyInspectorViewTest : public StudioFixture {
protected:
    void SetUp() override
    {
        // The services are filled in while the studio is made. The tests later change the same
        // fakes to see the view follow.
        makeStudio(QivletStudioPresentation::embeddedClient, [this](QivletStudioViewModel::Services& s) {
            s.speech = &speech;
            s.textCleanup = &cleanup;
        });
        QString error;
        root = scene.load("import QtQuick\nimport QivletConfig\nKeyInspector { width: 320; isEmbedded: true }\n",
                          QSize(340, 1200), &error);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use
        // root without checking it.
        ASSERT_TRUE(root) << qPrintable(error);
        root->setProperty("studio", QVariant::fromValue<QObject*>(studio.get()));
        settle();
    }
    void settle()
    {
        // Pending events run first, so that the frame grabbed next is laid out with their results.
        QCoreApplication::processEvents();
        scene.window().grabWindow();
    }
    // The named item, when it is shown.
    QQuickItem* shown(const char* name) const
    {
        QQuickItem* item = QuickScene::findItemIn(root, QString::fromLatin1(name));
        // Null covers both a missing and a hidden item.
        return item && item->isVisible() ? item : nullptr;
    }
    QivletKeyDraft key() const { return studio->currentSelectedKey(); }

    // The log must be declared before speech, which is constructed from it.
    VoiceLog log;
    FakeSpeech speech{log};
    SwitchedCleanup cleanup;
    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(KeyInspectorViewTest, VoiceKeyCardsFollowThePreset)
{
    ASSERT_TRUE(shown("voiceBindingCard"));
    ASSERT_TRUE(shown("voicePresetPicker"));
    EXPECT_TRUE(shown("presetNote"));
    ASSERT_TRUE(shown("bindingModePicker"));
    // While the voice key uses a preset, the method picker is visible but locked; the custom
    // preset unlocks it.
    EXPECT_FALSE(shown("bindingModePicker")->isEnabled());
    EXPECT_TRUE(shown("shortcutEditorLoader"));

    // Emits the picker's signal directly, as if its third entry had been chosen, without opening a
    // list.
    QMetaObject::invokeMethod(shown("voicePresetPicker"), "activated", Q_ARG(int, 2));  // 自定义快捷键
    settle();
    EXPECT_EQ(key().voicePreset, VoicePreset::custom);
    EXPECT_FALSE(shown("presetNote"));
    EXPECT_TRUE(shown("bindingModePicker")->isEnabled());
    EXPECT_EQ(shown("voicePresetPicker")->property("currentText").toString(), QStringLiteral("自定义快捷键"));

    // The other keys: no binding-method card, the binding controls in "按键配置".
    studio->setSelectedPart(Part::key2);
    settle();
    EXPECT_FALSE(shown("voiceBindingCard"));
    EXPECT_FALSE(shown("voicePresetPicker"));
    EXPECT_TRUE(shown("bindingModePicker")->isEnabled());
    EXPECT_EQ(shown("bindingSummary")->property("text").toString(), QStringLiteral("Enter"));
}

TEST_F(KeyInspectorViewTest, DescriptionFieldKeepsWhatTheModelKept)
{
    QQuickItem* field = shown("descriptionField");
    ASSERT_TRUE(field);
    // Key events sent to the window reach the item with active focus.
    field->forceActiveFocus();
    field->setProperty("text", QString());
    // Types 25 letters, a to y. The model keeps 20, so u to y are dropped, and the field must show
    // the kept text and not what was typed.
    for (char c = 'a'; c <= 'y'; ++c) {
        const QString text(QLatin1Char{c});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
        QCoreApplication::sendEvent(&scene.window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
        QCoreApplication::sendEvent(&scene.window(), &release);
    }
    settle();
    EXPECT_EQ(key().description, QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_FALSE(shown("nonASCIINote"));

    // This change comes from the model side while the field has focus, and the field must follow.
    // The é brings up the note.
    studio->keyInspector()->setDescription(QStringLiteral("Café"));
    settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Café"));
    EXPECT_TRUE(shown("nonASCIINote"));
}

TEST_F(KeyInspectorViewTest, MoreSettingsHoldThePressSettingsAndFoldOnAPartChange)
{
    EXPECT_FALSE(shown("shortPressCleanup"));
    studio->setShowMoreKeyOptions(true);
    settle();
    ASSERT_TRUE(shown("shortPressCleanup"));
    EXPECT_TRUE(shown("cleanupOffNote"));
    QQuickItem* slider = shown("longPressThresholdSlider");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->property("value").toInt(), 500);
    EXPECT_EQ(shown("longPressThresholdText")->property("text").toString(), QStringLiteral("500 ms"));

    cleanup.setIsEnabled(true);
    settle();
    EXPECT_FALSE(shown("cleanupOffNote"));
    // The threshold is changed in the speech service, not by the slider, which has to follow it.
    speech.setLongPressThresholdMs(850);
    settle();
    EXPECT_EQ(slider->property("value").toInt(), 850);

    // Selecting another part folds the section, so it has to be opened again to see what this key
    // offers: a firmware note in place of the press settings.
    studio->setSelectedPart(Part::key4);
    settle();
    EXPECT_FALSE(studio->showMoreKeyOptions());
    EXPECT_FALSE(shown("shortPressCleanup"));
    studio->setShowMoreKeyOptions(true);
    settle();
    EXPECT_TRUE(shown("firmwareNote"));
    EXPECT_FALSE(shown("shortPressCleanup"));
}
