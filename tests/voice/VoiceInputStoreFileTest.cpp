/*
 * Checks the JSON file behind the voice input store: its exact bytes, what is accepted or refused
 * on loading, and what becomes of a file that cannot be used. The tests write a file or drive a
 * store from the fixture, then look at the store, the file or the files beside it. The fixture's
 * clock and numbered ids make times, ids and the names of moved files predictable. Decoding a
 * document is strict about the fields it needs and lenient about extra ones, and writing brings it
 * into one canonical form.
 */
#include "VoiceStoreFixture.h"

#include "support/ToldFileProblems.h"
#include "voice/VoiceInputStoreFile.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Loads cleanly; each rejection below changes one thing of it.
const QByteArray kValid = R"json({"dictionary":[{"enabled":true,"id":"A0000000-0000-4000-8000-000000000001","phrase":"p","replacement":"r"}],
"history":[{"createdAt":"2026-03-01T09:00:00Z","id":"A0000000-0000-4000-8000-000000000002","kind":"dictation","status":"ok","text":"t"}],
"retention":"days30"})json";

// Gives the permission bits without the file type, or 0 if the file cannot be read by stat, which
// matches neither of the modes expected below.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Gives the valid document with one piece of text replaced. The check that the text is there keeps
// a case from testing the unchanged document after kValid has been edited.
QByteArray changed(const char* from, const char* to)
{
    QByteArray bytes = kValid;
    EXPECT_TRUE(bytes.contains(from)) << from;
    return bytes.replace(from, to);
}

}  // namespace

using VoiceInputStoreFileTest = VoiceStoreFixture;

TEST_F(VoiceInputStoreFileTest, GoldenFileAfterFixedOperationsAndReadBack)
{
    {
        // The inner block ends this store before the file is read, so the second store below can
        // only know what was written to disk.
        auto store = open();
        // Phrase and replacement are trimmed: the file holds 小米 and Xiaomi without the blanks and
        // the tab.
        store->addDictionaryEntry(QStringLiteral("  小米 "), QStringLiteral(" Xiaomi\t"));
        store->addDictionaryEntry(QStringLiteral("a/b"), QStringLiteral("c\\d"));
        // The entry is found by its id. It keeps its place in the list and only its content
        // changes.
        store->updateDictionaryEntry({numberedId(1), QStringLiteral("小米"), QStringLiteral("Xiaomi"), false});
        store->appendDictation(QStringLiteral("  你好，\"世界\"\n第二行 \\ end  "), VoiceHistoryStatus::ok);
        clock.advance(std::chrono::seconds(60));
        // A cancelled dictation with nothing but blanks is stored with a standard text, 转录已被取消。,
        // instead of an empty one.
        store->appendDictation(QStringLiteral(" \n "), VoiceHistoryStatus::cancelled);
        store->setRetention(VoiceHistoryRetention::days30);
    }
    // Ids are given in the order of the calls, 1 and 2 to the dictionary, 3 and 4 to the history.
    // New entries go to the front of both lists, so 2 stands before 1 and 4 before 3. Object keys
    // are in alphabetical order, the slash in a/b is not escaped, and the file ends with a line
    // break.
    const QByteArray golden = R"json({
    "dictionary": [
        {
            "enabled": true,
            "id": "A0000000-0000-4000-8000-000000000002",
            "phrase": "a/b",
            "replacement": "c\\d"
        },
        {
            "enabled": false,
            "id": "A0000000-0000-4000-8000-000000000001",
            "phrase": "小米",
            "replacement": "Xiaomi"
        }
    ],
    "history": [
        {
            "createdAt": "2026-03-01T09:16:30Z",
            "id": "A0000000-0000-4000-8000-000000000004",
            "kind": "dictation",
            "status": "cancelled",
            "text": "转录已被取消。"
        },
        {
            "createdAt": "2026-03-01T09:15:30Z",
            "id": "A0000000-0000-4000-8000-000000000003",
            "kind": "dictation",
            "status": "ok",
            "text": "你好，\"世界\"\n第二行 \\ end"
        }
    ],
    "retention": "days30"
}
)json";
    EXPECT_EQ(QString::fromUtf8(fileBytes()), QString::fromUtf8(golden));
    // Only the owner may read or write the file, and only the owner may enter its folder.
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(path()).absolutePath()), 0700u);

    auto store = open();
    // The time of the entry at the front of the history, which is the newer one. The other is 60
    // seconds older, by the clock advance above.
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 16, 30), Qt::UTC);
    EXPECT_EQ(store->retention(), VoiceHistoryRetention::days30);
    EXPECT_EQ(store->history(),
              (QList<VoiceHistoryEntry>{
                  {numberedId(4), first, QStringLiteral("转录已被取消。"), VoiceHistoryKind::dictation,
                   VoiceHistoryStatus::cancelled},
                  {numberedId(3), first.addSecs(-60), QStringLiteral("你好，\"世界\"\n第二行 \\ end"),
                   VoiceHistoryKind::dictation, VoiceHistoryStatus::ok},
              }));
    EXPECT_EQ(store->dictionary(),
              (QList<VoiceDictionaryEntry>{
                  {numberedId(2), QStringLiteral("a/b"), QStringLiteral("c\\d"), true},
                  {numberedId(1), QStringLiteral("小米"), QStringLiteral("Xiaomi"), false},
              }));
    // Writing a store that was just loaded must give the same bytes, so loading and saving do not
    // slowly change the file.
    store->persist();
    EXPECT_EQ(fileBytes(), golden);
}

