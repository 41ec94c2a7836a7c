#include "platform/KeyboardClaim.h"

#include "foundation/Paths.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Two copies of the application on two displays: one holds the keyboard claim, the
// other reads which display holds it, and takes it once the first has let go (as the
// system does when a copy ends, however it ends).
TEST(KeyboardClaim, OneCopyHoldsItAndTheOtherSaysWhich)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("lab.morvu.qivletconfig.keyboard"));
    KeyboardClaim first(path);
    KeyboardClaim second(path);
    EXPECT_FALSE(second.otherHolder()) << "nobody holds it yet";

    ASSERT_TRUE(first.take(QStringLiteral(":252")));
    EXPECT_TRUE(first.take(QStringLiteral(":252"))) << "held already";
    EXPECT_FALSE(second.take(QStringLiteral(":254")));
    EXPECT_FALSE(second.isHeld());
    const std::optional<KeyboardClaim::Holder> holder = second.otherHolder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->display, QStringLiteral(":252"));
    EXPECT_EQ(holder->pid, qint64(::getpid()));
    EXPECT_FALSE(first.otherHolder()) << "its own claim is nobody else's";
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // What a daemon that starts reads: the copy uses the keyboard, or not.
    EXPECT_FALSE(KeyboardClaim::studioUsesKeyboard(path));
    first.setInUse(true);
    EXPECT_TRUE(KeyboardClaim::studioUsesKeyboard(path));
    EXPECT_EQ(second.otherHolder()->display, QStringLiteral(":252"));

    first.release();
    EXPECT_FALSE(KeyboardClaim::studioUsesKeyboard(path)) << "a claim nobody holds is used by nobody";
    EXPECT_FALSE(second.otherHolder());
    ASSERT_TRUE(second.take(QStringLiteral(":254")));
    EXPECT_EQ(first.otherHolder()->display, QStringLiteral(":254"));
}

// The application and the daemon agree on the claim: in the runtime folder, else in
// the user's own state folder (made when missing), never under a name in the shared
// /tmp that another user could take first.
TEST(KeyboardClaim, TheDefaultPathIsInAFolderOfTheUsersOwn)
{
    TempHome home;
    const std::pair<QString, QString> cases[] = {
        {home.file(QStringLiteral("run")), home.file(QStringLiteral("run/lab.morvu.qivletconfig.keyboard"))},
        {QString(), home.file(QStringLiteral(".local/state/QivletConfig/lab.morvu.qivletconfig.keyboard"))},
    };
    for (const auto& [runtime, expected] : cases) {
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QDir().mkpath(runtime.isEmpty() ? home.path() : runtime);
        ASSERT_EQ(KeyboardClaim::defaultPath(), expected) << runtime.toStdString();
        KeyboardClaim claim(KeyboardClaim::defaultPath());
        EXPECT_TRUE(claim.take(QStringLiteral(":1"))) << (claim.problem() ? claim.problem()->path.toStdString() : "");
        struct stat folder {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(expected).absolutePath()).constData(), &folder), 0);
        EXPECT_EQ(folder.st_uid, ::getuid());
    }
}

