/*
 * Turns the English error strings of plug-ins into Chinese sentences that name the plug-in, the
 * cause and mostly what to do next. forPlugin tries an ordered table of whole-string patterns; the
 * first match builds the sentence from its captures, and manifest errors pass their inner fault to
 * a second table in manifestFault. What no pattern knows is still shown, in its own words.
 * forDiscovery and forPackage prepare the input or rework the output of forPlugin, while
 * stopReason has a short table of its own. The patterns repeat the errors' exact wording, so a
 * change of wording must be made here too.
 */
#include "app/pluginmarket/PluginFailureText.h"

#include "plugins/PluginManager.h"

#include <QRegularExpression>

#include <functional>

namespace PluginFailureText {

namespace {

// What to do after a fix: `reload` names the control that starts the plug-in again
// where the text shows.
QString fixThen(const QString& reload) { return QStringLiteral("修正后点") + reload + QStringLiteral("。"); }

// forPackage builds the same quoted name to recognise how a sentence begins, so the brackets must
// come from here in both places.
QString quoted(const QString& text) { return QStringLiteral("「") + text + QStringLiteral("」"); }

bool hasChinese(const QString& text)
{
    // The block of the common Chinese characters; one of them is enough. Chinese punctuation alone
    // lies outside it and does not count.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// One known form: a pattern matched whole, and the text made of its captures.
struct Form {
    QRegularExpression pattern;
    // Every form gets the reload text, but those whose remedy is another one leave it unused.
    std::function<QString(const QString& name, const QRegularExpressionMatch& match, const QString& reload)> text;
};

QRegularExpression whole(const char* pattern)
{
    // The anchors keep a short pattern such as "timeout" from matching a longer error that merely
    // contains the word. The dot also matches line breaks, so a capture can hold a message of
    // several lines. An alternation inside a pattern needs its own group, or each anchor would
    // bind to one branch only.
    return QRegularExpression(QStringLiteral("^") + QString::fromUtf8(pattern) + QStringLiteral("$"),
                              QRegularExpression::DotMatchesEverythingOption);
}

QString exitedAtStart(const QString& name, const QString& status, const QString& reload)
{
    // Both "nil" and the empty status that "notRunning" passes mean that no exit code is known,
    // and the bracket is then left out; status 1 gives "（退出码 1）".
    const QString code = status.isEmpty() || status == QLatin1String("nil") ? QString()
                                                                             : QStringLiteral("（退出码 ") + status + QStringLiteral("）");
    return QStringLiteral("插件") + quoted(name) + QStringLiteral("启动后立即退出") + code
           + QStringLiteral("。请检查它的入口程序能否单独运行，") + fixThen(reload);
}

QString manifestInvalid(const QString& name, const QString& fault, const QString& reload)
{
    // The fault comes back without a full stop, so it is added here. A fault that manifestFault
    // does not know appears in its original words.
    return QStringLiteral("插件") + quoted(name) + QStringLiteral("的清单 plugin.json 有误：") + manifestFault(fault)
           + QStringLiteral("。") + fixThen(reload);
}

const QList<Form>& forms()
{
    // Built at the first call and then kept, so the patterns are not set up again for each error.
    // Order counts, as the first match wins: a form whose pattern also covers a narrower one has
    // to stand after it.
    static const QList<Form> table{
        // The process ended before it answered, or while it ran.
        {whole(R"re(processTerminated\(status: (-?\d+|nil)\))re"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) { return exitedAtStart(name, m.captured(1), reload); }},
        {whole("notRunning"), [](const QString& name, const QRegularExpressionMatch&, const QString& reload) { return exitedAtStart(name, {}, reload); }},
        {whole(R"re(Plugin process exited with status (-?\d+))re"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) {
             // This is an exit after a successful start, so the advice is to start it again,
             // unlike exitedAtStart, which points to the entry program.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("在运行中退出（退出码 ") + m.captured(1)
                    + QStringLiteral("）。点") + reload + QStringLiteral("再启动它；反复退出时请检查插件。");
         }},
        {whole("Plugin process closed its output"),
         [](const QString& name, const QRegularExpressionMatch&, const QString& reload) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("关闭了它的输出，已停止。点") + reload + QStringLiteral("再启动它；反复出现时请检查插件。");
         }},
        // Silent, or printing what is no message of the protocol (such lines are dropped).
        {whole("timeout"),
         [](const QString& name, const QRegularExpressionMatch&, const QString& reload) {
             // The seconds come from the constant itself, so the text follows a change of it. arg
             // applies to this literal alone, before the parts are joined, so a "%1" in a
             // plug-in's name stays untouched.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("在 %1 秒内没有按协议应答：它可能卡住了，或输出的不是 JSON-RPC 消息。请检查它的输出，")
                        .arg(PluginManager::initializeTimeout)
                    + fixThen(reload);
         }},
        {whole("frameTooLarge"),
         [](const QString& name, const QRegularExpressionMatch&, const QString& reload) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("发来的一条消息超过了大小上限，已停止。请检查插件后点") + reload + QStringLiteral("。");
         }},
        {whole("unreadableOutput"),
         [](const QString& name, const QRegularExpressionMatch&, const QString& reload) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("不断输出本应用无法读取的内容（不是 JSON-RPC 消息），已被停止。请检查它的输出，")
                    + fixThen(reload);
         }},
        {whole("logFlood"),
         [](const QString& name, const QRegularExpressionMatch&, const QString& reload) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("不停地向日志写入大量内容，远超日志所能保留的，已被停止。请检查它的输出，")
                    + fixThen(reload);
         }},
        {whole(R"re(decodingFailed\((.*)\))re"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) {
             // The capture runs to the last bracket, so details with brackets of their own stay
             // whole: "decodingFailed(a(b))" gives "a(b)".
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("的应答无法解析（") + m.captured(1)
                    + QStringLiteral("）。请检查插件后点") + reload + QStringLiteral("。");
         }},
        {whole("Plugin process failed to start: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) {
             // The reason is passed on untranslated, in brackets, since its wording is open.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("的程序无法启动（") + m.captured(1)
                    + QStringLiteral("）。请确认入口文件存在且可以执行，") + fixThen(reload);
         }},
        {whole("Plugin is already loading: (.*)"),
         [](const QString& name, const QRegularExpressionMatch&, const QString&) {
             // No reload control is named: the start is already under way and the user only has to
             // wait.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("正在启动，请稍候再试。");
         }},
        {whole("Duplicate plugin id: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString&) {
             // The name is the plug-in that was not loaded and the capture is the shared id. The
             // remedy is to remove one of the two, so the refresh control is named whatever the
             // place.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("与另一个已安装的插件使用同一个 id") + quoted(m.captured(1))
                    + QStringLiteral("，未加载。请移除其中一个后点「刷新」。");
         }},
        // The manifest and the host.
        {whole("Plugin requires API v(-?\\d+), but this host supports v(-?\\d+)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString&) {
             // The first capture is the version the plug-in asks for, the second the one this host
             // has; swapped, the advice would be wrong.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("需要插件接口 v") + m.captured(1)
                    + QStringLiteral("，本机只支持 v") + m.captured(2) + QStringLiteral("。请安装适合本版本的插件。");
         }},
        {whole(R"re(Plugin runtime is unavailable: (.*) \(install it or use an absolute executable path\))re"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) {
             // Has to stand before the next form, whose open capture would match this error as
             // well and show the English hint as part of the program's name.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("需要的程序") + quoted(m.captured(1))
                    + QStringLiteral("在这台电脑上找不到。请安装它，或在 plugin.json 中写明它的完整路径，然后点") + reload + QStringLiteral("。");
         }},
        {whole("Plugin runtime is unavailable: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) {
             // Reached when the error carries no install hint; the advice is then to look into the
             // plug-in's folder.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("的入口程序") + quoted(m.captured(1))
                    + QStringLiteral("不存在或不可执行。请检查插件文件夹，") + fixThen(reload);
         }},
        {whole("Plugin manifest not found: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString&) {
             // Begins with the quoted name alone, because what was chosen may be no plug-in.
             // forPackage therefore does not find its usual beginning here and returns the
             // sentence unchanged.
             return quoted(name) + QStringLiteral("中没有插件清单 plugin.json（") + m.captured(1)
                    + QStringLiteral("）。请确认选择的是插件的文件夹。");
         }},
        {whole("Invalid plugin manifest at (.*): (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) { return manifestInvalid(name, m.captured(2), reload); }},
        {whole("Invalid plugin manifest: unsupported permissions: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString&) {
             // The permissions are listed as the error gives them. This form and the narrower ones
             // below must come before the general "Invalid plugin manifest: (.*)" at the end of
             // the table.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("申请了本机不提供的权限：") + m.captured(1)
                    + QStringLiteral("。请从 plugin.json 中去掉它们，或更新本应用。");
         }},
        {whole("Invalid plugin manifest: plugin is not installed: (.*)"),
         [](const QString& name, const QRegularExpressionMatch&, const QString&) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("已不在插件目录中。点「刷新」更新列表。");
         }},
        {whole("Invalid plugin manifest: refusing to remove a plugin outside the plugin root"),
         [](const QString& name, const QRegularExpressionMatch&, const QString&) {
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("不在本应用的插件目录中，不会被移除。请在文件管理器中自行处理。");
         }},
        {whole("Invalid plugin manifest: plugin is already in the install directory"),
         [](const QString& name, const QRegularExpressionMatch&, const QString&) {
             // The name stands in the middle of this sentence, which is enough for forPackage to
             // leave it as it is.
             return QStringLiteral("所选文件夹就是已安装的插件") + quoted(name) + QStringLiteral("本身。请选择插件的源文件夹或安装包。");
         }},
        {whole("Invalid plugin manifest: the install folder holds another plugin: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString&) {
             // Two plug-ins appear here: the name is the one being installed, the capture the one
             // already in the folder and the one to remove.
             return QStringLiteral("插件") + quoted(name) + QStringLiteral("的安装位置已被另一个插件") + quoted(m.captured(1))
                    + QStringLiteral("占用。请先移除那个插件。");
         }},
        {whole("Invalid plugin manifest: (.*)"),
         [](const QString& name, const QRegularExpressionMatch& m, const QString& reload) { return manifestInvalid(name, m.captured(1), reload); }},
    };
    return table;
}

