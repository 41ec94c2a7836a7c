/*
 * Tests the editors that change the selected studio key, by shortcut or by macro, first through
 * their models and then through the QML views. The fixture selects key2, and what an editor writes
 * is read back from the studio with macro() or currentSelectedKey(). An editor works on whichever
 * key and mode the studio has selected, so changing the selection moves an open editor to another
 * key. The view tests send mouse and key events to the scene's window and look items up by object
 * name. The capture test moves its clock by hand, so the hold delay passes without waiting.
 */
#include "../studio/StudioFixture.h"

#include "app/studio/KeyCaptureItem.h"
#include "app/studio/MacroEditorModel.h"
#include "app/studio/ShortcutBindingEditorModel.h"
#include "foundation/ManualScheduler.h"
#include "studio/MacroSteps.h"
#include "support/QuickScene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace {

using namespace std::chrono_literals;
using Modifier = ShortcutModifier;
using A = MacroAction;
using Part = QivletStudioPart;

// X11 key codes.
constexpr quint32 kShiftL = 50, kA = 38, kReturn = 36, kMute = 121;

// Shown items by name in the item tree (delegates of repeaters and loaders included).
void collectNamed(QQuickItem* from, const QString& name, QList<QQuickItem*>& found)
{
    // isVisible() is also false for an item under a hidden ancestor, so nothing inside a hidden
    // branch is collected, although the search still walks through it.
    if (from->objectName() == name && from->isVisible())
        found << from;
    // Matches come out parent first and then in childItems() order. The tests index the buttons of
    // a list by row, which depends on this order.
    for (QQuickItem* child : from->childItems())
        collectNamed(child, name, found);
}
QList<QQuickItem*> items(QQuickItem* from, const char* name)
{
    QList<QQuickItem*> found;
    collectNamed(from, QString::fromLatin1(name), found);
    return found;
}
QQuickItem* item(QQuickItem* from, const char* name)
{
    const QList<QQuickItem*> found = items(from, name);
    // Null means absent or hidden alike, so EXPECT_FALSE(item(...)) checks that something is not
    // on show. A test that dereferences the result needs the item to be visible at that moment.
    return found.isEmpty() ? nullptr : found.first();
}

class KeyBindingEditorsTest : public StudioFixture {
protected:
    // The tests count on key2 starting out bound to Enter, key code 0x28.
    void SetUp() override { makeStudio().setSelectedPart(Part::key2); }

    // The selected key of the selected mode with these steps.
    void setMacro(const QList<MacroStep>& steps)
    {
        // This writes through the studio and not through an editor, so an editor under test has to
        // pick up the new steps from its studio.
        studio->setStudioDraft(
            *StudioKeyBinding(studio->studioDraft(), studio->selectedMode(), studio->selectedPart()).withMacro(steps));
    }
    QList<MacroStep> macro() const { return studio->currentSelectedKey().macro; }
    QString rowId(MacroEditorModel& editor, int row) const
    {
        // The id belongs to the step and not to the row. Fetch it before moving steps if the same
        // step is needed afterwards.
        return editor.steps()->index(row).data(MacroStepListModel::StepIdRole).toString();
    }

    // Clicks the centre of the item. The assertion leaves only this function: with a null item the
    // failure is recorded and the calling test goes on.
    void click(QQuickWindow& window, QQuickItem* item)
    {
        ASSERT_TRUE(item);
        // The events go to the window, which picks the receiver by position, so the layout must be
        // up to date before a click.
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &press);
        // The buttons argument lists what is still held after the event, hence the left button for
        // the press and none for the release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&window, &release);
        QCoreApplication::processEvents();
    }
    static void key(QQuickWindow& window, QEvent::Type type, quint32 x11KeyCode)
    {
        // Only the native scan code identifies the key. The modifier state is left empty even
        // while Shift is down, so the capture has to learn of a held Shift from its press and
        // release events.
        QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, x11KeyCode, 0, 0);
        QCoreApplication::sendEvent(&window, &event);
    }
};

}  // namespace

