#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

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
// The two pages that lead to an outside page.
constexpr bool showsExternalLinkHint(QivletUserCenterSection section)
{
    return section == QivletUserCenterSection::help || section == QivletUserCenterSection::releaseNotes;
}
}  // namespace QivletUserCenterSections
