#include "foundation/FileLock.h"
#include "foundation/Paths.h"
#include "foundation/QtScheduler.h"
#include "foundation/UserDefaults.h"
#include "support/BuiltProgram.h"
#include "support/ManualStandardScheduler.h"
#include "support/TempHome.h"
#include "support/ToldFileProblems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

std::unique_ptr<UserDefaults> openStore(const TempHome& home)
{
    return std::unique_ptr<UserDefaults>(UserDefaults::atPath(home.file("defaults/test.json")));
}

}  // namespace

TEST(UserDefaults, TypesAreKeptApartAndAbsentIsDistinct)
{
    TempHome home;
    auto d = openStore(home);
    EXPECT_FALSE(d->contains("a.b"));
    EXPECT_FALSE(d->boolValue("a.b").has_value());

    d->setBool("flag", false);
    d->setInteger("count", 9007199254740993LL);  // beyond a double's exact range
    d->setDouble("ratio", 0.5);
    d->setString("name", QString::fromUtf8("键盘"));
    d->setData("blob", QByteArray("\x00\xff\x10", 3));
    d->setArray("list", QJsonArray{1, "x"});
    d->setDictionary("lab.morvu.qivletconfig.dotted.key", QJsonObject{{"k", true}});

    auto reopened = openStore(home);
    EXPECT_EQ(reopened->boolValue("flag"), false);
    EXPECT_EQ(reopened->integer("count"), 9007199254740993LL);
    EXPECT_EQ(reopened->doubleValue("ratio"), 0.5);
    EXPECT_EQ(reopened->string("name"), QString::fromUtf8("键盘"));
    EXPECT_EQ(reopened->data("blob"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reopened->array("list"), (QJsonArray{1, "x"}));
    EXPECT_EQ(reopened->dictionary("lab.morvu.qivletconfig.dotted.key"), (QJsonObject{{"k", true}}));

    // A value read as another type is absent.
    EXPECT_FALSE(reopened->integer("flag").has_value());
    EXPECT_FALSE(reopened->string("count").has_value());
    EXPECT_FALSE(reopened->boolValue("name").has_value());
    EXPECT_FALSE(reopened->dictionary("list").has_value());

    EXPECT_TRUE(reopened->remove("flag"));
    EXPECT_FALSE(openStore(home)->contains("flag"));
}

TEST(UserDefaults, DatesAreKeptAsUtcWithMilliseconds)
{
    TempHome home;
    auto d = openStore(home);
    const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::OffsetFromUTC, 3600);
    EXPECT_TRUE(d->setDate("end", moment));
    EXPECT_FALSE(d->setDate("bad", QDateTime()));
    EXPECT_FALSE(d->contains("bad"));
    QFile file(d->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(R"("value": "2026-03-04T04:06:07.089Z")"));

    auto reopened = openStore(home);
    EXPECT_EQ(reopened->typeOf("end"), UserDefaults::Type::Date);
    EXPECT_EQ(reopened->date("end"), moment);
    EXPECT_EQ(reopened->date("end")->timeSpec(), Qt::UTC);
    EXPECT_EQ(reopened->value("end"), QVariant(moment.toUTC()));
    EXPECT_FALSE(reopened->string("end").has_value());

    // Another type, or a date text that does not read, is absent.
    reopened->setString("text", "2026-03-04T04:06:07.089Z");
    EXPECT_FALSE(reopened->date("text").has_value());
    home.write("defaults/test.json", R"({"end": {"type": "date", "value": "soon"}})");
    EXPECT_FALSE(openStore(home)->date("end").has_value());

    // QML hands a QDateTime through setValue.
    EXPECT_TRUE(reopened->setValue("later", QVariant(moment.addSecs(60))));
    EXPECT_EQ(reopened->date("later"), moment.addSecs(60));
}

TEST(UserDefaults, ChangedIsEmittedForOwnAndOtherWriters)
{
    TempHome home;
    auto mine = openStore(home);
    auto other = openStore(home);
    QSignalSpy spy(mine.get(), &UserDefaults::changed);

    mine->setString("k", "v");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), "k");
    mine->setString("k", "v");  // unchanged: no signal
    EXPECT_EQ(spy.count(), 0);

    other->setInteger("n", 1);
    EXPECT_EQ(mine->integer("n"), 1);  // the read notices the other writer
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), "n");
}

