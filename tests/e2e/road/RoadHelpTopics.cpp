/*
 * Opens the studio's help topics in turn and compares what their texts claim with what the window
 * shows, adding a fault to the road for each mismatch. walk first copies the texts and badges of
 * two sheets into a Studio, then lets readTopics run for one keyboard generation and then another.
 * readTopics puts the shown texts through the patterns of table(), whose judges answer with what
 * is missing or with an empty string. Quoted arrow paths are collected on the way and clicked
 * through by followPath afterwards, once the help sheet is closed. The generation is switched by a
 * UserDefaults key, which walk removes at the end.
 */
#include "RoadHelpTopics.h"

#include "RoadScene.h"
#include "RoadTexts.h"
#include "RoadWalker.h"

#include "foundation/UserDefaults.h"
#include "studio/QivletStudioViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <utility>

// Inside the namespace: the road's files are compiled together.
namespace RoadHelpTopics {

namespace {

using namespace std::chrono_literals;

// Rows are addressed by index, helpTopicRow_0 to helpTopicRow_8, so a topic added to the help
// centre is read only once this count includes it.
constexpr int kTopics = 9;
// The longest stretch of a topic's text a fault quotes.
constexpr int kQuotedLength = 120;

// isVisible() already takes hidden ancestors into account, but opacity() is the item's own: a
// faded-out parent is noticed because eachShown tests it on the way down.
bool shown(QQuickItem* item) { return item && item->isVisible() && item->opacity() > 0; }

// Visits a parent before its children and drops the whole branch below an item that does not show.
// A null item visits nothing, which lets callers pass on a failed find as it is.
void eachShown(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    if (!shown(item))
        return;
    visit(item);
    for (QQuickItem* child : item->childItems())
        eachShown(child, visit);
}

// The texts shown under an item, in the order of its tree.
QStringList textsUnder(QQuickItem* item)
{
    QStringList texts;
    eachShown(item, [&](QQuickItem* each) {
        // Blank texts are left out, so an empty list means that nothing readable shows; walk
        // relies on this for its early return.
        if (each->inherits("QQuickText") || each->inherits("QQuickTextEdit"))
            if (const QString text = each->property("text").toString(); !text.trimmed().isEmpty())
                texts.append(text);
    });
    return texts;
}

bool anyHolds(const QStringList& texts, const QString& part)
{
    // Simplifying first keeps a line break or a run of spaces inside a label from hiding a match:
    // “Agent”, a line break and “模式” still hold “Agent 模式”. The part itself is searched as given.
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.simplified().contains(part); });
}

QObject* openPopupNamed(RoadScene& scene, const QString& name)
{
    for (QObject* popup : scene.openPopups())
        if (popup->objectName() == name)
            return popup;
    return nullptr;
}

// The titles of the permission badges shown under an item.
QStringList badgesUnder(QQuickItem* item)
{
    QStringList titles;
    eachShown(item, [&](QQuickItem* each) {
        if (each->objectName() == QLatin1String("badgeTitle"))
            titles.append(each->property("text").toString());
    });
    return titles;
}

// What the studio shows where a topic says a thing is, read by the table's judges.
struct Studio {
    // find, under and canvasParts read the scene anew at each call and so follow the generation
    // shown at that moment. The lists below are copies that outlive their sheets.
    RoadScene& scene;
    // Every text of the permission diagnostics and of the device sheet (设备信息 · Agent).
    QStringList diagnostics;
    QStringList deviceSheet;
    // The diagnostics' permission badges.
    QStringList badges;

    QQuickItem* find(const char* name) const { return scene.find(QString::fromLatin1(name)); }
    QStringList under(const char* name) const { return textsUnder(find(name)); }
    // The parts the canvas draws: its hot spots.
    int canvasParts() const
    {
        int parts = 0;
        // Each comparison adds 1 or 0: shown items named hotspot.toggleSwitch and
        // hotspot.magneticPort make 2, while one named modeKey adds nothing.
        eachShown(find("studioCanvas"), [&](QQuickItem* item) { parts += item->objectName().startsWith(QLatin1String("hotspot.")); });
        return parts;
    }
};

