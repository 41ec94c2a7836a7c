/*
 * Checks the market's values without opening a window: plain structs go in, and the records,
 * texts, pills and colours made from them are compared. A runtime snapshot turns into records
 * through fromSnapshot, and a record into a pill or a row of named values. Pills carry their tint
 * as a name, which the theme later resolves to a colour. The theme tests create a TestAppearance
 * before the theme and switch the mode or the desktop preference through it.
 */
#include "../ui/ColorAssertions.h"
#include "../ui/TestAppearance.h"

#include "app/pluginmarket/FlowPermissionChipsModel.h"
#include "app/pluginmarket/QivletInstalledPluginsStore.h"
#include "app/pluginmarket/QivletPluginMarketCatalog.h"
#include "app/pluginmarket/QivletPluginMarketPaneModel.h"
#include "app/pluginmarket/QivletPluginMarketTheme.h"
#include "plugins/PluginRuntimeSnapshot.h"
#include "ui/QivletSystemColors.h"

#include <QFontInfo>

#include <gtest/gtest.h>

// The market's values: the catalogue and its shelf, the records made from the
// runtime's snapshot, the status pills, the approval message, the chip grid and
// the theme.

namespace {

using InstalledPlugin = QivletInstalledPluginsStore::InstalledPlugin;
using ItemStatus = QivletPluginMarketItem::Status;

// Only the id and the status differ between these items; the other fields are filler, so a case
// depends on those two alone.
QivletPluginMarketItem item(const char* id, ItemStatus status) { return {id, id, "0.1.0", {}, {}, {}, status, "keyboard"}; }

QStringList ids(const QList<QivletPluginMarketItem>& items)
{
    QStringList list;
    for (const auto& i : items)
        list << i.id;
    return list;
}

}  // namespace

TEST(PluginMarketCatalog, HoldsTheThreeItemsAndFeaturesTheOneInDevelopment)
{
    const auto& items = QivletPluginMarketCatalog::items();
    ASSERT_EQ(ids(items), (QStringList{"dev.qivlet.dorrel-keypad", "dev.qivlet.example.typescript", "dev.qivlet.example.lever-counter"}));
    // Both calls must return the same list, not equal copies, so a reference to it keeps pointing
    // at the one catalogue.
    EXPECT_EQ(&items, &QivletPluginMarketCatalog::items());
    EXPECT_EQ(items[0].name, "Dorrel Portable Keypad");
    EXPECT_EQ(items[0].permissions.size(), 7);
    EXPECT_FALSE(items[0].permissions.contains("host/unregisterGlobalHotkey"));
    EXPECT_EQ(items[1].summary, "TypeScript SDK 示例：握手宿主、读取设备信息与拨杆状态，适合上手插件开发。");
    EXPECT_EQ(items[2].repoPath, "sdks/typescript/examples/lever-counter");
    EXPECT_EQ(items[2].systemImage, "switch.2");
    for (const auto& i : items)
        EXPECT_EQ(i.version, "0.1.0");

    EXPECT_EQ(QivletPluginMarketPaneModel::featuredItem(items)->id, "dev.qivlet.dorrel-keypad");
    EXPECT_EQ(ids(QivletPluginMarketPaneModel::shelfItems(items)),
              (QStringList{"dev.qivlet.example.typescript", "dev.qivlet.example.lever-counter"}));
    // The status goes into the row twice: as a fixed key to test against and as the title to show.
    const QVariantMap featured = items[0].toVariant();
    EXPECT_EQ(featured.value("status").toString(), "inDevelopment");
    EXPECT_EQ(featured.value("statusTitle").toString(), "开发中");
    EXPECT_EQ(featured.value("permissions").toStringList(), items[0].permissions);
}

