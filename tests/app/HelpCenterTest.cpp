// The studio's help centre: its topics, the modes page's cards, and the sheet as a
// user meets it in the standalone studio.
#include "StudioViewFixture.h"

#include "app/help/CanvasTopicViewModel.h"
#include "app/help/HelpCenterSheetModel.h"
#include "app/help/HelpTopic.h"
#include "app/help/ModesTopicViewModel.h"
#include "app/help/OLEDTopicViewModel.h"
#include "app/help/ToggleSwitchTopicViewModel.h"
#include "foundation/UserDefaults.h"
#include "studio/QivletModeNameStore.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/ShownTextItems.h"
#include "support/WarningLog.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The order matters as much as the wording. The place of a title here is the place of its topic in
// HelpTopics::allCases and also the number in helpTopicRow_N, so a click on helpTopicRow_4 must
// lead to the topic "LCD 屏幕". A title put in the middle shifts the row numbers used by the sheet
// tests below.
const QStringList kTitles{"总览", "四个 Mode", "画布与按键", "虚拟拨杆", "LCD 屏幕", "灯条颜色", "语音输入", "权限诊断", "常见问题"};

// A visible text, and whether it is plain.
struct ShownText {
    QString text;
    // Taken from the item's textFormat, where 0 is Qt's PlainText. With any other format Qt may
    // read characters such as "<" or "*" as markup instead of showing them.
    bool plain;
};

}  // namespace

