/*
 * Builds the texts of the help page about the canvas for either keyboard generation. The heading,
 * the sentence naming the parts and the hotspot rows all start from the same list of visible
 * parts, so their count and order agree. The static functions take the generation as an argument;
 * an instance stores just that flag and signals its change, upon which bound properties are read
 * again.
 */
#include "app/help/CanvasTopicViewModel.h"

#include "foundation/LinuxWording.h"
#include "keyboard/MagneticModuleType.h"
#include "studio/DeviceGeneration.h"
#include "studio/MagneticModuleInspectorViewModel.h"
#include "studio/QivletModeDraft.h"
#include "studio/StudioPartTable.h"

#include <QStringList>
#include <QVariantMap>

namespace {

// The one place where the flag becomes a generation. The order of this list is the order in which
// the page shows the parts.
QList<QivletStudioPart> partsOf(bool firstGeneration)
{
    return QivletStudioParts::visibleParts(firstGeneration ? DeviceGeneration::zv1 : DeviceGeneration::zv2);
}

// The modules one can attach, as the module grid names them: "拨杆、摇杆、旋钮、滚轮或十字键".
QString moduleNames()
{
    QStringList names;
    for (const MagneticModuleType type : MagneticModuleTypes::attachableCases)
        names << MagneticModuleInspectorViewModel::displayName(type);
    // The last name follows “或” instead of the list comma, so it is taken off before joining.
    // takeLast() needs a non-empty list: at least one module must be attachable.
    const QString last = names.takeLast();
    return names.join(QStringLiteral("、")) + QStringLiteral("或") + last;
}

QString textOf(QivletStudioPart part, bool firstGeneration)
{
    using P = QivletStudioPart;
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new part that has no text yet. The empty string after the switch serves values that match no
    // case.
    switch (part) {
    case P::lightBar:
        return firstGeneration ? QStringLiteral("点亮键盘顶端 8 颗 WS2812 LED；颜色和效果跟随 IDE Hook 状态。")
                               : QStringLiteral("键盘顶端的灯条：在 Inspector 里选灯效预设、调亮度与总开关，画布按所选预设预览。");
    case P::oledDisplay:
        return QStringLiteral("0.96\" IPS 显示；可上传 GIF 动图（160×80, RGB565）。");
    case P::key1:
        return LinuxWording::text(LinuxWording::Text::helpCanvasVoiceKey);
    case P::key2:
        return CanvasTopicViewModel::defaults(QivletKeyRole::approve) + QStringLiteral("。可改成宏序列。");
    case P::key3:
        return CanvasTopicViewModel::defaults(QivletKeyRole::reject) + QStringLiteral("。可改成宏序列。");
    case P::key4:
        return CanvasTopicViewModel::defaults(QivletKeyRole::submit) + QStringLiteral("，可改任意短按 / 长按。");
    case P::toggleSwitch:
        return QStringLiteral("auto 批准 vs manual 批准；详见「虚拟拨杆」章节。");
    case P::magneticPort:
        return QStringLiteral("吸上") + moduleNames()
               + QStringLiteral("模块：在 Inspector 里选模块并模拟它的操作；这一代键盘的拨杆就是其中的拨杆模块，详见「虚拟拨杆」章节。");
    }
    return {};
}

QString symbolOf(QivletStudioPart part)
{
    using P = QivletStudioPart;
    // Six parts have a symbol of their own on this page; the others take the one in the studio's
    // table.
    switch (part) {
    case P::lightBar: return QStringLiteral("rainbow");
    case P::oledDisplay: return QStringLiteral("play.tv");
    case P::key1: return QStringLiteral("mic");
    case P::key2: return QStringLiteral("checkmark.circle");
    case P::key3: return QStringLiteral("xmark.circle");
    case P::key4: return QStringLiteral("delete.left");
    default: return StudioPartTable::info(part).symbol;
    }
}

QString numeral(qsizetype count)
{
    static const QStringList numerals{QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                      QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"),
                                      QStringLiteral("八"), QStringLiteral("九"), QStringLiteral("十")};
    // The list covers zero to ten, so 7 gives “七”, while 11 or a negative count is written in
    // digits.
    return count >= 0 && count < numerals.size() ? numerals[count] : QString::number(count);
}

}  // namespace

void CanvasTopicViewModel::setFirstGeneration(bool first)
{
    // Setting the value already held emits nothing, which spares the bindings a needless re-read
    // of all three texts.
    if (first == m_firstGeneration)
        return;
    m_firstGeneration = first;
    emit generationChanged();
}

QList<CanvasTopicViewModel::Hotspot> CanvasTopicViewModel::hotspots(bool firstGeneration)
{
    QList<Hotspot> rows;
    for (const QivletStudioPart part : partsOf(firstGeneration)) {
        const StudioPartInfo info = StudioPartTable::info(part);
        // A key is named with its role; a part named after what it is needs no second name.
        const QString title = StudioPartTable::keyRole(part) ? info.name + QStringLiteral(" / ") + info.subtitle : info.name;
        rows.append({part, symbolOf(part), title, textOf(part, firstGeneration)});
    }
    return rows;
}

QString CanvasTopicViewModel::partsHeading(bool firstGeneration)
{
    return numeral(partsOf(firstGeneration).size()) + QStringLiteral("大热区");
}

QString CanvasTopicViewModel::partsLine(bool firstGeneration)
{
    QStringList names;
    for (const QivletStudioPart part : partsOf(firstGeneration)) {
        const StudioPartInfo info = StudioPartTable::info(part);
        // Only key1 carries its subtitle here, in full-width brackets; the other parts appear by
        // name alone, even where their hotspot title adds a role.
        names << (part == QivletStudioPart::key1 ? info.name + QStringLiteral("（") + info.subtitle + QStringLiteral("）") : info.name);
    }
    return names.join(QStringLiteral("、")) + QStringLiteral("。点哪个就在右侧 Inspector 看到那个元件的配置。");
}

QVariantList CanvasTopicViewModel::hotspotsValue() const
{
    QVariantList list;
    // The struct is flattened into maps for QML. The keys must stay those listed at the property,
    // since QML looks them up by name.
    for (const Hotspot& row : hotspots(m_firstGeneration))
        list.append(QVariantMap{{QStringLiteral("part"), QivletStudioParts::rawValue(row.part)},
                                {QStringLiteral("symbol"), row.symbol},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("text"), row.text}});
    return list;
}

QString CanvasTopicViewModel::defaults(QivletKeyRole role)
{
    QStringList labels;
    // Only these three modes are asked. A macro key is labelled “宏” whatever its steps are, and
    // the comparison below works on the labels.
    for (const QivletModeSlot mode : {QivletModeSlot::mode0, QivletModeSlot::mode1, QivletModeSlot::mode2}) {
        const QivletKeyDraft key = QivletModeDraft::defaultFor(mode).key(role);
        labels << (key.sendsMacro() ? QStringLiteral("宏") : key.shortcut.displayLabel());
    }
    // The labels agree when the first occurs as often as there are labels. Enter three times
    // counts 3 of 3 and is shown once; Escape, Backspace, Escape counts 2 of 3, so all are listed
    // in mode order.
    const bool same = labels.count(labels.first()) == labels.size();
    return same ? QStringLiteral("默认 ") + labels.first() : QStringLiteral("依 Mode 默认：") + labels.join(QStringLiteral(" / "));
}