namespace unusable_claim {

using ClaimKind = KeyboardClaim::Problem::Kind;
constexpr uid_t kOther = 65534;

struct Outcome {
    bool taken = true;
    int kind = -1;  // none
    uint owner = 0;
};

Outcome takeAt(const QString& path)
{
    KeyboardClaim claim(path);
    Outcome outcome;
    outcome.taken = claim.take(QStringLiteral(":9"));
    if (claim.problem()) {
        outcome.kind = int(claim.problem()->kind);
        outcome.owner = claim.problem()->owner;
    }
    if (claim.otherHolder())
        outcome.kind = 100;  // a holder read off a path nobody holds
    return outcome;
}

// The outcomes of takes at `paths` by the user `uid` (a child process that becomes it),
// or by this process when it is that user already.
std::vector<Outcome> takesAs(uid_t uid, const QStringList& paths)
{
    std::vector<Outcome> outcomes(std::size_t(paths.size()));
    if (uid == ::getuid()) {
        for (qsizetype i = 0; i < paths.size(); ++i)
            outcomes[std::size_t(i)] = takeAt(paths[i]);
        return outcomes;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        for (const QString& path : paths) {
            const Outcome outcome = takeAt(path);
            [[maybe_unused]] auto n = ::write(pipeEnds[1], &outcome, sizeof outcome);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    for (Outcome& outcome : outcomes)
        if (::read(pipeEnds[0], &outcome, sizeof outcome) != ssize_t(sizeof outcome))
            outcome.kind = -2;  // the child could not say
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcomes;
}

}  // namespace unusable_claim

using namespace unusable_claim;

// A path the claim cannot use takes nothing: no copy of ours holds the keyboard on it,
// and it says why. Nothing at the path is followed, made or changed.
TEST(KeyboardClaim, APathItCannotUseTakesNothingAndSaysWhy)
{
    TempHome home;
    const QString root = home.path();
    const auto at = [&](const QString& name) { return root + QLatin1Char('/') + name; };
    const QByteArray target = QFile::encodeName(at(QStringLiteral("target")));
    const bool isRoot = ::getuid() == 0;
    // Rows made by this user, and taken by `taker`: another user where this one could
    // not meet the fault (the system's administrator opens any file).
    struct Row {
        const char* what;
        std::function<void(const QString& path)> make;
        ClaimKind kind;
        uid_t taker;
        uint owner = 0;
        bool needsRoot = false;
    };
    const uid_t self = ::getuid();
    const uid_t unprivileged = isRoot ? kOther : self;
    const Row rows[] = {
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, ClaimKind::folder, self},
        {"a link", [&](const QString& p) { ::symlink(target.constData(), QFile::encodeName(p).constData()); }, ClaimKind::link, self},
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, ClaimKind::notAFile, self},
        {"another user's file",
         [](const QString& p) {
             QFile(p).open(QIODevice::WriteOnly);
             [[maybe_unused]] int r = ::chown(QFile::encodeName(p).constData(), kOther, kOther);
         },
         ClaimKind::otherUsersFile, self, kOther, true},
        {"a file of mode 000 held by root",
         [](const QString& p) {
             QFile(p).open(QIODevice::WriteOnly);
             ::chmod(QFile::encodeName(p).constData(), 0);
         },
         ClaimKind::otherUsersFile, kOther, 0, true},
        {"the user's own file of mode 000",
         [&](const QString& p) {
             QFile(p).open(QIODevice::WriteOnly);
             [[maybe_unused]] int r = ::chown(QFile::encodeName(p).constData(), unprivileged, unprivileged);
             ::chmod(QFile::encodeName(p).constData(), 0);
         },
         ClaimKind::noAccess, unprivileged},
        {"a folder it cannot write",
         [&](const QString& p) {
             const QString folder = QFileInfo(p).absolutePath();
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0555);
         },
         ClaimKind::folderNotWritable, unprivileged},
        {"no folder", [](const QString&) {}, ClaimKind::folderMissing, self},
        {"a file where the folder should be", [&](const QString& p) { QFile(QFileInfo(p).absolutePath()).open(QIODevice::WriteOnly); },
         ClaimKind::folderMissing, self},
    };
    // Each row in a folder of its own, which every user may pass through.
    ::chmod(QFile::encodeName(root).constData(), 0755);
    const QStringList names{QStringLiteral("folder"), QStringLiteral("link"), QStringLiteral("pipe"),
                            QStringLiteral("other"), QStringLiteral("rootfile"), QStringLiteral("ownfile"),
                            QStringLiteral("readonly/sub"), QStringLiteral("missing/sub"), QStringLiteral("plain/sub")};
    std::map<uid_t, QStringList> pathsBy;
    std::vector<QString> paths;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QString folder = at(QStringLiteral("row%1").arg(i));
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        const QString path = folder + QLatin1Char('/') + names[qsizetype(i)] + QStringLiteral("/claim");
        QDir().mkpath(QFileInfo(path).absolutePath());
        ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0777);
        if (names[qsizetype(i)].endsWith(QStringLiteral("/sub")))
            QDir(QFileInfo(path).absolutePath()).removeRecursively();  // the row makes its own folder, or none
        if (!rows[i].needsRoot || isRoot)
            rows[i].make(path);
        paths.push_back(path);
        pathsBy[rows[i].taker] << path;
    }
    std::map<QString, Outcome> outcomes;
    for (const auto& [taker, list] : pathsBy) {
        const std::vector<Outcome> got = takesAs(taker, list);
        ASSERT_EQ(got.size(), std::size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i)
            outcomes[list[i]] = got[std::size_t(i)];
    }
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        if (rows[i].needsRoot && !isRoot)
            continue;  // only the administrator makes another user's file
        const Outcome& outcome = outcomes[paths[i]];
        EXPECT_FALSE(outcome.taken) << "taken where it cannot be held";
        EXPECT_EQ(outcome.kind, int(rows[i].kind));
        EXPECT_EQ(outcome.owner, rows[i].owner);
    }
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(target))) << "the link was followed";

    // Once the folder has gone, the claim is taken there.
    KeyboardClaim claim(paths[0]);
    EXPECT_FALSE(claim.take(QStringLiteral(":1")));
    ASSERT_TRUE(QDir(paths[0]).removeRecursively());
    EXPECT_TRUE(claim.take(QStringLiteral(":1")));
    EXPECT_FALSE(claim.problem());
}

