#include "navigation/FeatureCoachTipID.h"

#include "foundation/LinuxWording.h"
#include "foundation/NotificationCenter.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"

#include <iterator>

namespace {

struct Texts {
    const char* title;
    const char* message;  // nullptr: LinuxWording's entry of the tip
    const char* anchorLabel;
    const char* primaryActionTitle;  // nullptr: no shortcut
};

// UTF-8, in declaration order.
constexpr Texts kTexts[] = {
    // Named after the controls as they stand: the sidebar's keyboard card, read as
    // 「我的设备」, opens that page, whose "连接设备" sits in its hint and in its
    // 「基本设置」 card: one path, the second step a page away.
    {"先连接键盘", "改键前先连上键盘：点左下角的键盘卡片，再点「我的设备 › 连接设备」（改键用 Studio 占用蓝牙）。",
     "「我的设备 › 连接设备」", "打开我的设备"},
    {"改完要写入", "先点左侧画布上的按键改绑定；改完务必点右侧底部蓝色「写入键盘」，否则真机不会生效。",
     "右侧底部蓝色「写入键盘」", nullptr},
    // Of the panel under the canvas, whose title reads "Agent 模式": its segments are the modes.
    {"这不是装 Agent",
     "下面 Agent 模式一栏的分段只是键盘 Mode 槽（对应 Claude / Cursor 等）。要装守护、日常控制，请点右侧按钮去「Agent · 联动」。",
     "画布下方 Agent 模式一栏的分段", "去 Agent · 联动"},
    // The assistant answers with or without the linkage: the tip says what waits for it.
    {"先打开联动", "联动还没启用，AI 工具的事件还到不了键盘。请点顶栏「联动」，再点「联动就绪」卡片右侧的「一键启用联动」。",
     "顶部分段「联动」→ 卡片右侧「一键启用联动」", "打开联动页"},
    {"去试录一句话", nullptr,  // from the Linux wording table
     "顶部分段「通用设置」", "打开通用设置"},
    {"权限在这里", nullptr,  // from the Linux wording table
     "本页「权限与隐私」", "展开权限与隐私"},
    {"先调这两个分段", "用顶部「常驻岛」「展开岛」分段调整左右槽与模块。标着“即将推出”或“占位”的条目可先忽略。",
     "顶部分段「常驻岛 / 展开岛」", nullptr},
    {"只管岛上模块", "这里只控制悬停展开后面板上的模块显隐与顺序。改按键映射请回侧栏「硬件设备」。",
     "本页模块开关与排序", "回硬件设备"},
    {"安装尚未开放", "现在可以浏览货架和安装路径。产品页上的「下载」「安装到本机」仍是灰色，尚未开放。",
     "产品页「下载 / 安装到本机」（暂不可点）", nullptr},
};
static_assert(std::size(kTexts) == RawValueTable<FeatureCoachTipID>::entries.size());

const Texts& texts(FeatureCoachTipID tip) { return kTexts[FeatureCoachTipIDs::order(tip)]; }

}  // namespace

namespace FeatureCoachTipIDs {

QString id(FeatureCoachTipID tip) { return RawValues::rawValue(tip); }

std::optional<FeatureCoachTipID> fromRawValue(const QString& raw) { return RawValues::parse<FeatureCoachTipID>(raw); }

int order(FeatureCoachTipID tip) { return static_cast<int>(tip); }

QString title(FeatureCoachTipID tip) { return QString::fromUtf8(texts(tip).title); }
QString message(FeatureCoachTipID tip)
{
    if (const char* message = texts(tip).message)
        return QString::fromUtf8(message);
    return LinuxWording::text(tip == FeatureCoachTipID::voiceEmptyHistory ? LinuxWording::Text::emptyHistoryTip
                                                                          : LinuxWording::Text::permissionsTip);
}
QString anchorLabel(FeatureCoachTipID tip) { return QString::fromUtf8(texts(tip).anchorLabel); }

std::optional<QString> primaryActionTitle(FeatureCoachTipID tip)
{
    if (const char* title = texts(tip).primaryActionTitle)
        return QString::fromUtf8(title);
    return std::nullopt;
}

void performPrimaryAction(FeatureCoachTipID tip)
{
    using namespace StudioNavigationRouter;
    switch (tip) {
    case FeatureCoachTipID::deviceConnect: openDeviceManagement(true); return;
    case FeatureCoachTipID::hardwareModeVsAgent:
    case FeatureCoachTipID::agentLinkageFirst: selectAgentSection(QivletAgentConfigSection::status); return;
    case FeatureCoachTipID::voiceEmptyHistory: selectVoiceSection(QivletVoiceInputConfigSection::general); return;
    case FeatureCoachTipID::userCenterPermissions:
        center().post(QString::fromLatin1(NavigationNotifications::expandUserCenterPermissions));
        return;
    case FeatureCoachTipID::islandLibrary: selectSettingsTab(QivletSettingsTab::hardware); return;
    case FeatureCoachTipID::hardwareBindWrite:
    case FeatureCoachTipID::islandFirst:
    case FeatureCoachTipID::pluginComingSoon: return;
    }
}

}  // namespace FeatureCoachTipIDs