// Each step starts from the binding the previous one left, so the order of the blocks matters.
TEST_F(KeyBindingEditorsTest, ShortcutTogglesClearAndKeyListWriteTheSelectedKey)
{
    ShortcutBindingEditorModel editor;
    editor.setStudio(studio.get());
    EXPECT_EQ(editor.displayText(), QStringLiteral("Enter"));
    // The modifier buttons name the keys as a Linux keyboard has them, in display order.
    QStringList buttons;
    // The raw value is the name setModifierOn() takes below, while the symbol is for display.
    for (const QVariant& option : editor.modifierOptions())
        buttons << option.toMap().value("raw").toString() + "=" + option.toMap().value("symbol").toString();
    EXPECT_EQ(buttons, QStringList({"control=Ctrl", "option=Alt", "shift=Shift", "command=Super"}));
    EXPECT_FALSE(editor.hasModifiers());
    EXPECT_EQ(editor.combinationHint(), QString());

    // Command is switched on before control, yet the names come back with control first: the order
    // is that of the buttons, not of the clicks.
    editor.setModifierOn(QStringLiteral("command"), true);
    editor.setModifierOn(QStringLiteral("control"), true);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({Modifier::control, Modifier::command}, 0x28));
    EXPECT_EQ(editor.modifierNames(), QStringList({"control", "command"}));

    // Off removes every occurrence, also of a list stored with repetitions.
    ShortcutBinding stored;
    stored.modifiers = {Modifier::shift, Modifier::command, Modifier::shift};
    stored.keyCode = 0x04;
    studio->setSelectedKeyShortcutBinding(stored);
    editor.setModifierOn(QStringLiteral("shift"), false);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({Modifier::command}, 0x04));
    EXPECT_EQ(editor.combinationHint(),
              QStringLiteral("当前为组合键（Super+A）。若你只想发单键 Enter，勿打开 Super/Ctrl 等，或点修饰键旁的「清除」后再选 Enter。"));

    // "清除" keeps the key; a modifier without a key names only the modifier.
    editor.clearModifiers();
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0x04));
    // With neither key nor modifiers left, switching command on gives a binding without a key, so
    // the hint reads Super with no "+A" behind it.
    editor.chooseNoKey();
    editor.setModifierOn(QStringLiteral("command"), true);
    EXPECT_TRUE(editor.combinationHint().startsWith(QStringLiteral("当前为组合键（Super）。")));

    // A key from the list keeps the modifiers and ends recording; the first entry clears both.
    editor.beginRecording();
    editor.chooseKey(0x29);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({Modifier::command}, 0x29));
    EXPECT_FALSE(editor.isRecording());
    editor.beginRecording();
    editor.chooseNoKey();
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding());
    EXPECT_FALSE(editor.isRecording());
    // An empty binding is displayed as a prompt to press keys.
    EXPECT_EQ(editor.displayText(), QStringLiteral("直接按下键盘快捷键即可"));

    // The other keys and modes are untouched.
    EXPECT_EQ(studio->studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::submit),
              QivletStudioDraft::defaultDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::submit));
    EXPECT_EQ(studio->studioDraft().draft(QivletModeSlot::mode1), QivletStudioDraft::defaultDraft().draft(QivletModeSlot::mode1));
}

