/*
 * Loads the voice settings panes into real QML scenes and checks both what they show and what they
 * write back. A test changes a pane through a click, a key, a model call, a store change or a
 * notification, lets the scene lay itself out, and then compares item properties with the expected
 * state. Items are looked up by objectName in the visual tree, so those names are the contract
 * between the panes and these tests. Fixture stores and models are declared before the scene or
 * window that shows them, so they outlive the QML items bound to them.
 */
#include "VoicePaneFixture.h"
#include "app/voice/QivletVoiceDictionaryPaneModel.h"
#include "app/voice/QivletVoiceGeneralConfigPaneModel.h"
#include "app/voice/QivletVoiceHistoryPaneModel.h"
#include "support/QuickScene.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Items by the visual tree, which is where repeated delegates live.
void collect(QQuickItem* from, const QString& prefix, QList<QQuickItem*>& into)
{
    // Goes depth first, parent before child, and descends into matching items too, so nested
    // matches are found as well. Results are appended to the list, which is never cleared here.
    for (QQuickItem* child : from->childItems()) {
        if (child->objectName().startsWith(prefix))
            into << child;
        collect(child, prefix, into);
    }
}

QQuickItem* find(QQuickItem* from, const QString& name)
{
    // The name serves as a prefix to gather candidates, and the exact comparison then picks one: a
    // search for "historyRecord_1" passes over "historyRecord_10". The first match in tree order
    // wins, and a missing item gives null.
    QList<QQuickItem*> items;
    collect(from, name, items);
    for (QQuickItem* item : items)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QList<QQuickItem*> shown(QQuickItem* root, const QString& prefix)
{
    QList<QQuickItem*> items;
    collect(root, prefix, items);
    // isVisible() is the effective visibility, so an item inside a hidden parent is dropped even
    // if its own flag is set.
    items.removeIf([](QQuickItem* item) { return !item->isVisible(); });
    return items;
}

void settle(QuickScene& scene)
{
    // Two steps are needed: processing events delivers queued work, and grabbing the window
    // renders a frame, which makes pending layout happen. Without the second, positions and
    // delegates could still be those from before the change.
    QCoreApplication::processEvents();
    scene.window().grabWindow();
}

// The pane `type`, 900 wide, over `model`, laid out.
::testing::AssertionResult loadPane(QuickScene& scene, const char* type, QObject* model)
{
    QString error;
    if (!scene.load("import QtQuick\nimport QivletConfig\n" + QByteArray(type) + " { width: 900 }\n", {900, 900},
                    &error))
        return ::testing::AssertionFailure() << qPrintable(error);
    // The model is assigned after the component has been created, so the pane has to cope with a
    // moment without one. The caller keeps ownership of the model.
    scene.root()->setProperty("model", QVariant::fromValue(model));
    settle(scene);
    return ::testing::AssertionSuccess();
}

// Built in local time so that a record falls on the same calendar day whatever time zone the test
// machine uses.
QDateTime local(int day, int hour) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0), Qt::LocalTime); }

}  // namespace

TEST(VoiceWorkspaceView, OneSegmentHighlightedInFixedOrderAndAnOutsideRequestMovesIt)
{
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nVoiceInputWorkspacePane { width: 960; height: 900 }\n", {960, 900}, &error))
        << qPrintable(error);
    const QStringList order{"history", "dictionary", "general"};
    const QStringList titles{"历史记录", "词典", "通用设置"};
    // An ASSERT inside this lambda leaves only the lambda, so later checks still run. The trace
    // names the section a failure belongs to.
    auto check = [&](const QString& selected) {
        SCOPED_TRACE(selected.toStdString());
        settle(scene);
        QStringList highlighted;
        // Starts below zero so that a first segment at x = 0 passes. After that each segment must
        // lie strictly to the right of the one before.
        qreal lastX = -1;
        for (const QString& section : order) {
            auto* segment = find(scene.root(), "voiceSegment_" + section);
            ASSERT_TRUE(segment);
            EXPECT_GT(segment->mapToScene({0, 0}).x(), lastX);
            lastX = segment->mapToScene({0, 0}).x();
            if (segment->property("selected").toBool())
                highlighted << section;
        }
        // Comparing whole lists fails for no highlight as well as for two.
        EXPECT_EQ(highlighted, QStringList{selected});
        auto* title = find(scene.root(), "voiceSectionTitle");
        ASSERT_TRUE(title);
        // The two lists run in parallel: "dictionary" is at index 1 and so is its title.
        EXPECT_EQ(title->property("text").toString(), titles.at(order.indexOf(selected)));
    };
    check("history");
    scene.click(find(scene.root(), "voiceSegment_general"));
    check("general");
    // A second click on the selected segment must leave it selected, not toggle it off.
    scene.click(find(scene.root(), "voiceSegment_general"));
    check("general");
    // Changes the section without touching the pane, starting from "general", so the highlight and
    // the title both have to move.
    NotificationCenter::defaultCenter().post("lab.morvu.qivletconfig.settingsSelectTab",
                                             {{"tab", "voiceInput"}, {"voiceSection", "dictionary"}});
    check("dictionary");
}