TEST(HelpTopics, ARawValueIsExactlyOneOfTheNineTitles)
{
    // The loop below indexes both lists with one counter, so a difference in length has to end the
    // test here; otherwise it could read past the end of kTitles.
    ASSERT_EQ(HelpTopics::allCases.size(), std::size_t(kTitles.size()));
    for (std::size_t i = 0; i < HelpTopics::allCases.size(); ++i) {
        // Both directions are checked for each topic, so two topics sharing one title would fail
        // as well: fromRawValue could give back just one of them.
        EXPECT_EQ(HelpTopics::rawValue(HelpTopics::allCases[i]), kTitles[qsizetype(i)]);
        EXPECT_EQ(HelpTopics::fromRawValue(kTitles[qsizetype(i)]), HelpTopics::allCases[i]);
    }
    // Near misses: the English case name, an empty text, a space before or after, another letter
    // case and a missing space. All give nullopt, so the lookup neither trims nor folds case.
    for (const char* other : {"overview", "", "总览 ", " 总览", "四个mode", "四个 MODE", "LCD屏幕"})
        EXPECT_EQ(HelpTopics::fromRawValue(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(HelpCenterSheetModel, StartsOnTheOverviewAndFollowsOnlyKnownTitles)
{
    HelpCenterSheetModel model;
    // The spy is attached before the first select, so its count covers each change of topic made
    // in this test.
    QSignalSpy changed(&model, &HelpCenterSheetModel::topicChanged);
    EXPECT_EQ(model.topic(), HelpTopic::overview);
    QStringList rows;
    for (const QVariant& row : HelpCenterSheetModel::topics())
        rows << row.toMap().value("title").toString();
    // The rows offered to the list carry the same titles in the same order as the topics, which is
    // what lets a row's title be handed straight to select().
    EXPECT_EQ(rows, kTitles);

    // "overview" is the name of the C++ case and no title, so the model ignores it and stays where
    // it is.
    model.select(QStringLiteral("overview"));
    model.select(QStringLiteral("总览"));  // the topic shown: nothing changes
    EXPECT_EQ(changed.count(), 0);
    model.select(QStringLiteral("常见问题"));
    EXPECT_EQ(model.topic(), HelpTopic::faq);
    EXPECT_EQ(model.topicSymbol(), QStringLiteral("questionmark.bubble"));
    // Of the three selections, the unknown title and the one already shown emitted nothing, which
    // leaves a single signal for the step to "常见问题".
    EXPECT_EQ(changed.count(), 1);
}

// The canvas page lists what each generation's canvas draws, in its order, named as
// the inspector and the part tabs name it, under a heading that counts them; the keys
// quote what a new configuration sends (the canvas and the inspector read the same
// defaults): one shortcut where the tools' modes agree, else each mode's in turn.
TEST(CanvasTopicViewModel, ListsTheGenerationsPartsByTheStudiosNamesWithTheKeysDefaults)
{
    const QStringList keys{"Key 1 / 语音键", "Key 2 / 确认键", "Key 3 / 取消键", "Key 4 / 删除键"};
    // The flag says whether the list belongs to the first generation. The two lists differ in
    // their last entry alone: the lever for the first generation, the magnetic port for the
    // second.
    const std::pair<bool, QStringList> generations[] = {
        {false, QStringList{"灯条", "LCD 屏幕"} + keys + QStringList{"磁吸底座"}},
        {true, QStringList{"灯条", "LCD 屏幕"} + keys + QStringList{"拨杆"}},
    };
    for (const auto& [first, titles] : generations) {
        const QList<CanvasTopicViewModel::Hotspot> rows = CanvasTopicViewModel::hotspots(first);
        QStringList shown;
        for (const CanvasTopicViewModel::Hotspot& row : rows) {
            shown << row.title;
            EXPECT_FALSE(row.text.isEmpty()) << qPrintable(row.title);
        }
        // Comparing the whole list checks names, order and number at once, so a part that is
        // added, dropped or moved fails here.
        EXPECT_EQ(shown, titles) << first;
        // Two displays, four keys and one last part make 2 + 4 + 1 = 7 for either generation,
        // since the lever and the port take the same place.
        EXPECT_EQ(CanvasTopicViewModel::partsHeading(first), QStringLiteral("七大热区"));
        // Only the start of the line is fixed: the names in canvas order, closed by a full stop
        // after the last part. What follows that stop is free to change without touching this
        // test.
        EXPECT_TRUE(CanvasTopicViewModel::partsLine(first).startsWith(
            QStringLiteral("灯条、LCD 屏幕、Key 1（语音键）、Key 2、Key 3、Key 4、") + titles.last() + QStringLiteral("。")))
            << qPrintable(CanvasTopicViewModel::partsLine(first));
        // Rows 0 and 1 are the light strip and the display and row 2 is Key 1, so rows 3, 4 and 5
        // are Key 2, Key 3 and Key 4.
        EXPECT_EQ(rows[3].text, "默认 Enter。可改成宏序列。");
        // The modes disagree on Key 3, so the text gives three shortcuts in turn, while Key 2 and
        // Key 4 above and below have a single one.
        EXPECT_EQ(rows[4].text, "依 Mode 默认：Escape / Backspace / Escape。可改成宏序列。");
        EXPECT_EQ(rows[5].text, "默认 Backspace，可改任意短按 / 长按。");
    }
    // The port's row names the modules its grid offers, the lever among them.
    EXPECT_TRUE(CanvasTopicViewModel::hotspots(false).last().text.startsWith(QStringLiteral("吸上拨杆、摇杆、旋钮、滚轮或十字键模块")));
    EXPECT_EQ(CanvasTopicViewModel::defaults(QivletKeyRole::voice), "默认 F18");
}

TEST(ModesTopicViewModel, CardsNameTheModesFromTheStoreAndMarkTheSelectedOne)
{
    struct Case {
        const char* what;
        // Runs on the empty defaults before the model is built, so each case tests what the model
        // finds at its start, not a later change.
        std::function<void(UserDefaults&)> store;
        QStringList names;
    };
    // The stored names are keyed by slot, counted from zero: an entry for 1 renames the second
    // card, "Cursor", and the others keep their defaults. A stored empty name is a name and is
    // shown as such; only a missing entry falls back. Data that cannot be parsed, or a string
    // lying where data is expected, counts as nothing stored, even if the string reads like a
    // valid table.
    const Case cases[] = {
        {"nothing stored", [](UserDefaults&) {}, {"Claude", "Cursor", "Codex", "custom"}},
        {"one name", [](UserDefaults& d) { QivletModeNameStore(d).save({{1, QStringLiteral("**Agent** <b>")}}); },
         {"Claude", "**Agent** <b>", "Codex", "custom"}},
        {"an empty name stays empty", [](UserDefaults& d) { QivletModeNameStore(d).save({{3, QString()}}); },
         {"Claude", "Cursor", "Codex", ""}},
        {"unreadable data", [](UserDefaults& d) { d.setData(QivletModeNameStore::kKey, "{not json"); },
         {"Claude", "Cursor", "Codex", "custom"}},
        {"a value of another type", [](UserDefaults& d) { d.setString(QivletModeNameStore::kKey, QStringLiteral("{\"0\":\"x\"}")); },
         {"Claude", "Cursor", "Codex", "custom"}},
    };
    const QStringList numbers{"Mode 1", "Mode 2", "Mode 3", "Mode 4"};
    const QStringList colours{"orange", "purple", "green", "blue"};
    const QStringList lines{"Claude Code · 权限 ↵ / Esc", "Cursor · Composer Accept/Reject", "Codex · ↵ / Esc", "custom · 自定义模式"};
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so no name stored by one case can reach the next.
        // The folder is declared before the defaults and the defaults before the model, so they
        // are destroyed in the opposite order and the model goes while its defaults still exist.
        QTemporaryDir dir;
        std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(dir.filePath(QStringLiteral("defaults.json"))));
        c.store(*defaults);
        ModesTopicViewModel model(*defaults);
        // One model is moved through all four slots, so the mark has to leave the old card as well
        // as reach the new one.
        for (int selected : {0, 1, 2, 3}) {
            model.setSelectedMode(selected);
            const QVariantList cards = model.cards();
            // The inner loop indexes the list by slot, so a wrong number of cards must stop the
            // test here.
            ASSERT_EQ(cards.size(), 4) << c.what;
            for (int slot = 0; slot < 4; ++slot) {
                const QVariantMap card = cards[slot].toMap();
                EXPECT_EQ(card.value("slot").toInt(), slot) << c.what;
                EXPECT_EQ(card.value("number").toString(), numbers[slot]) << c.what;
                EXPECT_EQ(card.value("name").toString(), c.names[slot]) << c.what << " slot " << slot;
                EXPECT_EQ(card.value("badgeColor").toString(), colours[slot]) << c.what;
                EXPECT_EQ(card.value("line").toString(), lines[slot]) << c.what;
                // Checked on each card, not just the selected one: with slot 2 selected the four
                // values must be false, false, true, false.
                EXPECT_EQ(card.value("isCurrent").toBool(), slot == selected) << c.what << " selected " << selected;
            }
        }
    }
}

TEST(ModesTopicViewModel, ANameStoredWhileShownRenamesItsCard)
{
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(dir.filePath(QStringLiteral("defaults.json"))));
    ModesTopicViewModel model(*defaults);
    QSignalSpy changed(&model, &ModesTopicViewModel::cardsChanged);
    // The valid slots are 0 to 3. A number outside them leaves the selection at 0 and emits
    // nothing, instead of leaving the page with no current card.
    model.setSelectedMode(7);  // no slot: ignored
    EXPECT_EQ(model.selectedMode(), 0);
    EXPECT_EQ(changed.count(), 0);
    // The name is written through a separate store object over the same defaults. The model is
    // told nothing directly, so it has to notice the change through the defaults themselves.
    QivletModeNameStore(*defaults).save({{2, QStringLiteral("Review")}});
    // Read straight after the save with no event loop run in between, so the signal must come
    // during the save, and once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.cards()[2].toMap().value("name").toString(), QStringLiteral("Review"));
}

