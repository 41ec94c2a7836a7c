// The daemon's record of the AI tools' sessions at work: the record itself, and the
// daemon that lights the keyboard and writes the live-state file from it.
#include "DaemonTestAgent.h"

#include "agent/ToolSessions.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

using Activity = ToolSessions::Activity;
using State = ToolSessions::State;
using Entry = ToolSessions::Entry;
using Time = ToolSessions::Time;

ToolSessions::Event event(const char* tool, const char* session, Activity activity, quint8 light)
{
    return {QString::fromLatin1(tool), QString::fromLatin1(session), activity, light};
}

// Two tools at once, and two sessions of one tool: an end is that session's alone,
// the light is the latest work's (the request's while one waits), and the record
// is empty once the last one rests.
TEST(ToolSessions, OneSessionsEndLeavesTheOthersAtWork)
{
    const Entry claudeA{"claude", State::working}, claudeB{"claude", State::working}, codex{"codex", State::working};
    const struct {
        ToolSessions::Event event;
        bool changed;
        std::optional<quint8> light;
        QList<Entry> entries;
    } steps[] = {
        {event("claude", "a", Activity::work, 7), true, 7, {claudeA}},
        {event("codex", "c", Activity::work, 3), true, 3, {claudeA, codex}},
        {event("claude", "a", Activity::work, 2), false, 2, {claudeA, codex}},
        {event("claude", "b", Activity::work, 7), true, 7, {claudeA, codex, claudeB}},
        {event("claude", "a", Activity::rest, 5), true, 7, {codex, claudeB}},
        {event("claude", "a", Activity::rest, 5), false, 7, {codex, claudeB}},  // a second Stop
        {event("codex", "c", Activity::ask, 1), true, 1, {{"codex", State::waiting}, claudeB}},
        {event("claude", "b", Activity::rest, 8), true, 1, {{"codex", State::waiting}}},
        {event("codex", "c", Activity::work, 2), true, 2, {codex}},
        {event("codex", "c", Activity::rest, 5), true, std::nullopt, {}},
    };
    ToolSessions sessions;
    Time now{0};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.event.tool.toStdString() + "/" + step.event.session.toStdString() + " "
                     + std::to_string(step.event.light));
        now += 1s;
        EXPECT_EQ(sessions.note(step.event, now), step.changed);
        EXPECT_EQ(sessions.light(), step.light);
        EXPECT_EQ(sessions.entries(), step.entries);
    }
    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(sessions.nextDeadline(), std::nullopt);
}

TEST(ToolSessions, RemindersNeitherStartNorExtendWorkAndTheIdleLimitEndsIt)
{
    ToolSessions sessions;
    EXPECT_FALSE(sessions.note(event("claude", "a", Activity::remind, 0), 0s));
    EXPECT_FALSE(sessions.note(event("claude", "a", Activity::keep, 4), 0s)) << "a session opened is no work";
    EXPECT_TRUE(sessions.isEmpty());

    sessions.note(event("claude", "a", Activity::work, 7), 0s);
    // Claude Code's idle notification every half minute, for nine minutes.
    for (Time at = 30s; at < 9min; at += 30s)
        sessions.note(event("claude", "a", Activity::remind, 0), at);
    EXPECT_EQ(sessions.nextDeadline(), Time(ToolSessions::kIdleLimit));
    EXPECT_TRUE(sessions.lapse(Time(ToolSessions::kIdleLimit) - 1ms).isEmpty());
    const QList<ToolSessions::Lapse> lapsed = sessions.lapse(ToolSessions::kIdleLimit);
    ASSERT_EQ(lapsed.size(), 1);
    EXPECT_TRUE(lapsed[0].rested);
    EXPECT_EQ(lapsed[0].quiet, Time(ToolSessions::kIdleLimit));
    EXPECT_TRUE(sessions.isEmpty());

    // More of the same turn does extend it.
    sessions.note(event("codex", "c", Activity::work, 3), 0s);
    sessions.note(event("codex", "c", Activity::keep, 6), 5min);
    EXPECT_TRUE(sessions.lapse(ToolSessions::kIdleLimit).isEmpty());
    EXPECT_EQ(sessions.lapse(5min + ToolSessions::kIdleLimit).size(), 1);
}