TEST_F(VoiceInputStoreFileTest, FirstLaunchWritesNothingUntilTheFirstChange)
{
    auto store = open();
    EXPECT_FALSE(fileExists());
    // No entry has this id, yet the removal still leads to a write: the file now decodes to an
    // empty snapshot, which an empty file would not.
    store->removeHistoryEntry(numberedId(9));
    EXPECT_EQ(VoiceInputStoreFile::decode(fileBytes()), VoiceInputStoreSnapshot{});
    // The store's own file is the only one left in the folder, so no temporary file remains from
    // the write.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList{"voice-input-store.json"});
}

// A document that cannot be used starts the store empty and stays as it is until
// the first write, which first moves it aside so the user's data is kept.
TEST_F(VoiceInputStoreFileTest, RejectedDocumentsStartEmptyAndAreMovedAsideAtTheFirstWrite)
{
    // One unusable part refuses the whole document: no case keeps the entries that would still be
    // readable.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no retention", changed(R"("retention":)", R"("retained":)")},
        {"entry without status", changed(R"("status":"ok",)", "")},
        {"kind in other letter case", changed(R"("dictation")", R"("Dictation")")},
        {"retention in other letter case", changed(R"("days30")", R"("Days30")")},
        {"fraction of a second", changed("09:00:00Z", "09:00:00.123Z")},
        {"date only", changed("2026-03-01T09:00:00Z", "2026-03-01")},
        {"no time zone", changed("09:00:00Z", "09:00:00")},
        {"impossible date", changed("2026-03-01", "2026-02-30")},
        {"a null", changed(R"("text":"t")", R"("text":null)")},
        {"enabled as text", changed(R"("enabled":true)", R"("enabled":"true")")},
        {"braced id", changed(R"("A0000000-0000-4000-8000-000000000002")", R"("{A0000000-0000-4000-8000-000000000002}")")},
        {"short id", changed(R"("A0000000-0000-4000-8000-000000000001")", R"("A0000000-0000-4000-8000-00000000001")")},
        {"not an object", "[]"},
        {"not JSON", "{\"retention\":"},
        {"empty file", ""},
    };
    // Shows first that the base document is good. Otherwise each case could be refused for a
    // reason other than its own change.
    writeFile(kValid);
    ASSERT_EQ(open()->history().size(), 1) << "the unchanged document loads";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file moved aside by the case before. The clock stands still in this test, so
        // the next one needs the same name, and the count of files below would be wrong too.
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        writeFile(c.bytes);
        auto store = open();
        EXPECT_EQ(store->retention(), VoiceHistoryRetention::forever);
        EXPECT_TRUE(store->history().isEmpty());
        EXPECT_TRUE(store->dictionary().isEmpty());
        // Opening the store has read the file but not touched it.
        EXPECT_EQ(fileBytes(), c.bytes);

        store->appendDictation(QStringLiteral("new"), VoiceHistoryStatus::ok);
        // The suffix is the time of the move taken from the fixture's clock: 2026-03-01 09:15:30
        // gives 20260301T091530. The bytes are those of the damaged file.
        EXPECT_EQ(home.read(relativePath() + ".damaged-20260301T091530"), c.bytes);
        const auto stored = VoiceInputStoreFile::decode(fileBytes());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->history.size(), 1);

        // The file in place is now the store's own, so a second write replaces it without another
        // move. The folder holds that file and one moved aside.
        store->appendDictation(QStringLiteral("newer"), VoiceHistoryStatus::ok);
        EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files).size(), 2) << "moved aside once";
    }
}

