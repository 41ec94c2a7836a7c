// Following a tool's transcript for the user's interrupt: the follower on its own,
// and the daemon that ends a session's turn by it.
#include "DaemonTestAgent.h"

#include "agent/SessionTranscripts.h"
#include "agent/TranscriptFollower.h"
#include "support/NamedProcess.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Dialect = TranscriptFollower::Dialect;
using Note = TranscriptFollower::Entry;

// As Claude Code 2.1 writes them (trimmed), one line each.
const QByteArray kRefusedAtTheDialog =
    R"({"parentUuid":"5e1","isSidechain":false,"type":"user","message":{"role":"user","content":[{"type":"text","text":"[Request interrupted by user for tool use]"}]},"uuid":"a1","sessionId":"s-1"})";
const QByteArray kInterruptedCommand =
    R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":"[Request interrupted by user]"}]},"sessionId":"s-1"})";
const QByteArray kPrompt = R"({"type":"user","message":{"role":"user","content":"run it"},"sessionId":"s-1"})";
// The call the user let run at the dialog.
const QByteArray kCallStarted = R"({"type":"call-started","sessionId":"s-1","toolUseId":"t1","name":"Bash","input":{"command":"sleep 30"}})";
// Codex's rollout.
const QByteArray kTurnAborted = R"({"timestamp":"2026-12-25T12:00:00Z","type":"event_msg","payload":{"type":"turn_aborted","reason":"interrupted"}})";

void append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

TEST(TranscriptFollower, TellsTheEntriesOfNoteOfEachToolFromAnythingThatMentionsThem)
{
    const struct {
        QByteArray line;
        Dialect dialect;
        Note entry;
    } cases[] = {
        {kRefusedAtTheDialog, Dialect::claude, Note::interrupt},
        {kInterruptedCommand, Dialect::claude, Note::interrupt},
        {R"({"type":"user","message":{"content":"[Request interrupted by user]"}})", Dialect::claude, Note::interrupt},
        {kCallStarted, Dialect::claude, Note::callStarted},
        {kPrompt, Dialect::claude, Note::other},
        // The words in what the model said, in a tool's output, or typed by the user.
        {R"({"type":"assistant","message":{"content":[{"type":"text","text":"[Request interrupted by user]"}]}})", Dialect::claude, Note::other},
        {R"({"type":"user","message":{"content":[{"type":"tool_result","content":"[Request interrupted by user]"}]}})", Dialect::claude, Note::other},
        {R"({"type":"user","message":{"content":"[Request interrupted by user] said the log"}})", Dialect::claude, Note::other},
        {R"({"type":"user","message":{"content":"ls"},"note":"call-started"})", Dialect::claude, Note::other},
        {R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user]"})", Dialect::claude, Note::other},
        {kTurnAborted, Dialect::codex, Note::interrupt},
        {R"({"type":"event_msg","payload":{"type":"agent_message","message":"turn_aborted"}})", Dialect::codex, Note::other},
        {R"({"type":"response_item","payload":{"type":"turn_aborted"}})", Dialect::codex, Note::other},
        {kTurnAborted, Dialect::claude, Note::other},
        {kInterruptedCommand, Dialect::codex, Note::other},
        {kCallStarted, Dialect::codex, Note::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(TranscriptFollower::entryOf(c.line, c.dialect), c.entry);
    }
}

