#include "studio/LightBarPreviewState.h"

#include "foundation/EnumCases.h"

namespace LightBarPreviewStates {

namespace {

struct Row {
    const char* name;
    IDEState state;
};

constexpr std::array<Row, 4> kRows{{
    {"aiRunning", IDEState::preToolUse},
    {"waitingApproval", IDEState::permissionRequest},
    {"stopped", IDEState::stop},
    {"taskCompleted", IDEState::taskCompleted},
}};

}  // namespace

QString rawValue(LightBarPreviewState state)
{
    return QString::fromLatin1(kRows[std::size_t(state)].name);
}

std::optional<LightBarPreviewState> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](LightBarPreviewState s) { return kRows[std::size_t(s)].name; }, raw);
}

IDEState ideState(LightBarPreviewState state)
{
    return kRows[std::size_t(state)].state;
}

}  // namespace LightBarPreviewStates