TEST_F(VoiceInputStoreFileTest, AFileThatCannotBeMovedAsideIsNeverOverwritten)
{
    // Valid JSON, but without the fields a document needs, so it counts as damaged.
    writeFile("{}");
    // Takes the very name that the first move would use at 09:15:30.
    home.write(relativePath() + ".damaged-20260301T091530", "older");
    auto store = open();
    QSignalSpy written(store.get(), &VoiceInputStore::written);
    // The move fails and so the write is given up: the damaged file keeps its bytes, no written
    // signal is sent, and the new entry lives only in the store.
    store->appendDictation(QStringLiteral("kept in memory"), VoiceHistoryStatus::ok);
    EXPECT_EQ(fileBytes(), "{}");
    EXPECT_EQ(written.count(), 0);

    // One second later the name ends in 091531 and is free. The move succeeds, the older file
    // stays untouched, and the entry held in memory reaches the disk.
    clock.advance(std::chrono::seconds(1));
    store->persist();
    EXPECT_EQ(home.read(relativePath() + ".damaged-20260301T091531"), "{}");
    EXPECT_EQ(home.read(relativePath() + ".damaged-20260301T091530"), "older");
    EXPECT_EQ(VoiceInputStoreFile::decode(fileBytes())->history.first().text, QStringLiteral("kept in memory"));
    EXPECT_EQ(written.count(), 1);
}

// A damaged file is told once, when the voice panes ask, as it stands then: still in
// place until the next change, or where that change moved it. A usable one tells nothing.
TEST_F(VoiceInputStoreFileTest, ADamagedFileIsToldOnceAsItStandsWhenThePanesAsk)
{
    using Kind = StoredFileProblem::Kind;
    // One run: the file's bytes, whether the store is changed before the panes ask, and the
    // problem they should hear of, if there is one.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool changedFirst;
        std::optional<StoredFileProblem> told;
    };
    const Case cases[] = {
        {"damaged", "{\"retention\":", false, StoredFileProblem{StoredFileProblem::File::voiceInput, Kind::keptUntilNextSave, path(), {}, {}, {}}},
        {"damaged, then changed", "{\"retention\":", true,
         StoredFileProblem{StoredFileProblem::File::voiceInput, Kind::movedAside, path(), path() + ".damaged-20260301T091530", {}, {}}},
        {"usable", kValid, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        writeFile(c.bytes);
        // Set up before the store opens, so that a problem told during opening or by the first
        // change would be caught by the check below.
        ToldFileProblems told;
        auto store = open();
        if (c.changedFirst)
            store->appendDictation(QStringLiteral("new"), VoiceHistoryStatus::ok);
        EXPECT_TRUE(told.problems.isEmpty()) << "told before the panes ask";
        // Asked twice in a row and once more after another change, the store still tells of the
        // problem a single time.
        store->tellOfDamagedFile();
        store->tellOfDamagedFile();
        store->appendDictation(QStringLiteral("newer"), VoiceHistoryStatus::ok);
        store->tellOfDamagedFile();
        EXPECT_EQ(told.problems, c.told ? QList<StoredFileProblem>{*c.told} : QList<StoredFileProblem>{});
    }
}