namespace {

// The standalone studio on the simulated keyboard with its help centre.
class HelpCenterSheetTest : public StudioViewFixture {
protected:
    void SetUp() override
    {
        show(QivletStudioPresentation::standalone, QStringLiteral("zv2"));
        // Drops the frames that reached the keyboard while the studio was starting. Without this
        // the later check that the help centre sends nothing would see those frames and fail.
        sim.keyboard.clearReceived();
    }
    // Made when first opened.
    QObject* sheet() const { return scene.root()->findChild<QObject*>(QStringLiteral("helpCenterSheet")); }
    // False both before the sheet has been made and after it has been closed, when the object may
    // still exist but is hidden.
    bool isOpen() const { return sheet() && sheet()->property("visible").toBool(); }
    void open()
    {
        click(QStringLiteral("statusButton_helpCenter"));
        ASSERT_TRUE(isOpen());
    }
    // Null until the sheet exists, so a test has to call open() before it reads a property from
    // the result.
    QObject* shownModel() { return sheet() ? sheet()->findChild<QObject*>(QStringLiteral("helpCenterModel")) : nullptr; }
    // Collects the texts shown in the sheet at this moment, in the order shownTextItems gives
    // them. The list has to be taken again after each change of page, and it is empty when the
    // content item is not found.
    QList<ShownText> sheetTexts()
    {
        QList<ShownText> texts;
        if (QQuickItem* content = item(QStringLiteral("helpCenterContent")))
            for (QQuickItem* text : shownTextItems(content))
                texts.append({text->property("text").toString(), text->property("textFormat").toInt() == 0});
        return texts;
    }
    // The flickable of the page's scroll view.
    QQuickItem* pageFlickable()
    {
        // In Qt Quick Controls the contentItem of a ScrollView is its Flickable, and that is the
        // object holding contentY and contentHeight. Null when no page scroll view is found.
        QQuickItem* scroll = item(QStringLiteral("helpPageScroll"));
        return scroll ? scroll->property("contentItem").value<QQuickItem*>() : nullptr;
    }
};

}  // namespace

