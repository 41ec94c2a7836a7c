/*
 * Checks how the state file written by the daemon becomes the values the application shows. The
 * parser is fed contents and a fixed time first, then real files together with the presence lock
 * and the socket that tell whether a daemon is alive. The last tests run the live state object on
 * a manual clock: it polls the file, combines it with the lever of a connected keyboard and
 * signals changes. Age matters throughout, so file times are written relative to the clock in use.
 */
#include "SimulatedLink.h"

#include "foundation/DaemonPresence.h"
#include "foundation/Paths.h"
#include "keyboard/LiveStateFileValues.h"
#include "keyboard/QivletLiveState.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using namespace std::chrono_literals;

// A fixed time keeps the age limits exact, to the second, whenever the tests run.
const QDateTime kNow = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
const double kNowSeconds = double(kNow.toSecsSinceEpoch());

// Replaces {now-N} with the time N seconds before kNow, and {now+N} after it.
QByteArray at(QByteArray text)
{
    // Each pass replaces one placeholder and leaves no "{now" in its place, so the loop ends when
    // the last one is gone.
    for (;;) {
        const qsizetype open = text.indexOf("{now");
        if (open < 0)
            return text;
        const qsizetype close = text.indexOf('}', open);
        // Skips the four characters of "{now" and stops before the brace: "{now-10}" gives "-10",
        // read as minus ten.
        const double offset = text.mid(open + 4, close - open - 4).toDouble();
        // Fixed notation is needed, as the default of six significant digits would lose the
        // seconds. With kNow at 1767258000, {now-10} becomes 1767257990.000.
        text.replace(open, close - open + 1, QByteArray::number(kNowSeconds + offset, 'f', 3));
    }
}

struct FileCase {
    const char* name;
    std::optional<QByteArray> contents;  // none: no file
    // True for any JSON object, even an empty one, so "nothing reported" can be told from "no
    // usable file".
    bool parsed;
    // Empty means unknown, which is different from 0: a lever at 0 is a real position.
    std::optional<int> state, lightMode, lever, workMode;
};

TEST(LiveStateFile, FileContentsToPublishedValues)
{
    const std::optional<int> none;
    // The light state has its own time, stateTs, and expires after 30 s; ts stands in only if
    // stateTs is no number. The other values go by ts and expire after 120 s. So stateTs 31 s and
    // ts 1 s old drop the state but keep the lever. Accepted ranges are 0 to 8 for the state, 0 to
    // 255 for light mode and lever, and 0 to 3 for the work mode.
    const FileCase cases[] = {
        {"no file", std::nullopt, false, none, none, none, none},
        {"not JSON", QByteArray("{\"stateValue\": 3,"), false, none, none, none, none},
        {"an array", QByteArray("[1, 2]"), false, none, none, none, none},
        {"empty object", QByteArray("{}"), true, none, none, none, none},
        {"all fresh",
         at(R"({"stateValue":3,"stateTs":{now-1},"lightMode":4,"switchState":1,"workMode":2,"ts":{now-1}})"), true, 3, 4,
         1, 2},
        {"only a light state, timed by ts", at(R"({"stateValue":3,"ts":{now-10}})"), true, 3, none, none, none},
        {"stale stateTs is not rescued by a fresh ts", at(R"({"stateValue":3,"stateTs":{now-31},"switchState":0,"ts":{now-1}})"),
         true, none, none, 0, none},
        {"stateTs not a number: ts stands in", at(R"({"stateValue":3,"stateTs":"x","ts":{now-2}})"), true, 3, none, none,
         none},
        {"no time at all", QByteArray(R"({"stateValue":3,"switchState":1})"), true, none, none, none, none},
        {"exactly 30 s and 120 s old are fresh", at(R"({"stateValue":6,"stateTs":{now-30},"workMode":1,"ts":{now-120}})"),
         true, 6, none, none, 1},
        {"ts 121 s old", at(R"({"stateValue":6,"stateTs":{now-5},"lightMode":4,"switchState":1,"workMode":1,"ts":{now-121}})"),
         true, 6, none, none, none},
        // A clock set back, or a file from another machine: no daemon here wrote it just now.
        {"times in the future are old", at(R"({"stateValue":2,"switchState":0,"ts":{now+600}})"), true, none, none, none, none},
        {"a moment ahead is still now", at(R"({"stateValue":2,"switchState":0,"ts":{now+2}})"), true, 2, none, 0, none},
        {"values of another type", at(R"({"stateValue":"3","lightMode":true,"switchState":null,"workMode":[1],"ts":{now-1}})"),
         true, none, none, none, none},
        {"fractions", at(R"({"stateValue":3.5,"switchState":0.5,"ts":{now-1}})"), true, none, none, none, none},
        {"out of range",
         at(R"({"stateValue":9,"lightMode":256,"switchState":-1,"workMode":4,"ts":{now-1}})"), true, none, none, none, none},
        {"range limits",
         at(R"({"stateValue":8,"lightMode":255,"switchState":255,"workMode":3,"ts":{now-1}})"), true, 8, 255, 255, 3},
        {"whole numbers written with a fraction part", at(R"({"stateValue":1.0,"workMode":0.0,"ts":{now-1}})"), true, 1,
         none, none, 0},
    };
    // A value that is refused must come out empty without spoiling the others or clearing
    // `parsed`.
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LiveStateFileValues values = LiveStateFileValues::fromContents(c.contents, kNow);
        EXPECT_EQ(values.parsed, c.parsed);
        EXPECT_EQ(values.liveIDEStateValue, c.state);
        EXPECT_EQ(values.agentLightMode, c.lightMode);
        EXPECT_EQ(values.agentSwitchState, c.lever);
        EXPECT_EQ(values.agentWorkMode, c.workMode);
    }
}