using Judge = std::function<QString(const Studio&, const QRegularExpressionMatch&)>;

// A thing of ours a topic may name without quotes, and where it is looked for: the
// judge says what is missing, empty when it is there.
struct Named {
    // Applied to each occurrence in a text; the first capture, where the pattern has one, hands
    // the judge the word or number to check.
    QRegularExpression said;
    // Wording for the fault, which then reads: names the magnetic port (“磁吸底座”), but the canvas
    // draws no magnetic port.
    QString what;
    Judge missing;
};

// The item is looked up by name alone, so the same helper serves the top bar's moreButton. The
// judge keeps the two pointers, not copies of the strings: pass literals, which live as long as
// the static table.
Judge drawnOnCanvas(const char* part, const char* missing)
{
    return [=](const Studio& studio, const QRegularExpressionMatch&) {
        return studio.find(part) ? QString() : QString::fromUtf8(missing);
    };
}

// The words a bar shows in its other states, where one state alone cannot show them all.
Judge saysIn(const char* bar, QStringList otherStates)
{
    return [=](const Studio& studio, const QRegularExpressionMatch& match) {
        // A word passes when the bar shows it now, even inside a longer text, or when it equals
        // one of the listed states exactly. “已连接” is thus accepted for the top bar at any time,
        // but “连接” needs a shown text that contains it.
        const QString word = match.captured(1);
        if (anyHolds(studio.under(bar), word) || otherStates.contains(word))
            return QString();
        return QStringLiteral("%1 shows no “%2”").arg(QLatin1String(bar), word);
    };
}

// A single numeral counts by its place in the string below: 零 gives 0, 六 gives 6, 十 gives 10.
// Other words are read as digits, “12” giving 12. What cannot be read or overflows an int gives
// -1, which no count of parts equals.
int numberFrom(const QString& word)
{
    static const QString numerals = QStringLiteral("零一二三四五六七八九十");
    if (word.size() == 1 && numerals.contains(word))
        return int(numerals.indexOf(word));
    bool ok = false;
    const int number = word.toInt(&ok);
    return ok ? number : -1;
}

