/*
 * Runs a PluginHost against an echo plug-in that sends requests to the host, and checks the
 * JSON-RPC replies together with the effects on fake platform services. A test calls startHost()
 * with a permission set, then plugin.ask() sends one request and returns the whole reply, from
 * which the test picks "result" or "error". The clipboard, key observer, opener and paste shortcut
 * are fakes, and delayed work runs on a manual clock, so tests decide when time passes. One test
 * starts the built daemon instead, to read the switch state over a real socket. Two smaller groups
 * check the parsing of the daemon's reply and the version fallbacks without a host.
 */
#include "EchoPlugin.h"
#include "StderrCapture.h"
#include "foundation/BundleInfo.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UnixSocketClient.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeKeyObserver.h"
#include "platform/FakePasteKeystroke.h"
#include "platform/FakeUrlOpener.h"
#include "plugins/HostAgentBridge.h"
#include "plugins/HostHotkeyRegistry.h"
#include "plugins/HostTextInjector.h"
#include "plugins/PluginHost.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Builds the complete error object, so a comparison with it also fails when a reply carries an
// extra key such as "data".
QJsonObject error(qint64 code, const QString& message)
{
    return {{"code", code}, {"message", message}};
}

// Member order matters: the injector and the hotkey registry hold on to the fakes declared above
// them, and members are destroyed in reverse, so the fakes must stay first.
class PluginHostTest : public ::testing::Test {
protected:
    HostAppInfo info{"dev.qivlet.test", "1.2.3", "45", "linux"};
    ManualScheduler scheduler;
    FakeUrlOpener opener;
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    HostTextInjector injector{clipboard, keystroke, scheduler};
    FakeKeyObserver observer;
    HostHotkeyRegistry hotkeys{observer};
    QTemporaryDir temp;
    EchoPlugin plugin{scheduler};
    std::shared_ptr<PluginHost> host;

    // Creates the host on the plug-in's client, registers its handlers and only then starts the
    // plug-in, so no request can arrive before there is a handler for it. An absent permission set
    // is passed on as it is and differs from a set with names in it. Call it once per test, before
    // the first ask().
    void startHost(std::optional<QSet<QString>> permissions, QString socketPath = {})
    {
        // Nothing creates this file in the temporary folder, so by default a test meets no daemon,
        // even on a machine where one is running.
        if (socketPath.isEmpty())
            socketPath = temp.filePath("no-daemon.sock");
        host = std::make_shared<PluginHost>(plugin.client(), info, std::move(permissions),
                                            PluginHostServices{socketPath, &opener, &injector, &hotkeys});
        host->registerDefaultHandlers();
        ASSERT_TRUE(plugin.start());
    }
    // Grants the host's own list of methods, so tests about behaviour behind the permission check
    // need no change when a method is added.
    static QSet<QString> all()
    {
        const QStringList& methods = PluginHost::availableHostMethods();
        return {methods.begin(), methods.end()};
    }
};

}  // namespace

TEST_F(PluginHostTest, RefusesEveryMethodOutsideThePermissionsWithoutLookingFurther)
{
    // Valid params for each, so only the gate can refuse.
    const std::pair<const char*, QJsonObject> calls[] = {
        {"host/getInfo", {}},
        {"host/getSwitchState", {}},
        {"host/openUrl", {{"url", "https://example.com"}}},
        {"host/openPath", {{"path", "/tmp"}}},
        {"host/pasteText", {{"text", "hello"}}},
        {"host/registerGlobalHotkey", {{"hotkey", "cmd+k"}, {"callbackMethod", "callback/k"}}},
        {"host/unregisterGlobalHotkey", {{"token", "T"}}},
    };
    // A known text on the clipboard shows at the end that the refused paste did not even touch it
    // for a moment and leave something else behind.
    clipboard.setText("mine");
    startHost(QSet<QString>{"host/log"});
    for (const auto& [method, params] : calls) {
        const QString name = QString::fromUtf8(method);
        EXPECT_EQ(plugin.ask(name, params).value("error").toObject(), error(-32601, "Method " + name + " not in plugin permissions"))
            << method;
    }
    // The one granted method still works. An absent "result" would be undefined, for which
    // isNull() is false, so this also proves that the reply has the key.
    EXPECT_TRUE(plugin.ask("host/log").value("result").isNull());
    EXPECT_TRUE(opener.opened().isEmpty());
    EXPECT_EQ(keystroke.posts(), 0);
    EXPECT_EQ(clipboard.text(), "mine");
    EXPECT_EQ(hotkeys.count(), 0);
}