// A tool works only while the daemon says so: while the daemon runs, as it wrote it
// (it ends work left standing itself, however long ago the file was written); once
// it is gone, never; without its lock (an older daemon), only while written freshly
// and while a daemon answers on its socket (else the file is what one left behind).
// A light state alone, or a daemon that merely runs (a fresh "ts"), is no work.
TEST(LiveStateFile, AToolWorksOnlyWhileTheDaemonRecordsIt)
{
    using Seen = DaemonPresence::Seen;
    const QByteArray atWork = at(R"({"working":true,"workingTs":{now-1},"stateValue":3,"stateTs":{now-1},"ts":{now-1}})");
    // Ten minutes old and past every age limit, so only a lock seen as held can make it count as
    // work.
    const QByteArray longAtWork = at(R"({"working":true,"workingTs":{now-600},"ts":{now-600}})");
    const QByteArray ahead = at(R"({"working":true,"workingTs":{now+600},"stateValue":3,"stateTs":{now+600},"ts":{now+600}})");
    // Differs from the file above in its light state, 2, which is still reported when no daemon
    // answers: the socket decides about work alone.
    const QByteArray olderBuild = at(R"({"working":true,"workingTs":{now-1},"stateValue":2,"stateTs":{now-1},"ts":{now-1}})");
    // Whether a daemon answers on the socket, for a file without the lock.
    enum Answer { answers, silent };
    // `daemon` is what the lock showed and `socket` what a probe would find. Only Seen::unknown
    // uses the probe and the 70 s limit on workingTs, with ts standing in if that is no number.
    const struct {
        const char* name;
        QByteArray contents;
        Seen daemon;
        Answer socket;
        bool working;
        std::optional<int> state;
    } cases[] = {
        {"the daemon running, nothing recorded", at(R"({"switchState":1,"ts":{now-1}})"), Seen::unknown, answers, false, {}},
        {"a fresh working light state without the record", at(R"({"stateValue":3,"stateTs":{now-1},"ts":{now-1}})"),
         Seen::unknown, answers, false, 3},
        {"recorded at rest", at(R"({"working":false,"workingTs":{now-1},"ts":{now-1}})"), Seen::running, silent, false, {}},
        {"recorded at work by an older daemon that answers", atWork, Seen::unknown, answers, true, 3},
        {"an older build's fresh file, no daemon answering", olderBuild, Seen::unknown, silent, false, 2},
        {"at work 70 s ago is still fresh", at(R"({"working":true,"workingTs":{now-70},"ts":{now-1}})"), Seen::unknown, answers,
         true, {}},
        {"at work 71 s ago: a daemon that ran would have ended it",
         at(R"({"working":true,"workingTs":{now-71},"ts":{now-1}})"), Seen::unknown, answers, false, {}},
        {"workingTs not a number: ts stands in", at(R"({"working":true,"workingTs":"x","ts":{now-5}})"), Seen::unknown, answers,
         true, {}},
        {"no time at all", QByteArray(R"({"working":true})"), Seen::unknown, answers, false, {}},
        {"not a boolean", at(R"({"working":1,"workingTs":{now-1},"ts":{now-1}})"), Seen::running, silent, false, {}},
        {"a time ahead, no lock", ahead, Seen::unknown, answers, false, {}},
        {"at work ten minutes, the daemon running", longAtWork, Seen::running, silent, true, {}},
        {"the daemon gone mid-turn", atWork, Seen::gone, answers, false, {}},
        {"a time ahead, the daemon gone", ahead, Seen::gone, answers, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the probes, since asking a socket costs a connection attempt that a known lock
        // state makes needless.
        int asked = 0;
        const LiveStateFileValues values = LiveStateFileValues::fromContents(c.contents, kNow, c.daemon, [&] {
            ++asked;
            return c.socket == answers;
        });
        EXPECT_EQ(values.agentWorking, c.working);
        // The light state keeps to its own 30 s limit: a daemon gone mid-turn still leaves state 3
        // here, while working is false.
        EXPECT_EQ(values.liveIDEStateValue, c.state);
        if (c.daemon != Seen::unknown) {
            EXPECT_EQ(asked, 0) << "the lock tells: the socket is not asked";
        }
    }
    // Without a probe to call, an unknown lock state is taken as no daemon, even for a file one
    // second old.
    EXPECT_FALSE(LiveStateFileValues::fromContents(atWork, kNow, Seen::unknown).agentWorking) << "nobody asked, nobody answers";
}

TEST(LiveStateFile, TheSessionsAtWorkAsTheDaemonListsThem)
{
    using Seen = DaemonPresence::Seen;
    using Session = LiveStateFileValues::Session;
    const QByteArray two = at(R"({"working":true,"workingTs":{now-1},"ts":{now-1},"sessionCount":2,)"
                              R"("sessions":[{"tool":"claude","state":"working"},{"tool":"codex","state":"waiting"}]})");
    // Only the first and last entries are usable. The others have an empty tool, an unknown state,
    // no tool, or are no object; the unknown key "extra" does no harm.
    const QByteArray odd = at(R"({"working":true,"workingTs":{now-1},"ts":{now-1},"sessions":[{"tool":"claude","state":"working"},)"
                              R"({"tool":"","state":"working"},{"tool":"kimi","state":"asleep"},{"state":"working"},3,)"
                              R"({"tool":"cursor","state":"waiting","extra":1}]})");
    const struct {
        const char* name;
        QByteArray contents;
        Seen daemon;
        // No value means that the daemon gave no usable list; an empty list means that nothing is
        // at work. In a Session the second field is true for "waiting" and false for "working".
        std::optional<QList<Session>> sessions;
    } cases[] = {
        {"two tools", two, Seen::running, QList<Session>{{"claude", false}, {"codex", true}}},
        {"entries of no use are left out", odd, Seen::running, QList<Session>{{"claude", false}, {"cursor", true}}},
        {"an older daemon lists none", at(R"({"working":true,"workingTs":{now-1},"ts":{now-1}})"), Seen::unknown, std::nullopt},
        {"a list without lock or daemon", two, Seen::unknown, QList<Session>{}},
        {"the daemon gone", two, Seen::gone, QList<Session>{}},
        {"the daemon gone, no list", at(R"({"working":true,"ts":{now-1}})"), Seen::gone, QList<Session>{}},
        {"not at work: none listed", at(R"({"working":false,"ts":{now-1},"sessions":[{"tool":"claude","state":"working"}]})"),
         Seen::running, QList<Session>{}},
        {"not a list", at(R"({"working":true,"ts":{now-1},"sessions":{"tool":"claude"}})"), Seen::running, std::nullopt},
    };
    // Called without a probe, so the lists under Seen::unknown are judged as if no daemon
    // answered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LiveStateFileValues::fromContents(c.contents, kNow, c.daemon).agentSessions, c.sessions);
    }

    // Assembles a list of 1000 valid entries to show that the length is capped, whatever the file
    // holds. The comma goes before each entry but the first.
    QByteArray many = at(R"({"working":true,"ts":{now-1},"sessions":[)");
    for (int i = 0; i < 1000; ++i)
        many += QByteArray(i ? "," : "") + R"({"tool":"claude","state":"working"})";
    many += "]}";
    EXPECT_EQ(LiveStateFileValues::fromContents(many, kNow, Seen::running).agentSessions->size(),
              LiveStateFileValues::maximumSessions);
}