// The faults of a manifest's fields; `where` is " in \"entrypoint\"" for its entry point.
QString field(const QString& key, const QString& where)
{
    const QString inEntry = QStringLiteral(" in \"entrypoint\"");
    // `where` is either empty or exactly this text with its leading space. Key "command" gives
    // "「entrypoint.command」" with it and "「command」" without.
    return where == inEntry ? quoted(QStringLiteral("entrypoint.") + key) : quoted(key);
}

}  // namespace

QString manifestFault(const QString& message)
{
    // In the patterns with an entry point, the optional part sits inside the capture, so capture 2
    // exists in either case and is empty for a top-level field. missing key "command" in
    // "entrypoint" becomes "缺少字段「entrypoint.command」".
    static const QList<std::pair<QRegularExpression, std::function<QString(const QRegularExpressionMatch&)>>> faults{
        {whole(R"re(missing key "([^"]+)"((?: in "entrypoint")?))re"),
         [](const QRegularExpressionMatch& m) { return QStringLiteral("缺少字段") + field(m.captured(1), m.captured(2)); }},
        {whole(R"re("([^"]+)"((?: in "entrypoint")?) must be a string)re"),
         [](const QRegularExpressionMatch& m) { return field(m.captured(1), m.captured(2)) + QStringLiteral("必须是字符串"); }},
        {whole(R"re("([^"]+)"((?: in "entrypoint")?) must be an array of strings)re"),
         [](const QRegularExpressionMatch& m) { return field(m.captured(1), m.captured(2)) + QStringLiteral("必须是字符串数组"); }},
        {whole(R"re("([^"]+)"((?: in "entrypoint")?) must be an object of strings)re"),
         [](const QRegularExpressionMatch& m) { return field(m.captured(1), m.captured(2)) + QStringLiteral("必须是值为字符串的对象"); }},
        {whole(R"re("([^"]+)" must be an integer)re"),
         [](const QRegularExpressionMatch& m) { return quoted(m.captured(1)) + QStringLiteral("必须是整数"); }},
        {whole(R"re("([^"]+)" must be an object)re"),
         [](const QRegularExpressionMatch& m) { return quoted(m.captured(1)) + QStringLiteral("必须是对象"); }},
        {whole("the manifest must be a JSON object"),
         [](const QRegularExpressionMatch&) { return QStringLiteral("清单必须是一个 JSON 对象"); }},
        {whole(R"re((.*) at offset (\d+))re"),
         [](const QRegularExpressionMatch& m) {
             // The captures change places: "illegal value at offset 12" puts the 12 first and the
             // parser's words after it.
             return QStringLiteral("不是有效的 JSON（第 ") + m.captured(2) + QStringLiteral(" 个字节处：") + m.captured(1)
                    + QStringLiteral("）");
         }},
        {whole("id must be 3-128 reverse-DNS-safe characters"),
         [](const QRegularExpressionMatch&) {
             return QStringLiteral("「id」必须是 3 到 128 个字符的反向域名形式（例如 com.example.tool）");
         }},
        {whole("name must not be empty"), [](const QRegularExpressionMatch&) { return QStringLiteral("「name」不能为空"); }},
        {whole("version must be semantic versioning compatible"),
         [](const QRegularExpressionMatch&) { return QStringLiteral("「version」必须是语义化版本号（例如 1.0.0）"); }},
        {whole("entrypoint.command must not be empty"),
         [](const QRegularExpressionMatch&) { return QStringLiteral("「entrypoint.command」不能为空"); }},
        {whole("permissions must not contain duplicates"),
         [](const QRegularExpressionMatch&) { return QStringLiteral("「permissions」不能有重复项"); }},
        {whole(R"re(permissions may only contain host/\* methods)re"),
         [](const QRegularExpressionMatch&) { return QStringLiteral("「permissions」只能包含 host/* 方法"); }},
    };
    for (const auto& [pattern, text] : faults)
        if (const QRegularExpressionMatch match = pattern.match(message); match.hasMatch())
            return text(match);
    // An unknown fault is returned as it came, so the caller's sentence still says what is wrong.
    return message;
}

QString forPlugin(const QString& name, const QString& runtimeError, Place place)
{
    // Errors may carry blanks or line breaks at their ends, which would defeat the whole-string
    // patterns. Nothing but blanks counts as no error and gives an empty text.
    const QString error = runtimeError.trimmed();
    if (error.isEmpty())
        return {};
    // The control depends on where the text shows: on a disabled plug-in's page it is enabling
    // that starts it again. The last branch takes the places not named before it.
    const QString reload = place == Place::enabledPluginPage    ? QStringLiteral("「重新加载」")
                           : place == Place::disabledPluginPage ? QStringLiteral("「启用」")
                           : place == Place::install            ? QStringLiteral("「从文件安装」或「从文件夹安装」")
                                                                : QStringLiteral("「刷新」");
    for (const Form& form : forms())
        if (const QRegularExpressionMatch match = form.pattern.match(error); match.hasMatch())
            return form.text(name, match, reload);
    // Tested after the table, so that a known English error with a Chinese path or name in it is
    // still translated. Text that is already Chinese goes out unchanged, without the plug-in's
    // name or a reload hint.
    if (hasChinese(error))
        return error;
    return QStringLiteral("插件") + quoted(name) + QStringLiteral("出错：") + error;
}

// A short reason for the errors listed here and none for the others, a failed start among them.
// The patterns repeat some of those in forms(), so both have to change together.
std::optional<QString> stopReason(const QString& runtimeError)
{
    static const QList<std::pair<QRegularExpression, QString>> reasons{
        {whole("unreadableOutput"), QStringLiteral("输出无法读取")},
        {whole("logFlood"), QStringLiteral("日志过多")},
        {whole("frameTooLarge"), QStringLiteral("消息过大")},
        {whole(R"re(Plugin process exited with status (-?\d+))re"), QStringLiteral("运行中退出（退出码 %1）")},
        {whole("Plugin process closed its output"), QStringLiteral("关闭了输出")},
    };
    const QString error = runtimeError.trimmed();
    for (const auto& [pattern, reason] : reasons)
        if (const QRegularExpressionMatch match = pattern.match(error); match.hasMatch())
            return match.lastCapturedIndex() > 0 ? reason.arg(match.captured(1)) : reason;
    return std::nullopt;
}

QString forDiscovery(const QString& discoveryError)
{
    // The text before the first ": " is taken for the name: "demo: timeout" becomes the name
    // "demo" and the error "timeout". Later colons stay in the error.
    const qsizetype colon = discoveryError.indexOf(QStringLiteral(": "));
    // Covers both no separator (-1) and an empty name (0); the whole string is then the error of
    // an unnamed folder.
    if (colon <= 0)
        return forPlugin(QStringLiteral("未知文件夹"), discoveryError);
    return forPlugin(discoveryError.left(colon), discoveryError.mid(colon + 2));
}

QString forPackage(const QString& name, const QString& error, Install step)
{
    // Place::install makes the sentence name the install buttons as the way to try again. An empty
    // error stays empty, so no outcome is reported without a failure.
    const QString text = forPlugin(name, error, Place::install);
    if (text.isEmpty())
        return text;
    // Every step other than an update reads "未安装", a preview included.
    const QString outcome = step == Install::update ? QStringLiteral("未更新：") : QStringLiteral("未安装：");
    // "插件「X」在 5 秒内…" reads "插件「X」未安装：它在 5 秒内…".
    const QString named = QStringLiteral("插件") + quoted(name);
    // A preview skips this rewording. For the others the beginning is cut off by its length and
    // put back with the outcome and "它" after it, so the name is not said twice.
    if (step != Install::preview && text.startsWith(named))
        return named + outcome + QStringLiteral("它") + text.mid(named.size());
    // A sentence that names the plug-in elsewhere stands as it is. Otherwise, as with an error
    // that was already Chinese, name and outcome go in front: "磁盘已满" for X gives "「X」未安装：磁盘已满".
    return text.contains(name) ? text : quoted(name) + outcome + text;
}

}  // namespace PluginFailureText