TEST_F(VoiceInputStoreFileTest, LenientFormsLoadAndAreWrittenCanonically)
{
    // Lower-case ids, unknown keys, offsets other than Z and a history with the oldest entry first
    // are accepted.
    writeFile(R"json({"dictionary":[{"enabled":false,"id":"a0000000-0000-4000-8000-00000000000b","phrase":"p","replacement":"r","note":1}],
"history":[
 {"createdAt":"2026-02-01T17:00:00+08:00","id":"a0000000-0000-4000-8000-00000000000c","kind":"askAnything","status":"failed","text":"old","extra":"x"},
 {"createdAt":"2026-03-01T07:00:00-02:30","id":"A0000000-0000-4000-8000-00000000000D","kind":"dictation","status":"ok","text":"new"}],
"retention":"forever","version":2})json");
    auto store = open();
    ASSERT_EQ(store->history().size(), 2);
    EXPECT_EQ(store->history()[0].text, QStringLiteral("new"));
    // 07:00 at -02:30 is 09:30 UTC, and 17:00 at +08:00 is 09:00 UTC. Times are compared and
    // stored in UTC.
    EXPECT_EQ(store->history()[0].createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(store->history()[1].createdAt, QDateTime(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(store->history()[1].kind, VoiceHistoryKind::askAnything);
    EXPECT_EQ(store->dictionary().size(), 1);

    // Nothing was changed since loading, so what differs in the file comes from writing alone: UTC
    // times, upper-case ids, no unknown keys, newest entry first.
    store->persist();
    const QByteArray written = fileBytes();
    EXPECT_TRUE(written.contains(R"("createdAt": "2026-02-01T09:00:00Z")"));
    EXPECT_TRUE(written.contains(R"("createdAt": "2026-03-01T09:30:00Z")"));
    EXPECT_TRUE(written.contains(R"("id": "A0000000-0000-4000-8000-00000000000B")"));
    EXPECT_TRUE(written.contains(R"("id": "A0000000-0000-4000-8000-00000000000C")"));
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_FALSE(written.contains("note"));
    EXPECT_FALSE(written.contains("version"));
    EXPECT_LT(written.indexOf("\"new\""), written.indexOf("\"old\""));
}

// Stored times have whole seconds: equal times keep the file's order, in the
// history and within their day.
TEST_F(VoiceInputStoreFileTest, EqualTimesKeepTheFileOrder)
{
    writeFile(R"json({"dictionary":[],"history":[
 {"createdAt":"2026-03-01T08:00:00Z","id":"A0000000-0000-4000-8000-000000000001","kind":"dictation","status":"ok","text":"1"},
 {"createdAt":"2026-03-01T09:00:00Z","id":"A0000000-0000-4000-8000-000000000002","kind":"dictation","status":"ok","text":"2"},
 {"createdAt":"2026-03-01T08:00:00Z","id":"A0000000-0000-4000-8000-000000000003","kind":"dictation","status":"ok","text":"3"}],
"retention":"forever"})json");
    auto store = open();
    QStringList texts;
    for (const VoiceHistoryEntry& e : store->history())
        texts << e.text;
    // Entry 2 is the newest and moves to the front. Entries 1 and 3 share 08:00 and stay as in the
    // file, which a sort that is not stable would not guarantee.
    EXPECT_EQ(texts, (QStringList{"2", "1", "3"}));
    const auto days = store->historyGroupedByDay();
    ASSERT_EQ(days.size(), 1);
    // The grouping by day must not reorder equal times either, so its one day equals the whole
    // history.
    EXPECT_EQ(days[0].entries, store->history());
}

// A dictation that gave no text keeps its cause and recording; a recording name
// that is not one of ours (a path, another file) names none.
TEST_F(VoiceInputStoreFileTest, AFailedEntryKeepsItsCauseAndOnlyARecordingOfOurs)
{
    const QByteArray entry = R"({"createdAt":"2026-03-01T09:00:00Z","id":"A0000000-0000-4000-8000-000000000001",
        "kind":"dictation","status":"failed","text":"","cause":"转写服务出错（HTTP 500）","recording":"%1"})";
    // Only the first name, an id with .wav, is kept. The other two are dropped, but their entries
    // still load.
    for (const auto& [recording, kept] : {std::pair{"B0000000-0000-4000-8000-000000000001.wav", true},
                                         {"../../.ssh/id_rsa", false}, {"notes.txt", false}}) {
        // The entry is copied because replace changes the array it is called on, and the template
        // is needed again.
        const QByteArray document = R"({"dictionary":[],"retention":"forever","history":[)"
                                    + QByteArray(entry).replace("%1", recording) + "]}";
        const auto snapshot = VoiceInputStoreFile::decode(document);
        ASSERT_TRUE(snapshot) << recording;
        const VoiceHistoryEntry& decoded = snapshot->history.constFirst();
        EXPECT_EQ(decoded.cause, QStringLiteral("转写服务出错（HTTP 500）"));
        EXPECT_EQ(decoded.recording, kept ? QString::fromLatin1(recording) : QString()) << recording;
        // Encoding and decoding once more gives the same snapshot, with cause and recording, and
        // also with the recording left empty.
        EXPECT_EQ(VoiceInputStoreFile::decode(VoiceInputStoreFile::encode(*snapshot)), snapshot);
    }
    // The quotes are replaced along with the name, so the recording becomes the number 7. A wrong
    // type refuses the whole document, unlike a text that is not a known form of name.
    EXPECT_FALSE(VoiceInputStoreFile::decode(R"({"dictionary":[],"retention":"forever","history":[)"
                                             + QByteArray(entry).replace("\"%1\"", "7") + "]}"))
        << "a recording that is no text";
}