// Built once, on the first call, and shared by both generations, so the judges get the window's
// state through their Studio argument and hold none of it. The entries do not exclude one another:
// “qivletconfig-agent hook” is judged by the program entry and by the command entry.
const QList<Named>& table()
{
    static const QList<Named> named{
        // The canvas's parts, as it draws them for the generation at hand.
        {QRegularExpression(QStringLiteral("画布上?的?拨杆")), QStringLiteral("the canvas's lever"),
         drawnOnCanvas("hotspot.toggleSwitch", "the canvas draws no lever")},
        {QRegularExpression(QStringLiteral("画布上的 ?Mode 按钮")), QStringLiteral("the canvas's Mode key"),
         drawnOnCanvas("modeKey", "the canvas draws no Mode key")},
        {QRegularExpression(QStringLiteral("磁吸底座")), QStringLiteral("the magnetic port"),
         drawnOnCanvas("hotspot.magneticPort", "the canvas draws no magnetic port")},
        {QRegularExpression(QStringLiteral("([零一二三四五六七八九十]|\\d+)大热区")), QStringLiteral("the canvas's parts, counted"),
         [](const Studio& studio, const QRegularExpressionMatch& match) {
             // Counted on the canvas as it stands, so the same “六大热区” can hold for one generation
             // and fail for the other.
             const int parts = studio.canvasParts();
             return numberFrom(match.captured(1)) == parts ? QString() : QStringLiteral("the canvas draws %1 parts").arg(parts);
         }},
        {QRegularExpression(QStringLiteral("(Keyboard Mode|Agent 模式)")), QStringLiteral("the mode panel's title"),
         [](const Studio& studio, const QRegularExpressionMatch& match) {
             return anyHolds(studio.under("modeSwitchPanel"), match.captured(1)) ? QString()
                                                                                 : QStringLiteral("the mode panel has another title");
         }},
        // The bars' words, in this state or another.
        {QRegularExpression(QStringLiteral("顶栏(?:显示|回到|的)?[“\"]([^”\"]+)[”\"]")), QStringLiteral("a word of the top bar"),
         saysIn("studioTopBar", {QStringLiteral("编辑配置中"), QStringLiteral("键盘控制中"), QStringLiteral("已连接")})},
        {QRegularExpression(QStringLiteral("状态栏显示[“\"]([^”\"]+)[”\"]")), QStringLiteral("a word of the status bar"),
         saysIn("studioStatusBar", {QStringLiteral("已进入编辑配置")})},
        {QRegularExpression(QStringLiteral("顶栏的 ?([A-Za-z]+) 开关")), QStringLiteral("a switch of the top bar"),
         [](const Studio& studio, const QRegularExpressionMatch& match) {
             // Both conditions are needed: the word alone could be some other label of the bar,
             // and the item alone could carry another name.
             return anyHolds(studio.under("studioTopBar"), match.captured(1)) && studio.find("qivTypeSwitch")
                        ? QString()
                        : QStringLiteral("the top bar has no %1 switch").arg(match.captured(1));
         }},
        {QRegularExpression(QStringLiteral("右上角 ?⋯ ?菜单")), QStringLiteral("the top bar's more menu"),
         drawnOnCanvas("moreButton", "the top bar has no more menu")},
        // The sheets' sections.
        {QRegularExpression(QStringLiteral("Agent ?(?:健康检查|的自检|自检)")), QStringLiteral("the diagnostics' agent section"),
         [](const Studio& studio, const QRegularExpressionMatch&) {
             return anyHolds(studio.diagnostics, QStringLiteral("Agent")) ? QString()
                                                                          : QStringLiteral("the diagnostics sheet has no Agent section");
         }},
        {QRegularExpression(QStringLiteral("「权限诊断」(?:面板)?(?:里|中)?(?:列出了|可以看到|能看到|有)([^。\\n]*)")),
         QStringLiteral("what the diagnostics list"),
         [](const Studio& studio, const QRegularExpressionMatch& match) {
             // The capture is the rest of the sentence after the verb, up to “。” or a line break.
             // The names listed here are checked in it, and the absent ones share one fault: for
             // “列出了 Claude、Codex” with no Codex in the sheet, it says “the diagnostics sheet shows
             // no Codex”.
             QStringList absent;
             for (const char* word : {"Claude", "Cursor", "Codex", "Kimi", "Hook", "Agent"})
                 if (match.captured(1).contains(QLatin1String(word)) && !anyHolds(studio.diagnostics, QLatin1String(word)))
                     absent.append(QLatin1String(word));
             return absent.isEmpty() ? QString()
                                     : QStringLiteral("the diagnostics sheet shows no %1").arg(absent.join(QStringLiteral(", ")));
         }},
        {QRegularExpression(QStringLiteral("转写测试在权限诊断")), QStringLiteral("the diagnostics' transcription test"),
         [](const Studio& studio, const QRegularExpressionMatch&) {
             return anyHolds(studio.diagnostics, QStringLiteral("测试")) ? QString()
                                                                         : QStringLiteral("the diagnostics sheet has no test");
         }},
        {QRegularExpression(QStringLiteral("(LED 状态同步 · Hook 联动|蓝牙连接)")), QStringLiteral("a section of the device sheet"),
         [](const Studio& studio, const QRegularExpressionMatch& match) {
             return anyHolds(studio.deviceSheet, match.captured(1)) ? QString()
                                                                   : QStringLiteral("the device sheet has no such section");
         }},
        // Our programs, beside this one, and the agent's command that the hooks run.
        {QRegularExpression(QStringLiteral("(?<![\\w-])(qivlet[\\w-]*|QivletConfig)(?![\\w-])")), QStringLiteral("a program of ours"),
         [](const Studio&, const QRegularExpressionMatch& match) {
             // Looks in the directory of the running executable, not in PATH; a file there without
             // execute permission counts as missing.
             const QFileInfo program(QDir(QCoreApplication::applicationDirPath()).filePath(match.captured(1)));
             return program.isExecutable() ? QString()
                                           : QStringLiteral("no program %1 is installed beside the application").arg(match.captured(1));
         }},
        {QRegularExpression(QStringLiteral("qivletconfig-agent ([a-z]+)")), QStringLiteral("a command of the agent"),
         [](const Studio&, const QRegularExpressionMatch& match) {
             // The accepted command is fixed here and not asked of the program: “hook” passes, and
             // any other lower-case word after the program's name is a fault.
             return match.captured(1) == QLatin1String("hook") ? QString()
                                                               : QStringLiteral("the agent has no command %1").arg(match.captured(1));
         }},
        // What this desktop has not.
        {QRegularExpression(QStringLiteral("(UserDefaults|LaunchAgent|LaunchJob|launchd|系统设置|输入监控|辅助功能|Siri|听写|⌘|Globe)")),
         QStringLiteral("a facility of the desktop"),
         [](const Studio&, const QRegularExpressionMatch& match) {
             // Nothing is looked up: the mention itself is the fault, even in a sentence that
             // denies the facility. The two entries below work the same way.
             return QStringLiteral("this desktop has no %1").arg(match.captured(1));
         }},
        {QRegularExpression(QStringLiteral("(都得给|一次性授权|需要授权|请授权|先授权|授予)")), QStringLiteral("a grant"),
         [](const Studio&, const QRegularExpressionMatch&) {
             return QStringLiteral("this desktop asks for no grant (the onboarding: 已开启 … 无需授权)");
         }},
        {QRegularExpression(QStringLiteral("Hook[^。\\n]*在权限")), QStringLiteral("the hooks' permissions"),
         [](const Studio&, const QRegularExpressionMatch&) {
             return QStringLiteral("the hooks need none of the permissions the diagnostics check");
         }},
    };
    return named;
}