// A request the tool answers in its own dialog ends with the session's next event,
// or after the wait limit; one its hook answered after a moment. Either way the
// session works again, with the light of its work.
TEST(ToolSessions, AnOpenRequestReturnsToTheSessionsWork)
{
    ToolSessions sessions;
    sessions.note(event("claude", "a", Activity::work, 3), 0s);
    sessions.note(event("claude", "a", Activity::ask, 1), 1s);
    EXPECT_EQ(sessions.light(), 1);
    EXPECT_EQ(sessions.nextDeadline(), 1s + ToolSessions::kWaitLimit);
    EXPECT_TRUE(sessions.lapse(ToolSessions::kWaitLimit).isEmpty());
    const QList<ToolSessions::Lapse> lapsed = sessions.lapse(1s + ToolSessions::kWaitLimit);
    ASSERT_EQ(lapsed.size(), 1);
    EXPECT_FALSE(lapsed[0].rested);
    EXPECT_EQ(sessions.light(), 3);
    EXPECT_EQ(sessions.entries(), (QList<Entry>{{"claude", State::working}}));
    EXPECT_EQ(sessions.nextDeadline(), 1s + Time(ToolSessions::kIdleLimit)) << "its idle time counts from the request";

    sessions.note(event("claude", "a", Activity::ask, 1), 60s);
    sessions.answered("claude", "a", 60s);
    sessions.answered("claude", "other", 60s);
    EXPECT_EQ(sessions.nextDeadline(), 60s + ToolSessions::kAnsweredHold);
    sessions.lapse(60s + ToolSessions::kAnsweredHold);
    EXPECT_EQ(sessions.light(), 3);

    // The next event of the session ends the wait at once; a request of one session
    // leaves another session's light to it only while it waits.
    sessions.note(event("claude", "a", Activity::ask, 1), 70s);
    sessions.note(event("codex", "c", Activity::work, 7), 71s);
    EXPECT_EQ(sessions.light(), 1);
    sessions.note(event("claude", "a", Activity::work, 2), 72s);
    EXPECT_EQ(sessions.light(), 2);
    sessions.answered("claude", "a", 73s);  // no request open: nothing changes
    EXPECT_EQ(sessions.nextDeadline(), 71s + Time(ToolSessions::kIdleLimit));
}