// A change of a whole value made from the value as stored now, under the file's lock:
// another writer's value is what the change sees, and a listener told of another
// writer's change during a write may write the store itself.
TEST(UserDefaults, AnUpdateChangesTheValueStoredNowAndListenersMayWrite)
{
    TempHome home;
    auto mine = openStore(home);
    auto other = openStore(home);
    mine->setData("list", "a");
    other->setData("list", "ab");  // `mine` has not read since
    std::optional<QByteArray> seen;
    EXPECT_TRUE(mine->updateData("list", [&](const std::optional<QByteArray>& stored) {
        seen = stored;
        return std::optional<QByteArray>(stored.value_or(QByteArray()) + "c");
    }));
    EXPECT_EQ(seen, QByteArray("ab"));
    EXPECT_EQ(other->data("list"), QByteArray("abc"));
    // Nothing returned leaves the value.
    EXPECT_TRUE(mine->updateData("list", [](const std::optional<QByteArray>&) { return std::optional<QByteArray>(); }));
    EXPECT_EQ(other->data("list"), QByteArray("abc"));

    // Told of the other's change while it writes a key of its own, it writes again.
    QObject::connect(mine.get(), &UserDefaults::changed, mine.get(), [&](const QString& key) {
        if (key == "theirs")
            mine->setString("answer", "seen");
    });
    other->setString("theirs", "x");
    EXPECT_TRUE(mine->setString("own", "y"));
    EXPECT_EQ(other->string("answer"), QStringLiteral("seen"));
}

// Another process holds the lock (a flock of another open file is the same): nothing
// waits for it. A set value is kept and reads back as set, an update stores nothing,
// the store says it waits once the lock stays held, and what was kept is written at
// the first retry that finds the lock free, with the other writer's values kept.
TEST(UserDefaults, AHeldLockKeepsTheChangeUntilItIsFreeAndNothingWaits)
{
    TempHome home;
    ManualStandardScheduler manual;
    auto mine = openStore(home);
    auto other = openStore(home);
    mine->setString("before", "x");
    QSignalSpy changed(mine.get(), &UserDefaults::changed);
    QSignalSpy waiting(mine.get(), &UserDefaults::waitingForLockChanged);
    QSignalSpy ended(mine.get(), &UserDefaults::lockWaitEnded);
    const QByteArray onDisk = home.read("defaults/test.json");
    {
        auto held = std::make_unique<FileLock>(mine->filePath() + ".lock");
        ASSERT_TRUE(held->held());
        EXPECT_TRUE(mine->setString("typed", "a"));
        EXPECT_TRUE(mine->setString("typed", "ab"));
        EXPECT_TRUE(mine->remove("before"));
        EXPECT_EQ(mine->string("typed"), QStringLiteral("ab"));
        EXPECT_FALSE(mine->contains("before"));
        EXPECT_EQ(changed.count(), 3);
        bool asked = false;
        EXPECT_FALSE(mine->updateData("list", [&](const std::optional<QByteArray>&) {
            asked = true;
            return std::optional<QByteArray>("never");
        }));
        EXPECT_FALSE(asked);
        EXPECT_EQ(home.read("defaults/test.json"), onDisk);
        EXPECT_FALSE(mine->isWaitingForLock());

        manual.scheduler.advance(UserDefaults::kLockRetry);
        EXPECT_TRUE(mine->isWaitingForLock());
        EXPECT_EQ(waiting.count(), 1);
        EXPECT_EQ(ended.count(), 0);
        held.reset();
        // Meanwhile another writer got the lock first (the retry then finds it free).
        EXPECT_TRUE(other->setInteger("theirs", 7));
    }
    EXPECT_EQ(mine->string("typed"), QStringLiteral("ab"));  // a re-read keeps what is kept here
    manual.scheduler.advance(UserDefaults::kLockRetry);
    EXPECT_FALSE(mine->isWaitingForLock());
    EXPECT_EQ(waiting.count(), 2);
    EXPECT_EQ(ended.count(), 1);
    auto reopened = openStore(home);
    EXPECT_EQ(reopened->string("typed"), QStringLiteral("ab"));
    EXPECT_FALSE(reopened->contains("before"));
    EXPECT_EQ(reopened->integer("theirs"), 7);
    EXPECT_TRUE(mine->updateData("list", [](const std::optional<QByteArray>&) { return std::optional<QByteArray>("now"); }));
    EXPECT_EQ(reopened->data("list"), QByteArray("now"));
    // At rest again: nothing is tried any more.
    manual.scheduler.advance(10 * UserDefaults::kLockRetry);
    EXPECT_EQ(waiting.count(), 2);
    EXPECT_EQ(ended.count(), 1);
}

// At exit the application object's children go in the order they came: the scheduler,
// made first, is gone when a store still waiting for the lock goes, and what it kept is
// saved all the same.
TEST(UserDefaults, AStoreWaitingForTheLockOutlivesItsScheduler)
{
    TempHome home;
    auto scheduler = std::make_unique<QtScheduler>(nullptr);
    Scheduler::setStandard(scheduler.get());
    auto mine = openStore(home);
    {
        FileLock held(mine->filePath() + ".lock");
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(mine->setString("typed", "a"));
    }
    scheduler.reset();
    Scheduler::setStandard(nullptr);
    mine.reset();
    EXPECT_EQ(openStore(home)->string("typed"), QStringLiteral("a"));
}