TEST_F(HelpCenterSheetTest, EveryTextIsPlainAndEachPageShowsItsTexts)
{
    // Created before the sheet is opened, so that QML warnings from building the sheet and from
    // each page visited are all caught by the check at the end.
    WarningLog warnings;
    open();
    struct Page {
        int row;
        QStringList required;
    };
    // These belong to the sheet around the page: its heading, the done button and the list of
    // topics. They are demanded again on each page, so a page that displaced them would fail.
    const QStringList frame = QStringList{"Qivlet Studio 帮助中心", "完成"} + kTitles;
    // Each entry must equal the whole text of one item, since QStringList::contains compares
    // complete strings. A paragraph split over two items, or with one character changed, fails
    // here. Long paragraphs whose exact wording is left open are covered by the fragment search
    // further down.
    const Page pages[] = {
        {0,
         {"总览", "Qivlet Studio 是 Qivlet 小键盘的 Linux 配置中心", "三件套是怎么协同的", "BLE 占用是一道单行道",
          "首次连接，可以先打开「权限诊断」看一遍语音键要用的几项，这台电脑无需授权。Hook 不生效时，看右上角 ⋯ 菜单里「设备信息 · Agent」的 "
          "Agent 与 Hook 状态。"}},
        {1,
         {"四个 Mode", "硬件物理键码 + 软件配置同步切换", "Mode 1", "Mode 2", "Mode 3", "Mode 4", "Claude", "Cursor", "Codex",
          "custom", "当前", "Claude Code · 权限 ↵ / Esc", "Cursor · Composer Accept/Reject", "Codex · ↵ / Esc",
          "custom · 自定义模式", "针对 Claude Code 权限对话框：Key2 发送 ↵ 确认当前选项（同意），Key3 发送 Esc 拒绝（新旧对话框都适用）。",
          "针对 Cursor Composer / Agent：Key2 发 ↵、Key3 发 ⌫（与裸键一致）。",
          "针对 Codex 终端审批：Key2 发送 ↵ 确认，Key3 发送 Esc 取消。", "自定义模式：可自由配置所有按键和灯效。",
          "切换方式：在键盘上切换，或点画布下方 Keyboard Mode 的模式标签。Studio 持有键盘时，两处任一改动会同步另一处。"}},
        {2,
         {"画布与按键", "中间那个像键盘的图就是你的小键盘 1:1 镜像，所有元件可点", "七大热区", "灯条", "LCD 屏幕",
          "0.96\" IPS 显示；可上传 GIF 动图（160×80, RGB565）。", "Key 1 / 语音键",
          "本机语音转写默认 F18；Typeless / 微信的 F20 触发使用 F19。", "Key 2 / 确认键", "默认 Enter。可改成宏序列。",
          "Key 3 / 取消键", "依 Mode 默认：Escape / Backspace / Escape。可改成宏序列。", "Key 4 / 删除键",
          "默认 Backspace，可改任意短按 / 长按。", "磁吸底座",
          "点完元件 → 右侧 Inspector 显示它的配置。Studio 打开时就已接管 BLE、进入编辑态；改完点「写入键盘」写入配置，在写入结果里点「完成编辑」退出编辑，键盘交还 Agent。"}},
        {3,
         {"虚拟拨杆", "物理拨杆坏了？或想软件控制？看这里", "两档分别管什么",
          "• 自动批准（switchState=0）：Hook 拦截每次工具调用 / 命令请求时直接放行\n"
          "• 手动批准（switchState=1）：Hook 把决定交回终端，由你手动按 Key2/Key3 通过或拒绝",
          "这一代键盘的拨杆是磁吸模块，画布上没有拨杆：在「磁吸 → 拨杆 → 同步虚拟拨杆（0x91 占位）」切换虚拟拨杆，触发三件事（不是所有都生效）：",
          "1", "乐观更新顶栏", "立即翻转顶栏「拨杆」的档位；视觉零延迟", "2", "通知 Agent 设置 userSwitchOverride",
          "Hook 的 auto-approve 立即切换到你选的档位。记在 Agent 自己的设置文件里，agent 重启仍生效", "3", "软件覆盖拨杆",
          "最新固件 0x91 已用于灯效预览；虚拟拨杆只影响 Hook auto-approve，不再写键盘 sw_state。",
          "虚拟拨杆不再占用 0x91，避免与最新固件的灯效预览命令冲突。", "现状一览", "当前生效值", "Agent 端覆盖", "乐观显示中"}},
        {4,
         {"LCD 屏幕", "0.96\" IPS · 160×80 · RGB565 · 内置 16 Mbit Flash 存帧", "默认动图（连接即自动同步）", "替换成自己的 GIF",
          "LCD 角标的含义", "现在键盘 flash 各 Mode 状态", "Mode 1 · Claude", "Mode 4 · custom",
          "切换 Mode 时 LCD 会先闪一下当前按键 description 文本（机械感效果），约 1 秒后回到该 Mode 的动图。"}},
        {5,
         {"灯条颜色", "颜色由固件 update_claude_ws2812() 按 IDE state 决定；这一代键盘的画布不随状态变色，预览的是「灯条」里选的灯效预设",
          "颜色对照表", "下面是 Mode 1（Claude）下，固件按 IDE state 的实际行为：", "0xF02029 (红)",
          "SessionStart / Stop / PostToolUse / PermissionRequest / UserPromptSubmit", "0x2050FF (蓝)",
          "PreToolUse — 工具开始执行（manual 档专属）", "OFF (熄灭)", "SessionEnd — Claude 会话结束", "Auto 档的彩虹覆盖",
          "Mode 2、Mode 3、Mode 4 时，固件的 update_claude_ws2812() 直接 return，灯条不再随 IDE state 变，会停在上一次设定的颜色上。这是固件设计，不是 bug。"}},
        {6,
         {"语音输入", "本机语音转写走 F18；按住 F20 触发走 F19", "几种预设的差别", "短按 vs 长按",
          "语音键要用到麦克风、键盘监听与按键注入：这台电脑无需授权，接好麦克风、在 X11 会话（或 XWayland）里即可。缺哪一项，「权限诊断」里写着缺什么。"}},
        {7, {"权限诊断", "点底栏的「权限诊断」按钮打开（不是这里的页面）", "权限清单", "Agent 与 Hook 在哪看", "转写测试在哪"}},
        {8,
         {"常见问题", "如果下面没你的问题，可以提 issue 到 GitHub 仓库", "Hook 拦不住，AI 还是会停下来问我", "画布上灯条不变色",
          "LCD 自动同步没触发", "虚拟拨杆我切了，但键盘灯效没切", "OTA 升级有吗？"}},
    };
    for (const Page& page : pages) {
        click(QStringLiteral("helpTopicRow_%1").arg(page.row));
        // Confirms that the click arrived before the texts are read; otherwise a missed click
        // would be reported as a long list of missing texts.
        EXPECT_EQ(shownModel()->property("topic").toString(), kTitles[page.row]);
        QStringList shown;
        for (const ShownText& text : sheetTexts()) {
            EXPECT_TRUE(text.plain) << "not plain: " << qPrintable(text.text);
            shown << text.text;
        }
        for (const QString& required : frame + page.required)
            EXPECT_TRUE(shown.contains(required)) << "page " << page.row << " lacks " << qPrintable(required);
    }

    // The overview's paragraphs keep their facts in order.
    click(QStringLiteral("helpTopicRow_0"));
    QString paragraphs;
    for (const ShownText& text : sheetTexts())
        if (text.text.contains(QStringLiteral("• ")))
            paragraphs += text.text + u'\n';
    // Counts bullets over all texts that hold one, not the texts themselves, so the six points may
    // be spread over any number of paragraphs.
    EXPECT_EQ(paragraphs.count(QStringLiteral("• ")), 6) << qPrintable(paragraphs);
    qsizetype at = 0;
    // Each fact is searched from where the one before it was found, which proves the order as well
    // as the presence. A missing fact gives -1 and fails, and the maximum then keeps the last good
    // position, so the remaining facts are still searched sensibly.
    for (const char* fact : {"Claude", "Cursor", "Codex", "Kimi", "BLE", "LCD", "打开 Studio", "「完成编辑」"}) {
        const qsizetype next = paragraphs.indexOf(QString::fromUtf8(fact), at);
        EXPECT_GE(next, at) << fact;
        at = std::max(at, next);
    }
    // So do the other pages' paragraphs told by content.
    const std::pair<int, QStringList> facts[] = {
        {4, {"claude_0.gif", "出厂内置", "cursor.gif", "codex.gif", "预留/自定义", "Studio 打开时已接管 BLE", "≤ 2 MB", "最多 70 帧",
             "「写入键盘」", "✓ 已上传 N 帧", "未上传", "Studio 接管 BLE 后"}},
        {5, {"switchState=0", "PreToolUse / PermissionRequest", "整条彩虹波浪", "PostToolUse / UserPromptSubmit", "单点彩虹流水",
             "Cursor 一跑灯条变彩虹"}},
        {6, {"本机语音转写", "Ctrl+V", "按住 F20", "Typeless", "微信", "豆包", "F20。", "QivType", "登录", "Toggle", "Hold-to-speak",
             "触发阈值", "更多设置", "无需授权"}},
        {7, {"无需授权", "麦克风", "键盘监听", "RECORD", "按键注入", "Ctrl+V", "XTEST", "语音转写", "pocketsphinx-en-us", "蓝牙",
             "「设备信息 · Agent」", "qivletconfig-agent", "Hook 联动", "systemd 用户单元", "Kimi", "qivletconfig-agent hook",
             "本机语音转写能否识别语音", "pocketsphinx-en-us 软件包"}},
        {8, {"「设备信息 · Agent」", "「完成编辑」", "「拨杆」", "同步虚拟拨杆（0x91 占位）", "Hook 联动", "Kimi", "灯效预设", "0x90",
             "0x83", "picLength=0", "LCD Inspector", "0x91", "sw_state", "USB-ISP", "BOOT", "wchisp", "docs"}},
    };
    for (const auto& [row, list] : facts) {
        click(QStringLiteral("helpTopicRow_%1").arg(row));
        QString page;
        // The texts are joined into one string so that a fact may sit in any item of the page. The
        // newline between them keeps the end of one text from running into the start of the next.
        for (const ShownText& text : sheetTexts())
            page += text.text + u'\n';
        qsizetype from = 0;
        for (const QString& fact : list) {
            const qsizetype next = page.indexOf(fact, from);
            // A repeated word has to be placed with care: a fact is accepted only at or after the
            // previous match, so "PreToolUse / PermissionRequest" must follow "switchState=0" on
            // the colours page, even if it also occurs earlier.
            EXPECT_GE(next, from) << "page " << row << ": " << qPrintable(fact);
            from = std::max(from, next);
        }
    }
    EXPECT_TRUE(warnings.lines.isEmpty()) << qPrintable(warnings.lines.join('\n'));
}