TEST_F(KeyBindingEditorsTest, CaptureSurfaceRecordsKeysTypedIntoTheField)
{
    // The field's model on the test's clock, editing the studio's key; it outlives the view.
    ManualScheduler clock;
    // The editor holds a pointer to the clock and the view one to the editor. Locals are destroyed
    // in reverse order, so clock, editor, scene must stay declared in this order.
    ShortcutBindingEditorModel editor(nullptr, &clock);
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load("import QtQuick\nimport QivletConfig\nShortcutBindingEditor { width: 320 }\n",
                                  QSize(340, 240), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    editor.setStudio(studio.get());
    root->setProperty("model", QVariant::fromValue(&editor));
    QSignalSpy beeps(&editor, &ShortcutBindingEditorModel::beeped);
    auto* capture = scene.find<KeyCaptureItem>(QStringLiteral("keyCapture"));
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->editor(), &editor);
    EXPECT_FALSE(editor.isRecording());

    // A press on the field takes the keyboard and starts recording.
    click(scene.window(), capture);
    EXPECT_TRUE(capture->hasActiveFocus());
    EXPECT_TRUE(editor.isRecording());
    // The border is a grouped property, an object of its own, so its width takes a second property
    // read.
    EXPECT_EQ(item(root, "fieldBackground")->property("border").value<QObject*>()
                  ->property("width").toReal(), 1.5);

    // Shift is held back as a modifier until A arrives. Together they give {shift} with 0x04, and
    // that ends the recording.
    key(scene.window(), QEvent::KeyPress, kShiftL);
    key(scene.window(), QEvent::KeyPress, kA);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({Modifier::shift}, 0x04));
    EXPECT_FALSE(editor.isRecording());
    QCoreApplication::processEvents();
    EXPECT_TRUE(item(root, "modifierToggle_shift")->property("checked").toBool());
    EXPECT_TRUE(item(root, "combinationHint")->isVisible());
    // The key text leaves the modifier out; the checked Shift toggle shows it.
    EXPECT_EQ(item(root, "keyText")->property("text").toString(), QStringLiteral("A"));

    // Releasing the modifier turns recording on again; the next key replaces the binding.
    key(scene.window(), QEvent::KeyRelease, kA);
    key(scene.window(), QEvent::KeyRelease, kShiftL);
    EXPECT_TRUE(editor.isRecording());
    key(scene.window(), QEvent::KeyPress, kReturn);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0x28));
    EXPECT_FALSE(item(root, "combinationHint"));

    // Shift held alone for the delay becomes the key itself.
    key(scene.window(), QEvent::KeyPress, kShiftL);
    // The scheduler's time moves only through this call. Once the delay has passed, the waiting
    // Shift is written as an ordinary key, 0xE1 with no modifiers.
    clock.advance(ShortcutKeyCapture::loneModifierDelay);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0xE1));
    key(scene.window(), QEvent::KeyRelease, kShiftL);

    // A key without a usage beeps and keeps the binding.
    key(scene.window(), QEvent::KeyPress, kMute);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0xE1));
    // A refused key ends the recording just as an accepted one does.
    EXPECT_FALSE(editor.isRecording());

    // A modifier held when the field loses the keyboard does not join the next key.
    key(scene.window(), QEvent::KeyPress, kShiftL);
    capture->setFocus(false);
    QCoreApplication::processEvents();
    capture->forceActiveFocus();
    key(scene.window(), QEvent::KeyPress, kA);
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0x04));
}

TEST_F(KeyBindingEditorsTest, MacroCounterLimitAndPreview)
{
    MacroEditorModel editor;
    editor.setStudio(studio.get());
    setMacro({MacroStep(A::downKey, 0x51), MacroStep(A::upKey, 0x51), MacroStep(A::delay, 5)});
    // Each step counts as two bytes: 3 steps make 6, and the limit of 98 is reached at 49 steps.
    EXPECT_EQ(editor.counterText(), QStringLiteral("3 · 6/98B"));
    editor.addStep();
    editor.addStep();
    // A press directly followed by the release of the same key is shown as the key alone, so the
    // first two steps read "↓", the name of key 0x51. In "↓Enter" the arrow instead marks a press
    // without its release. The pause of 5 counts 3 ms each, giving 15 ms.
    EXPECT_EQ(editor.previewText(), QStringLiteral("预览：↓ → +15ms → ↓Enter → ↓Enter"));
    // The fifth step keeps 0x28 when it becomes a release, so it now pairs with the press before
    // it and both are shown as one Enter.
    editor.setStepAction(rowId(editor, 4), int(A::upKey));
    EXPECT_EQ(macro()[4].param, 0x28);
    EXPECT_EQ(editor.previewText(), QStringLiteral("预览：↓ → +15ms → Enter"));

    QList<MacroStep> full;
    for (int i = 0; i < 49; ++i)
        full << MacroStep(A::noOp, 0);
    setMacro(full);
    EXPECT_EQ(editor.counterText(), QStringLiteral("49 · 98/98B"));
    // Exactly 98 bytes is still within the limit.
    EXPECT_FALSE(editor.isOverLimit());
    // Adding past the limit is not refused. The step is appended and the model only reports the
    // excess.
    editor.addStep();
    EXPECT_EQ(editor.counterText(), QStringLiteral("50 · 100/98B"));
    EXPECT_TRUE(editor.isOverLimit());
    EXPECT_EQ(macro().last().action, A::downKey);
    EXPECT_EQ(macro().last().param, 0x28);
    editor.removeStep(0);
    EXPECT_FALSE(editor.isOverLimit());
}