TEST_F(PluginHostTest, WithoutAPermissionSetNothingIsAllowed)
{
    startHost(std::nullopt);
    // The methods are asked without parameters. Getting -32601 and not the -32602 of a parameter
    // error shows that the permission check comes first.
    for (const QString& method : PluginHost::availableHostMethods())
        EXPECT_EQ(plugin.ask(method).value("error").toObject().value("code").toInt(), -32601) << method.toStdString();
}

TEST_F(PluginHostTest, InfoAndLog)
{
    startHost(all());
    EXPECT_EQ(plugin.ask("host/getInfo").value("result").toObject(), info.toJson());

    StderrCapture capture;
    // Logging is lenient and answers null in all these cases. A missing or non-string level
    // becomes "info", a bare string is taken as the message, and parameters of another shape give
    // an empty message. A line break inside the message is written unchanged.
    const std::pair<QJsonValue, const char*> logs[] = {
        {QJsonValue(QJsonValue::Undefined), "[plugin:info] \n"},
        {QJsonObject{{"level", "warn"}, {"message", "two\nlines"}}, "[plugin:warn] two\nlines\n"},
        {QJsonObject{{"level", 3}, {"message", "m"}}, "[plugin:info] m\n"},
        {"bare", "[plugin:info] bare\n"},
        {QJsonArray{"x"}, "[plugin:info] \n"},
    };
    // Collects the lines of all calls, so the single comparison at the end checks their order as
    // well and that nothing else reached stderr.
    QByteArray expected;
    for (const auto& [params, line] : logs) {
        const QJsonObject reply = plugin.ask("host/log", params);
        EXPECT_TRUE(reply.contains("result") && reply.value("result").isNull()) << line;
        expected += line;
    }
    EXPECT_EQ(capture.text(), expected);
}

TEST_F(PluginHostTest, ParameterErrorsNameTheMethodAndTheKey)
{
    startHost(all());
    const std::tuple<const char*, QJsonValue, QJsonObject> cases[] = {
        {"host/openUrl", QJsonObject{{"url", ""}}, error(-32602, "host/openUrl expects string parameter 'url'")},
        {"host/openUrl", QJsonObject{{"url", 5}}, error(-32602, "host/openUrl expects string parameter 'url'")},
        {"host/openUrl", "https://example.com", error(-32602, "host/openUrl expects string parameter 'url'")},
        {"host/openUrl", QJsonObject{{"url", "ftp://example.com"}}, error(-32602, "host/openUrl expects an http(s) URL")},
        {"host/openUrl", QJsonObject{{"url", "example.com"}}, error(-32602, "host/openUrl expects an http(s) URL")},
        {"host/openUrl", QJsonObject{{"url", "file:///etc/passwd"}}, error(-32602, "host/openUrl expects an http(s) URL")},
        {"host/openUrl", QJsonObject{{"url", "http://exa mple.com"}}, error(-32602, "host/openUrl expects an http(s) URL")},
        {"host/openPath", QJsonValue(QJsonValue::Undefined), error(-32602, "host/openPath expects string parameter 'path'")},
        {"host/pasteText", QJsonObject{{"text", QJsonValue::Null}}, error(-32602, "host/pasteText expects string parameter 'text'")},
        {"host/registerGlobalHotkey", QJsonObject{{"callbackMethod", "callback/k"}},
         error(-32602, "host/registerGlobalHotkey expects string parameter 'hotkey'")},
        {"host/registerGlobalHotkey", QJsonObject{}, error(-32602, "host/registerGlobalHotkey expects string parameter 'hotkey'")},
        {"host/registerGlobalHotkey", QJsonObject{{"hotkey", "cmd+k"}},
         error(-32602, "host/registerGlobalHotkey expects string parameter 'callbackMethod'")},
        {"host/registerGlobalHotkey", QJsonObject{{"hotkey", "cmd+space"}, {"callbackMethod", "callback/k"}},
         error(-32602, "Unsupported global hotkey: cmd+space")},
        {"host/unregisterGlobalHotkey", QJsonObject{{"token", 1}}, error(-32602, "host/unregisterGlobalHotkey expects string parameter 'token'")},
    };
    for (const auto& [method, params, expected] : cases)
        EXPECT_EQ(plugin.ask(method, params).value("error").toObject(), expected) << method << " " << expected.value("message").toString().toStdString();
    // A rejected call must leave no trace: no address was opened and no hotkey stayed registered.
    EXPECT_TRUE(opener.opened().isEmpty());
    EXPECT_EQ(hotkeys.count(), 0);
}

