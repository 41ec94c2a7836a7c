#include "HookQt.h"
#include "hook/HookSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QJsonObject& o, std::ostream* os) { *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }
QT_END_NAMESPACE

namespace {

QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

QJsonObject context(const QByteArray& body, const char* label)
{
    return HookQt::object(
        HookSupport::parseStdinContext(HookStandardInput::fromBytes(body.toStdString(), HookSupport::isContextMember), label));
}

}  // namespace

TEST(HookSupport, IntValueReadsTheLeverLeniently)
{
    const struct {
        QJsonValue value;
        std::optional<qint64> expected;
    } cases[] = {
                {QJsonValue(QJsonValue::Null), std::nullopt},
        {QJsonValue(0), 0},
        {QJsonValue(7), 7},
        {QJsonValue(0.7), 0},
        {QJsonValue(-2.9), -2},
        {QJsonValue(1e30), std::nullopt},
        {QJsonValue(true), 1},
        {QJsonValue(false), 0},
        {QJsonValue(QStringLiteral("0")), 0},
        {QJsonValue(QStringLiteral("+5")), 5},
        {QJsonValue(QStringLiteral("-3")), -3},
        {QJsonValue(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max()},
        {QJsonValue(QStringLiteral("9223372036854775808")), std::nullopt},
        {QJsonValue(QStringLiteral(" 0")), std::nullopt},
        {QJsonValue(QStringLiteral("0 ")), std::nullopt},
        {QJsonValue(QStringLiteral("")), std::nullopt},
        {QJsonValue(QStringLiteral("+")), std::nullopt},
        {QJsonValue(QStringLiteral("1.0")), std::nullopt},
        {QJsonValue(QJsonArray{0}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HookSupport::intValue(HookQt::json(c.value)), c.expected) << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
}

TEST(HookSupport, LeverReadingDecidesOnlyOnAPresentZero)
{
    const struct {
        std::optional<QJsonObject> reply;
        bool isAuto;
        const char* diagnostic;
    } cases[] = {
        {std::nullopt, false, "no_agent_reply"},
        {QJsonObject{}, false, "no_switch_in_reply"},
        {object(R"({"switchState":null,"lightMode":null})"), false, "no_switch_in_reply"},
        {object(R"({"switchState":" 0"})"), false, "no_switch_in_reply"},
        {object(R"({"lightMode":0})"), false, "no_switch_in_reply"},
        {object(R"({"switchState":0,"lightMode":2})"), true, "allow"},
        {object(R"({"switchState":"0"})"), true, "allow"},
        {object(R"({"switchState":0.7})"), true, "allow"},
        {object(R"({"switchState":1})"), false, "ask"},
        {object(R"({"switchState":7})"), false, "ask"},
        {object(R"({"switchState":true})"), false, "ask"},
    };
    for (const auto& c : cases) {
        const HookLeverReading lever = HookLeverReading::fromReply(HookQt::json(c.reply));
        const std::string label = c.reply ? QJsonDocument(*c.reply).toJson(QJsonDocument::Compact).toStdString() : "none";
        EXPECT_EQ(lever.isAuto(), c.isAuto) << label;
        EXPECT_EQ(lever.diagnostic(), c.diagnostic) << label;
        EXPECT_EQ(lever.agentReply(), c.reply.has_value()) << label;
    }
}

TEST(HookSupport, StdinContextKeepsAShortDigestOfTheBody)
{
    const QString command300 = QString(300, QLatin1Char('x'));
    const QByteArray body = QJsonDocument(QJsonObject{
                                              {QStringLiteral("tool_name"), QStringLiteral("Bash")},
                                              {QStringLiteral("name"), QStringLiteral("ignored")},
                                              {QStringLiteral("command"), command300},
                                              {QStringLiteral("hook_event_name"), QStringLiteral("PermissionRequest")},
                                              {QStringLiteral("session_id"), QStringLiteral("0123456789abcdef-rest")},
                                              {QStringLiteral("cwd"), QStringLiteral("/work/project")},
                                              {QStringLiteral("tool_input"), QJsonObject{{QStringLiteral("command"), QStringLiteral("ls")}}},
                                          })
                                .toJson();
    const QJsonObject full = context(body, "Claude");
    EXPECT_EQ(full, (QJsonObject{
                        {QStringLiteral("stdinBytes"), static_cast<qint64>(body.size())},
                        {QStringLiteral("parser"), QStringLiteral("Claude")},
                        {QStringLiteral("tool_name"), QStringLiteral("Bash")},
                        {QStringLiteral("commandPreview"), QString(120, QLatin1Char('x'))},
                        {QStringLiteral("hook_event_name"), QStringLiteral("PermissionRequest")},
                        {QStringLiteral("session_id_short"), QStringLiteral("0123456789abcdef")},
                        {QStringLiteral("cwdPreview"), QStringLiteral("/work/project")},
                    }));

    // Only "name", fields of other types, bodies that are not an object.
    const QByteArray onlyName = R"({"name":"Shell","tool_name":3,"cwd":null})";
    EXPECT_EQ(context(onlyName, "Kimi"),
              (QJsonObject{{QStringLiteral("stdinBytes"), static_cast<qint64>(onlyName.size())}, {QStringLiteral("parser"), QStringLiteral("Kimi")},
                           {QStringLiteral("name"), QStringLiteral("Shell")}}));
    for (const QByteArray& bad : {QByteArray(), QByteArray("notjson!"), QByteArray("[1,2]"), QByteArray("\"str\"")}) {
        EXPECT_EQ(context(bad, "Claude"),
                  (QJsonObject{{QStringLiteral("stdinBytes"), static_cast<qint64>(bad.size())},
                               {QStringLiteral("parser"), QStringLiteral("Claude")}}))
            << bad.toStdString();
    }
}

TEST(HookSupport, TheBodysDigestKeepsOnlyTheNamedTopLevelMembers)
{
    const auto keep = [](std::string_view key) { return key == "tool_name" || key == "cwd"; };
    const struct {
        const char* body;
        std::optional<const char*> members;
    } cases[] = {
        {R"({"tool_name":"Bash","tool_input":{"tool_name":"inner","cwd":[1,{"a":2}]},"other":[1,2],"cwd":"/w"})",
         R"({"cwd":"/w","tool_name":"Bash"})"},
        {R"({"cwd":{"deep":[1,2,{"x":null}]},"n":1.5})", R"({"cwd":{"deep":[1,2,{"x":null}]}})"},
        {R"({"tool_name":"a","tool_name":"b"})", R"({"tool_name":"b"})"},
        {R"({"other":1})", "{}"},
        {R"([{"tool_name":"Bash"}])", std::nullopt},
        {R"({"tool_name":"Bash","pad":"unfinished)", std::nullopt},
        {R"({"tool_name":"Bash"} trailing)", std::nullopt},
        {"{\"tool_name\":\"\xff\"}", std::nullopt},  // not UTF-8
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::optional<HookJson> members = HookJsonText::parseMembers(c.body, keep);
        ASSERT_EQ(members.has_value(), c.members.has_value());
        if (members) {
            EXPECT_EQ(HookJsonText::compact(*members), *c.members);
        }
    }
    // A digest that runs out of time gives nothing, like a body that is not JSON.
    const auto past = std::chrono::steady_clock::now() - std::chrono::milliseconds(1);
    EXPECT_FALSE(HookJsonText::parseMembers(cases[0].body, keep, past));
}

TEST(HookSupport, PreviewsCountUserPerceivedCharactersAndLoseSecrets)
{
    // "é" written as e + combining acute: two code units, one character.
    QString accented;
    for (int i = 0; i < 130; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(HookSupport::leadingCharacters(accented.toStdString(), 120), accented.left(240).toStdString());
    EXPECT_EQ(HookSupport::leadingCharacters("short", 120), "short");
    // A joined family and a flag are one character each; a cut never splits them.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string flag = "\U0001F1EF\U0001F1F5";
    EXPECT_EQ(HookSupport::leadingCharacters(family + flag + family + "x", 2), family + flag);
    EXPECT_EQ(HookSupport::leadingCharacters(family + flag + family + "x", 3), family + flag + family);

    const QByteArray body = R"({"command":"GITHUB_TOKEN=ghp_secret123 gh pr list"})";
    const QJsonObject record = context(body, "Cursor");
    EXPECT_EQ(record.value(QLatin1String("commandPreview")).toString(), QStringLiteral("GITHUB_TOKEN=[REDACTED] gh pr list"));
}

TEST(HookSupport, ExplanationNamesWhyNothingWasApproved)
{
    const auto line = [](std::optional<QJsonObject> reply) {
        return QString::fromStdString(
            HookSupport::permissionExplanation("Claude", "PermissionRequest", HookLeverReading::fromReply(HookQt::json(reply))));
    };
    EXPECT_EQ(line(object(R"({"switchState":0})")), QString());
    EXPECT_EQ(line(object(R"({"switchState":1})")),
              QStringLiteral("[qivlet-hook] Claude PermissionRequest: 拨杆 switchState=1（非 0），不自动批准。\n"));
    EXPECT_EQ(line(QJsonObject{}),
              QStringLiteral("[qivlet-hook] Claude PermissionRequest: 回包无有效 switchState（需 BLE 已连且能读到拨杆 "
                             "0=自动批准），将按交回用户/终端处理。\n"));
    // It names the socket in use.
    const QByteArray socketBefore = qgetenv("QIVLET_AGENT_SOCKET");
    qputenv("QIVLET_AGENT_SOCKET", "/run/user/7/q.sock");
    const QString noReply = line(std::nullopt);
    if (socketBefore.isNull())
        qunsetenv("QIVLET_AGENT_SOCKET");
    else
        qputenv("QIVLET_AGENT_SOCKET", socketBefore);
    EXPECT_EQ(noReply,
              QStringLiteral("[qivlet-hook] Claude PermissionRequest: agent 无回包或 Unix socket 失败（/run/user/7/q.sock "
                             "连不上/超时，超时 5s）。请确认 systemd 用户单元 lab.morvu.qivletconfig.agent.service 里 "
                             "qivletconfig-agent 在跑（systemctl --user status lab.morvu.qivletconfig.agent），且蓝牙已选"
                             "「由 Agent 占用」并连上键盘。\n"));

    // The path is another user's: said so, with their uid, and no unit of ours is blamed.
    QTemporaryDir dir;
    const QString held = dir.filePath("held.sock");
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const unsigned other = ::getuid() == 4242 ? 4243 : 4242;
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(held).constData(), other, other), 0);
    }
    const QString path = ::getuid() == 0 ? held : QStringLiteral("/");
    const unsigned uid = ::getuid() == 0 ? other : 0;
    qputenv("QIVLET_AGENT_SOCKET", QFile::encodeName(path));
    const QString othersSocket = line(std::nullopt);
    if (socketBefore.isNull())
        qunsetenv("QIVLET_AGENT_SOCKET");
    else
        qputenv("QIVLET_AGENT_SOCKET", socketBefore);
    EXPECT_EQ(othersSocket, QStringLiteral("[qivlet-hook] Claude PermissionRequest: agent 无回包（%1 被另一个用户（uid %2）占用）。"
                                           "本用户的守护进程不能在那里监听：请在 AI 工具启动时所在的登录环境里用环境变量 "
                                           "QIVLET_AGENT_SOCKET 另选一条路径（例如 QIVLET_AGENT_SOCKET=$XDG_RUNTIME_DIR/qivlet.sock），"
                                           "或请那位用户停掉他的守护进程。\n")
                                .arg(path)
                                .arg(uid));
    EXPECT_FALSE(othersSocket.contains("systemd"));
}

TEST(HookSupport, LogLinesAreCompactWithEscapedSlashesAndLocalTimestamps)
{
    const std::time_t time = QDateTime(QDate(2025, 1, 31), QTime(23, 59, 7)).toSecsSinceEpoch();
    EXPECT_EQ(HookSupport::diagnosticTimestamp(time), "2025-01-31 23:59:07");
    EXPECT_EQ(HookSupport::logLine(HookJson{{"cwd", "/a/b"}, {"n", 1}, {"f", 2.0}}), R"({"cwd":"\/a\/b","f":2,"n":1})");
}
