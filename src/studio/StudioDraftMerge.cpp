/*
 * Merges two configurations that grew out of one base, judging each pair of mode and part on its
 * own. merge() walks editableParts(), asks differs() which sides moved, and lets takePart() copy a
 * part over where only `theirs` did. The result starts as a copy of `mine`, so whatever the walk
 * passes over stays as `mine` has it.
 */
#include "studio/StudioDraftMerge.h"

#include "studio/StudioPartTable.h"

namespace StudioDraftMerge {

QList<StudioDraftPart> editableParts()
{
    QList<StudioDraftPart> parts;
    for (QivletModeSlot mode : QivletModeSlots::allCases)
        for (QivletStudioPart part : QivletStudioParts::allCases)
            if (part != QivletStudioPart::toggleSwitch && part != QivletStudioPart::magneticPort)
                parts.append({mode, part});
    return parts;
}

bool differs(const QivletStudioDraft& a, const QivletStudioDraft& b, const StudioDraftPart& part)
{
    const QivletModeDraft left = a.draft(part.mode);
    const QivletModeDraft right = b.draft(part.mode);
    switch (part.part) {
    case QivletStudioPart::lightBar:
        return left.lightBar != right.lightBar;
    case QivletStudioPart::oledDisplay:
        return left.oled != right.oled;
    case QivletStudioPart::toggleSwitch:
    case QivletStudioPart::magneticPort:
        return false;
    default: {
        // The cases above leave the keys, so the role is dereferenced unchecked. A new part
        // without a key role needs a case of its own here and in takePart().
        const QivletKeyRole role = *StudioPartTable::keyRole(part.part);
        return left.key(role) != right.key(role);
    }
    }
}

void takePart(QivletStudioDraft& into, const QivletStudioDraft& from, const StudioDraftPart& part)
{
    QivletModeDraft mode = into.draft(part.mode);
    const QivletModeDraft source = from.draft(part.mode);
    switch (part.part) {
    case QivletStudioPart::lightBar:
        mode.lightBar = source.lightBar;
        break;
    case QivletStudioPart::oledDisplay:
        mode.oled = source.oled;
        break;
    case QivletStudioPart::toggleSwitch:
    case QivletStudioPart::magneticPort:
        return;
    default:
        mode.updateKey(source.key(*StudioPartTable::keyRole(part.part)));
    }
    // `mode` is a copy; the change reaches `into` only through this call.
    into.updateMode(mode);
}

Result merge(const QivletStudioDraft& base, const QivletStudioDraft& mine, const QivletStudioDraft& theirs)
{
    Result result{mine, {}, {}};
    if (theirs == base || theirs == mine)
        return result;
    for (const StudioDraftPart& part : editableParts()) {
        // A part that `theirs` left alone, or that both sides brought to the same value, needs no
        // decision. For a speed of 10 in the base, 15 in `mine` and 20 in `theirs` is a conflict
        // that keeps 15, 10 and 20 takes 20, and 20 and 20 is skipped here.
        if (!differs(theirs, base, part) || !differs(theirs, mine, part))
            continue;
        if (differs(mine, base, part)) {
            result.conflicts.append(part);
        } else {
            takePart(result.draft, theirs, part);
            result.taken.append(part);
        }
    }
    return result;
}

}  // namespace StudioDraftMerge