// The presence lock beside the file: none before a daemon held it, held while one
// lives, let go however it ends.
TEST(LiveStateFile, TheDaemonsLockTellsWhetherItRuns)
{
    using Seen = DaemonPresence::Seen;
    TempHome home;
    const QString file = home.file(QStringLiteral("state/current-ide-state.json"));
    const QString lock = DaemonPresence::lockPath(file);
    // The times are 600 s old on purpose, so whether this counts as work depends on the lock and
    // not on age.
    home.write(QStringLiteral("state/current-ide-state.json"), at(R"({"working":true,"workingTs":{now-600},"ts":{now-600}})"));
    // No lock file exists yet, which gives "unknown" and not "gone": an older daemon would look
    // the same.
    EXPECT_EQ(DaemonPresence::look(lock), Seen::unknown);
    EXPECT_FALSE(LiveStateFileValues::read(file, kNow, home.file("no.sock")).agentWorking) << "an older daemon's file, by its time";
    {
        // The inner scope stands for the life of the daemon; leaving it releases both holders.
        DaemonPresence daemon(lock);
        ASSERT_TRUE(daemon.isHeld());
        EXPECT_EQ(DaemonPresence::look(lock), Seen::running);
        // If looking kept the lock, the second look or a daemon starting later would find it in a
        // changed state.
        EXPECT_EQ(DaemonPresence::look(lock), Seen::running) << "a look takes nothing";
        // Two holders at once are allowed, so holding the lock does not prove that a daemon is the
        // only one.
        DaemonPresence second(lock);
        EXPECT_TRUE(second.isHeld()) << "a second daemon beside it";
        EXPECT_TRUE(LiveStateFileValues::read(file, kNow, home.file("no.sock")).agentWorking);
    }
    // What the lock leaves behind makes the difference: once held and let go it reads as "gone",
    // no longer as "unknown".
    EXPECT_EQ(DaemonPresence::look(lock), Seen::gone);
    EXPECT_FALSE(LiveStateFileValues::read(file, kNow, home.file("no.sock")).agentWorking);
}