TEST_F(KeyBindingEditorsTest, MacroEditsFollowTheStepIdentity)
{
    MacroEditorModel editor;
    editor.setStudio(studio.get());
    setMacro({MacroStep(A::downKey, 0x04), MacroStep(A::delay, 0), MacroStep(A::noOp, 0x33)});
    MacroStepListModel& rows = *editor.steps();
    // A pause of 0 is shown as 3 ms, the same as one unit.
    EXPECT_EQ(rows.index(1).data(MacroStepListModel::DelayTextRole).toString(), QStringLiteral("3 ms"));
    const QString a = rowId(editor, 0), pause = rowId(editor, 1), nothing = rowId(editor, 2);

    // Moving the second step up keeps its row; the rows are renumbered.
    const QPersistentModelIndex pauseRow(rows.index(1));
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    editor.moveStep(1, -1);
    EXPECT_EQ(pauseRow.row(), 0);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(rows.index(0).data(MacroStepListModel::NumberTextRole).toString(), QStringLiteral("1."));
    EXPECT_TRUE(rows.index(0).data(MacroStepListModel::IsFirstRole).toBool());
    // Row ids are the step's UUID in capitals and without braces.
    EXPECT_EQ(macro()[0].id.toString(QUuid::WithoutBraces).toUpper(), pause);
    // Moves past either end and edits of a gone step change nothing.
    const QList<MacroStep> before = macro();
    // Rows run from 0 to 2, so the next three calls point outside the list and the fourth names an
    // id no step has.
    editor.moveStep(0, -1);
    editor.moveStep(2, 1);
    editor.removeStep(3);
    editor.setStepParam(QUuid::createUuid().toString(), 9);
    EXPECT_EQ(macro(), before);

    // The parameter follows the kind of action.
    const struct {
        QString id;
        A to;
        int param;
    } switches[] = {
        {a, A::upKey, 0x04},        // a press turned release keeps its key
        {a, A::delay, 5},           // a key turned pause gets 15 ms
        {pause, A::downKey, 0x28},  // a pause turned key gets Return
        {nothing, A::upAllKeys, 0x33},
        {nothing, A::noOp, 0x33},
        {pause, A::noOp, 0},
    };
    // The entries run in order on the same three steps, so each starts from the last result. The
    // second step goes from pause to press with 0x28 and then to noOp, which sets it to 0, while
    // the third keeps 0x33 between noOp and upAllKeys.
    for (const auto& s : switches) {
        editor.setStepAction(s.id, int(s.to));
        QList<MacroStep> steps = macro();
        MacroStep step;
        // updateStep() serves as a lookup by id here: the callback copies the step out, and the
        // list is a local copy, so the studio is not changed.
        ASSERT_TRUE(MacroSteps::updateStep(steps, QUuid(s.id), [&](MacroStep& found) { step = found; }));
        EXPECT_EQ(step.action, s.to);
        EXPECT_EQ(step.param, s.param) << int(s.to);
    }

    // Edits while another mode is selected go to that mode's key.
    studio->setSelectedMode(QivletModeSlot::mode2);
    // The editor follows the studio's selection, and the key in this mode has no steps yet.
    EXPECT_EQ(editor.stepCount(), 0);
    setMacro({MacroStep(A::delay, 10)});
    editor.setStepParam(rowId(editor, 0), 255);
    EXPECT_EQ(studio->studioDraft().draft(QivletModeSlot::mode2).key(QivletKeyRole::approve).macro[0].param, 255);
    EXPECT_EQ(studio->studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::approve).macro.size(), 3);

    // Removing the last step or clearing binds the key to its shortcut again.
    editor.removeStep(0);
    EXPECT_EQ(studio->selectedKeyBindingMode(), StudioKeyBinding::Mode::shortcut);
    studio->setSelectedMode(QivletModeSlot::mode0);
    EXPECT_EQ(editor.stepCount(), 3);
    editor.clearSteps();
    EXPECT_EQ(studio->selectedKeyBindingMode(), StudioKeyBinding::Mode::shortcut);
    // The shortcut from before the macro is back in force.
    EXPECT_EQ(studio->currentSelectedKey().shortcut, ShortcutBinding({}, 0x28));
}

