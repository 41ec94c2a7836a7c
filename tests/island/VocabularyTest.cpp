/*
 * Pins the fixed word lists behind the island's settings: the order of the cases, the text each is
 * stored as and the title shown for it. expectCases checks a whole list in both directions, from
 * case to text and back. The other tests cover what must not parse, which texts two lists share,
 * and the extra details of the expanded modules. Stored texts are what saved settings contain, so
 * changing one here means old values no longer read.
 */
#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"
#include "ui/QivletSymbolTable.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One expected row. raw is compared as Latin-1 and so has to stay plain ASCII, while title is
// decoded as UTF-8.
struct Case {
    const char* raw;
    const char* title;  // UTF-8
};

// allCases in order, each with its stored text and title, and every stored text
// reading back as its case.
template <typename E>
void expectCases(std::initializer_list<Case> expected)
{
    const auto all = RawValues::allCases<E>();
    // Stops before the loop, which indexes all by the position in expected and would run past its
    // end if a case were missing.
    ASSERT_EQ(all.size(), expected.size());
    std::size_t i = 0;
    for (const Case& c : expected) {
        const E e = all[i++];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(RawValues::rawValue(e), QLatin1String(c.raw));
        // Called without a namespace, so argument-dependent lookup picks the title function that
        // belongs to the enum E.
        EXPECT_EQ(title(e), QString::fromUtf8(c.title));
        EXPECT_EQ(RawValues::parse<E>(QLatin1String(c.raw)), e);
    }
}

}  // namespace

// Order counts as well as text, since QML sees a case as its position. The same stored text may
// carry another title in another list: hidden is "不显示" on the right but "仅图标" on the left.
TEST(NimboBarVocabularies, CasesTitlesAndOrder)
{
    expectCases<NimboBarRestingStateKind>({{"auto", "自动"}, {"space", "空间"}, {"running", "运行"}, {"waiting", "等待"}});
    expectCases<NimboBarRightSlotDisplay>({{"sessionCount", "会话数"},
                                           {"agent", "代理"},
                                           {"focusTimer", "专注"},
                                           {"battery", "电量"},
                                           {"lever", "拨杆"},
                                           {"clock", "时钟"},
                                           {"agentStatus", "状态"},
                                           {"hidden", "不显示"}});
    expectCases<NimboBarLeftSlotDisplay>({{"statusLine", "状态文案"},
                                          {"deviceName", "设备名"},
                                          {"battery", "电量"},
                                          {"agentStatus", "Agent"},
                                          {"clock", "时钟"},
                                          {"focusTimer", "专注"},
                                          {"hidden", "仅图标"}});
    expectCases<NimboBarExpandedModule>({{"lightStrip", "Agent 灯带"},
                                         {"focusChip", "专注计时"},
                                         {"oledPet", "OLED Pet"},
                                         {"keyPad", "四键键帽"},
                                         {"magneticBase", "磁吸底座"}});
    expectCases<NimboBarIslandAppearanceSettings::PreferredDisplay>({{"auto", "自动"}, {"main", "主显示器"}, {"mouse", "鼠标所在屏"}});
    expectCases<NimboBarIslandAppearanceSettings::LanguageMode>(
        {{"system", "跟随系统"}, {"simplifiedChinese", "简体中文"}, {"english", "English"}});
}

// parse neither trims nor folds case, and it does not accept a title in place of the stored text.
TEST(NimboBarVocabularies, StoredTextsMatchExactlyAndOnlyInTheirOwnList)
{
    for (const char* text : {"Auto", "AUTO", " auto", "auto ", "", "自动"})
        EXPECT_EQ(RawValues::parse<NimboBarRestingStateKind>(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(RawValues::parse<NimboBarIslandAppearanceSettings::PreferredDisplay>(QStringLiteral("Auto")), std::nullopt);

    // The three groups cover both lists in full: five shared and two left-only texts make the
    // seven left cases, five shared and three right-only ones the eight right cases.
    for (const char* shared : {"battery", "clock", "focusTimer", "agentStatus", "hidden"}) {
        EXPECT_TRUE(RawValues::parse<NimboBarLeftSlotDisplay>(QLatin1String(shared))) << shared;
        EXPECT_TRUE(RawValues::parse<NimboBarRightSlotDisplay>(QLatin1String(shared))) << shared;
    }
    // A text from the other side gives an empty optional, not some nearby case.
    for (const char* leftOnly : {"statusLine", "deviceName"}) {
        EXPECT_TRUE(RawValues::parse<NimboBarLeftSlotDisplay>(QLatin1String(leftOnly))) << leftOnly;
        EXPECT_FALSE(RawValues::parse<NimboBarRightSlotDisplay>(QLatin1String(leftOnly))) << leftOnly;
    }
    for (const char* rightOnly : {"sessionCount", "agent", "lever"}) {
        EXPECT_FALSE(RawValues::parse<NimboBarLeftSlotDisplay>(QLatin1String(rightOnly))) << rightOnly;
        EXPECT_TRUE(RawValues::parse<NimboBarRightSlotDisplay>(QLatin1String(rightOnly))) << rightOnly;
    }
}

TEST(NimboBarVocabularies, ExpandedModulesDetailsSymbolsAndDefaultOrder)
{
    const struct {
        NimboBarExpandedModule module;
        const char* detail;
        const char* symbol;
    } table[] = {
        {NimboBarExpandedModule::lightStrip, "展开岛顶部状态灯效", "light.max"},
        {NimboBarExpandedModule::focusChip, "顶栏番茄钟启停芯片", "timer"},
        {NimboBarExpandedModule::oledPet, "中央屏幕槽与任务文案", "rectangle.inset.filled"},
        {NimboBarExpandedModule::keyPad, "Voice / Approve / Reject / Submit", "keyboard"},
        {NimboBarExpandedModule::magneticBase, "连接、电量与拨杆状态条", "dock.rectangle"},
    };
    // Goes by the table and not by allCases, so a new module needs a row added here by hand to
    // have its detail and symbol checked.
    for (const auto& row : table) {
        EXPECT_EQ(NimboBarExpandedModules::detail(row.module), QString::fromUtf8(row.detail));
        EXPECT_EQ(NimboBarExpandedModules::systemImage(row.module), QLatin1String(row.symbol));
        // Drawn with a glyph of its own, not the fallback.
        EXPECT_TRUE(QivletSymbolTable::codepoint(QLatin1String(row.symbol))) << row.symbol;
    }

    // By default every module is enabled, in allCases order. The range is copied into a QList so
    // that both sides have the same type.
    const auto all = RawValues::allCases<NimboBarExpandedModule>();
    EXPECT_EQ(NimboBarExpandedModules::defaultEnabledOrder(), QList<NimboBarExpandedModule>(all.begin(), all.end()));
}

// The title takes a kind but must not vary with it, because QML reads configPageTitle as a plain
// property without naming a kind.
TEST(NimboBarVocabularies, EveryRestingKindHasTheOneConfigPageTitle)
{
    for (NimboBarRestingStateKind kind : RawValues::allCases<NimboBarRestingStateKind>())
        EXPECT_EQ(NimboBarRestingStateKinds::configPageTitle(kind), QStringLiteral("常驻岛配置"));
}