// A socket that listens at `path` while it lives; closed, its file stays, as a killed
// daemon leaves it.
class ListeningSocket {
public:
    // The descriptor is created here and owned until the destructor closes it; SOCK_CLOEXEC keeps
    // it out of programs started meanwhile.
    explicit ListeningSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // Zeroed first, so the path copied in below is followed by a zero byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // bind creates the socket file and listen makes connecting to it succeed. No accept is
        // needed, because the kernel completes connections into the backlog.
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_fd, 4) == 0;
    }
    // Closing does not remove the socket file, and the test relies on finding it afterwards.
    ~ListeningSocket() { ::close(m_fd); }
    bool listening() const { return m_listening; }

private:
    int m_fd;
    bool m_listening = false;
};

// The file an older build left (at work a moment ago, no sessions, no lock) counts as
// work only while a daemon answers on its socket: with none, or only the socket file a
// killed one left, nothing works (the island rests), however fresh the file.
TEST(LiveStateFile, AnOlderBuildsFileCountsAsWorkOnlyWhileADaemonAnswers)
{
    TempHome home;
    const QString file = home.file(QStringLiteral("state/current-ide-state.json"));
    const QString socket = home.file(QStringLiteral("agent.sock"));
    home.write(QStringLiteral("state/current-ide-state.json"), at(R"({"working":true,"workingTs":{now-1},"ts":{now-1}})"));
    // Makes sure that the lock says nothing; otherwise the socket would not be asked and the
    // checks below would prove nothing about it.
    ASSERT_EQ(DaemonPresence::look(DaemonPresence::lockPath(file)), DaemonPresence::Seen::unknown);

    EXPECT_FALSE(LiveStateFileValues::read(file, kNow, socket).agentWorking) << "no socket";
    {
        ListeningSocket daemon(socket);
        ASSERT_TRUE(daemon.listening());
        EXPECT_TRUE(LiveStateFileValues::read(file, kNow, socket).agentWorking) << "an older daemon answers";
    }
    // The file must still be there for the next check to mean anything: a path that exists but
    // refuses connections counts as no daemon.
    ASSERT_TRUE(QFileInfo(socket).exists());
    EXPECT_FALSE(LiveStateFileValues::read(file, kNow, socket).agentWorking) << "the socket file a killed daemon left";
}

