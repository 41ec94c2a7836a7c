/*
 * Describes the preview pages as nested variant maps and lists that a view can draw without
 * knowing the routes. The small helpers build rows and cards, and title and cards pick the content
 * by route. The maps hold texts and row kinds only; the current values of switches and the counter
 * come from QivletDynamicIslandSettingsPaneModel.
 */
#include "app/island/QivletDynamicIslandPreviewPages.h"

#include <QVariantMap>

namespace QivletDynamicIslandPreviewPages {

namespace {

using Route = QivletDynamicIslandSettingsRoute;

// Titles are decoded as UTF-8 because they hold Chinese text. The list order of `rows` is kept.
QVariantMap card(const char* title, const QVariantList& rows)
{
    return {{QStringLiteral("title"), QString::fromUtf8(title)}, {QStringLiteral("rows"), rows}};
}

// The common base of every row; the helpers below add their own keys to it. `kind` is an ASCII
// identifier, so Latin-1 is enough.
QVariantMap row(const char* kind, const char* title)
{
    return {{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("title"), QString::fromUtf8(title)}};
}

QVariantMap placeholder(const char* title, const char* detail)
{
    QVariantMap r = row("placeholder", title);
    r.insert(QStringLiteral("detail"), QString::fromUtf8(detail));
    return r;
}

// `tint` is passed on as a colour name, not a colour, so a new name also needs support where the
// row is drawn.
QVariantMap session(const char* title, const char* badge, const char* tint)
{
    QVariantMap r = row("session", title);
    r.insert(QStringLiteral("badge"), QString::fromUtf8(badge));
    r.insert(QStringLiteral("tint"), QString::fromLatin1(tint));
    return r;
}

// The kind is a parameter because the hover and sound switches share this shape and differ in the
// setting they act on.
QVariantMap switchRow(const char* kind, const char* title, const char* subtitle)
{
    QVariantMap r = row(kind, title);
    r.insert(QStringLiteral("subtitle"), QString::fromUtf8(subtitle));
    return r;
}

}  // namespace

QString title(Route route)
{
    switch (route) {
    case Route::agentSessions: return QStringLiteral("Agent 会话");
    case Route::display: return QStringLiteral("显示");
    case Route::sound: return QStringLiteral("声音详情");
    // A new route falls through to an empty title with no compiler warning, and cards has the same
    // default, so a new preview page needs a case in both.
    default: return {};
    }
}

QVariantList cards(Route route)
{
    switch (route) {
    case Route::agentSessions:
        // The three sessions are fixed samples. The sessionCount row carries no number, and
        // changing the count does not change how many samples are listed.
        return {card("即将推出", {placeholder("会话列表规则", "按 Agent / 状态筛选、排序与聚合展示，后续版本接入。")}),
                card("预览占位", {session("Claude · editing", "运行中", "orange"),
                                  session("Cursor · composer", "等待", "accentBlue"),
                                  session("Codex · terminal", "空闲", "secondaryText")}),
                card("右槽计数（调试）", {row("sessionCount", "预览会话数")})};
    case Route::display:
        // The switch row is the only one on this page tied to a setting, through its kind
        // "hoverSwitch"; the placeholders are plain text.
        return {card("即将推出", {placeholder("信息密度", "紧凑 / 标准 / 详细等布局选项，后续版本可配置。"),
                                  placeholder("展开面板细节", "模块间距、字号与对齐等显示微调入口占位。")}),
                card("临时调试", {switchRow("hoverSwitch", "悬停时展开", "正式入口在「展开岛 → 交互」；此处仅作联调占位。")})};
    case Route::sound:
        // The texts of "soundSwitch" are fixed here, while its state is the model's soundOn.
        return {card("提示音", {switchRow("soundSwitch", "展开/收起音效", "与「通用 → 声音」同步")}),
                card("即将推出", {placeholder("自定义提示音", "按交互类型选择系统音或自定义文件。"),
                                  placeholder("音量与均衡", "独立于系统音量的灵动岛提示音调节。")})};
    default: return {};
    }
}

}  // namespace QivletDynamicIslandPreviewPages