TEST(PluginMarketCatalog, FeaturedItemAndShelfOfOtherCatalogues)
{
    struct Case {
        const char* what;
        QList<QivletPluginMarketItem> catalogue;
        QString featured;  // empty: none
        QStringList shelf;
    };
    // The first item in development is featured, or the first item of all if none is. The shelf
    // keeps the order and leaves out by id, not by position: in the last case the third entry
    // shares the id "a" and goes too, so only "b" remains. A second item in development, like "c",
    // stays on the shelf.
    const Case cases[] = {
        {"empty", {}, "", {}},
        {"no item in development: the first", {item("a", ItemStatus::example), item("b", ItemStatus::example)}, "a", {"b"}},
        {"the first in development",
         {item("a", ItemStatus::example), item("b", ItemStatus::inDevelopment), item("c", ItemStatus::inDevelopment)}, "b", {"a", "c"}},
        {"every copy of the featured id is left out",
         {item("a", ItemStatus::inDevelopment), item("b", ItemStatus::example), item("a", ItemStatus::example)}, "a", {"b"}},
    };
    for (const Case& c : cases) {
        const auto featured = QivletPluginMarketPaneModel::featuredItem(c.catalogue);
        // An empty catalogue has no featured item; it is compared as an empty string to match the
        // table.
        EXPECT_EQ(featured ? featured->id : QString(), c.featured) << c.what;
        EXPECT_EQ(ids(QivletPluginMarketPaneModel::shelfItems(c.catalogue)), c.shelf) << c.what;
    }
}

TEST(InstalledPluginsStore, MapsEverySnapshotEntryInOrderWithPlainPaths)
{
    PluginRuntimeSnapshot snapshot;
    // With dev.b ahead of dev.a, a mapping that sorted by id would fail. The first path holds a
    // blank and a Chinese character, which must arrive without being escaped.
    snapshot.plugins = {
        {"dev.b", "Beta", "2.0.0", "/home/u/.local/share/QivletConfig/plugins/插件 b", {"host/log", "host/getInfo"},
         false, false, {}, QString("Plugin process exited with status 3")},
        {"dev.a", "alpha", "1.0.0", "/p/dev.a", {}, true, true, {"tool/run", "tool/stop"}, std::nullopt},
    };
    snapshot.discoveryErrors = {"broken: Invalid plugin manifest: missing id", "other: no plugin.json"};
    // The two lists describe the same folders in the same order: the first puts the folder name
    // before the text, the second keeps the path apart. The expected result joins them by index.
    snapshot.unreadable = {{"/p/broken", "Invalid plugin manifest: missing id"}, {"/p/other", "no plugin.json"}};
    const QivletInstalledPluginsStore::Discovery d = QivletInstalledPluginsStore::fromSnapshot(snapshot);
    ASSERT_EQ(d.plugins.size(), 2);
    // One runtime error becomes three texts: for the library, for the plug-in's own page, and a
    // short reason for the pill. The exit status 3 has to survive in each of them.
    EXPECT_EQ(d.plugins[0], (InstalledPlugin{"dev.b", "Beta", "2.0.0", {"host/log", "host/getInfo"},
                                             "/home/u/.local/share/QivletConfig/plugins/插件 b", false, false, {},
                                             QString("插件「Beta」在运行中退出（退出码 3）。点「刷新」再启动它；反复退出时请检查插件。"),
                                             // Its page has "启用" while it is disabled.
                                             QString("插件「Beta」在运行中退出（退出码 3）。点「启用」再启动它；反复退出时请检查插件。"),
                                             QString("运行中退出（退出码 3）")}));
    EXPECT_EQ(d.plugins[1].methods, (QStringList{"tool/run", "tool/stop"}));
    EXPECT_FALSE(d.plugins[1].error);
    // The runtime's texts as the market tells them: in Chinese, naming the plug-in or its folder.
    EXPECT_EQ(d.errors, (QStringList{"插件「broken」的清单 plugin.json 有误：missing id。修正后点「刷新」。",
                                     "插件「other」出错：no plugin.json"}));
    // Each is listed by its folder, to be fixed or removed.
    EXPECT_EQ(d.unreadable, (QList<QivletInstalledPluginsStore::UnreadableFolder>{
                                {"broken", "/p/broken", d.errors[0]}, {"other", "/p/other", d.errors[1]}}));
    // An absent error differs from an empty one.
    InstalledPlugin withEmptyError = d.plugins[1];
    withEmptyError.error = QString();
    EXPECT_NE(withEmptyError, d.plugins[1]);

    const QVariantMap row = d.plugins[0].toVariant();
    EXPECT_EQ(row.value("directoryPath").toString(), d.plugins[0].directoryPath);
    // The record has an error as well, but being disabled decides the title, as it does for the
    // pill.
    EXPECT_EQ(row.value("statusTitle").toString(), "已停用");
    // In the row an absent error becomes an empty string, so the difference between absent and
    // empty exists in the record only.
    EXPECT_EQ(d.plugins[1].toVariant().value("error").toString(), "");
}