TEST(VoiceHistoryView, EmptyCardUntilRecordsThenADividerBetweenRecordsOfADay)
{
    VoicePaneFixture f;
    QivletVoiceHistoryPaneModel model(f.store, f.speech, f.clipboard);
    QuickScene scene;
    ASSERT_TRUE(loadPane(scene, "QivletVoiceHistoryPane", &model));
    EXPECT_TRUE(find(scene.root(), "historyEmptyCard")->isVisible());
    EXPECT_TRUE(shown(scene.root(), "historyDay_").isEmpty());

    // One record on the 10th and three on the 9th. Dividers stand only between records of a day,
    // so the expected counts are 1 - 1 = 0 and 3 - 1 = 2. Of the four records, one is failed and
    // one cancelled, which accounts for the two retry buttons.
    f.store.setHistory({f.record(1, local(10, 9)), f.record(2, local(9, 12), VoiceHistoryStatus::failed),
                        f.record(3, local(9, 11)), f.record(4, local(9, 10), VoiceHistoryStatus::cancelled)});
    settle(scene);
    EXPECT_FALSE(find(scene.root(), "historyEmptyCard")->isVisible());
    const auto days = shown(scene.root(), "historyDay_");
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.at(0)->objectName(), "historyDay_2026-01-10");
    // The later day stands above the earlier one.
    EXPECT_LT(days.at(0)->mapToScene({0, 0}).y(), days.at(1)->mapToScene({0, 0}).y());
    EXPECT_EQ(shown(days.at(0), "recordDivider").size(), 0);
    EXPECT_EQ(shown(days.at(1), "recordDivider").size(), 2);
    EXPECT_EQ(shown(scene.root(), "retryButton").size(), 2);
}

TEST(VoiceDictionaryView, RowsWithDividersBetweenAndTheEditorSavesOnlyFilledTextsByItsButtonOrReturn)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel model(f.store);
    QuickScene scene;
    // The sheet needs an overlay: the pane lives in a window of its own.
    QQmlComponent component(&scene.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport QivletConfig\n"
                      "ApplicationWindow { width: 900; height: 700; visible: true\n"
                      "    property alias pane: pane\n"
                      "    QivletVoiceDictionaryPane { id: pane; width: 860 } }\n",
                      QUrl("qrc:/dictionary-window.qml"));
    // Declared after the model, so the window is destroyed first and its bindings never see a dead
    // model.
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << qPrintable(component.errorString());
    auto* pane = window->property("pane").value<QQuickItem*>();
    pane->setProperty("model", QVariant::fromValue<QObject*>(&model));
    auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
    // Does for this window what settle does for a scene's window, which is a different one here.
    auto grab = [&] {
        QCoreApplication::processEvents();
        quickWindow->grabWindow();
    };
    grab();
    EXPECT_TRUE(find(pane, "dictionaryEmptyCard")->isVisible());
    EXPECT_FALSE(find(pane, "dictionaryCard")->isVisible());

    f.store.setDictionary({{f.numberedId(1), "a", "A", true}});
    grab();
    EXPECT_FALSE(find(pane, "dictionaryEmptyCard")->isVisible());
    EXPECT_EQ(shown(pane, "entryDivider").size(), 0);
    f.store.setDictionary({{f.numberedId(1), "a", "A", true}, {f.numberedId(2), "b", "B", false},
                           {f.numberedId(3), "c", "C", true}});
    grab();
    EXPECT_EQ(shown(pane, "dictionaryEntry_").size(), 3);
    EXPECT_EQ(shown(pane, "entryDivider").size(), 2);

    model.beginAdd();
    grab();
    // A popup is a QObject but not an item, so it is not in the visual tree that find walks. It is
    // reached through the object tree, and its items through its contentItem.
    QObject* editor = pane->findChild<QObject*>("dictionaryEditor");
    ASSERT_TRUE(editor);
    // "opened" becomes true only when the enter transition has finished, while "visible" is true
    // from its start, so either one counts.
    EXPECT_TRUE(editor->property("opened").toBool() || editor->property("visible").toBool());
    auto* save = find(editor->property("contentItem").value<QQuickItem*>(), "saveButton");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    // A replacement of only a tab counts as empty and keeps the button disabled. The spaces around
    // the phrase do not, and they are gone once it is saved: " d " is stored as "d".
    model.setDraftPhrase(" d ");
    model.setDraftReplacement("\t");
    EXPECT_FALSE(save->isEnabled());
    model.setDraftReplacement("D");
    EXPECT_TRUE(save->isEnabled());
    // Emits the signal directly, without a mouse event. That would work on a disabled button too,
    // which is why the enabled state is checked separately above.
    QMetaObject::invokeMethod(save, "clicked");
    grab();
    EXPECT_FALSE(model.showsEditor());
    // A new entry goes to the front of the dictionary, ahead of the three already there.
    EXPECT_EQ(f.store.dictionary().at(0).phrase, "d");

    // Return: on to the replacement while it is empty, then saves.
    const auto typeReturn = [&] {
        // Sent to the window, which passes the key on to the item with active focus. The outcome
        // therefore depends on which field holds the focus.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(quickWindow, &key);
        }
        grab();
    };
    // The last draft had "D" as its replacement. Adding again has to start with an empty one, or
    // the first Return below would save instead of moving on.
    model.beginAdd();
    grab();
    auto* content = editor->property("contentItem").value<QQuickItem*>();
    QQuickItem* phrase = find(content, "phraseField");
    QQuickItem* replacement = find(content, "replacementField");
    ASSERT_TRUE(phrase && replacement);
    phrase->forceActiveFocus();
    model.setDraftPhrase("e");
    typeReturn();
    EXPECT_TRUE(model.showsEditor());
    EXPECT_TRUE(replacement->hasActiveFocus());
    model.setDraftReplacement("E");
    typeReturn();
    EXPECT_FALSE(model.showsEditor());
    EXPECT_EQ(f.store.dictionary().at(0).phrase, "e");
}