// What the file held when following began is from an earlier turn; entries are read
// once whole, however they were appended; a line past the bound is skipped unread.
TEST(TranscriptFollower, ReadsWholeNewEntriesOnlyWhateverPiecesTheyComeIn)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("s-1.jsonl"));
    append(path, kPrompt + '\n' + kRefusedAtTheDialog + '\n');
    TranscriptFollower follower(path, Dialect::claude);
    EXPECT_TRUE(follower.isReadable());
    EXPECT_EQ(follower.read().last, Note::other) << "an earlier turn's interrupt";

    append(path, kPrompt + '\n' + kInterruptedCommand.left(40));
    EXPECT_EQ(follower.read().last, Note::other);
    append(path, kInterruptedCommand.mid(40, 30));
    EXPECT_EQ(follower.read().last, Note::other);
    append(path, kInterruptedCommand.mid(70) + '\n');
    const TranscriptFollower::Read whole = follower.read();
    EXPECT_TRUE(whole.readable);
    EXPECT_EQ(whole.last, Note::interrupt);
    EXPECT_FALSE(whole.more);
    EXPECT_EQ(follower.read().last, Note::other) << "read once";

    // A huge entry naming an interrupt (a tool's output, say) is passed over, in
    // however many reads it takes, and what follows it is read as ever.
    const QByteArray huge = R"({"type":"user","message":{"content":"[Request interrupted by user]"},"pad":")"
                            + QByteArray(3 * TranscriptFollower::kMaxRead, 'x') + "\"}\n";
    append(path, huge.left(TranscriptFollower::kMaxLine / 2));
    EXPECT_EQ(follower.read().last, Note::other);
    append(path, huge.mid(TranscriptFollower::kMaxLine / 2) + kRefusedAtTheDialog + '\n');
    int reads = 0;
    bool interrupted = false;
    TranscriptFollower::Read read;
    do {
        read = follower.read();
        interrupted = interrupted || read.last == Note::interrupt;
        ++reads;
    } while (read.more && reads < 100);
    EXPECT_TRUE(interrupted);
    EXPECT_GE(reads, 3) << "no read takes more than kMaxRead";

    // Just over the bound, whole in one read: skipped too.
    const QByteArray over = R"({"type":"user","message":{"content":"[Request interrupted by user]"},"pad":")"
                            + QByteArray(TranscriptFollower::kMaxLine, 'x') + "\"}\n";
    append(path, over);
    EXPECT_EQ(follower.read().last, Note::other);
}

// A transcript is followed by its path: one not there yet is read from its start once
// it is, and so is any other file at the path later (what the tool writes there after
// the first was renamed away, removed or replaced), as is one cut short; whether or
// not a read saw the path empty in between. Anything but a regular file of this user
// is not read.
TEST(TranscriptFollower, FollowsThePathWhateverFileIsThere)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("s-1.jsonl"));
    const QString aside = home.file(QStringLiteral("aside.jsonl"));
    TranscriptFollower follower(path, Dialect::claude);
    EXPECT_FALSE(follower.isReadable());
    EXPECT_FALSE(follower.read().readable);
    append(path, kPrompt + '\n' + kRefusedAtTheDialog + '\n');
    TranscriptFollower::Read read = follower.read();
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.last, Note::interrupt) << "the first lines of a transcript that appeared";

    const auto encoded = [](const QString& name) { return QFile::encodeName(name); };
    const struct {
        const char* name;
        std::function<void()> move;
    } moves[] = {
        {"renamed away", [&] { ASSERT_EQ(::rename(encoded(path).constData(), encoded(aside).constData()), 0); }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }},
        {"replaced", [&] {
             QFile::remove(aside);
             append(aside, kPrompt + '\n');
             ASSERT_EQ(::rename(encoded(aside).constData(), encoded(path).constData()), 0);
         }},
        {"cut short", [&] { ASSERT_TRUE(QFile::resize(path, 0)); }},
    };
    for (const bool readBetween : {false, true}) {
        for (const auto& move : moves) {
            SCOPED_TRACE(std::string(move.name) + (readBetween ? ", read in between" : ""));
            // A long transcript, read to its end.
            QFile::remove(aside);
            ASSERT_TRUE(!QFile::exists(path) || QFile::remove(path));
            for (int i = 0; i < 20; ++i)
                append(path, kPrompt + '\n');
            while (follower.read().more) {
            }
            move.move();
            if (readBetween) {
                EXPECT_EQ(follower.read().last, Note::other);
            }
            // The tool writes its next entry where the transcript is.
            append(path, kInterruptedCommand + '\n');
            EXPECT_EQ(follower.read().last, Note::interrupt);
            EXPECT_EQ(follower.read().last, Note::other) << "read once";
        }
    }

    // Gone, then a FIFO (no read may wait on it), a folder, and a link to a regular file of ours.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(follower.read().readable);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(follower.read().readable);
    EXPECT_FALSE(TranscriptFollower(path, Dialect::claude).isReadable());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(follower.read().readable);
    ASSERT_TRUE(QDir().rmdir(path));
    const QString target = home.file(QStringLiteral("target.jsonl"));
    append(target, kPrompt + '\n');
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_TRUE(follower.read().readable);
    append(target, kInterruptedCommand + '\n');
    EXPECT_EQ(follower.read().last, Note::interrupt);

    // Another user's file (only root can make one here).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 4242, 4242), 0);
        append(target, kInterruptedCommand + '\n');
        const TranscriptFollower::Read foreign = follower.read();
        EXPECT_FALSE(foreign.readable);
        EXPECT_EQ(foreign.last, Note::other);
    }
}

