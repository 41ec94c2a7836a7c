#pragma once

#include "studio/QivletStudioDraft.h"
#include "studio/StudioDraftPart.h"

#include <QList>

// Brings together two configurations edited apart from one they both started from:
// part by part, a part changed on one side only takes that side's value; a part both
// changed to different values is a conflict and keeps `mine`. The parts are compared
// field by field, as the dirty rules compare them.
namespace StudioDraftMerge {

// The parts that can be edited, in mode order, then in the parts' order.
QList<StudioDraftPart> editableParts();
// Whether the part differs between the two configurations.
bool differs(const QivletStudioDraft& a, const QivletStudioDraft& b, const StudioDraftPart& part);
// `into` with the part as `from` has it.
void takePart(QivletStudioDraft& into, const QivletStudioDraft& from, const StudioDraftPart& part);

struct Result {
    QivletStudioDraft draft;
    // Parts that come from `theirs`.
    QList<StudioDraftPart> taken;
    // Parts both changed to different values: `mine` is kept.
    QList<StudioDraftPart> conflicts;
};
Result merge(const QivletStudioDraft& base, const QivletStudioDraft& mine, const QivletStudioDraft& theirs);

}  // namespace StudioDraftMerge