TEST(VoiceGeneralView, ButtonsAndThePickerActAndThePickerFollowsTheStore)
{
    VoicePaneFixture f;
    QivletVoiceGeneralConfigPaneModel model(f.store, f.relay, f.speech);
    QuickScene scene;
    ASSERT_TRUE(loadPane(scene, "QivletVoiceGeneralConfigPane", &model));
    auto* trial = find(scene.root(), "trialButton");
    ASSERT_TRUE(trial);
    f.speech.setRecording(true);
    settle(scene);
    EXPECT_EQ(trial->property("text").toString(), "结束并写入");
    // Ending the trial is checked on the speech service itself, not just by the button's text.
    scene.click(trial);
    EXPECT_FALSE(f.speech.isRecording());

    auto* picker = find(scene.root(), "retentionPicker");
    ASSERT_TRUE(picker);
    EXPECT_LE(picker->width(), 110);
    scene.click(picker);
    settle(scene);
    // The choices live in the picker's popup, outside the picker's own visual children, so the
    // search starts from the popup's content.
    QQuickItem* list = picker->property("popup").value<QObject*>()->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(list);
    auto* days7 = find(list, "retentionChoice_days7");
    ASSERT_TRUE(days7);
    scene.click(days7);
    settle(scene);
    EXPECT_EQ(f.store.retention(), VoiceHistoryRetention::days7);
    // A change made elsewhere shows too, also after a choice in the picker.
    f.store.setRetention(VoiceHistoryRetention::never);
    settle(scene);
    // "never" is the fourth choice, hence index 3. The text is checked too, as the index alone
    // would not show that the label followed.
    EXPECT_EQ(picker->property("currentIndex").toInt(), 3);
    EXPECT_EQ(picker->property("displayText").toString(), "不保存");
}

TEST(VoiceHistoryView, TheRecordMenuCopiesAndDeletes)
{
    VoicePaneFixture f;
    QivletVoiceHistoryPaneModel model(f.store, f.speech, f.clipboard);
    f.store.setHistory({f.record(1, local(10, 9), VoiceHistoryStatus::ok, "first"),
                        f.record(2, local(10, 8), VoiceHistoryStatus::ok, "second")});
    QuickScene scene;
    ASSERT_TRUE(loadPane(scene, "QivletVoiceHistoryPane", &model));
    // Menu entries are named after their visible text, so the item passed in is both label and
    // lookup key. The menu is looked for below the button of the given record, so another row's
    // menu cannot be picked by mistake.
    auto choose = [&](int record, const QString& item) {
        SCOPED_TRACE(item.toStdString());
        QQuickItem* row = find(scene.root(), "historyRecord_" + f.idText(record));
        ASSERT_TRUE(row);
        scene.click(find(row, "recordMenuButton"));
        settle(scene);
        QObject* menu = find(row, "recordMenuButton")->findChild<QObject*>("recordMenu");
        ASSERT_TRUE(menu);
        QQuickItem* entry = find(menu->property("contentItem").value<QQuickItem*>(), "menuItem_" + item);
        ASSERT_TRUE(entry);
        scene.click(entry);
        settle(scene);
    };
    // Copies the second record, not the first, to show that the menu acts on its own row.
    choose(2, "复制");
    EXPECT_EQ(f.clipboard.text(), "second");
    choose(1, "删除");
    ASSERT_EQ(f.store.history().size(), 1);
    EXPECT_EQ(f.store.history().at(0).text, "second");
}
