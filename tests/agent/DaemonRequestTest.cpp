// Reading one request of the daemon's socket, and the daemon's command line.
#include "agent/DaemonOptions.h"
#include "agent/DaemonReply.h"
#include "agent/DaemonRequest.h"

#include <gtest/gtest.h>

namespace {

using Kind = DaemonRequest::Kind;

// Each row goes through parse() alone, with no socket, so the outcome depends on the bytes only.
// The rows fix the edges: 255 is a light state and 256 is not, "-0" reads as 0 while "-1" is
// ignored, and an object is a command only if "cmd" is a string, even an empty one.
TEST(DaemonRequestTest, ClassifiesCommandsLightStatesAndTheRest)
{
    const struct {
        QByteArray bytes;
        Kind kind;
        int number;        // LightState: the state; Several: how many
        // Null in rows of the other kinds, and there it is not read.
        const char* cmd;   // Command
    } cases[] = {
        {R"({"cmd":"state","value":3})", Kind::Command, 0, "state"},
        {" \t{\"cmd\":\"status\"}\r\n", Kind::Command, 0, "status"},
        {R"({"cmd":"","x":1})", Kind::Command, 0, ""},
        {"5\n", Kind::LightState, 5, nullptr},
        {"+7", Kind::LightState, 7, nullptr},
        {"007", Kind::LightState, 7, nullptr},
        {"255", Kind::LightState, 255, nullptr},
        {"-0", Kind::LightState, 0, nullptr},
        {"256", Kind::Ignored, 0, nullptr},
        {"-1", Kind::Ignored, 0, nullptr},
        {"+", Kind::Ignored, 0, nullptr},
        {"5 5", Kind::Ignored, 0, nullptr},
        {"5.0", Kind::Ignored, 0, nullptr},
        {"word", Kind::Ignored, 0, nullptr},
        {"[1,2]", Kind::Ignored, 0, nullptr},
        {R"({"cmd":7})", Kind::Ignored, 0, nullptr},
        {R"({"value":3})", Kind::Ignored, 0, nullptr},
        {R"({"cmd":"status"}{"cmd":"status"})", Kind::Ignored, 0, nullptr},
        {"", Kind::Ignored, 0, nullptr},
        {"\xff" R"({"cmd":"status"})", Kind::Ignored, 0, nullptr},  // invalid UTF-8 reads as empty
        {"\xd9\xa5", Kind::Ignored, 0, nullptr},                     // a digit, but not an ASCII one
        {"\xc2\xa0" "5\xe3\x80\x80", Kind::LightState, 5, nullptr},       // white space beyond ASCII is trimmed too
        {"\xc2\xa0" R"({"cmd":"灯"})", Kind::Command, 0, "灯"},
        // Requests one after another on one connection; a request written over lines is one.
        {"{\"cmd\":\"status\"}\n{\"cmd\":\"status\"}\n{\"cmd\":\"state\"}\n", Kind::Several, 3, nullptr},
        {"5\n6\n", Kind::Several, 2, nullptr},
        {"{\"cmd\":\"status\"}\n\n", Kind::Command, 0, "status"},
        {"{\n  \"cmd\": \"status\"\n}\n", Kind::Command, 0, "status"},
    };
    // Only the field that belongs to the row's kind is compared. For an ignored request nothing
    // but the kind is checked, so the 0 in those rows expects nothing.
    for (const auto& c : cases) {
        const DaemonRequest request = DaemonRequest::parse(c.bytes);
        EXPECT_EQ(request.kind, c.kind) << c.bytes.constData();
        if (c.kind == Kind::LightState) {
            EXPECT_EQ(request.lightState, c.number) << c.bytes.constData();
        }
        if (c.kind == Kind::Several) {
            EXPECT_EQ(request.count, c.number) << c.bytes.constData();
        }
        if (c.kind == Kind::Command) {
            EXPECT_EQ(request.command, QString::fromUtf8(c.cmd)) << c.bytes.constData();
        }
    }
}

// The two requests differ only in the length of the padding: the first fits the limit whole, while
// the second loses its end to it.
TEST(DaemonRequestTest, OnlyTheFirstKilobyteIsRead)
{
    // The text around the padding takes 22 + 2 bytes, so this request has 1,014. With 1,500 x's
    // the cut falls inside the "pad" string, the rest is no longer JSON, and the request is
    // ignored although "cmd" stood at its start.
    const QByteArray padded = "{\"cmd\":\"state\",\"pad\":\"" + QByteArray(990, 'x') + "\"}";
    ASSERT_LE(padded.size(), DaemonRequest::kMaxBytes);
    EXPECT_EQ(DaemonRequest::parse(padded).kind, Kind::Command);
    EXPECT_EQ(DaemonRequest::parse("{\"cmd\":\"state\",\"pad\":\"" + QByteArray(1500, 'x') + "\"}").kind, Kind::Ignored);
}

TEST(DaemonRequestTest, PlainCommandsAreReadWithoutTheFullParseAndAgreeWithIt)
{
    // The rows mark the borders of the plain form. An integer of 15 digits passes and one of 16
    // does not; a vertical tab is accepted after the object but not inside it; a repeated "cmd" is
    // declined. The row with an explicit length of 16 keeps a zero byte after the 15 bytes of the
    // object.
    const struct {
        QByteArray bytes;
        const char* plain;  // nothing: only parse() can tell
    } cases[] = {
        {R"({"cmd":"state","value":2})", "state"},
        {" \t{ \"value\" : -12 ,\"cmd\":\"state_with_reset\", \"resetValue\":0,\"x\":null,\"y\":true,\"z\":false,\"s\":\"a b/c\"}\r\n\v",
         "state_with_reset"},
        {R"({"cmd":"status"})", "status"},
        {R"({"cmd":""})", ""},
        {R"({"value":123456789012345,"cmd":"state"})", "state"},
        // Beyond the plain form, whatever parse() then makes of it.
        {R"({"value":1234567890123456,"cmd":"state"})", nullptr},
        {R"({"cmd":"st\u0061te"})", nullptr},
        {R"({"c\u006dd":"state"})", nullptr},
        {R"({"cmd":"state","cmd":"status"})", nullptr},
        {R"({"cmd":"state","value":2.5})", nullptr},
        {R"({"cmd":"state","value":1e2})", nullptr},
        {R"({"cmd":"state","value":[1]})", nullptr},
        {R"({"cmd":"state","value":{"a":1}})", nullptr},
        {"{\"cmd\":\"灯\"}", nullptr},
        // Not requests at all.
        {R"({"cmd":"state","value":01})", nullptr},
        {R"({"cmd":"state","value":-})", nullptr},
        {R"({"cmd":"state",})", nullptr},
        {R"({"cmd":"state"}x)", nullptr},
        {R"({"cmd":"state"}{"cmd":"state"})", nullptr},
        {R"({"cmd":"state")", nullptr},
        {R"({"cmd":"state","value":tru})", nullptr},
        {R"({"cmd":7})", nullptr},
        {R"({"value":3})", nullptr},
        {QByteArray("{\"cmd\":\"state\"}\0", 16), nullptr},
        {"{\"cmd\":\"sta\tte\"}", nullptr},
        {"{\v\"cmd\":\"state\"}", nullptr},
        {"5", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto plain = DaemonRequest::plainCommand(c.bytes);
        // Fatal, because the lines below read the value: past the check for an empty result, both
        // the value and the expected text are known to exist.
        ASSERT_EQ(plain.has_value(), c.plain != nullptr) << c.bytes.constData();
        if (!plain)
            continue;
        EXPECT_EQ(*plain, QByteArrayView(c.plain)) << c.bytes.constData();
        // The same bytes must give the same command by the long way, or a request's meaning would
        // depend on which of the two read it. Declined rows are not compared, since parse() may
        // accept or refuse them.
        const DaemonRequest parsed = DaemonRequest::parse(c.bytes);
        EXPECT_EQ(parsed.kind, Kind::Command) << c.bytes.constData();
        EXPECT_EQ(parsed.command, QString::fromUtf8(c.plain)) << c.bytes.constData();
    }
    // Only the first kilobyte counts, as for parse().
    EXPECT_FALSE(DaemonRequest::plainCommand("{\"cmd\":\"state\",\"pad\":\"" + QByteArray(1500, 'x') + "\"}"));
}

// Clients compare or parse whole lines, so the exact bytes matter: no spaces, "/" written as "\/",
// text beyond ASCII left as UTF-8, and one line feed at the end.
TEST(DaemonRequestTest, ReplyLineIsCompactWithEscapedSlashes)
{
    EXPECT_EQ(DaemonReply::line(DaemonReply::error(QStringLiteral("a/b 灯"))),
              QByteArray("{\"error\":\"unknown cmd: a\\/b 灯\"}\n"));
    // Missing values are written as null and not left out, and the light mode comes first in the
    // line although it is the last argument.
    EXPECT_EQ(DaemonReply::line(DaemonReply::status(std::nullopt, std::nullopt, 3)),
              QByteArray(R"({"lightMode":3,"switchState":null})" "\n"));
}

// The word after the first "--socket" is taken as it is, even if it looks like an option ("-a"),
// and a later "--socket" does not replace it. With nothing after it, the option counts as not
// given.
TEST(DaemonOptionsTest, SocketPathIsTheValueAfterTheFirstSocketOption)
{
    const struct {
        QStringList arguments;
        QString path;
    } cases[] = {
        {{}, QStringLiteral("/tmp/qivlet.sock")},
        {{QStringLiteral("--socket"), QStringLiteral("/x/a.sock")}, QStringLiteral("/x/a.sock")},
        {{QStringLiteral("--socket")}, QStringLiteral("/tmp/qivlet.sock")},
        {{QStringLiteral("--socket"), QStringLiteral("-a"), QStringLiteral("--socket"), QStringLiteral("b")}, QStringLiteral("-a")},
        {{QStringLiteral("hook")}, QStringLiteral("/tmp/qivlet.sock")},
        {{QStringLiteral("--verbose"), QStringLiteral("--socket"), QStringLiteral("s")}, QStringLiteral("s")},
    };
    // The variable also sets the default path, so a value from the tester's own environment would
    // fail the rows that expect /tmp/qivlet.sock. It is taken away before the table runs.
    const QByteArray saved = qgetenv("QIVLET_AGENT_SOCKET");
    qunsetenv("QIVLET_AGENT_SOCKET");
    for (const auto& c : cases)
        EXPECT_EQ(DaemonOptions::socketPath(c.arguments), c.path) << c.arguments.join(u' ').toStdString();
    // The socket the application and the hook are pointed at is the daemon's default too.
    qputenv("QIVLET_AGENT_SOCKET", "/x/other.sock");
    // With the variable set, the order of precedence shows: the option wins over the variable, and
    // the variable over the built-in path.
    EXPECT_EQ(DaemonOptions::socketPath({}), QStringLiteral("/x/other.sock"));
    EXPECT_EQ(DaemonOptions::socketPath({QStringLiteral("--socket"), QStringLiteral("s")}), QStringLiteral("s"));
    qputenv("QIVLET_AGENT_SOCKET", saved);
}

}  // namespace
