#pragma once

#include "keyboard/LabeledCommand.h"
#include "studio/QivletKeyRole.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"

#include <QList>
#include <QString>

// The command list a keyboard write sends for a configuration: every key's
// binding and description, then the light mappings, then one brightness.
namespace StudioCommandList {

// "Mode 1" to "Mode 4".
QString modeTitle(QivletModeSlot slot);
// "语音键", "确认键", "取消键", "删除键".
QString roleName(QivletKeyRole role);

// For the modes in the given order: per key (voice, approve, reject, submit) the
// clearing of the layer it does not use, its shortcut or macro and its description;
// then each mode's nine light-state effects (0x01 for a state without a mapping);
// then the first mode's brightness alone.
QList<LabeledCommand> commandsForModes(const QivletStudioDraft& draft, const QList<QivletModeSlot>& modes);

// One key's commands as a write sends them: the clearing of the layer it does not
// use, its shortcut or macro, its description.
QList<LabeledCommand> commandsForKey(QivletModeSlot slot, const QivletKeyDraft& key);

// The last entry of a write: store everything in the keyboard's flash.
LabeledCommand saveAllEntry();

}  // namespace StudioCommandList