// A lock that cannot be used (a folder where the lock file goes) is told as a failed
// save, and nothing is written without it.
TEST(UserDefaults, ALockThatCannotBeUsedIsToldAndNothingIsWrittenWithoutIt)
{
    TempHome home;
    auto d = openStore(home);
    ASSERT_TRUE(QDir().mkpath(d->filePath() + ".lock"));
    ToldFileProblems told;
    EXPECT_FALSE(d->setBool("unlocked", true));
    EXPECT_FALSE(d->contains("unlocked"));
    EXPECT_FALSE(QFile::exists(d->filePath()));
    ASSERT_EQ(told.problems.size(), 1);
    EXPECT_EQ(told.problems[0].kind, StoredFileProblem::Kind::cannotWrite);
    EXPECT_TRUE(told.problems[0].reason.contains(d->filePath() + ".lock")) << told.problems[0].reason.toStdString();
}

TEST(UserDefaults, TwoProcessesWritingAtOnceLoseNothing)
{
    TempHome home;
    const QString file = home.file("defaults/shared.json");
    const QString helper = BuiltProgram::path("test-helpers/defaults-writer");
    QProcess a, b;
    a.start(helper, {file, "a", "60"});
    b.start(helper, {file, "b", "60"});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);

    std::unique_ptr<UserDefaults> d(UserDefaults::atPath(file));
    EXPECT_EQ(d->keys().size(), 120);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(d->integer(QString("a.%1").arg(i)), i);
        EXPECT_EQ(d->integer(QString("b.%1").arg(i)), i);
    }
}

// A damaged file (not JSON, cut short, empty, not an object) is moved aside, never
// overwritten, and told once, with where it is kept.
TEST(UserDefaults, DamagedFileIsMovedAsideNotOverwrittenAndTold)
{
    const QByteArray whole = R"({"kept": {"type": "bool", "value": true}})";
    const QByteArray damages[] = {"{ not json", whole.left(whole.size() - 3), "", "[1, 2]", "\"text\""};
    for (const QByteArray& damaged : damages) {
        SCOPED_TRACE(damaged.constData());
        TempHome home;
        home.write("defaults/test.json", damaged);
        ToldFileProblems told;
        auto d = openStore(home);
        EXPECT_TRUE(d->keys().isEmpty());
        const QStringList aside = QDir(home.file("defaults")).entryList({"test.json.damaged-*"});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(home.read("defaults/" + aside.first()), damaged);
        d->setBool("fresh", true);
        EXPECT_EQ(openStore(home)->boolValue("fresh"), true);
        ASSERT_EQ(told.problems.size(), 1);
        EXPECT_EQ(told.problems[0].file, StoredFileProblem::File::settings);
        EXPECT_EQ(told.problems[0].kind, StoredFileProblem::Kind::movedAside);
        EXPECT_EQ(told.problems[0].path, home.file("defaults/test.json"));
        EXPECT_EQ(told.problems[0].keptAt, home.file("defaults/" + aside.first()));
    }
}

// A path that cannot be used is told once, however often the program tries it, and is
// never written over: a folder where the file should be, a file where its folder should
// be. Told again only after it was written in between.
TEST(UserDefaults, APathThatCannotBeUsedIsToldOnceAndNeverWrittenOver)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.file("defaults/test.json/inside")));
    home.write("blocked", "a file, not a folder");
    struct Case {
        const char* name;
        QString path;
        StoredFileProblem::Kind kind;
    };
    const Case cases[] = {
        {"a folder at the path", home.file("defaults/test.json"), StoredFileProblem::Kind::cannotRead},
        {"a file for its folder", home.file("blocked/test.json"), StoredFileProblem::Kind::cannotWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToldFileProblems told;
        std::unique_ptr<UserDefaults> d(UserDefaults::atPath(c.path));
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE(d->setInteger("tries", i));
        EXPECT_FALSE(d->contains("tries"));
        ASSERT_EQ(told.problems.size(), 1);
        EXPECT_EQ(told.problems[0].kind, c.kind);
        EXPECT_EQ(told.problems[0].path, c.path);
        EXPECT_FALSE(told.problems[0].reason.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(home.file("defaults/test.json/inside")).isDir());
    EXPECT_EQ(home.read("blocked"), "a file, not a folder");

    // Fixed, written, broken again: told again.
    ToldFileProblems told;
    QFile::remove(home.file("blocked"));
    std::unique_ptr<UserDefaults> d(UserDefaults::atPath(home.file("blocked/test.json")));
    EXPECT_TRUE(d->setBool("saved", true));
    ASSERT_TRUE(QDir(home.file("blocked")).removeRecursively());
    home.write("blocked", "again");
    EXPECT_FALSE(d->setBool("saved", false));
    ASSERT_EQ(told.problems.size(), 1);
    EXPECT_EQ(told.problems[0].kind, StoredFileProblem::Kind::cannotWrite);
}

TEST(UserDefaults, DomainsLiveUnderTheConfigHome)
{
    TempHome home;
    EXPECT_EQ(Paths::userDefaultsFile("lab.morvu.qivletconfig"), home.file(".config/lab.morvu/lab.morvu.qivletconfig.json"));
    UserDefaults::forDomain("lab.morvu.qivletconfig.agent").setBool("x", true);
    EXPECT_TRUE(home.exists(".config/lab.morvu/lab.morvu.qivletconfig.agent.json"));
}