TEST_F(HelpCenterSheetTest, TheSelectedModesCardAloneIsCurrent)
{
    // Set before the sheet exists, so the page has to pick up the mode when it is made. Slots
    // count from zero, so 2 is the card of Mode 3.
    studio->setSelectedModeValue(2);
    open();
    click(QStringLiteral("helpTopicRow_1"));
    for (int slot = 0; slot < 4; ++slot) {
        QQuickItem* card = item(QStringLiteral("modeCard_%1").arg(slot));
        ASSERT_TRUE(card) << slot;
        // Compares presence with the expected slot on all four cards, so a second marked card
        // fails just as a missing mark does.
        EXPECT_EQ(find(card, QStringLiteral("modeCardCurrent")) != nullptr, slot == 2) << slot;
    }
    // The studio's mode moved while the page is shown (a mode key of the keyboard).
    studio->setSelectedModeValue(0);
    // Lets the bindings and the items that depend on them catch up with the new mode before they
    // are looked up. The page is not clicked again, so the change has to arrive by itself.
    settle();
    EXPECT_TRUE(find(item(QStringLiteral("modeCard_0")), QStringLiteral("modeCardCurrent")));
    EXPECT_FALSE(find(item(QStringLiteral("modeCard_2")), QStringLiteral("modeCardCurrent")));
}