TEST(PluginMarketPill, FirstMatchingRuleWins)
{
    struct Case {
        bool enabled;
        bool loaded;
        std::optional<QString> error;
        QivletPluginMarketPill pill;
        // Declared last and with a default, so that rows without a stop reason can leave it out.
        std::optional<QString> stopReason = std::nullopt;
    };
    // The rules are tried in this order: disabled, loaded, failed, waiting. An enabled, loaded
    // plug-in therefore reads as running even with an old failure still recorded. A stop reason
    // replaces the general failure title, but only once the first two rules have not matched, so a
    // disabled plug-in does not show it.
    const Case cases[] = {
        {false, false, QString("failed"), {"已停用", "secondary"}},
        {false, true, std::nullopt, {"已停用", "secondary"}},  // reloaded while disabled
        {true, true, QString("old failure"), {"运行中", "green"}},
        {true, false, QString("failed"), {"加载失败", "red"}},
        {true, false, QString("stopped"), {"已停止：日志过多", "red"}, QString("日志过多")},
        {false, false, QString("stopped"), {"已停用", "secondary"}, QString("日志过多")},
        {true, false, std::nullopt, {"待加载", "orange"}},
    };
    for (const Case& c : cases) {
        // The other fields keep their defaults, since the pill is expected to depend on these four
        // only.
        InstalledPlugin p;
        p.enabled = c.enabled;
        p.loaded = c.loaded;
        p.error = c.error;
        p.stopReason = c.stopReason;
        EXPECT_EQ(QivletPluginMarketPaneModel::pluginStatusPill(p), c.pill) << qPrintable(c.pill.title);
    }
    // The second value is a colour name, not a colour: "orange" is a system colour, while the
    // accent carries the market's own prefix. The theme's tint accepts both kinds.
    EXPECT_EQ(QivletPluginMarketPill::forStatus(ItemStatus::inDevelopment), (QivletPluginMarketPill{"开发中", "orange"}));
    EXPECT_EQ(QivletPluginMarketPill::forStatus(ItemStatus::example), (QivletPluginMarketPill{"示例", "QivletPluginMarket.accent"}));
}

TEST(PluginMarketApproval, MessageForAnArchiveAnUpdateAndADevelopmentFolder)
{
    const QString warning = "插件会作为未沙箱化的本机子进程运行，可能访问你的文件、网络及其他系统资源。仅安装你信任的来源。";
    // The archive is the base for the other two previews, so each of them differs only in the
    // fields set after its copy.
    PluginInstallPreview archive;
    archive.sourcePath = "/tmp/tool.qivletplugin";
    archive.pluginID = "dev.test.tool";
    archive.name = "Tool";
    archive.version = "1.0.0";
    archive.apiVersion = 1;
    archive.permissions = {"host/log", "host/getSwitchState", "host/pasteText"};
    // Of these 64 hex digits the message shows the first 16, followed by an ellipsis.
    archive.packageSHA256 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

    PluginInstallPreview update = archive;
    update.version = "1.1.0";
    update.apiVersion = 2;
    // An installed version turns the version line into "1.0.0 → 1.1.0"; without one, only the new
    // version is shown. The enabled flag set next leaves no trace in the message.
    update.installedVersion = "1.0.0";
    update.installedEnabled = true;

    PluginInstallPreview folder = archive;
    folder.sourceKind = PluginInstallPreview::SourceKind::DevelopmentFolder;
    // Without permissions or a hash, the two lines stay in the message and say that there are
    // none, so the user is told and not left to notice a gap.
    folder.permissions = {};
    folder.packageSHA256 = std::nullopt;

    EXPECT_EQ(QivletPluginMarketPaneModel::installConfirmationMessage(archive),
              "ID：dev.test.tool\n版本：1.0.0 · API v1\n来源：本地安装包\n权限：host/log、host/getSwitchState、host/pasteText\n"
              "SHA-256：0123456789abcdef…\n\n" + warning);
    EXPECT_EQ(QivletPluginMarketPaneModel::installConfirmationMessage(update),
              "ID：dev.test.tool\n版本：1.0.0 → 1.1.0 · API v2\n来源：本地安装包\n权限：host/log、host/getSwitchState、host/pasteText\n"
              "SHA-256：0123456789abcdef…\n\n" + warning);
    EXPECT_EQ(QivletPluginMarketPaneModel::installConfirmationMessage(folder),
              "ID：dev.test.tool\n版本：1.0.0 · API v1\n来源：开发文件夹（内容未做哈希锁定）\n权限：无 Host API 权限\nSHA-256：无\n\n" + warning);
}