// A holder that wrote nothing (a program of the user's that locks the file) is named by
// its process, found by its lock.
TEST(KeyboardClaim, AHolderThatWroteNothingIsNamedByItsProcess)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("claim"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    KeyboardClaim claim(path);
    EXPECT_FALSE(claim.take(QStringLiteral(":1")));
    EXPECT_FALSE(claim.problem()) << "held by another is no fault of the path";
    const std::optional<KeyboardClaim::Holder> holder = claim.otherHolder();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->display.isEmpty());
    EXPECT_EQ(holder->pid, qint64(::getpid()));
    EXPECT_FALSE(holder->program.isEmpty());
    ::close(fd);
}

// The claim's file removed or replaced while a copy holds it: the holder's next look
// finds it is no longer the file it locked and claims the path again, or, where another
// copy was first, holds nothing. Never two holders.
TEST(KeyboardClaim, AClaimWhoseFileWasRemovedOrReplacedIsTakenAgainOrLetGo)
{
    const std::pair<const char*, std::function<void(const QString& path)>> changes[] = {
        {"removed", [](const QString& path) { QFile::remove(path); }},
        {"replaced",
         [](const QString& path) {
             QFile other(path + QStringLiteral(".new"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.close();
             ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()), 0);
         }},
    };
    for (const auto& [what, change] : changes) {
        for (const bool otherFirst : {false, true}) {
            SCOPED_TRACE(std::string(what) + (otherFirst ? ", the other copy first" : ", the holder first"));
            TempHome home;
            const QString path = home.file(QStringLiteral("claim"));
            KeyboardClaim first(path);
            KeyboardClaim second(path);
            ASSERT_TRUE(first.take(QStringLiteral(":1")));
            ASSERT_FALSE(second.take(QStringLiteral(":2")));
            change(path);
            KeyboardClaim& winner = otherFirst ? second : first;
            KeyboardClaim& loser = otherFirst ? first : second;
            EXPECT_TRUE(winner.take(QStringLiteral("winner")));
            EXPECT_FALSE(loser.take(QStringLiteral("loser")));
            EXPECT_FALSE(loser.isHeld());
            EXPECT_FALSE(loser.problem()) << "another copy holds it: no fault of the path";
            ASSERT_TRUE(loser.otherHolder());
            EXPECT_EQ(loser.otherHolder()->display, QStringLiteral("winner"));
            EXPECT_TRUE(winner.take(QStringLiteral("winner"))) << "still the file it locked";
        }
    }
}

// A holder connected to the keyboard takes its claim again after the file was removed
// or replaced: the new file still says it uses the keyboard, so a daemon that starts
// then leaves the keyboard to it, and the other copy names it as the one connected.
TEST(KeyboardClaim, AClaimTakenAgainStillSaysTheKeyboardIsInUse)
{
    for (const bool inUse : {true, false}) {
        SCOPED_TRACE(inUse ? "in use" : "not in use");
        TempHome home;
        const QString path = home.file(QStringLiteral("claim"));
        KeyboardClaim holder(path);
        KeyboardClaim other(path);
        ASSERT_TRUE(holder.take(QStringLiteral(":1")));
        holder.setInUse(inUse);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(holder.take(QStringLiteral(":1")));
        EXPECT_EQ(KeyboardClaim::studioUsesKeyboard(path), inUse);
        ASSERT_FALSE(other.take(QStringLiteral(":2")));
        ASSERT_TRUE(other.otherHolder());
        EXPECT_EQ(other.otherHolder()->usesKeyboard, inUse);
    }
}