TEST_F(PluginHostTest, OpensWebAddressesAndPathsThroughTheOpener)
{
    startHost(all());
    // The scheme is matched without regard to case. QUrl stores it in lower case, which is why the
    // opener is later expected to have seen "https".
    EXPECT_EQ(plugin.ask("host/openUrl", QJsonObject{{"url", "HTTPS://example.com/a?b=c"}}).value("result").toObject(),
              (QJsonObject{{"opened", true}}));
    EXPECT_EQ(plugin.ask("host/openPath", QJsonObject{{"path", "docs/read me.txt"}}).value("result").toObject(),
              (QJsonObject{{"opened", true}}));
    // A tilde is not expanded. "~/x" is treated like any relative path and ends up as a folder
    // named "~" under the current directory.
    EXPECT_EQ(plugin.ask("host/openPath", QJsonObject{{"path", "~/x"}}).value("result").toObject(), (QJsonObject{{"opened", true}}));
    // When the opener declines, the plug-in gets a normal result with "opened" false, not an
    // error.
    opener.setAnswer(false);
    EXPECT_EQ(plugin.ask("host/openUrl", QJsonObject{{"url", "http://example.com"}}).value("result").toObject(),
              (QJsonObject{{"opened", false}}));

    // The declined address counts too, since the opener was asked for it: three accepted calls and
    // one declined make 4.
    ASSERT_EQ(opener.opened().size(), 4);
    EXPECT_EQ(opener.opened()[0], QUrl("https://example.com/a?b=c"));
    EXPECT_EQ(opener.opened()[1], QUrl::fromLocalFile(QDir::currentPath() + "/docs/read me.txt"));
    EXPECT_EQ(opener.opened()[2], QUrl::fromLocalFile(QDir::currentPath() + "/~/x"));
}

TEST_F(PluginHostTest, PasteKeepsTheUsersClipboard)
{
    // Two formats are set so that the test notices a restore that brings back the plain text but
    // loses the HTML.
    clipboard.setContents({{"text/html", "<b>mine</b>"}, {"text/plain", "mine"}});
    QStringList seenAtPaste;
    // Reads the clipboard at the moment the shortcut is sent, which proves that the text was put
    // there before the keystroke and not after it.
    keystroke.onPost = [&] { seenAtPaste.append(clipboard.text()); };
    startHost(all());

    EXPECT_EQ(plugin.ask("host/pasteText", QJsonObject{{"text", "first"}}).value("result").toObject(), (QJsonObject{{"pasted", true}}));
    EXPECT_EQ(plugin.ask("host/pasteText", QJsonObject{{"text", "second"}}).value("result").toObject(), (QJsonObject{{"pasted", true}}));
    EXPECT_EQ(seenAtPaste, QStringList({"first", "second"}));
    EXPECT_EQ(clipboard.text(), "second");  // the application in front has not read it yet
    // The restore waits on the manual clock, so it cannot happen before this step, however slowly
    // the test runs.
    scheduler.advance(500ms);
    // Both pastes close together: what the user had before the first comes back.
    EXPECT_EQ(clipboard.contents()->size(), 2);
    EXPECT_EQ(clipboard.text(), "mine");

    // A shortcut that cannot be sent reports false and puts the clipboard back at once.
    keystroke.setAnswer(false);
    EXPECT_EQ(plugin.ask("host/pasteText", QJsonObject{{"text", "third"}}).value("result").toObject(), (QJsonObject{{"pasted", false}}));
    EXPECT_EQ(clipboard.text(), "mine");

    // Someone who copies in the meantime keeps what they copied.
    keystroke.setAnswer(true);
    plugin.ask("host/pasteText", QJsonObject{{"text", "fourth"}});
    // This replaces the pasted text before the restore is due. The restore must then give way, or
    // it would overwrite the newer copy with "mine".
    clipboard.setText("copied later");
    scheduler.advance(500ms);
    EXPECT_EQ(clipboard.text(), "copied later");
}