TEST_F(HelpCenterSheetTest, ClosingByDoneOrEscapeClearsTheFlagAndReopeningShowsTheOverview)
{
    // A copy of the draft taken before the first opening, compared at the very end to show that
    // browsing the help changes no setting.
    const QivletStudioDraft before = studio->studioDraft();
    // The order of the rounds gives the second one its point: the first ends on row 5 and closes,
    // and the next open() must show the overview again. The opening after the loop checks the same
    // for a sheet closed by Escape.
    for (const bool byEscape : {false, true}) {
        open();
        EXPECT_TRUE(studio->showsHelpCenter());
        EXPECT_EQ(shownModel()->property("topic").toString(), QStringLiteral("总览"));
        EXPECT_TRUE(item(QStringLiteral("helpTopicRow_0"))->property("selected").toBool());
        // Leaves the overview on purpose. If the sheet were closed on row 0, the check for the
        // overview after reopening would pass without any reset.
        click(QStringLiteral("helpTopicRow_5"));
        EXPECT_TRUE(item(QStringLiteral("helpTopicRow_5"))->property("selected").toBool());
        EXPECT_FALSE(item(QStringLiteral("helpTopicRow_0"))->property("selected").toBool());
        if (byEscape)
            key(Qt::Key_Escape);
        else
            click(QStringLiteral("helpCenterDoneButton"));
        settle();
        EXPECT_FALSE(isOpen()) << byEscape;
        // The flag and the visible sheet are checked separately, since a sheet that hid itself but
        // left the flag set would put the studio's state at odds with the screen.
        EXPECT_FALSE(studio->showsHelpCenter()) << byEscape;
    }
    open();
    EXPECT_EQ(shownModel()->property("topic").toString(), QStringLiteral("总览"));
    // Clearing the flag from elsewhere closes it too.
    studio->setShowsHelpCenter(false);
    settle();
    EXPECT_FALSE(isOpen());
    // The help centre wrote nothing.
    EXPECT_TRUE(sim.keyboard.receivedFrames().isEmpty());
    EXPECT_EQ(studio->studioDraft(), before);
}

TEST_F(HelpCenterSheetTest, ANewTopicStartsAtItsTop)
{
    open();
    click(QStringLiteral("helpTopicRow_1"));
    // A QPointer, because changing the topic may destroy this page. It then turns null, where a
    // plain pointer would dangle at the last check.
    QPointer<QQuickItem> flickable = pageFlickable();
    ASSERT_TRUE(flickable);
    // The farthest the page can scroll: content height less visible height, so 900 of content in a
    // view of 600 would leave 300. Zero or less would make the whole test meaningless, hence the
    // assertion that follows.
    const qreal overflow = flickable->property("contentHeight").toReal() - flickable->height();
    ASSERT_GT(overflow, 0) << "the modes page fits the sheet: nothing to scroll";
    flickable->setProperty("contentY", overflow);
    settle();
    // Makes sure the scroll position really held. If it had been reset at once, the final check
    // for 0 would prove nothing.
    ASSERT_GT(flickable->property("contentY").toReal(), 0);

    click(QStringLiteral("helpTopicRow_0"));
    click(QStringLiteral("helpTopicRow_1"));
    QQuickItem* now = pageFlickable();
    ASSERT_TRUE(now);
    // The page left at its end now stands at its top.
    EXPECT_EQ(now->property("contentY").toReal(), 0);
    // Holds when the old flickable is gone or is another object than the present one, so the page
    // was made anew and not merely scrolled back.
    EXPECT_TRUE(!flickable || flickable != now);
}