QString excerpt(const QString& text)
{
    const QString line = text.simplified();
    // The length is taken after white space is collapsed: 300 characters come out as the first 120
    // and “…”, exactly 120 come out unchanged.
    return line.size() > kQuotedLength ? line.left(kQuotedLength) + QStringLiteral("…") : line;
}

// The sheet a route opens (what scrolls too); null when it does not open.
QQuickItem* openSheet(RoadWalker& road, const QStringList& route, const QString& sheet)
{
    if (!road.clickRoute(route))
        return nullptr;
    QObject* popup = nullptr;
    // The popup is searched anew at each try, as the click may take a while to bring it up. Being
    // listed is not enough: “opened” turns true once the enter transition is over.
    if (!RoadScene::waitFor([&] { return (popup = openPopupNamed(road.scene(), sheet)) && popup->property("opened").toBool(); })) {
        road.fail(QStringLiteral("%1 does not open from %2").arg(sheet, route.join(QStringLiteral(" → "))));
        return nullptr;
    }
    return RoadScene::popupItem(popup);
}

// A topic's list of the diagnostics' permissions (its section 权限清单) names each
// badge the sheet shows, and nothing else: "• 麦克风：…".
void compareWithTheBadges(RoadWalker& road, const Studio& studio, QQuickItem* page, const QString& title)
{
    QString list;
    // Kept apart from the text: a topic without the section is not judged, while a section with an
    // empty text is, and gives a fault for each badge.
    bool listed = false;
    eachShown(page, [&](QQuickItem* item) {
        if (item->property("title").toString() == QStringLiteral("权限清单")) {
            list = item->property("text").toString();
            listed = true;
        }
    });
    if (!listed)
        return;
    // The multiline option lets ^ match at the start of each line. “• 麦克风：录音” gives “麦克风”; a line
    // without the bullet or the full-width colon is skipped.
    static const QRegularExpression entry(QStringLiteral("^• ([^：\\n]+)："), QRegularExpression::MultilineOption);
    QStringList items;
    for (const QRegularExpressionMatch& match : entry.globalMatch(list))
        items.append(match.captured(1).trimmed());
    // This loop finds names the sheet does not show, the next one badges the topic leaves out.
    // Names are compared whole, so a badge renamed in the sheet gives one fault from each loop.
    for (const QString& item : std::as_const(items))
        if (!studio.badges.contains(item))
            road.fail(QStringLiteral("help topic 「%1」 lists “%2” among the diagnostics' items, but the sheet shows no such badge (it shows %3)")
                          .arg(title, item, studio.badges.join(QStringLiteral("、"))));
    for (const QString& badge : studio.badges)
        if (!items.contains(badge))
            road.fail(QStringLiteral("help topic 「%1」 does not list the diagnostics' badge “%2” (it lists %3)")
                          .arg(title, badge, items.join(QStringLiteral("、"))));
}