TEST(LiveStateFile, UnreadableAndOversizedFilesCountAsMissing)
{
    TempHome home;
    EXPECT_FALSE(LiveStateFileValues::read(home.file("absent.json"), kNow, {}).parsed);
    // A folder in place of the file is treated like a missing file.
    QDir(home.path()).mkdir("folder.json");
    EXPECT_FALSE(LiveStateFileValues::read(home.file("folder.json"), kNow, {}).parsed);

    // Valid JSON with a fresh time, and padding that alone fills the limit, so size is the only
    // ground for refusing it.
    QByteArray big = at(R"({"switchState":1,"ts":{now-1},"pad":")");
    big += QByteArray(LiveStateFileValues::maximumFileSize, 'x') + "\"}";
    home.write("big.json", big);
    EXPECT_FALSE(LiveStateFileValues::read(home.file("big.json"), kNow, {}).parsed);
    // The counterpart with the same lever and time but no padding is read normally.
    home.write("small.json", at(R"({"switchState":1,"ts":{now-1}})"));
    EXPECT_EQ(LiveStateFileValues::read(home.file("small.json"), kNow, {}).agentSwitchState, 1);

    // What stands there instead, at the file or at its presence lock, never holds the poll up.
    const QString file = home.file("state.json");
    const QString lock = DaemonPresence::lockPath(file);
    // Puts each kind in turn where the state file belongs; the read has to come back without
    // waiting and report nothing parsed.
    for (const HostileFiles::Kind kind : HostileFiles::kAll) {
        HostileFiles::make(kind, file, std::size_t(LiveStateFileValues::maximumFileSize));
        EXPECT_FALSE(HostileFiles::returnsWithoutWaiting([&] { return LiveStateFileValues::read(file, kNow, {}); }, {file})
                         .parsed)
            << HostileFiles::name(kind);
        ::rmdir(QFile::encodeName(file).constData());
    }
    // A good file again, so that what follows depends on the lock path alone.
    home.write("state.json", at(R"({"working":true,"workingTs":{now-1},"ts":{now-1}})"));
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice}) {
        HostileFiles::make(kind, lock);
        // Something that is no usable lock counts as no information, not as a running or vanished
        // daemon.
        EXPECT_EQ(HostileFiles::returnsWithoutWaiting([&] { return DaemonPresence::look(lock); }, {lock}),
                  DaemonPresence::Seen::unknown)
            << HostileFiles::name(kind);
        // An unusable lock does not cost the file its other values; it is still parsed.
        EXPECT_TRUE(HostileFiles::returnsWithoutWaiting([&] { return LiveStateFileValues::read(file, kNow, {}); }, {lock})
                        .parsed);
    }
}

// The link's live state, with the daemon's file written relative to the manual clock.
struct LiveFixture {
    // With the daemon as owner of the keyboard the link stays unconnected by itself, so the file
    // is the only source unless a test names another owner.
    explicit LiveFixture(std::optional<QString> owner = QStringLiteral("agentDaemon")) : sim(owner) {}

    SimulatedLink sim;