// The pages that differ by the generation follow the studio's, while shown: the first
// generation's canvas draws the lever and the Mode key, the second's the magnetic port.
TEST_F(HelpCenterSheetTest, PagesNameWhatTheGenerationsCanvasDraws)
{
    open();
    // Reads the sheet afresh on each call, so it can be used before and after a change of
    // generation.
    const auto pageText = [&] {
        QString page;
        for (const ShownText& text : sheetTexts())
            page += text.text + u'\n';
        return page;
    };
    struct Page {
        int row;
        const char* second;  // shown for the second generation alone
        const char* first;   // for the first alone
    };
    // Each entry pairs two phrases for the same page, one per generation. Choose phrases that the
    // other generation's page does not contain, since both are looked for each time.
    const Page pages[] = {
        {1, "在键盘上切换", "画布上的 Mode 按钮"},
        {2, "磁吸底座", "auto 批准 vs manual 批准"},
        {3, "「磁吸 → 拨杆 → 同步虚拟拨杆（0x91 占位）」", "点画布拨杆触发三件事"},
        {5, "灯效预设", "1:1 还原在画布上"},
        {8, "虚拟拨杆我切了", "点画布上的拨杆切到 auto"},
    };
    for (const bool first : {false, true}) {
        studio->setPreviewGenerationRaw(first ? QStringLiteral("zv1") : QStringLiteral("zv2"));
        settle();
        for (const Page& page : pages) {
            click(QStringLiteral("helpTopicRow_%1").arg(page.row));
            const QString shown = pageText();
            // Equality with the flag covers both outcomes in one line: the phrase must be there
            // for its own generation and absent for the other.
            EXPECT_EQ(shown.contains(QString::fromUtf8(page.first)), first) << page.row << " " << first;
            EXPECT_EQ(shown.contains(QString::fromUtf8(page.second)), !first) << page.row << " " << first;
        }
    }
    // The lever's page switches while it is shown.
    click(QStringLiteral("helpTopicRow_3"));
    // The loop ended on the first generation, so this is a real change while the page is open. No
    // row is clicked after it; the page has to replace its text by itself.
    studio->setPreviewGenerationRaw(QStringLiteral("zv2"));
    settle();
    EXPECT_TRUE(pageText().contains(QStringLiteral("乐观更新顶栏")));
}

TEST(ToggleSwitchTopicViewModel, TheEffectiveValueIsTheAgentsElseTheKeyboardsAndAnyOverrideShows)
{
    struct Case {
        int keyboard;
        // The agent's value is absent when it has set no override. The last one is the studio's
        // own choice, shown while it waits for the others to agree.
        std::optional<int> agent, override;
        const char* effective;
        const char* agentRow;
        const char* optimistic;
    };
    // The effective value is the agent's if present, else the keyboard's: keyboard 1 with agent 0
    // gives "0", keyboard 1 without an agent value gives "1". The optimistic override changes only
    // the last row, as the third case shows, where an override of 0 leaves "1" in effect. A value
    // such as 7 is shown as it is, not forced into 0 or 1.
    const Case cases[] = {
        {0, std::nullopt, std::nullopt, "0", "未设置（用键盘真实值）", "否"},
        {0, 1, std::nullopt, "1", "1（覆盖中）", "否"},
        {1, std::nullopt, 0, "1", "未设置（用键盘真实值）", "是（等待对齐）"},
        {1, 0, 1, "0", "0（覆盖中）", "是（等待对齐）"},
        {0, 7, std::nullopt, "7", "7（覆盖中）", "否"},
    };
    for (const Case& c : cases) {
        using Row = ToggleSwitchTopicViewModel::Row;
        EXPECT_EQ(ToggleSwitchTopicViewModel::rows(c.keyboard, c.agent, c.override),
                  (QList<Row>{{"当前生效值", c.effective}, {"Agent 端覆盖", c.agentRow}, {"乐观显示中", c.optimistic}}))
            << c.keyboard << " " << c.agent.value_or(-1) << " " << c.override.value_or(-1);
    }
}

TEST(OLEDTopicViewModel, EachModeShowsWhatItsFlashHoldsUnderItsName)
{
    using Row = OLEDTopicViewModel::Row;
    using S = OLEDTopicViewModel::Status;
    // Nothing read and no names given: all four modes are still listed, each with its default name
    // and the unread status.
    EXPECT_EQ(OLEDTopicViewModel::rows({}, {}),
              (QList<Row>{{"Mode 1 · Claude", S::unread, "尚未查询", ""},
                          {"Mode 2 · Cursor", S::unread, "尚未查询", ""},
                          {"Mode 3 · Codex", S::unread, "尚未查询", ""},
                          {"Mode 4 · custom", S::unread, "尚未查询", ""}}));
    // Mode 3's read failed: it alone has no entry.
    const QMap<int, KeyboardPictureState> states{{0, {0, 100}}, {1, {12, 100}}, {3, {-1, 0}}};
    // An empty name is kept, giving "Mode 2 · " with nothing after the dot; slots 2 and 3 have no
    // entry and fall back to "Codex" and "custom".
    const QMap<int, QString> names{{0, "Review"}, {1, ""}};
    EXPECT_EQ(OLEDTopicViewModel::rows(states, names),
              (QList<Row>{{"Mode 1 · Review", S::empty, "空", "tray"},
                          {"Mode 2 · ", S::frames, "12 帧", "checkmark.circle.fill"},
                          {"Mode 3 · Codex", S::unread, "尚未查询", ""},
                          {"Mode 4 · custom", S::empty, "空", "tray"}}));
}