TEST(ToolSessions, TheRecordStaysSmallHoweverManySessionsComeAndGo)
{
    ToolSessions sessions;
    Time now{0};
    for (int i = 0; i < 10'000; ++i) {
        const QString id = QString::number(i);
        now += 1ms;
        sessions.note({QStringLiteral("claude"), id, Activity::work, 7}, now);
        sessions.note({QStringLiteral("claude"), id, Activity::rest, 5}, now);
    }
    EXPECT_TRUE(sessions.isEmpty());

    // Sessions that never end: the quietest one makes room, and the limit ends the rest.
    for (int i = 0; i < 10'000; ++i) {
        now += 1ms;
        sessions.note({QStringLiteral("codex"), QString::number(i), Activity::work, 3}, now);
    }
    EXPECT_EQ(sessions.size(), ToolSessions::kMaxSessions);
    sessions.note({QStringLiteral("codex"), QString::number(9'999), Activity::rest, 5}, now);
    sessions.note({QStringLiteral("codex"), QString::number(10'000 - ToolSessions::kMaxSessions - 1), Activity::rest, 5}, now);
    EXPECT_EQ(sessions.size(), ToolSessions::kMaxSessions - 1) << "the oldest were the ones dropped";
    EXPECT_EQ(sessions.lapse(now + ToolSessions::kIdleLimit).size(), ToolSessions::kMaxSessions - 1);
    EXPECT_TRUE(sessions.isEmpty());
}

TEST(ToolSessions, SessionIdsAndActivities)
{
    const struct {
        QString id;
        QString kept;
    } ids[] = {
        {"889e3ddc-8f1f-4dd2-abf9-69e7a0b5b2c5", "889e3ddc-8f1f-4dd2-abf9-69e7a0b5b2c5"},
        {QString(ToolSessions::kMaxIdLength, 'x'), QString(ToolSessions::kMaxIdLength, 'x')},
        {QString(ToolSessions::kMaxIdLength + 1, 'x'), ""},
        {"a\u0001b", ""},
        {"caf\u00e9", ""},
        {"", ""},
    };
    for (const auto& c : ids)
        EXPECT_EQ(ToolSessions::usableId(c.id), c.kept) << c.id.toStdString();

    const std::pair<quint8, Activity> lights[] = {{0, Activity::remind}, {1, Activity::work}, {2, Activity::work},
                                                  {3, Activity::work},   {4, Activity::keep},  {5, Activity::rest},
                                                  {6, Activity::keep},   {7, Activity::work},  {8, Activity::rest},
                                                  {9, Activity::keep}};
    for (const auto& [light, activity] : lights)
        EXPECT_EQ(ToolSessions::activityOf(light), activity) << int(light);
    for (const char* name : {"ask", "", "Work", "stop"})
        EXPECT_EQ(ToolSessions::activityNamed(QString::fromLatin1(name)), std::nullopt) << name;

    EXPECT_TRUE(ToolSessions::answeredByHook(QStringLiteral("claude"), 0));
    EXPECT_FALSE(ToolSessions::answeredByHook(QStringLiteral("claude"), 1));
    EXPECT_FALSE(ToolSessions::answeredByHook(QStringLiteral("codex"), std::nullopt));
    EXPECT_TRUE(ToolSessions::answeredByHook(QStringLiteral("cursor"), 1));
    EXPECT_TRUE(ToolSessions::answeredByHook(QStringLiteral("cursor"), std::nullopt));
}

// The daemon fed with the hooks' requests, on a connected keyboard.
class DaemonSessionsTest : public ::testing::Test, protected DaemonTestAgent {
protected:
    void SetUp() override { link->setConnected(true); }

    static QByteArray state(const char* tool, const char* session, int value, const char* activity)
    {
        return QStringLiteral(R"({"cmd":"state","value":%1,"tool":"%2","session":"%3","activity":"%4"})")
            .arg(value)
            .arg(QString::fromLatin1(tool), QString::fromLatin1(session), QString::fromLatin1(activity))
            .toUtf8();
    }
    quint8 light() const { return link->writtenStates().back(); }
    QJsonArray sessionsInFile() const { return liveState().value(QLatin1String("sessions")).toArray(); }
    static QJsonArray listed(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        QJsonArray list;
        for (const auto& [tool, state] : entries)
            list.append(QJsonObject{{"tool", tool}, {"state", state}});
        return list;
    }
};

TEST_F(DaemonSessionsTest, TheDoneLightComesWhenTheLastWorkingSessionEnds)
{
    EXPECT_EQ(sessionsInFile(), QJsonArray()) << "a daemon that starts knows of no session";
    EXPECT_EQ(liveState().value(QLatin1String("sessionCount")), 0);

    for (const char* second : {"codex", "claude"}) {
        SCOPED_TRACE(second);
        send(state("claude", "a", 3, "work"));
        send(state(second, "b", 7, "work"));
        EXPECT_EQ(light(), 7);
        EXPECT_EQ(sessionsInFile(), listed({{"claude", "working"}, {second, "working"}}));
        EXPECT_EQ(liveState().value(QLatin1String("sessionCount")), 2);

        send(state("claude", "a", 5, "rest"));
        EXPECT_EQ(light(), 7) << "the other session still works";
        EXPECT_EQ(liveState().value(QLatin1String("working")), QJsonValue(true));
        EXPECT_EQ(sessionsInFile(), listed({{second, "working"}}));
        // What another session reminds of, or opens, leaves the light to the one at work.
        send(state("claude", "a", 0, "remind"));
        send(state("cursor", "z", 4, "keep"));
        EXPECT_EQ(light(), 7);

        send(state(second, "b", 5, "rest"));
        EXPECT_EQ(light(), 5);
        EXPECT_EQ(liveState().value(QLatin1String("working")), QJsonValue(false));
        EXPECT_EQ(sessionsInFile(), QJsonArray());
        EXPECT_FALSE(agent->isToolWorking());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("会话 claude/a：已停（在忙的会话 1 个）")));
}

TEST_F(DaemonSessionsTest, AnIdleSessionRestsAtTheLimitAndTheKeyboardFollows)
{
    agent->watchdog().start();
    send(state("claude", "a", 3, "work"));
    send(state("codex", "c", 7, "work"));
    scheduler.advance(5min);
    // A long tool of Codex's goes on; Claude Code only reminds.
    send(state("codex", "c", 3, "work"));
    for (int i = 0; i < 10; ++i) {
        scheduler.advance(30s);
        send(state("claude", "a", 0, "remind"));
    }
    EXPECT_EQ(light(), 3) << "the older watchdog leaves a light that sessions keep";
    EXPECT_EQ(sessionsInFile(), listed({{"codex", "working"}})) << "Claude Code's session rested at its limit";
    EXPECT_TRUE(log.contains(QStringLiteral("⏰ 会话 claude/a：600s 无 hook 活动（上限 600s），算作已停")));

    scheduler.advance(ToolSessions::kIdleLimit);
    EXPECT_EQ(light(), 5);
    EXPECT_EQ(liveState().value(QLatin1String("working")), QJsonValue(false));
    EXPECT_TRUE(log.contains(QStringLiteral("⏰ 没有在忙的会话了，自动发 Stop(5)")));
    const std::size_t written = link->writtenStates().size();
    scheduler.advance(1h);
    EXPECT_EQ(link->writtenStates().size(), written) << "quiet at rest";
}

// What a hook gives of its session, however it gives it, ends in a record: a session
// id that is missing or of no use is the tool's session without an id; a request
// whose tool is of no use is work reported without a session.
TEST_F(DaemonSessionsTest, AMissingOrMalformedSessionIsTheToolsSessionWithoutAnId)
{
    const QByteArray longId(ToolSessions::kMaxIdLength + 1, 'x');
    const QByteArray starts[] = {
        R"({"cmd":"state","value":7,"tool":"claude"})",
        R"({"cmd":"state","value":7,"tool":"claude","session":42,"activity":"work"})",
        R"({"cmd":"state","value":7,"tool":"claude","session":null})",
        R"({"cmd":"state","value":7,"tool":"claude","session":"a\u0001b"})",
        R"({"cmd":"state","value":7,"tool":"claude","session":")" + longId + R"("})",
        R"({"cmd":"state","value":7,"tool":"claude","session":"","activity":"nonsense"})",
    };
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.toStdString());
        restart();
        link->setConnected(true);
        EXPECT_EQ(reply(start), json(R"({"ok":true})"));
        EXPECT_EQ(sessionsInFile(), listed({{"claude", "working"}}));
        EXPECT_TRUE(log.contains(QStringLiteral("会话 claude/（hook 输入没给可用的会话 id）：在工作（在忙的会话 1 个）")));
        send(R"({"cmd":"state","value":5,"tool":"claude","session":""})");
        EXPECT_EQ(sessionsInFile(), QJsonArray());
        EXPECT_EQ(light(), 5);
    }
    for (const QByteArray& tool : QByteArrayList{"\"\"", "42", "\"a b\"", "\"" + QByteArray(33, 't') + "\""}) {
        SCOPED_TRACE(tool.toStdString());
        restart();
        link->setConnected(true);
        send(R"({"cmd":"state","value":3,"session":"s","tool":)" + tool + "}");
        EXPECT_EQ(sessionsInFile(), QJsonArray());
        EXPECT_TRUE(agent->isToolWorking()) << "work without a session";
    }
}

// The automatic lever's answer lets the tool run at once: the request's light, then
// the session's work. A request the tool asks in its own dialog waits until the
// session's next event or the wait limit; Cursor's hook answers every one itself.
TEST_F(DaemonSessionsTest, APermissionRequestReturnsTheLightToTheSessionsState)
{
    const auto permission = [&](const char* tool, qint64 lever) {
        const auto pending = send(QStringLiteral(R"({"cmd":"permission","value":1,"tool":"%1","session":"s"})")
                                      .arg(QString::fromLatin1(tool))
                                      .toUtf8());
        EXPECT_EQ(light(), 1);
        link->receiveStatus(status(lever, 2));
        EXPECT_TRUE(pending->has_value());
        EXPECT_EQ(sessionsInFile(), listed({{tool, "waiting"}}));
    };
    const struct {
        const char* tool;
        qint64 lever;
        std::chrono::milliseconds back;
    } cases[] = {
        {"claude", 0, ToolSessions::kAnsweredHold},
        {"codex", 1, ToolSessions::kWaitLimit},
        {"cursor", 1, ToolSessions::kAnsweredHold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        restart();
        link->setConnected(true);
        send(state(c.tool, "s", 3, "work"));
        permission(c.tool, c.lever);
        scheduler.advance(c.back - 1ms);
        EXPECT_EQ(light(), 1);
        scheduler.advance(1ms);
        EXPECT_EQ(light(), 3);
        EXPECT_EQ(sessionsInFile(), listed({{c.tool, "working"}}));
    }

    // The session's next event ends the wait at once; its interrupt ends the turn.
    restart();
    link->setConnected(true);
    send(state("codex", "s", 3, "work"));
    permission("codex", 1);
    send(state("codex", "s", 2, "work"));
    EXPECT_EQ(light(), 2);
    permission("codex", 1);
    send(state("codex", "s", 5, "rest"));
    EXPECT_EQ(light(), 5);
    EXPECT_EQ(sessionsInFile(), QJsonArray());
}

}  // namespace
