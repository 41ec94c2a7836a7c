#include "VoicePaneFixture.h"
#include "app/voice/QivletVoiceDictionaryPaneModel.h"
#include "app/voice/QivletVoiceHistoryPaneModel.h"
#include "support/QuickScene.h"

#include <QCoreApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)

namespace {

// Items by the visual tree, which is where repeated delegates live.
void collect(QQuickItem* from, const QString& prefix, QList<QQuickItem*>& into)
{
    for (QQuickItem* child : from->childItems()) {
        if (child->objectName().startsWith(prefix))
            into << child;
        collect(child, prefix, into);
    }
}

QQuickItem* find(QQuickItem* from, const QString& name)
{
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
    items.removeIf([](QQuickItem* item) { return !item->isVisible(); });
    return items;
}

void settle(QuickScene& scene)
{
    QCoreApplication::processEvents();
    scene.window().grabWindow();
}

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
    auto check = [&](const QString& selected) {
        SCOPED_TRACE(selected.toStdString());
        settle(scene);
        QStringList highlighted;
        qreal lastX = -1;
        for (const QString& section : order) {
            auto* segment = find(scene.root(), "voiceSegment_" + section);
            ASSERT_TRUE(segment);
            EXPECT_GT(segment->mapToScene({0, 0}).x(), lastX);
            lastX = segment->mapToScene({0, 0}).x();
            if (segment->property("selected").toBool())
                highlighted << section;
        }
        EXPECT_EQ(highlighted, QStringList{selected});
        auto* title = find(scene.root(), "voiceSectionTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("text").toString(), titles.at(order.indexOf(selected)));
    };
    check("history");
    scene.click(find(scene.root(), "voiceSegment_general"));
    check("general");
    scene.click(find(scene.root(), "voiceSegment_general"));
    check("general");
    NotificationCenter::defaultCenter().post("lab.morvu.qivletconfig.settingsSelectTab",
                                             {{"tab", "voiceInput"}, {"voiceSection", "dictionary"}});
    check("dictionary");
}

TEST(VoiceHistoryView, EmptyCardUntilRecordsThenADividerBetweenRecordsOfADay)
{
    VoicePaneFixture f;
    QivletVoiceHistoryPaneModel model(f.store, f.speech, f.clipboard);
    QuickScene scene;
    QString error;
    ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\nQivletVoiceHistoryPane { width: 900 }\n", {900, 900},
                           &error))
        << qPrintable(error);
    scene.root()->setProperty("model", QVariant::fromValue<QObject*>(&model));
    settle(scene);
    EXPECT_TRUE(find(scene.root(), "historyEmptyCard")->isVisible());
    EXPECT_TRUE(shown(scene.root(), "historyDay_").isEmpty());

    f.store.setHistory({f.record(1, local(10, 9)), f.record(2, local(9, 12), VoiceHistoryStatus::failed),
                        f.record(3, local(9, 11)), f.record(4, local(9, 10), VoiceHistoryStatus::cancelled)});
    settle(scene);
    EXPECT_FALSE(find(scene.root(), "historyEmptyCard")->isVisible());
    const auto days = shown(scene.root(), "historyDay_");
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.at(0)->objectName(), "historyDay_2026-01-10");
    EXPECT_LT(days.at(0)->mapToScene({0, 0}).y(), days.at(1)->mapToScene({0, 0}).y());
    EXPECT_EQ(shown(days.at(0), "recordDivider").size(), 0);
    EXPECT_EQ(shown(days.at(1), "recordDivider").size(), 2);
    EXPECT_EQ(shown(scene.root(), "retryButton").size(), 2);
}

TEST(VoiceDictionaryView, RowsWithDividersBetweenAndTheEditorSavesOnlyFilledTexts)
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
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << qPrintable(component.errorString());
    auto* pane = window->property("pane").value<QQuickItem*>();
    pane->setProperty("model", QVariant::fromValue<QObject*>(&model));
    auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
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
    QObject* editor = pane->findChild<QObject*>("dictionaryEditor");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->property("opened").toBool() || editor->property("visible").toBool());
    auto* save = find(editor->property("contentItem").value<QQuickItem*>(), "saveButton");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    model.setDraftPhrase(" d ");
    model.setDraftReplacement("\t");
    EXPECT_FALSE(save->isEnabled());
    model.setDraftReplacement("D");
    EXPECT_TRUE(save->isEnabled());
    QMetaObject::invokeMethod(save, "clicked");
    grab();
    EXPECT_FALSE(model.showsEditor());
    EXPECT_EQ(f.store.dictionary().at(0).phrase, "d");
}