namespace {

// The file system's watch, but one that refuses the paths named, and drops one as the
// file system's does when a watched file goes: with a change of it.
class RefusingWatch final : public SessionTranscripts::Watch {
public:
    RefusingWatch() : m_files(SessionTranscripts::fileSystemWatch())
    {
        m_files->changed = [this](const QString& path) {
            if (changed)
                changed(path);
        };
    }
    QStringList add(const QStringList& paths) override
    {
        QStringList refused, passed;
        for (const QString& path : paths)
            (this->refused.contains(path) ? refused : passed).append(path);
        if (!passed.isEmpty())
            refused += m_files->add(passed);
        return refused;
    }
    void remove(const QStringList& paths) override { m_files->remove(paths); }
    QStringList paths() const override { return m_files->paths(); }
    void drop(const QString& path)
    {
        m_files->remove({path});
        if (changed)
            changed(path);
    }

    QSet<QString> refused;

private:
    std::unique_ptr<SessionTranscripts::Watch> m_files;
};

// A daemon on a manual clock whose sessions name transcripts in a temporary folder,
// their hooks run by a Claude Code process that is watched.
struct TranscriptDaemon : DaemonTestAgent {
    NamedProcess claude{home.path(), QStringLiteral("claude")};

    TranscriptDaemon() { link->setConnected(true); }
    // One whose transcripts are watched through `*watch`.
    explicit TranscriptDaemon(RefusingWatch** watch)
    {
        transcriptWatch = [watch] {
            auto made = std::make_unique<RefusingWatch>();
            *watch = made.get();
            return made;
        };
        restart();
        link->setConnected(true);
    }

    QString transcript(const char* name) { return home.file(QString::fromLatin1(name)); }
    void event(const char* cmd, const char* session, int value, const QString& transcriptPath)
    {
        const QJsonObject request{{QStringLiteral("cmd"), QLatin1String(cmd)},
                                  {QStringLiteral("tool"), QStringLiteral("claude")},
                                  {QStringLiteral("session"), QLatin1String(session)},
                                  {QStringLiteral("value"), value},
                                  {QStringLiteral("transcript"), transcriptPath}};
        send(QJsonDocument(request).toJson(QJsonDocument::Compact), ProcessStat::read(pid_t(claude.pid())));
    }
    // Until the daemon has read an interrupt in some transcript (the file system tells it).
    bool waitForInterrupt()
    {
        QSignalSpy spy(&agent->transcripts(), &SessionTranscripts::interrupted);
        return spy.wait(10000);
    }
    quint8 lastLight() const { return link->writtenStates().empty() ? 0 : link->writtenStates().back(); }
};

}  // namespace

// The reject key at Claude Code's dialog, and Esc during a command: no hook tells of
// either, the transcript does. That session rests at once with the done light; another
// session's work goes on, and its Stop then brings the done light.
TEST(TranscriptFollowerDaemon, AnInterruptInTheTranscriptEndsThatSessionsTurnAtOnce)
{
    TranscriptDaemon daemon;
    const QString a = daemon.transcript("a.jsonl"), b = daemon.transcript("b.jsonl");
    append(a, kPrompt + '\n');
    append(b, kPrompt + '\n');
    daemon.event("state", "a", 7, a);
    daemon.event("state", "b", 7, b);
    daemon.event("permission", "a", 1, a);
    ASSERT_EQ(daemon.agent->sessions().size(), 2);
    EXPECT_EQ(daemon.lastLight(), 1);

    append(a, kRefusedAtTheDialog + '\n');
    ASSERT_TRUE(daemon.waitForInterrupt());
    EXPECT_EQ(daemon.agent->sessions().entries(), (QList<ToolSessions::Entry>{{"claude", ToolSessions::State::working}}));
    EXPECT_EQ(daemon.lastLight(), 7) << "b works on";
    EXPECT_TRUE(daemon.liveState().value(QLatin1String("working")).toBool());

    daemon.event("state", "b", 3, b);
    append(b, kInterruptedCommand + '\n');
    ASSERT_TRUE(daemon.waitForInterrupt());
    EXPECT_TRUE(daemon.agent->sessions().isEmpty());
    EXPECT_EQ(daemon.lastLight(), LightStateWatchdog::kStopState);
    EXPECT_FALSE(daemon.liveState().value(QLatin1String("working")).toBool());
    EXPECT_FALSE(daemon.agent->transcripts().isFollowing(QStringLiteral("claude"), QStringLiteral("b")));

    // A new prompt in a: followed again from there on; the earlier interrupt counts no more.
    daemon.event("state", "a", 7, a);
    daemon.scheduler.advance(ToolSessions::kIdleLimit + 1s);
    EXPECT_EQ(daemon.agent->sessions().size(), 1) << "a session followed has no silence limit";
}