TEST_F(KeyBindingEditorsTest, KeyInspectorShowsTheEditorOfTheBinding)
{
    QuickScene scene;
    QString error;
    QQuickItem* root = scene.load("import QtQuick\nimport QivletConfig\nKeyBindingControls { width: 340 }\n",
                                  QSize(360, 900), &error);
    ASSERT_TRUE(root) << qPrintable(error);
    root->setProperty("studio", QVariant::fromValue<QObject*>(studio.get()));
    // Grabbing the window renders a frame at once, including pending layout, so the clicks below
    // meet items at their final positions.
    scene.window().grabWindow();
    auto shown = [&](const char* name) {
        QQuickItem* loader = item(root, name);
        // A visible loader alone is not enough; it must also have created its item.
        return loader && loader->property("item").value<QObject*>();
    };
    EXPECT_TRUE(shown("shortcutEditorLoader"));
    EXPECT_FALSE(shown("macroEditorLoader"));

    click(scene.window(), item(root, "bindingMode_macro"));
    scene.window().grabWindow();
    ASSERT_TRUE(shown("macroEditorLoader"));
    // Switching to macro gives the key a press and a release, the two rows the button checks below
    // rely on.
    EXPECT_EQ(macro().size(), 2);

    // The row buttons: up disabled on the first row, down on the last.
    auto buttons = [&](const char* name) { return items(root, name); };
    ASSERT_EQ(buttons("moveUpButton").size(), 2);
    EXPECT_FALSE(buttons("moveUpButton")[0]->isEnabled());
    EXPECT_TRUE(buttons("moveUpButton")[1]->isEnabled());
    EXPECT_FALSE(buttons("moveDownButton")[1]->isEnabled());
    click(scene.window(), buttons("moveDownButton")[0]);
    EXPECT_EQ(macro()[0].action, A::upKey);

    // The pause stepper stops at 255 going up.
    MacroEditorModel* editor = root->findChild<MacroEditorModel*>();
    ASSERT_TRUE(editor);
    editor->setStepAction(rowId(*editor, 0), int(A::delay));
    editor->setStepParam(rowId(*editor, 0), 254);
    scene.window().grabWindow();
    // Only the row turned into a pause has a stepper, so one is found for two rows.
    ASSERT_EQ(buttons("stepUp").size(), 1);
    click(scene.window(), buttons("stepUp")[0]);
    EXPECT_EQ(macro()[0].param, 255);
    EXPECT_FALSE(buttons("stepUp")[0]->isEnabled());
    editor->setStepParam(rowId(*editor, 0), 1);
    scene.window().grabWindow();
    // Going down, the stepper ends at 1.
    EXPECT_FALSE(buttons("stepDown")[0]->isEnabled());

    // Clearing the steps also brings the shortcut editor back in place of the macro editor.
    click(scene.window(), item(root, "clearStepsButton"));
    scene.window().grabWindow();
    EXPECT_TRUE(shown("shortcutEditorLoader"));
    EXPECT_FALSE(shown("macroEditorLoader"));
}
