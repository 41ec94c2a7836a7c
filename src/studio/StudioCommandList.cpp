/*
 * Turns draft settings into an ordered list of keyboard commands, each paired with the text shown
 * for it. addKey() yields three commands per key, and both public builders use it, so a single-key
 * write matches that key's part of a full one. A full list for one mode has 4 * 3 key commands,
 * one light mapping and one brightness, 14 in all; for four modes it is 48 + 4 + 1 = 53. Neither
 * builder adds the save command: the caller appends saveAllEntry() last.
 */
#include "studio/StudioCommandList.h"

#include "keyboard/LightEffectStyle.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/SanitizedASCII.h"
#include "studio/MacroSteps.h"

#include <algorithm>

namespace {

void addKey(QList<LabeledCommand>& out, QivletModeSlot slot, const QivletKeyDraft& key)
{
    const quint8 mode = QivletModeSlots::rawValue(slot);
    const quint8 index = QivletKeyRoles::rawValue(key.role);
    const QString prefix = StudioCommandList::modeTitle(slot) + u' ' + StudioCommandList::roleName(key.role);
    // A macro takes precedence: when the draft holds both, the shortcut is not written. The unused
    // layer is cleared before the other is filled, so an old binding does not remain beside the
    // new one.
    if (key.macro.isEmpty()) {
        out.append({QivletCommand::setKeyMacro(mode, index, {}), QStringLiteral("清除 ") + prefix + QStringLiteral(" 宏层（将写入快捷键）")});
        const QByteArray hid = key.shortcut.hidCodes();
        // With no key codes both layers end up cleared, leaving the key unbound.
        if (hid.isEmpty())
            out.append({QivletCommand::setKeyMapping(mode, index, {}), QStringLiteral("清除 ") + prefix + QStringLiteral(" 快捷键")});
        else
            out.append({QivletCommand::setKeyMapping(mode, index, hid),
                        QStringLiteral("写入 ") + prefix + QStringLiteral(" 快捷键: ") + key.shortcut.displayLabel()});
    } else {
        out.append({QivletCommand::setKeyMapping(mode, index, {}), QStringLiteral("清除 ") + prefix + QStringLiteral(" 快捷键层（将写入宏）")});
        out.append({QivletCommand::setKeyMacro(mode, index, MacroSteps::flattenedBytes(key.macro)),
                    QStringLiteral("写入 ") + prefix + QStringLiteral(" 宏: ") + MacroSteps::displaySummary(key.macro)});
    }
    // The sanitized copy serves the label alone; the command is given the draft's own text.
    const QString shown = sanitizedASCII(key.description, QivletCommand::descriptionLimit);
    out.append({QivletCommand::setKeyDescription(mode, index, key.description),
                QStringLiteral("写入 ") + prefix + QStringLiteral(" 描述: ") + (shown.isEmpty() ? QStringLiteral("空白") : shown)});
}

QByteArray stateEffects(const QivletLightBarDraft& lightBar)
{
    QByteArray effects;
    // A byte's position stands for its state, so the effects must follow allCases, not the order
    // of the mappings.
    for (IDEState state : IDEStates::allCases) {
        // If a state is mapped twice, the first mapping wins.
        const auto it = std::find_if(lightBar.stateMappings.begin(), lightBar.stateMappings.end(),
                                     [state](const QivletLightStateDraft& m) { return m.state == state; });
        effects.append(char(it == lightBar.stateMappings.end() ? 0x01 : LightEffectStyles::firmwareEffectByte(it->effect)));
    }
    return effects;
}

}  // namespace

namespace StudioCommandList {

// Titles count from 1: raw value 0 reads "Mode 1".
QString modeTitle(QivletModeSlot slot) { return QStringLiteral("Mode ") + QString::number(QivletModeSlots::rawValue(slot) + 1); }

QString roleName(QivletKeyRole role)
{
    switch (role) {
    case QivletKeyRole::voice: return QStringLiteral("语音键");
    case QivletKeyRole::approve: return QStringLiteral("确认键");
    case QivletKeyRole::reject: return QStringLiteral("取消键");
    case QivletKeyRole::submit: return QStringLiteral("删除键");
    }
    return {};
}

QList<LabeledCommand> commandsForModes(const QivletStudioDraft& draft, const QList<QivletModeSlot>& modes)
{
    QList<LabeledCommand> out;
    for (QivletModeSlot slot : modes) {
        const QivletModeDraft mode = draft.draft(slot);
        for (QivletKeyRole role : QivletKeyRoles::allCases)
            addKey(out, slot, mode.key(role));
    }
    // A second loop puts the light mappings after the keys of all the modes.
    for (QivletModeSlot slot : modes)
        out.append({QivletCommand::setLightMapping(QivletModeSlots::rawValue(slot), stateEffects(draft.draft(slot).lightBar)),
                    QStringLiteral("灯效映射 ") + modeTitle(slot)});
    // first() needs a non-empty list; an empty one yields no commands at all.
    if (!modes.isEmpty()) {
        // The model keeps brightness within 1-100; the byte never carries more.
        const int brightness = std::clamp(draft.draft(modes.first()).lightBar.brightness, 1, 100);
        out.append({QivletCommand::setBrightness(quint8(brightness)), QStringLiteral("亮度 ") + QString::number(brightness) + u'%'});
    }
    return out;
}

QList<LabeledCommand> commandsForKey(QivletModeSlot slot, const QivletKeyDraft& key)
{
    QList<LabeledCommand> out;
    addKey(out, slot, key);
    return out;
}

LabeledCommand saveAllEntry() { return {QivletCommand::saveConfig(), QStringLiteral("保存全部配置到设备")}; }

}  // namespace StudioCommandList
