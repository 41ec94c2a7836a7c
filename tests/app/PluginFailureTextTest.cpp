#include "app/pluginmarket/PluginFailureText.h"

#include <gtest/gtest.h>

// Each form the runtime reports a failure in reads in Chinese, names the plug-in
// and says what to do.
TEST(PluginFailureText, EveryKnownFailureNamesThePluginAndWhatToDo)
{
    const struct {
        const char* runtime;
        const char* shown;
    } cases[] = {
        {"processTerminated(status: 3)", "插件「Echo」启动后立即退出（退出码 3）。请检查它的入口程序能否单独运行，修正后点「刷新」。"},
        {"processTerminated(status: nil)", "插件「Echo」启动后立即退出。请检查它的入口程序能否单独运行，修正后点「刷新」。"},
        {"notRunning", "插件「Echo」启动后立即退出。请检查它的入口程序能否单独运行，修正后点「刷新」。"},
        {"Plugin process exited with status 2", "插件「Echo」在运行中退出（退出码 2）。点「刷新」再启动它；反复退出时请检查插件。"},
        {"timeout", "插件「Echo」在 5 秒内没有按协议应答：它可能卡住了，或输出的不是 JSON-RPC 消息。请检查它的输出，修正后点「刷新」。"},
        {"unreadableOutput", "插件「Echo」不断输出本应用无法读取的内容（不是 JSON-RPC 消息），已被停止。请检查它的输出，修正后点「刷新」。"},
        {"logFlood", "插件「Echo」不停地向日志写入大量内容，远超日志所能保留的，已被停止。请检查它的输出，修正后点「刷新」。"},
        {"Plugin process failed to start: No such file", "插件「Echo」的程序无法启动（No such file）。请确认入口文件存在且可以执行，修正后点「刷新」。"},
        {"Plugin requires API v2, but this host supports v1", "插件「Echo」需要插件接口 v2，本机只支持 v1。请安装适合本版本的插件。"},
        {"Plugin runtime is unavailable: node (install it or use an absolute executable path)",
         "插件「Echo」需要的程序「node」在这台电脑上找不到。请安装它，或在 plugin.json 中写明它的完整路径，然后点「刷新」。"},
        {"Plugin runtime is unavailable: ./run.sh", "插件「Echo」的入口程序「./run.sh」不存在或不可执行。请检查插件文件夹，修正后点「刷新」。"},
        {"Invalid plugin manifest: unsupported permissions: host/alpha, host/zeta",
         "插件「Echo」申请了本机不提供的权限：host/alpha, host/zeta。请从 plugin.json 中去掉它们，或更新本应用。"},
        {"Invalid plugin manifest: plugin is not installed: dev.echo", "插件「Echo」已不在插件目录中。点「刷新」更新列表。"},
        {"Invalid plugin manifest: name must not be empty", "插件「Echo」的清单 plugin.json 有误：「name」不能为空。修正后点「刷新」。"},
        {"Invalid plugin manifest at /p/e/plugin.json: \"id\" must be a string",
         "插件「Echo」的清单 plugin.json 有误：「id」必须是字符串。修正后点「刷新」。"},
        {"Invalid plugin manifest at /p/e/plugin.json: missing key \"args\" in \"entrypoint\"",
         "插件「Echo」的清单 plugin.json 有误：缺少字段「entrypoint.args」。修正后点「刷新」。"},
        {"Invalid plugin manifest at /p/e/plugin.json: unterminated object at offset 12",
         "插件「Echo」的清单 plugin.json 有误：不是有效的 JSON（第 12 个字节处：unterminated object）。修正后点「刷新」。"},
        {"Duplicate plugin id: dev.echo", "插件「Echo」与另一个已安装的插件使用同一个 id「dev.echo」，未加载。请移除其中一个后点「刷新」。"},
        // Already the interface's: unchanged; unknown English: after a lead naming the plug-in.
        {"插件包在确认后发生了变化，请重新选择并确认。", "插件包在确认后发生了变化，请重新选择并确认。"},
        {"something new", "插件「Echo」出错：something new"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginFailureText::forPlugin("Echo", c.runtime), QString::fromUtf8(c.shown)) << c.runtime;
    EXPECT_EQ(PluginFailureText::forPlugin("Echo", ""), "");
}

// Each text names a control that is there where it shows: the library's "刷新", the
// page's "重新加载", or "启用" on the page of a disabled plug-in.
TEST(PluginFailureText, TheControlNamedIsTheOneWhereTheTextShows)
{
    using PluginFailureText::Place;
    const struct {
        Place place;
        const char* shown;
    } cases[] = {
        {Place::library, "插件「Echo」启动后立即退出。请检查它的入口程序能否单独运行，修正后点「刷新」。"},
        {Place::enabledPluginPage, "插件「Echo」启动后立即退出。请检查它的入口程序能否单独运行，修正后点「重新加载」。"},
        {Place::disabledPluginPage, "插件「Echo」启动后立即退出。请检查它的入口程序能否单独运行，修正后点「启用」。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginFailureText::forPlugin("Echo", "notRunning", c.place), QString::fromUtf8(c.shown));
}

// A plug-in the host stopped, or that ended while it ran, had started: its pill says
// why in a few words; a failure to start gives none (the pill says it failed to load).
TEST(PluginFailureText, AStopAfterTheStartHasAShortReason)
{
    const struct {
        const char* runtime;
        std::optional<QString> reason;
    } cases[] = {
        {"unreadableOutput", QString::fromUtf8("输出无法读取")},
        {"logFlood", QString::fromUtf8("日志过多")},
        {"frameTooLarge", QString::fromUtf8("消息过大")},
        {"Plugin process exited with status 3", QString::fromUtf8("运行中退出（退出码 3）")},
        {"Plugin process closed its output", QString::fromUtf8("关闭了输出")},
        {"processTerminated(status: 1)", std::nullopt},
        {"notRunning", std::nullopt},
        {"timeout", std::nullopt},
        {"Plugin process failed to start: No such file", std::nullopt},
        {"unreadableOutput and more", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginFailureText::stopReason(QString::fromUtf8(c.runtime)), c.reason) << c.runtime;
}

// A refused package is named: by the file chosen, unless the text names it already.
TEST(PluginFailureText, ARefusedPackageIsNamed)
{
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {
        {"插件包包含不安全路径：../escape.txt", "「evil.zip」未安装：插件包包含不安全路径：../escape.txt"},
        {"插件包不允许包含符号链接：link", "「evil.zip」未安装：插件包不允许包含符号链接：link"},
        {"插件包过大（30 MB），上限为 20 MB。", "「evil.zip」未安装：插件包过大（30 MB），上限为 20 MB。"},
        {"Invalid plugin manifest: name must not be empty",
         "插件「evil.zip」的清单 plugin.json 有误：「name」不能为空。修正后点「从文件安装」或「从文件夹安装」。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginFailureText::forPackage("evil.zip", c.error), QString::fromUtf8(c.shown)) << c.error;
}

// Once approved, a failure of the install, the plug-in's own start among them, says
// the plug-in is not there (or not updated) and what to do: never to refresh the list.
TEST(PluginFailureText, AnApprovedInstallThatFailsSaysThePluginIsNotInstalled)
{
    using Step = PluginFailureText::Install;
    const struct {
        Step step;
        const char* error;
        const char* shown;
    } cases[] = {
        {Step::install, "timeout",
         "插件「Echo」未安装：它在 5 秒内没有按协议应答：它可能卡住了，或输出的不是 JSON-RPC 消息。请检查它的输出，"
         "修正后点「从文件安装」或「从文件夹安装」。"},
        {Step::update, "processTerminated(status: 2)",
         "插件「Echo」未更新：它启动后立即退出（退出码 2）。请检查它的入口程序能否单独运行，修正后点「从文件安装」或「从文件夹安装」。"},
        {Step::install, "插件包过大（30 MB），上限为 20 MB。", "「Echo」未安装：插件包过大（30 MB），上限为 20 MB。"},
        {Step::update, "插件包过大（30 MB），上限为 20 MB。", "「Echo」未更新：插件包过大（30 MB），上限为 20 MB。"},
    };
    for (const auto& c : cases) {
        const QString shown = PluginFailureText::forPackage("Echo", c.error, c.step);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.error;
        EXPECT_FALSE(shown.contains(QStringLiteral("「刷新」"))) << c.error;
    }
}

TEST(PluginFailureText, ADiscoveryErrorIsNamedByItsFolder)
{
    EXPECT_EQ(PluginFailureText::forDiscovery("broken: Invalid plugin manifest at /p/broken/plugin.json: \"version\" must be a string"),
              "插件「broken」的清单 plugin.json 有误：「version」必须是字符串。修正后点「刷新」。");
    EXPECT_EQ(PluginFailureText::forDiscovery("empty: Plugin manifest not found: /p/empty/plugin.json"),
              "「empty」中没有插件清单 plugin.json（/p/empty/plugin.json）。请确认选择的是插件的文件夹。");
}
