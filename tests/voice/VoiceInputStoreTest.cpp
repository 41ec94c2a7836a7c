/*
 * Exercises the voice input store through its public calls and checks two sides of it together:
 * the history and dictionary held in memory, and the JSON file read back from disk. A test opens a
 * store through the fixture, some after preparing the file, changes it, and counts written signals
 * to tell one write from two or none. Time and ids come from the fixture, so cutoffs and whole
 * entries can be compared exactly. The last test goes through QML instead and reaches the store
 * that C++ gets from shared().
 */
#include "VoiceStoreFixture.h"

#include "voice/VoiceInputStoreFile.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "support/QmlLoadCheck.h"

// A statically linked QML plugin has to be imported by name, or the linker may leave it out and
// the QML test's import of QivletVoice would not resolve.
Q_IMPORT_QML_PLUGIN(QivletVoicePlugin)

using namespace std::chrono_literals;

using VoiceInputStoreTest = VoiceStoreFixture;

namespace {

// Keeps the order of the entries, so one comparison checks which entries are there and how they
// are sorted.
QStringList texts(const QList<VoiceHistoryEntry>& entries)
{
    QStringList out;
    for (const VoiceHistoryEntry& e : entries)
        out << e.text;
    return out;
}

}  // namespace

TEST_F(VoiceInputStoreTest, AppendDictationTrimsAndRecordsThePlaceholderForBlankEnds)
{
    // A blank text is dropped when the status is ok, but a cancelled or failed one still leaves an
    // entry with the placeholder. Trimming takes Unicode blanks such as U+3000 and U+2028 off the
    // ends and leaves inner ones alone, so the last case keeps its line break as "a\n b".
    const struct {
        QString text;
        VoiceHistoryStatus status;
        std::optional<QString> recorded;
    } cases[] = {
        {QStringLiteral(" \n\t\u3000"), VoiceHistoryStatus::ok, std::nullopt},
        {QStringLiteral(" \n "), VoiceHistoryStatus::cancelled, QStringLiteral("转录已被取消。")},
        {QString(), VoiceHistoryStatus::failed, QStringLiteral("转录已被取消。")},
        {QStringLiteral(" a b "), VoiceHistoryStatus::ok, QStringLiteral("a b")},
        {QStringLiteral("\u2028 a\n b \r\n"), VoiceHistoryStatus::failed, QStringLiteral("a\n b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case starts without a file, otherwise the fileExists check could see what an
        // earlier case wrote.
        QFile::remove(path());
        auto store = open();
        QSignalSpy written(store.get(), &VoiceInputStore::written);
        store->appendDictation(c.text, c.status);
        if (!c.recorded) {
            EXPECT_TRUE(store->history().isEmpty());
            EXPECT_FALSE(fileExists());
            continue;
        }
        ASSERT_EQ(store->history().size(), 1);
        // Compares the whole entry, so the creation time taken from the clock, the kind and the
        // status are covered along with the text.
        EXPECT_EQ(store->history()[0],
                  (VoiceHistoryEntry{numberedId(lastId), clock.now(), *c.recorded, VoiceHistoryKind::dictation, c.status}));
        EXPECT_EQ(written.count(), 1);
    }
}

TEST_F(VoiceInputStoreTest, NewDictationsGoToTheFront)
{
    auto store = open();
    store->appendDictation(QStringLiteral("first"), VoiceHistoryStatus::ok);
    clock.advance(1s);
    store->appendDictation(QStringLiteral("second"), VoiceHistoryStatus::ok);
    EXPECT_EQ(texts(store->history()), (QStringList{"second", "first"}));
}

TEST_F(VoiceInputStoreTest, NeverRecordsAndWritesNothing)
{
    writeFile(R"({"dictionary":[],"history":[],"retention":"never"})");
    // Taken before the store opens, so the comparison at the end also proves that loading a file
    // with nothing to prune does not rewrite it.
    const QByteArray before = fileBytes();
    auto store = open();
    QSignalSpy history(store.get(), &VoiceInputStore::historyChanged);
    store->appendDictation(QStringLiteral("hello"), VoiceHistoryStatus::ok);
    // Under another retention this call would record the placeholder; never has to win over that
    // rule too.
    store->appendDictation(QString(), VoiceHistoryStatus::cancelled);
    EXPECT_TRUE(store->history().isEmpty());
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(VoiceInputStoreTest, SevenDaysKeepAnEntryExactlyAtTheCutoff)
{
    auto store = open();
    const QDateTime now = clock.now();
    // Seven days are 7 * 86400 = 604800 seconds. The entry of exactly that age stays, the one of
    // 604801 seconds goes.
    store->setHistory({entryAt(1, now.addSecs(-604800), QStringLiteral("at cutoff")),
                       entryAt(2, now.addSecs(-604801), QStringLiteral("a second older"))});
    QSignalSpy written(store.get(), &VoiceInputStore::written);
    store->setRetention(VoiceHistoryRetention::days7);
    EXPECT_EQ(texts(store->history()), QStringList{"at cutoff"});
    // setRetention writes once before pruning and once after it;
    // AssigningNeverWritesTwiceAndEmptiesTheHistory looks at both states.
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(texts(VoiceInputStoreFile::decode(fileBytes())->history), texts(store->history()));

    // Ageing while running prunes nothing until the next dictation.
    clock.advance(1s);
    EXPECT_EQ(store->history().size(), 1);
    // The entry at the cutoff is now 604801 seconds old, so this append prunes it while adding the
    // new one.
    store->appendDictation(QStringLiteral("new"), VoiceHistoryStatus::ok);
    EXPECT_EQ(texts(store->history()), QStringList{"new"});
}

TEST_F(VoiceInputStoreTest, AssigningNeverWritesTwiceAndEmptiesTheHistory)
{
    auto store = open();
    store->appendDictation(QStringLiteral("a"), VoiceHistoryStatus::ok);
    QList<QByteArray> writes;
    // The lambda runs inside the signal, so each element is the file as it stood at that write.
    // This relies on the store emitting written after the bytes are on disk.
    QObject::connect(store.get(), &VoiceInputStore::written, [&] { writes << fileBytes(); });
    store->setRetention(VoiceHistoryRetention::never);
    ASSERT_EQ(writes.size(), 2);
    // The first write still holds the entry; the second has it pruned. Code listening for written
    // therefore sees the old history once more after a change of retention.
    EXPECT_EQ(VoiceInputStoreFile::decode(writes[0])->history.size(), 1);
    EXPECT_EQ(VoiceInputStoreFile::decode(writes[1]),
              (VoiceInputStoreSnapshot{VoiceHistoryRetention::never, {}, {}}));

    // The same retention again still writes.
    store->setRetention(VoiceHistoryRetention::never);
    EXPECT_EQ(writes.size(), 3);
}

TEST_F(VoiceInputStoreTest, StoredRetentionPrunesAtLoadAndRewrites)
{
    const struct {
        const char* retention;
        QStringList kept;
    } cases[] = {
        {"never", {}},
        {"days30", {"recent"}},
        {"forever", {"recent", "old"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retention);
        // The line breaks inside this JSON matter: they let the unpruned case show that the file
        // was left byte for byte as it was, not encoded again with equal content.
        const QByteArray stored = QStringLiteral(R"json({"dictionary":[],"history":[
 {"createdAt":"2026-02-27T09:00:00Z","id":"A0000000-0000-4000-8000-000000000001","kind":"dictation","status":"ok","text":"recent"},
 {"createdAt":"2026-01-01T09:00:00Z","id":"A0000000-0000-4000-8000-000000000002","kind":"dictation","status":"ok","text":"old"}],
"retention":"%1"})json").arg(QLatin1String(c.retention)).toUtf8();
        writeFile(stored);
        auto store = open();
        EXPECT_EQ(texts(store->history()), c.kept);
        // With both entries kept there was nothing to prune, so the file must be untouched.
        // Otherwise the load itself has to save the shortened history, without waiting for a later
        // change.
        if (c.kept.size() == 2)
            EXPECT_EQ(fileBytes(), stored);
        else
            EXPECT_EQ(VoiceInputStoreFile::decode(fileBytes())->history, store->history());
    }
}

TEST_F(VoiceInputStoreTest, HistoryGroupsByLocalDayNewestFirst)
{
    auto store = open();
    // Local time puts the day boundary between these two moments wherever the test runs: they are
    // two minutes apart but belong to different days.
    const QDateTime lateEvening(QDate(2026, 3, 1), QTime(23, 59), Qt::LocalTime);
    const QDateTime earlyMorning(QDate(2026, 3, 2), QTime(0, 1), Qt::LocalTime);
    VoiceHistoryEntry asked = entryAt(3, lateEvening.addSecs(-60), QStringLiteral("asked"));
    asked.kind = VoiceHistoryKind::askAnything;
    // Not in time order, as a caller may assign it.
    store->setHistory({entryAt(1, lateEvening, QStringLiteral("23:59")), asked,
                       entryAt(2, earlyMorning, QStringLiteral("00:01"))});

    const auto days = store->historyGroupedByDay();
    // The entry of 2 March was assigned last and still leads, because the days are sorted and do
    // not follow the order of the stored list.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].day, QDate(2026, 3, 2));
    EXPECT_EQ(texts(days[0].entries), QStringList{"00:01"});
    EXPECT_EQ(days[1].day, QDate(2026, 3, 1));
    EXPECT_EQ(texts(days[1].entries), (QStringList{"23:59", "asked"}));

    EXPECT_EQ(store->filteredHistory().size(), 3);
    EXPECT_EQ(texts(store->filteredHistory(VoiceHistoryKind::askAnything)), QStringList{"asked"});
    EXPECT_EQ(texts(store->historyGroupedByDay(VoiceHistoryKind::dictation)[1].entries), QStringList{"23:59"});
    // The filter is applied before the days are formed, so 2 March, which has no such entry, gives
    // no empty group.
    EXPECT_TRUE(store->historyGroupedByDay(VoiceHistoryKind::askAnything).size() == 1);
}

TEST_F(VoiceInputStoreTest, DictionaryOperationsWriteOnlyWhenTheyChangeSomething)
{
    auto store = open();
    QSignalSpy written(store.get(), &VoiceInputStore::written);
    // A blank phrase, a blank replacement and an update for an unknown id are each ignored without
    // a write, so not even an empty file appears.
    store->addDictionaryEntry(QStringLiteral("  "), QStringLiteral("x"));
    store->addDictionaryEntry(QStringLiteral("x"), QStringLiteral("\n"));
    store->updateDictionaryEntry({numberedId(99), QStringLiteral("p"), QStringLiteral("r"), true});
    EXPECT_TRUE(store->dictionary().isEmpty());
    EXPECT_EQ(written.count(), 0);
    EXPECT_FALSE(fileExists());

    store->addDictionaryEntry(QStringLiteral(" same "), QStringLiteral(" one "));
    store->addDictionaryEntry(QStringLiteral("same"), QStringLiteral("two"));
    store->addDictionaryEntry(QStringLiteral("other"), QStringLiteral("three"));
    // Adding trims both texts, puts the entry in front, enables it and allows a phrase that is
    // already there. The first accepted entry has id 1 although two adds were rejected before it.
    EXPECT_EQ(store->dictionary(), (QList<VoiceDictionaryEntry>{
                                       {numberedId(3), QStringLiteral("other"), QStringLiteral("three"), true},
                                       {numberedId(2), QStringLiteral("same"), QStringLiteral("two"), true},
                                       {numberedId(1), QStringLiteral("same"), QStringLiteral("one"), true},
                                   }));
    // Stored as given, at the same place.
    const VoiceDictionaryEntry edited{numberedId(2), QString(), QStringLiteral(" r "), false};
    store->updateDictionaryEntry(edited);
    EXPECT_EQ(store->dictionary()[1], edited);
    // Three adds and one update. The update skips the trimming and the blank check that adding
    // applies, so the empty phrase is stored.
    EXPECT_EQ(written.count(), 4);

    // A pane's delete writes even when no entry had the id.
    store->removeDictionaryEntry(numberedId(2));
    store->removeDictionaryEntry(numberedId(2));
    EXPECT_EQ(store->dictionary().size(), 2);
    EXPECT_EQ(written.count(), 6);
    EXPECT_EQ(VoiceInputStoreFile::decode(fileBytes())->dictionary, store->dictionary());
}

TEST_F(VoiceInputStoreTest, RemovingAHistoryEntryRemovesEveryEntryWithItsId)
{
    auto store = open();
    const QDateTime now = clock.now();
    // Assigning accepts duplicate ids, so removal cannot stop at the first match: of ids 1, 2, 1
    // just the entry with id 2 remains.
    store->setHistory({entryAt(1, now, QStringLiteral("a")), entryAt(2, now, QStringLiteral("b")),
                       entryAt(1, now, QStringLiteral("c"))});
    EXPECT_FALSE(fileExists()) << "assigning writes nothing";
    store->removeHistoryEntry(numberedId(1));
    EXPECT_EQ(texts(store->history()), QStringList{"b"});
    EXPECT_EQ(texts(VoiceInputStoreFile::decode(fileBytes())->history), QStringList{"b"});
}

TEST_F(VoiceInputStoreTest, ViewsReachTheSharedStore)
{
    // The script reports a failed condition with console.warn, which the load check returns as a
    // warning. Retention crosses into QML as a string, and a new entry starts enabled, so negating
    // the flag must leave it false.
    home.write("view/Use.qml", R"qml(
import QtQml
import QivletVoice

QtObject {
    Component.onCompleted: {
        if (VoiceInputStore.retention !== "forever" || VoiceInputStore.history.length !== 0
                || VoiceInputStore.retentionCases.join() !== "forever,days7,days30,never")
            console.warn("unexpected store state", VoiceInputStore.retention)
        VoiceInputStore.addDictionaryEntry(" p ", "r")
        VoiceInputStore.retention = "days7"
        const entry = VoiceInputStore.dictionary[0]
        VoiceInputStore.updateDictionaryEntryValues(entry.id, entry.phrase, entry.replacement, !entry.enabled)
        if (VoiceInputStore.dictionary[0].enabled || VoiceInputStore.dictionary[0].phrase !== "p")
            console.warn("entry not updated")
    }
}
)qml");
    // Loading runs Component.onCompleted, so this has to come before the C++ checks below, which
    // look at what the script left behind.
    EXPECT_EQ(QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Use.qml"))), QStringList());
    EXPECT_EQ(VoiceInputStore::shared().retention(), VoiceHistoryRetention::days7);
    const auto stored = VoiceInputStoreFile::decode(fileBytes());
    // decode returns an empty optional when it cannot read the file; stopping here keeps the lines
    // below from dereferencing it.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->retention, VoiceHistoryRetention::days7);
    EXPECT_EQ(stored->dictionary.size(), 1);
}