// The two live pages follow the studio's keyboard link while they are shown.
TEST_F(HelpCenterSheetTest, TheLeverAndDisplayPagesFollowTheKeyboard)
{
    open();
    click(QStringLiteral("helpTopicRow_3"));
    // Looks the row up anew on each call, as the page may have rebuilt it. A row that is missing
    // gives an empty string, so the comparison fails instead of the test crashing. Rows 0, 1 and 2
    // are the effective value, the agent's override and the optimistic state.
    const auto leverValue = [&](int row) {
        QQuickItem* shown = item(QStringLiteral("helpLeverRow_%1").arg(row));
        QQuickItem* value = shown ? find(shown, QStringLiteral("helpStateValue")) : nullptr;
        return value ? value->property("text").toString() : QString();
    };
    EXPECT_EQ(leverValue(2), QStringLiteral("否"));
    sim.keyboard.moveLever(1);
    // The lever's move has to travel over the simulated link first, so simulated time is run
    // before the page is read.
    sim.run(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(leverValue(0), QStringLiteral("1")) << "the keyboard's lever";
    EXPECT_EQ(leverValue(1), QStringLiteral("未设置（用键盘真实值）"));
    // The choice is 0 while the lever stands at 1, so the two can be told apart: the optimistic
    // row changes and the effective row keeps the keyboard's 1.
    studio->bleManager().liveState()->setOptimisticSwitchOverride(0);
    settle();
    EXPECT_EQ(leverValue(2), QStringLiteral("是（等待对齐）"));
    EXPECT_EQ(leverValue(0), QStringLiteral("1"));

    click(QStringLiteral("helpTopicRow_4"));
    const auto flashStatus = [&](int row) {
        QQuickItem* shown = item(QStringLiteral("helpFlashRow_%1").arg(row));
        QQuickItem* status = shown ? find(shown, QStringLiteral("helpFlashStatus")) : nullptr;
        return status ? status->property("text").toString() : QString();
    };
    EXPECT_EQ(flashStatus(0), QStringLiteral("12 帧"));
    sim.keyboard.disconnectAll();
    sim.run(std::chrono::milliseconds(100));
    settle();
    // Once the link is lost, all four rows go back to unread, including the one that showed 12
    // frames, so the page does not keep presenting old contents as current.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(flashStatus(row), QStringLiteral("尚未查询")) << row;
}

TEST(HelpCenterViews, LoadWithoutWarnings)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/help"));
    // Guards the loop below: with a wrong resource path the list would be empty and the test would
    // pass without loading anything.
    ASSERT_TRUE(files.contains(QStringLiteral("HelpCenterSheet.qml")));
    // The list comes from the resource folder, so a help view added there is checked without being
    // named here.
    for (const QString& file : files)
        EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile(QStringLiteral("QivletConfig"), "help/" + file)),
                  QStringList())
            << qPrintable(file);
}

TEST(HelpBlocks, WrapEveryLineAndSpanThePage)
{
    QuickScene scene;
    QString error;
    // The bullets' line break is written with a doubled backslash so that QML, not C++, turns it
    // into a newline; a bare one would break the QML string literal. The swatch has no objectName
    // because only its loading is tested.
    QQuickItem* page = scene.load("import QtQuick\nimport QtQuick.Layouts\nimport QivletConfig\n"
                                  "ColumnLayout { width: 300; spacing: 8\n"
                                  "    HelpTitle { objectName: \"title\"; icon: \"sparkles\"; title: \"总览\" }\n"
                                  "    HelpSection { objectName: \"section\"; title: \"T\"\n"
                                  "        text: \"• 第一行很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长\\n• *二* [三]\" }\n"
                                  "    HelpNote { objectName: \"note\"; icon: \"info.circle.fill\"; text: \"短\" }\n"
                                  "    HelpSwatch { color: \"white\"; label: \"L\"; detail: \"D\" } }\n",
                                  QSize(300, 600), &error);
    ASSERT_TRUE(page) << qPrintable(error);
    // Rendering a frame makes the layouts and texts settle, so the heights, widths and line counts
    // read below are final.
    scene.window().grabWindow();

    // No subtitle: the heading row alone, with its 12 points below.
    QQuickItem* title = scene.findItem(QStringLiteral("title"));
    EXPECT_FALSE(QuickScene::findItemIn(title, QStringLiteral("helpSubtitle"))->isVisible());
    QQuickItem* titleText = QuickScene::findItemIn(title, QStringLiteral("helpTitleText"));
    // With a title text 30 high the whole heading must be about 42. A hidden subtitle that still
    // took up room would exceed the tolerance of 1.5.
    EXPECT_NEAR(title->height(), titleText->height() + 12, 1.5);

    // A long text wraps onto further lines; nothing is cut.
    QQuickItem* text = QuickScene::findItemIn(scene.findItem(QStringLiteral("section")), QStringLiteral("helpSectionText"));
    // The first bullet is too long for a page 300 wide and needs at least two lines, and the
    // second bullet adds one more.
    EXPECT_GE(text->property("lineCount").toInt(), 3);
    EXPECT_FALSE(text->property("truncated").toBool());
    // Takes everything after the first newline. The asterisks and brackets must still be there as
    // typed.
    EXPECT_EQ(text->property("text").toString().section(u'\n', 1), QStringLiteral("• *二* [三]"));

    // A one-word note still spans the page.
    QQuickItem* card = QuickScene::findItemIn(scene.findItem(QStringLiteral("note")), QStringLiteral("helpNoteCard"));
    EXPECT_EQ(card->width(), 300);
}