// The transcript renamed away, removed or replaced during a command (an editor, a sync
// tool, a clean-up): the tool writes its next entry, the user's interrupt, at the same
// path, and that ends the turn as ever. While nothing is at the path the session keeps
// the limits.
TEST(TranscriptFollowerDaemon, TheInterruptWrittenAtTheTranscriptsPathAfterAMoveEndsTheTurn)
{
    const char* moves[] = {"renamed away", "removed", "replaced"};
    for (const char* move : moves) {
        SCOPED_TRACE(move);
        TranscriptDaemon daemon;
        const QString a = daemon.transcript("a.jsonl"), aside = daemon.transcript("a.moved");
        append(a, kPrompt + '\n');
        daemon.event("state", "a", 3, a);
        ASSERT_TRUE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));

        QSignalSpy followed(&daemon.agent->transcripts(), &SessionTranscripts::followedChanged);
        if (QByteArrayView(move) == "replaced") {
            append(aside, kPrompt + '\n' + kPrompt + '\n');
            ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(a).constData()), 0);
        } else {
            ASSERT_TRUE(QByteArrayView(move) == "removed" ? QFile::remove(a) : QFile::rename(a, aside));
            ASSERT_TRUE(followed.wait(10000));
            EXPECT_FALSE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));
        }
        append(a, kInterruptedCommand + '\n');
        ASSERT_TRUE(daemon.waitForInterrupt());
        EXPECT_TRUE(daemon.agent->sessions().isEmpty());
        EXPECT_EQ(daemon.lastLight(), LightStateWatchdog::kStopState);
    }
}

// An interrupt the daemon has not read yet when the next event of that session comes
// (a new prompt typed at once) ends the turn before, so the new one starts afresh.
TEST(TranscriptFollowerDaemon, TheNextEventReadsTheTranscriptFirst)
{
    TranscriptDaemon daemon;
    const QString a = daemon.transcript("a.jsonl");
    append(a, kPrompt + '\n');
    daemon.event("state", "a", 7, a);
    append(a, kInterruptedCommand + '\n' + kPrompt + '\n');
    daemon.event("state", "a", 7, a);
    EXPECT_TRUE(daemon.log.filter(QStringLiteral("transcript 记下了用户中断")).size() == 1) << daemon.log.join('\n').toStdString();
    EXPECT_EQ(daemon.agent->sessions().size(), 1);
    EXPECT_EQ(daemon.lastLight(), 7);
}

// The approve key at the dialog: the call that starts is in the transcript, and the
// session works again at once, however long the command runs.
TEST(TranscriptFollowerDaemon, ACallLetRunAtTheDialogWorksAtOnce)
{
    TranscriptDaemon daemon;
    const QString a = daemon.transcript("a.jsonl");
    append(a, kPrompt + '\n');
    daemon.event("state", "a", 7, a);
    daemon.event("permission", "a", 1, a);
    QSignalSpy started(&daemon.agent->transcripts(), &SessionTranscripts::callStarted);
    append(a, kCallStarted + '\n');
    ASSERT_TRUE(started.wait(10000));
    EXPECT_EQ(daemon.agent->sessions().entries(), (QList<ToolSessions::Entry>{{"claude", ToolSessions::State::working}}));
    EXPECT_EQ(daemon.lastLight(), QivletAgent::kToolRunsState);
    daemon.event("state", "a", 5, a);  // its Stop
    EXPECT_TRUE(daemon.agent->sessions().isEmpty());
}

