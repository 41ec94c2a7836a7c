/*
 * Maps each help topic to its title and symbol through one constant table, and finds a topic again
 * from its title.
 */
#include "app/help/HelpTopic.h"

namespace {

struct Entry {
    HelpTopic topic;
    const char* title;  // UTF-8
    const char* symbol;
};

constexpr std::array<Entry, HelpTopics::allCases.size()> kEntries{{
    {HelpTopic::overview, "总览", "sparkles"},
    {HelpTopic::modes, "四个 Mode", "square.grid.3x1.below.line.grid.1x2"},
    {HelpTopic::canvas, "画布与按键", "keyboard"},
    {HelpTopic::toggleSwitch, "虚拟拨杆", "switch.2"},
    {HelpTopic::oled, "LCD 屏幕", "play.tv"},
    {HelpTopic::lightBar, "灯条颜色", "rainbow"},
    {HelpTopic::voice, "语音输入", "mic.circle"},
    {HelpTopic::diagnostics, "权限诊断", "stethoscope"},
    {HelpTopic::faq, "常见问题", "questionmark.bubble"},
}};

constexpr bool inCaseOrder()
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].topic != HelpTopics::allCases[i])
            return false;
    return true;
}
static_assert(inCaseOrder(), "one entry per topic, in the order of the cases");

// Indexes by the enumerator's value, so the table must follow the declaration order of HelpTopic.
// The assertion above compares it with allCases, which therefore has to keep that order too. A
// forgotten last row would be zero-filled, read as `overview` instead of `faq`, and stop the
// build.
const Entry& entryOf(HelpTopic topic) { return kEntries[std::size_t(topic)]; }

}  // namespace

namespace HelpTopics {

QString rawValue(HelpTopic topic) { return QString::fromUtf8(entryOf(topic).title); }

QString symbolName(HelpTopic topic) { return QString::fromLatin1(entryOf(topic).symbol); }

std::optional<HelpTopic> fromRawValue(const QString& raw)
{
    for (const Entry& entry : kEntries)
        if (raw == QString::fromUtf8(entry.title))
            return entry.topic;
    return std::nullopt;
}

}  // namespace HelpTopics