// Columns of at least 120 points, and at least the widest chip, with 6 between them.
TEST(FlowPermissionChips, EqualColumnsAtLeastAsWideAsTheWidestChip)
{
    struct Case {
        qreal width;
        qreal widest;
        int columns;
        qreal columnWidth;
    };
    // The count is (width + 6) / (least + 6) rounded down, but at least 1, where least is the
    // larger of 120 and the widest chip. A width of 246 gives 252 / 126 = 2 columns of (246 - 6) /
    // 2 = 120, and 245 falls just short. With a widest chip of 184, 378 / 190 leaves one column.
    // At 150 the single column is narrower than its chip of 200.
    const Case cases[] = {
        {0, 0, 1, 0},       {100, 0, 1, 100},     {245, 0, 1, 245},     {246, 0, 2, 120},   {371, 0, 2, 182.5},
        {372, 0, 3, 120},   {372, 100, 3, 120},   {372, 121, 2, 183},   {372, 183, 2, 183}, {372, 184, 1, 372},
        {150, 200, 1, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlowPermissionChipsModel::columns(c.width, c.widest), c.columns) << c.width << " " << c.widest;
        EXPECT_DOUBLE_EQ(FlowPermissionChipsModel::columnWidth(c.width, c.widest), c.columnWidth) << c.width << " " << c.widest;
    }
}

// A chip's string may break after a separator only, never inside a name; the
// characters shown stay the string's.
TEST(FlowPermissionChips, AStringMayBreakOnlyAfterASeparator)
{
    // A break is allowed after a slash or a dot, but not at the very end: "host/" gets none, as
    // nothing follows that could move to the next line.
    const std::pair<const char*, const char*> cases[] = {
        {"host/registerGlobalHotkey", "host/|registerGlobalHotkey"},
        {"host/log", "host/|log"},
        {"plugin/initialize", "plugin/|initialize"},
        {"lab.morvu.HUD", "lab.|morvu.|HUD"},
        {"host/", "host/"},
        {"", ""},
    };
    for (const auto& [permission, breaks] : cases) {
        const QString shown = FlowPermissionChipsModel::breakable(QString::fromUtf8(permission));
        // The break mark is the invisible zero width space, shown here as "|" so the table can be
        // read. Both checks work on copies because replace and remove change the string they are
        // called on.
        EXPECT_EQ(QString(shown).replace(QChar(0x200B), QLatin1Char('|')), QString::fromUtf8(breaks)) << permission;
        EXPECT_EQ(QString(shown).remove(QChar(0x200B)), QString::fromUtf8(permission)) << permission;
    }
}

