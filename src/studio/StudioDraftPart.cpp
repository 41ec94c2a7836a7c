/*
 * Turns parts into the texts shown to the user. label() names one part, joined() shortens a list
 * of names, and unwrittenLabels() names what StudioDirtyRules finds different between the
 * configuration and the synced one.
 */
#include "studio/StudioDraftPart.h"

#include "studio/StudioDirtyRules.h"
#include "studio/StudioPartTable.h"

QString StudioDraftPart::label() const
{
    return StudioPartTable::info(part).name + QStringLiteral(" · Mode ") + QString::number(QivletModeSlots::rawValue(mode) + 1);
}

QString StudioDraftPart::labels(const QList<StudioDraftPart>& parts, int shown)
{
    QStringList names;
    for (const StudioDraftPart& p : parts)
        names << p.label();
    return joined(names, shown);
}

QString StudioDraftPart::joined(const QStringList& labels, int shown)
{
    QString text = labels.mid(0, shown).join(QStringLiteral("、"));
    // The number is the total, not the remainder: five labels with `shown` at 3 give the first
    // three and then "等 5 项". With exactly three, nothing is added.
    if (labels.size() > shown)
        text += QStringLiteral(" 等 %1 项").arg(labels.size());
    return text;
}

QStringList StudioDraftPart::unwrittenLabels(const QivletStudioDraft& draft, const QivletStudioDraft& synced,
                                             bool lightPresetChanged, bool syncedKnown)
{
    // The parts as they differ themselves: the light preset marks every light bar, but
    // counts once, on its own.
    const StudioDirtyRules parts(draft, synced, false, syncedKnown);
    QStringList labels;
    for (QivletModeSlot mode : QivletModeSlots::allCases)
        for (QivletStudioPart part : parts.dirtyParts(mode))
            labels << StudioDraftPart{mode, part}.label();
    if (lightPresetChanged)
        labels << QStringLiteral("海洋预设");
    return labels;
}
