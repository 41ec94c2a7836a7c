#pragma once

#include <QString>

#include <array>
#include <optional>

// The help centre's topics, in the order of its sidebar. A topic's raw value, and
// its identity, is its title.
enum class HelpTopic { overview, modes, canvas, toggleSwitch, oled, lightBar, voice, diagnostics, faq };

namespace HelpTopics {

inline constexpr std::array<HelpTopic, 9> allCases{
    HelpTopic::overview, HelpTopic::modes,       HelpTopic::canvas, HelpTopic::toggleSwitch, HelpTopic::oled,
    HelpTopic::lightBar, HelpTopic::voice, HelpTopic::diagnostics, HelpTopic::faq};

// "总览", "四个 Mode", ...
QString rawValue(HelpTopic topic);
// The system symbol of its sidebar row.
QString symbolName(HelpTopic topic);
// Exactly one of the nine titles, compared whole; any other text is no topic.
std::optional<HelpTopic> fromRawValue(const QString& raw);

}  // namespace HelpTopics