    QivletLiveState& live() { return *sim.link->liveState(); }
    // File times must come from the simulated clock; real time would make the ages meaningless.
    double nowSeconds() const { return double(sim.scheduler.now().toMSecsSinceEpoch()) / 1000.0; }
    // Returns void because ASSERT_TRUE leaves the function with a plain return when it fails.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(Paths::applicationState());
        QFile file(Paths::liveStateFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file as the daemon writes it, `age` seconds old.
    void writeLever(int lever, double age = 0)
    {
        // Written with three fixed decimals, as the default number format would round a time of
        // this size by thousands of seconds.
        writeFile(QStringLiteral(R"({"switchState":%1,"ts":%2})").arg(lever).arg(nowSeconds() - age, 0, 'f', 3).toUtf8());
    }
};

TEST(LiveState, PollsEveryHalfSecondAndSignalsOnlyWhatChanged)
{
    LiveFixture f;
    f.sim.create();
    // The single argument fills both %1 places, so the light state and the rest start at the same
    // age.
    f.writeFile(QStringLiteral(R"({"stateValue":3,"stateTs":%1,"lightMode":4,"switchState":1,"workMode":2,"ts":%1})")
                    .arg(f.nowSeconds(), 0, 'f', 3)
                    .toUtf8());
    QSignalSpy state(&f.live(), &QivletLiveState::liveIDEStateValueChanged);
    QSignalSpy lever(&f.live(), &QivletLiveState::agentSwitchStateChanged);
    QSignalSpy work(&f.live(), &QivletLiveState::agentWorkModeChanged);

    // The first poll comes at 500 ms, so a file that is already there stays unseen until then.
    f.sim.run(499ms);  // no poll at start
    EXPECT_EQ(f.live().liveIDEStateValue(), std::nullopt);
    f.sim.run(1ms);
    EXPECT_EQ(f.live().liveIDEStateValue(), 3);
    EXPECT_EQ(f.live().agentLightMode(), 4);
    EXPECT_EQ(f.live().agentSwitchState(), 1);
    EXPECT_EQ(f.live().agentWorkMode(), 2);
    EXPECT_EQ(f.live().property("agentWorkMode"), QVariant(2));

    // Four more polls read the same values, and none of them may signal.
    f.sim.run(2000ms);  // same file, still fresh: nothing new
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(lever.count(), 1);

    // The clock is now at 31 s: past the 30 s limit of the light state but well within the 120 s
    // of the lever, so only the state signals again.
    f.sim.run(28500ms);  // the light state is now 31 s old, the rest still fresh
    EXPECT_EQ(f.live().liveIDEStateValue(), std::nullopt);
    EXPECT_EQ(f.live().agentSwitchState(), 1);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(lever.count(), 1);

    QFile::remove(Paths::liveStateFile());
    f.sim.run(500ms);
    EXPECT_EQ(f.live().agentSwitchState(), std::nullopt);
    // An empty value reaches property readers as an invalid QVariant and not as 0, which would be
    // a real mode.
    EXPECT_FALSE(f.live().property("agentWorkMode").isValid());
    // One signal for the value 2 appearing and one for its loss.
    EXPECT_EQ(work.count(), 2);
}

TEST(LiveState, TheOverrideIsClearedOnlyByAConfirmation)
{
    // Override 1 and what the next poll sees.
    struct Case {
        const char* name;
        bool keyboardConnected;
        int keyboardLever;
        std::optional<QByteArray> file;  // "fresh:<lever>", "stale:<lever>", raw bytes, or no file
        bool cleared;
    };
    // The override falls when a fresh file reports its value, or when the connected keyboard
    // stands at it. Even the keyboard counts only if the file could be parsed, as the last two
    // cases show.
    const Case cases[] = {
        {"the daemon reports it", false, 0, QByteArray("fresh:1"), true},
        {"the daemon reports another value", false, 0, QByteArray("fresh:0"), false},
        {"stale file, own keyboard at it", true, 1, QByteArray("stale:0"), true},
        {"stale file, own keyboard elsewhere", true, 0, QByteArray("stale:0"), false},
        {"stale file, no keyboard", false, 0, QByteArray("stale:1"), false},
        {"no file, own keyboard at it", true, 1, std::nullopt, false},
        {"not JSON, own keyboard at it", true, 1, QByteArray("{oops"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner decides whether the link takes the keyboard: only "qivletStudio" gets a
        // connection here.
        LiveFixture f(c.keyboardConnected ? QStringLiteral("qivletStudio") : QStringLiteral("agentDaemon"));
        f.sim.keyboard.moveLever(c.keyboardLever);
        f.sim.connected();
        ASSERT_EQ(f.sim.link->isConnected(), c.keyboardConnected);
        // Both prefixes are six characters long, so mid(6) leaves the lever. A stale file is 121 s
        // old, one second past the limit.
        if (c.file && c.file->startsWith("fresh:"))
            f.writeLever(c.file->mid(6).toInt());
        else if (c.file && c.file->startsWith("stale:"))
            f.writeLever(c.file->mid(6).toInt(), 121);
        else if (c.file)
            f.writeFile(*c.file);

        f.live().setOptimisticSwitchOverride(1);
        // The override shows at once and goes before what the keyboard or the file says, even with
        // the lever at 0.
        EXPECT_EQ(f.live().liveKeyboardSwitchState(), 1);
        // Polled directly, so the clock stands still and the ages stay as written.
        f.live().pollIDEStateFile();
        EXPECT_EQ(f.live().optimisticSwitchOverride().has_value(), !c.cleared);
    }
}

TEST(LiveState, TheEffectiveLeverIsTheKeyboardsWhileTheApplicationHoldsItElseTheDaemons)
{
    using Source = QivletLiveState::LeverSource;
    LiveFixture f;  // the daemon owns the keyboard at first
    f.sim.keyboard.moveLever(0);
    // Makes no connection, since the daemon owns the keyboard; the lever at 0 therefore stays
    // unknown for now.
    auto& link = f.sim.connected();
    QSignalSpy effective(&f.live(), &QivletLiveState::effectiveSwitchStateChanged);
    QSignalSpy sources(&f.live(), &QivletLiveState::effectiveSwitchSourceChanged);
    EXPECT_EQ(f.live().effectiveSwitchState(), std::nullopt);
    EXPECT_EQ(f.live().effectiveSwitchSource(), Source::none);
    // Unlike the effective state, which stays empty, this value falls back to 1 when no source
    // knows the lever.
    EXPECT_EQ(f.live().liveKeyboardSwitchState(), 1);  // nothing known: manual

    f.writeLever(1);
    f.sim.run(500ms);
    EXPECT_EQ(f.live().effectiveSwitchState(), 1);
    EXPECT_EQ(f.live().effectiveSwitchSource(), Source::daemon);

    // A connection asked for by the user takes the keyboard although the daemon is its owner.
    link.userInitiatedConnect();
    f.sim.settle();
    ASSERT_TRUE(link.isConnected());
    EXPECT_EQ(f.live().effectiveSwitchState(), 0);  // the keyboard's own lever wins
    EXPECT_EQ(f.live().effectiveSwitchSource(), Source::keyboard);
    // A new file with the other value, followed by a poll, must not win over the connected
    // keyboard.
    f.writeLever(1);
    f.sim.run(500ms);
    EXPECT_EQ(f.live().effectiveSwitchState(), 0);
    EXPECT_EQ(f.live().liveKeyboardSwitchState(), 0);

    link.disconnect();
    f.sim.settle();
    // The value last read from the daemon's file comes back as soon as the keyboard is gone,
    // without another poll interval.
    EXPECT_EQ(f.live().effectiveSwitchState(), 1);
    EXPECT_EQ(f.live().effectiveSwitchSource(), Source::daemon);
    // Each change was signalled once: nothing, 1, 0, 1; the source none, daemon, keyboard, daemon.
    EXPECT_EQ(effective.count(), 3);
    EXPECT_EQ(sources.count(), 3);

    // The same value from another source is signalled as a change of source only.
    f.sim.keyboard.moveLever(1);
    link.userInitiatedConnect();
    f.sim.settle();
    EXPECT_EQ(f.live().effectiveSwitchState(), 1);
    EXPECT_EQ(f.live().effectiveSwitchSource(), Source::keyboard);
    // Still 3: daemon and keyboard both say 1, so only the source count rises, from 3 to 4.
    EXPECT_EQ(effective.count(), 3);
    EXPECT_EQ(sources.count(), 4);
}

}  // namespace