// A quoted path from a part of the studio, 「磁吸 → 拨杆 → 同步虚拟拨杆（0x91 占位）」: its part
// tab, then the controls of its inspector, each found by its text and clicked in turn.
QString followPath(RoadWalker& road, const QStringList& steps)
{
    // An empty result means that the path was walked to its end or that it does not start at a
    // part's tab; the caller reports neither.
    RoadScene& scene = road.scene();
    const auto control = [&](QQuickItem* scope, const QString& step) {
        QQuickItem* found = nullptr;
        eachShown(scope, [&](QQuickItem* item) {
            // The first match in tree order wins, so an outer button comes before one inside it.
            // The step must equal the control's own text or one whole text shown in it: “拨杆” does
            // not find a button that reads “同步虚拟拨杆”.
            if (!found && (item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox"))
                && (item->property("text").toString().simplified() == step || textsUnder(item).contains(step)))
                found = item;
        });
        return found;
    };
    QQuickItem* tab = control(scene.find(QStringLiteral("partTabBar")), steps.first());
    if (!tab)
        return {};  // not a part's path: the quote's own check judges it
    // With three steps, step 0 clicks the tab found above, step 1 waits for its control in the
    // inspector and clicks it, and step 2 is waited for and left alone. Step 0 has its item
    // already, so steps[i - 1] in the fault is read from step 1 on.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QQuickItem* item = i == 0 ? tab : nullptr;
        // Pane and control are both looked up at each try, because the click before may still be
        // changing the inspector's content.
        if (!item && !RoadScene::waitFor([&] { return (item = control(scene.find(QStringLiteral("studioInspectorPane")), steps[i])) != nullptr; }, 3s))
            return QStringLiteral("its step “%1” is not in the inspector after “%2”").arg(steps[i], steps[i - 1]);
        // The last step is found, not clicked: what it does (the lever's switch) is no help's business.
        if (i == steps.size() - 1)
            break;
        if (!road.reach(item) || !road.clickAt(item))
            return QStringLiteral("its step “%1” cannot be clicked").arg(steps[i]);
        scene.settle();
    }
    road.lookAround();
    return {};
}

// Each topic of the help centre, judged by the table; the quoted paths from a part
// of the studio, walked once the sheet is closed.
void readTopics(RoadWalker& road, const Studio& studio, const QString& generation, QList<std::pair<QString, QString>>& paths)
{
    // The spaces around the arrow are required, which gives at least two steps when walk splits
    // the path.
    static const QRegularExpression quotedPath(QStringLiteral("「([^「」]+ → [^「」]+)」"));
    for (int topic = 0; topic < kTopics; ++topic) {
        const QString row = QStringLiteral("helpTopicRow_%1").arg(topic);
        // A route that fails ends the reading of the remaining topics, while a page that does not
        // load costs that topic alone.
        if (!road.clickRoute({QStringLiteral("statusButton_helpCenter"), row}))
            return;
        QQuickItem* page = nullptr;
        if (!RoadScene::waitFor([&] {
                page = studio.scene.find(QStringLiteral("helpPage"));
                // The page item can exist before its content does. As in a Qt Quick Loader, status
                // 1 means Ready; reading earlier could find no text and so no fault.
                return page && page->property("status").toInt() == 1 && page->property("item").value<QObject*>();
            })) {
            road.fail(QStringLiteral("help topic %1 shows no page").arg(topic));
            continue;
        }
        studio.scene.settle();
        // The temporary byte array lives until the end of this statement, long enough because
        // under() copies the name into a QString.
        const QStringList rowTexts = studio.under(row.toLatin1().constData());
        const QString title = rowTexts.isEmpty() ? row : rowTexts.last();
        compareWithTheBadges(road, studio, page, title);
        eachShown(page, [&](QQuickItem* item) {
            if (const QString fault = RoadTexts::markupFault(item); !fault.isEmpty())
                road.fail(QStringLiteral("help topic 「%1」 (%2): %3").arg(title, generation, fault));
        });
        for (const QString& text : textsUnder(page)) {
            // Each occurrence is judged by itself, so a text that names a missing thing twice
            // gives two faults.
            for (const Named& named : table())
                for (const QRegularExpressionMatch& match : named.said.globalMatch(text))
                    if (const QString missing = named.missing(studio, match); !missing.isEmpty())
                        road.fail(QStringLiteral("help topic 「%1」 (%2): \"%3\" names %4 (“%5”), but %6")
                                      .arg(title, generation, excerpt(text), named.what, match.captured(0), missing));
            // A path quoted by several topics is kept once, with the title of the first.
            for (const QRegularExpressionMatch& match : quotedPath.globalMatch(text))
                if (std::none_of(paths.cbegin(), paths.cend(), [&](const auto& path) { return path.second == match.captured(1); }))
                    paths.append({title, match.captured(1)});
        }
    }
}

}  // namespace

