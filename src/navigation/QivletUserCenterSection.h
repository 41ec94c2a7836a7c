#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

#include <array>

// The pages of the user centre.
enum class QivletUserCenterSection { account, settings, usageData, about, help, releaseNotes };

template <>
struct RawValueTable<QivletUserCenterSection> {
    static constexpr std::array<std::pair<QivletUserCenterSection, const char*>, 6> entries{{
        {QivletUserCenterSection::account, "account"},
        {QivletUserCenterSection::settings, "settings"},
        {QivletUserCenterSection::usageData, "usageData"},
        {QivletUserCenterSection::about, "about"},
        {QivletUserCenterSection::help, "help"},
        {QivletUserCenterSection::releaseNotes, "releaseNotes"},
    }};
};

namespace QivletUserCenterSections {
// Title and system symbol of the user centre's section list.
SectionInfo info(QivletUserCenterSection section);
// The sidebar's first group: account, settings, usage data, about.
constexpr std::array<QivletUserCenterSection, 4> primarySections()
{
    return {QivletUserCenterSection::account, QivletUserCenterSection::settings, QivletUserCenterSection::usageData,
            QivletUserCenterSection::about};
}
// The sidebar's second group, under the separator: help, release notes.
constexpr std::array<QivletUserCenterSection, 2> secondarySections()
{
    return {QivletUserCenterSection::help, QivletUserCenterSection::releaseNotes};
}
// The two pages that lead to an outside page.
constexpr bool showsExternalLinkHint(QivletUserCenterSection section)
{
    return section == QivletUserCenterSection::help || section == QivletUserCenterSection::releaseNotes;
}
}  // namespace QivletUserCenterSections
