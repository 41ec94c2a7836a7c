#pragma once

#include "agentmanager/AiToolStatus.h"

#include <QString>

// What the linkage says of one AI tool: why it is not linked yet, and what a
// renewal replaced. Paths under the home folder are written with "~".
namespace AiToolTexts {

// The tool on this machine whose hooks the linkage waits for (AiToolStatus::wanting),
// in a few words that name it and its file; empty for a tool that waits for nothing.
QString wanting(const AiToolStatus& tool);

// Before the install's own words, when it replaced hooks of ours: from an earlier
// build, or running another installation's agent; empty otherwise.
QString replaced(const HookReading& before);

// What follows the tool's name on its badge: " · 未安装" (not on this machine),
// " · 旧版", " · 另一处安装", " · 文件读不了", " · 待信任" (current, not yet trusted);
// empty for current hooks and for none.
QString badgeSuffix(const AiToolStatus& tool);

// The file's path with the home folder written "~".
QString shortPath(const QString& path);

}  // namespace AiToolTexts