TEST(PluginMarketTheme, EveryColourHasItsNameAndItsLightAndDarkValue)
{
    struct Row {
        QivletPluginMarketTheme::Color member;
        const char* property;
        QColor light;
        QColor dark;
    };
    using C = QivletPluginMarketTheme::Color;
    const Row rows[] = {
        {C::Canvas, "canvas", srgb(0.93, 0.94, 0.96), srgb(0.07, 0.08, 0.10)},
        {C::TileBackground, "tileBackground", QColor(Qt::white), srgb(0.14, 0.15, 0.18)},
        {C::PrimaryText, "primaryText", grey(0, 0.90), grey(1, 0.96)},
        {C::SecondaryText, "secondaryText", grey(0, 0.50), grey(1, 0.48)},
        {C::TertiaryText, "tertiaryText", grey(0, 0.34), grey(1, 0.34)},
        {C::Accent, "accent", srgb(0, 0.48, 1), srgb(0.20, 0.58, 1)},
        {C::Divider, "divider", grey(0, 0.08), grey(1, 0.08)},
        {C::ControlFill, "controlFill", grey(0, 0.05), grey(1, 0.08)},
    };
    // A colour added to the theme without a row in this table fails here instead of going
    // untested.
    ASSERT_EQ(std::size(rows), size_t(QivletPluginMarketTheme::allColors().size()));

    TestAppearance t(QivletAppearanceMode::Light);
    QivletPluginMarketTheme theme;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        EXPECT_EQ(QivletPluginMarketTheme::color(row.member).name(), QStringLiteral("QivletPluginMarket.") + row.property);
        // Each row has to set the light mode again, because the row before it left the appearance
        // dark.
        t.appearance.setModeValue(QivletAppearanceMode::Light);
        // The same colour is reached in two ways: as a property looked up by name, which follows
        // the current appearance, and through tint, which is told the scheme by its second
        // argument.
        EXPECT_TRUE(near(theme.property(row.property).value<QColor>(), row.light));
        EXPECT_TRUE(near(theme.tint(QivletPluginMarketTheme::color(row.member).name(), false), row.light));
        t.appearance.setModeValue(QivletAppearanceMode::Dark);
        EXPECT_TRUE(near(theme.property(row.property).value<QColor>(), row.dark));
        EXPECT_TRUE(near(theme.tint(QivletPluginMarketTheme::color(row.member).name(), true), row.dark));
    }
    // Pill tints that are not the market's own are system colours.
    EXPECT_EQ(theme.tint("green", true), QivletSystemColors::resolve("green", QivletColorScheme::Dark));
    EXPECT_EQ(theme.tint("secondary", false), QivletSystemColors::resolve("secondary", QivletColorScheme::Light));
}

TEST(PluginMarketTheme, ColoursFollowTheAppearanceAndFontsHaveTheirSizes)
{
    // In System mode the theme follows the desktop's preference, which is what the test changes;
    // the tile starts out white, its light value.
    TestAppearance t(QivletAppearanceMode::System);
    QivletPluginMarketTheme theme;
    int changes = 0;
    QObject::connect(&theme, &QivletPluginMarketTheme::colorsChanged, [&] { ++changes; });
    EXPECT_EQ(theme.tileBackground(), QColor(Qt::white));
    t.desktop.setPreference(DesktopColorScheme::Preference::PreferDark);
    // One signal covers all the colours, so a single change of the desktop's preference counts
    // once.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(theme.isDark());
    EXPECT_TRUE(near(theme.tileBackground(), srgb(0.14, 0.15, 0.18)));

    struct Row {
        const char* property;
        int size;
        QFont::Weight weight;
    };
    const Row rows[] = {{"storeTitleFont", 30, QFont::Bold},     {"sectionTitleFont", 16, QFont::DemiBold},
                        {"tileTitleFont", 14, QFont::DemiBold},  {"captionFont", 12, QFont::Normal},
                        {"metaFont", 11, QFont::Normal}};
    for (const Row& row : rows) {
        const QFont font = theme.property(row.property).value<QFont>();
        // Sizes are set in pixels; a font sized in points would report -1 here.
        EXPECT_EQ(font.pixelSize(), row.size) << row.property;
        EXPECT_EQ(font.weight(), row.weight) << row.property;
    }
    // QFontInfo describes the font really found on the machine, not the one asked for, so the
    // result depends on the installed fonts. The family is printed to show which one was picked.
    EXPECT_TRUE(QFontInfo(theme.metaFont()).fixedPitch()) << qPrintable(QFontInfo(theme.metaFont()).family());
    // Equal addresses show that meta() hands out one shared object.
    EXPECT_EQ(&QivletPluginMarketTheme::meta(), &QivletPluginMarketTheme::meta());
}
