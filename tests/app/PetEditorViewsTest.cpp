/*
 * Loads the pet appearance editor in a Quick scene, types into two glyph fields and compares what
 * each field shows with what the settings hold. The skin is stored before the scene loads, so the
 * editor starts from it. Key events go to the window and not to an item, so a field needs the
 * active focus before text is typed.
 */
#include "../ui/TestAppearance.h"

#include "island/NimboBarPetAppearanceSettings.h"
#include "support/QuickScene.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Only the blank gets a key code of its own; the other characters are carried by the event's text.
void typeInto(QQuickWindow& window, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&window, &release);
    }
}

}  // namespace

TEST(PetAppearanceEditorView, AGlyphFieldKeepsWhatIsTypedAndShowsTheStoredGlyphOnceLeft)
{
    TempHome home;
    TestAppearance appearance;
    NimboBarPetAppearanceSettings::update([](NimboBarPetAppearance& a) { a.skinId = NimboBarPetSkin::classicEmoji; });
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nQivletPetAppearanceEditor { width: 560 }\n", {560, 1600}, &error))
        << qPrintable(error);
    QQuickItem* idle = scene.findItem("petGlyphField_idle");
    QQuickItem* errorField = scene.findItem("petGlyphField_error");
    ASSERT_TRUE(idle && errorField);
    ASSERT_TRUE(idle->isVisible());

    idle->forceActiveFocus();
    typeInto(scene.window(), " a b ");
    // Each keystroke wrote the trimmed text; the field still holds the blanks typed.
    EXPECT_EQ(idle->property("text").toString(), " a b ");
    EXPECT_EQ(NimboBarPetAppearanceSettings::appearance().statusOverrides.value("idle").glyph, "a b");

    // Losing the focus is what makes idle replace the typed " a b " with the stored "a b".
    errorField->forceActiveFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(idle->property("text").toString(), "a b");
    // Two blanks trim to nothing, so no override is stored although the field shows both.
    typeInto(scene.window(), "  ");
    EXPECT_EQ(errorField->property("text").toString(), "  ");
    EXPECT_FALSE(NimboBarPetAppearanceSettings::appearance().statusOverrides.contains("error"));
}