TEST_F(PluginHostTest, HotkeysRegisterCallBackAndUnregister)
{
    startHost(all());
    const QJsonObject registered =
        plugin.ask("host/registerGlobalHotkey", QJsonObject{{"hotkey", "Cmd+Shift+K"}, {"callbackMethod", "callback/hotkey"}});
    const QString token = registered.value("result").toObject().value("token").toString();
    // The token is a UUID in upper case without braces, in groups of 8, 4, 4, 4 and 12 hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(token).hasMatch())
        << token.toStdString();
    // The observer is started by the first registration, but need not be running yet when the
    // reply arrives, so the test waits before pressing a key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return observer.isRunning(); }));

    // Caps lock is held in addition to the registered modifiers and must not prevent the match.
    observer.press(40, GlobalKeyEvent::command | GlobalKeyEvent::shift | GlobalKeyEvent::capsLock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plugin.callbacks().size() == 1; }));
    const QJsonObject callback = plugin.callbacks().first();
    EXPECT_EQ(callback.value("method"), "callback/hotkey");
    // The hotkey comes back in the spelling used to register it, not in a normalised form, next to
    // the token that tells registrations apart.
    EXPECT_EQ(callback.value("params").toObject(), (QJsonObject{{"token", token}, {"hotkey", "Cmd+Shift+K"}}));

    const QJsonObject unregistered{{"unregistered", true}};
    EXPECT_EQ(plugin.ask("host/unregisterGlobalHotkey", QJsonObject{{"token", token}}).value("result").toObject(), unregistered);
    // An unknown token gets the same answer as a real one, so unregistering twice is harmless for
    // a plug-in.
    EXPECT_EQ(plugin.ask("host/unregisterGlobalHotkey", QJsonObject{{"token", "never-issued"}}).value("result").toObject(), unregistered);
    EXPECT_EQ(hotkeys.count(), 0);
    // With the last registration gone the observer stops, again after some turns of the event
    // loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !observer.isRunning(); }));

    // Registrations outlive nothing: cleanup removes this client's, and a gone host registers none.
    plugin.ask("host/registerGlobalHotkey", QJsonObject{{"hotkey", "k"}, {"callbackMethod", "callback/k"}});
    EXPECT_EQ(hotkeys.count(), 1);
    host->cleanup();
    EXPECT_EQ(hotkeys.count(), 0);
    // Dropping this pointer destroys the host although its handlers are still registered with the
    // client. They therefore do not keep it alive, and they answer with an error once it is gone.
    host.reset();
    EXPECT_EQ(plugin.ask("host/registerGlobalHotkey", QJsonObject{{"hotkey", "k"}, {"callbackMethod", "callback/k"}})
                  .value("error")
                  .toObject(),
              error(-32603, "PluginHost is unavailable"));
}

TEST_F(PluginHostTest, SwitchStateWithNoDaemonIsUnreachable)
{
    startHost(all());
    // A daemon that cannot be reached is a normal result with a null state, so plug-ins need no
    // error handling for it.
    EXPECT_EQ(plugin.ask("host/getSwitchState").value("result").toObject(),
              (QJsonObject{{"switchState", QJsonValue::Null}, {"agentReachable", false}}));
}