void walk(RoadWalker& road)
{
    QQuickItem* diagnostics = openSheet(road, {QStringLiteral("statusButton_diagnostics")}, QStringLiteral("diagnosticsSheet"));
    // Copied before the next sheet is opened, as this one's items may then be gone. If the sheet
    // did not open, the item is null and both lists stay empty.
    const QStringList diagnosticsTexts = textsUnder(diagnostics);
    const QStringList badges = badgesUnder(diagnostics);
    const Studio read{road.scene(), diagnosticsTexts,
                      textsUnder(openSheet(road, {QStringLiteral("moreButton"), QStringLiteral("moreMenu_deviceInfo")},
                                           QStringLiteral("deviceInfoSheet"))),
                      badges};
    // With either sheet unread, the judges would report its sections as missing wherever a topic
    // names them. Missing badges alone do not stop the reading.
    if (read.diagnostics.isEmpty() || read.deviceSheet.isEmpty())
        return;
    if (read.badges.isEmpty())
        road.fail(QStringLiteral("the diagnostics sheet shows no permission badge"));
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey);
    // The keyboard's own generation, then the first one with its lever and Mode key.
    for (const bool first : {false, true}) {
        if (first) {
            // The wait below shows that the change has reached the canvas; without it the topics
            // could be judged against the parts of the generation shown before.
            defaults.setString(key, QStringLiteral("zv1"));
            if (!RoadScene::waitFor([&] { return read.find("hotspot.toggleSwitch") != nullptr; })) {
                road.fail(QStringLiteral("the first generation's lever does not show on the canvas"));
                // Leaves the loop, not the method, so that the stored key is still removed below.
                break;
            }
        }
        const QString generation = first ? QStringLiteral("the first generation") : QStringLiteral("the keyboard's generation");
        // New for each generation, so a path quoted under both is walked on both canvases.
        QList<std::pair<QString, QString>> paths;
        readTopics(road, read, generation, paths);
        road.clickNamed(QStringLiteral("partTab_lightBar"));  // closes the sheet
        static const QRegularExpression arrow(QStringLiteral("\\s+→\\s+"));
        for (const auto& [title, path] : std::as_const(paths))
            if (const QString missing = followPath(road, path.split(arrow)); !missing.isEmpty())
                road.fail(QStringLiteral("help topic 「%1」 (%2) quotes 「%3」, but %4").arg(title, generation, path, missing));
    }
    // Left in place, the stored value would keep the first generation on show for whatever runs
    // next.
    defaults.remove(key);
    road.clickNamed(QStringLiteral("partTab_key1"));
    // Gives the canvas time to change back before the road goes on; the outcome adds no fault.
    RoadScene::waitFor([&] { return read.find("hotspot.magneticPort") != nullptr; });
}

}  // namespace RoadHelpTopics