// The dialog's 30 s rule and the silence limit hold only for a session whose transcript
// can't be read; one the hook answered itself works again after kAnsweredHold either way.
TEST(TranscriptFollowerDaemon, TheLimitsHoldOnlyWhereTheTranscriptCannotBeRead)
{
    TranscriptDaemon daemon;
    const QString readable = daemon.transcript("a.jsonl");
    append(readable, kPrompt + '\n');
    const QString missing = daemon.transcript("gone/b.jsonl");
    daemon.event("permission", "a", 1, readable);
    daemon.event("permission", "b", 1, missing);
    daemon.scheduler.advance(ToolSessions::kWaitLimit + 1s);
    EXPECT_EQ(daemon.agent->sessions().entries(),
              (QList<ToolSessions::Entry>{{"claude", ToolSessions::State::waiting}, {"claude", ToolSessions::State::working}}));
    daemon.scheduler.advance(ToolSessions::kIdleLimit);
    EXPECT_EQ(daemon.agent->sessions().entries(), (QList<ToolSessions::Entry>{{"claude", ToolSessions::State::waiting}}));

    // Its transcript gone: the limits hold from then on.
    QSignalSpy unreadable(&daemon.agent->transcripts(), &SessionTranscripts::followedChanged);
    ASSERT_TRUE(QFile::remove(readable));
    ASSERT_TRUE(unreadable.wait(10000));
    daemon.scheduler.advance(ToolSessions::kWaitLimit + ToolSessions::kIdleLimit + 1s);
    EXPECT_TRUE(daemon.agent->sessions().isEmpty());
}

// A transcript that can be read but not watched tells of nothing until the next hook
// event: that session is not followed, and the limits hold for it as for one that
// can't be read, from the moment its watch is refused or dropped. That is logged
// once, and a watch the file system grants at a later event follows it again.
TEST(TranscriptFollowerDaemon, ASessionWhoseTranscriptIsNotWatchedKeepsTheLimits)
{
    enum class Watch { set, refused, droppedLater };
    const struct {
        const char* name;
        Watch watch;
    } cases[] = {{"set", Watch::set}, {"refused", Watch::refused}, {"dropped later", Watch::droppedLater}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RefusingWatch* watch = nullptr;
        TranscriptDaemon daemon(&watch);
        ASSERT_NE(watch, nullptr);
        const QString a = daemon.transcript("a.jsonl");
        append(a, kPrompt + '\n');
        if (row.watch == Watch::refused)
            watch->refused.insert(a);
        daemon.event("state", "a", 7, a);
        daemon.event("permission", "a", 1, a);
        ASSERT_TRUE(daemon.agent->transcripts().isFollowing(QStringLiteral("claude"), QStringLiteral("a")));
        EXPECT_EQ(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")), row.watch != Watch::refused);

        const QString refusal = QStringLiteral("系统不让监视它的 transcript");
        if (row.watch == Watch::droppedLater) {
            daemon.scheduler.advance(ToolSessions::kWaitLimit + 1s);
            EXPECT_TRUE(daemon.agent->sessions().isWaiting(QStringLiteral("claude"), QStringLiteral("a"))) << "followed till then";
            EXPECT_TRUE(daemon.log.filter(refusal).isEmpty());
            watch->refused.insert(a);
            watch->drop(a);
            EXPECT_FALSE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));
        }
        EXPECT_EQ(daemon.log.filter(refusal).size(), row.watch == Watch::set ? 0 : 1) << daemon.log.join('\n').toStdString();
        EXPECT_TRUE(daemon.log.filter(QStringLiteral("Request interrupted")).isEmpty()) << "nothing of the transcript";

        daemon.scheduler.advance(ToolSessions::kWaitLimit + 1s);
        const ToolSessions::State state = row.watch == Watch::set ? ToolSessions::State::waiting : ToolSessions::State::working;
        EXPECT_EQ(daemon.agent->sessions().entries(), (QList<ToolSessions::Entry>{{"claude", state}}));
        daemon.scheduler.advance(ToolSessions::kIdleLimit);
        EXPECT_EQ(daemon.agent->sessions().isEmpty(), row.watch != Watch::set);
        if (row.watch == Watch::set)
            continue;

        // A new turn still refused: logged once more, however many events it has; the
        // watch granted at a later event follows it again.
        daemon.event("state", "a", 7, a);
        daemon.event("state", "a", 7, a);
        EXPECT_FALSE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));
        EXPECT_EQ(daemon.log.filter(refusal).size(), 2);
        watch->refused.clear();
        daemon.event("state", "a", 7, a);
        EXPECT_TRUE(daemon.agent->transcripts().isFollowed(QStringLiteral("claude"), QStringLiteral("a")));
        append(a, kInterruptedCommand + '\n');
        ASSERT_TRUE(daemon.waitForInterrupt());
        EXPECT_TRUE(daemon.agent->sessions().isEmpty());
    }
}