TEST(HostAgentBridge, ReadsTheLeverFromTheDaemonsReply)
{
    // Numbers are cut towards zero, so 1.9 gives 1 and -1.9 gives -1, and booleans count as 1 and
    // 0. A number inside a string is not converted. A missing key, a null, a reply that is no
    // object and invalid JSON all give no lever.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {R"({"switchState":0,"lightMode":2})", 0},
        {R"({"switchState":2})", 2},
        {R"({"switchState":1.9})", 1},
        {R"({"switchState":-1.9})", -1},
        {R"({"switchState":true})", 1},
        {R"({"switchState":false})", 0},
        {R"({"switchState":null,"lightMode":null})", std::nullopt},
        {R"({"switchState":"1"})", std::nullopt},
        {R"({"lightMode":1})", std::nullopt},
        {R"([1])", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [reply, lever] : cases)
        EXPECT_EQ(HostAgentBridge::switchStateFrom(reply), lever) << reply;
}

// The built daemon on a socket under a temporary folder, found through QIVLET_AGENT_SOCKET.
TEST_F(PluginHostTest, SwitchStateComesFromTheRunningDaemonsStatus)
{
    TempHome home;
    const QString socket = home.file("qivlet.sock");
    QProcess daemon;
    // One merged stream lets the loop below find the start message whether the daemon writes it to
    // stdout or stderr.
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.start(BuiltProgram::path("qivletconfig-agent"), {"--socket", socket});
    QByteArray output;
    // The daemon prints this text once it listens, and a request sent earlier could find no
    // socket. The output is accumulated because the message may arrive in pieces.
    while (!output.contains("监听 Unix socket: ")) {
        ASSERT_TRUE(daemon.waitForReadyRead(20000)) << output.toStdString();
        output += daemon.readAll();
    }
    // The variable is needed just while socketPath() is evaluated. It is removed right after, so
    // that later tests in the same process do not inherit it.
    qputenv("QIVLET_AGENT_SOCKET", socket.toUtf8());
    startHost(all(), HostAgentBridge::socketPath());
    qunsetenv("QIVLET_AGENT_SOCKET");

    // No keyboard and no override: the daemon knows no lever.
    EXPECT_EQ(plugin.ask("host/getSwitchState").value("result").toObject(),
              (QJsonObject{{"switchState", QJsonValue::Null}, {"agentReachable", false}}));
    // The override gives the daemon a lever value without a keyboard. The same question then turns
    // from unreachable to reachable, so "agentReachable" depends on a known lever and not merely
    // on an answering daemon.
    ASSERT_TRUE(UnixSocketClient::request(socket, R"({"cmd":"set_switch_override","value":1})" "\n").ok());
    EXPECT_EQ(plugin.ask("host/getSwitchState").value("result").toObject(), (QJsonObject{{"switchState", 1}, {"agentReachable", true}}));

    // Read with "status": the daemon never saw a permission request.
    output += daemon.readAll();
    EXPECT_FALSE(output.contains("permission")) << output.toStdString();
    EXPECT_FALSE(output.contains("LED")) << output.toStdString();
    daemon.terminate();
    if (!daemon.waitForFinished(20000))
        daemon.kill();
}

TEST(HostAppInfo, CurrentCarriesTheBundlesVersionAndBuildWithTheirFallbacks)
{
    const HostAppInfo given = HostAppInfo::current(BundleInfo{"Qivlet Studio", "QivletConfig", "1.4.0", "27"});
    EXPECT_EQ(given.version, "1.4.0");
    EXPECT_EQ(given.build, "27");
    EXPECT_EQ(given.platform, "linux");
    // An empty BundleInfo brings out the fallbacks, "0.0.0" for the version and "0" for the build.
    const HostAppInfo none = HostAppInfo::current(BundleInfo{});
    EXPECT_EQ(none.version, "0.0.0");
    EXPECT_EQ(none.build, "0");
    // The program's own: the project's version, and its build number when the build set one.
    const HostAppInfo running = HostAppInfo::current();
    // If the program had no version, the left side would be the fallback "0.0.0" and the right
    // side empty, so this fails unless the build really set one. The build number may be missing,
    // hence the "0" below.
    EXPECT_EQ(running.version, BundleInfo::main().shortVersion.value_or(""));
    EXPECT_FALSE(running.version.isEmpty());
    EXPECT_EQ(running.build, BundleInfo::main().build.value_or("0"));
}
