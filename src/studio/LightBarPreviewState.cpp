/*
 * Finds a preview state's name and light state in one table indexed by the enum's numeric value.
 */
#include "studio/LightBarPreviewState.h"

#include "foundation/EnumCases.h"

namespace LightBarPreviewStates {

namespace {

struct PreviewRow {
    const char* name;
    IDEState state;
};

// Rows must follow the enum's declaration order: stopped has the value 2 and so reads the third
// row. Reordering only one side would pair states with wrong names.
constexpr std::array<PreviewRow, 4> kPreviewRows{{
    {"aiRunning", IDEState::preToolUse},
    {"waitingApproval", IDEState::permissionRequest},
    {"stopped", IDEState::stop},
    {"taskCompleted", IDEState::taskCompleted},
}};

}  // namespace

QString rawValue(LightBarPreviewState state)
{
    return QString::fromLatin1(kPreviewRows[std::size_t(state)].name);
}

std::optional<LightBarPreviewState> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](LightBarPreviewState s) { return kPreviewRows[std::size_t(s)].name; }, raw);
}

IDEState ideState(LightBarPreviewState state)
{
    return kPreviewRows[std::size_t(state)].state;
}

}  // namespace LightBarPreviewStates
