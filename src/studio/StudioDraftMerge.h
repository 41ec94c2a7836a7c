#pragma once

#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioPart.h"

#include <QList>
#include <QString>
#include <QStringList>

// One editable part of one mode (a key, the display or the light bar), as the
// changes of two copies of the application are brought together.
struct StudioDraftPart {
    QivletModeSlot mode = QivletModeSlot::mode0;
    QivletStudioPart part = QivletStudioPart::key1;

    // "Key 1 · Mode 1", as the status bar names the part being edited.
    QString label() const;
    // At most `shown` labels joined by "、", then "等 N 项" for all of them.
    static QString labels(const QList<StudioDraftPart>& parts, int shown = 3);
    static QString joined(const QStringList& labels, int shown = 3);
    // The labels of what the keyboard has not got, one per change StudioDirtyRules
    // counts (dirtyCount()) for the same arguments: each part that differs, in mode
    // order, then "海洋预设" for a changed light preset.
    static QStringList unwrittenLabels(const QivletStudioDraft& draft, const QivletStudioDraft& synced,
                                       bool lightPresetChanged, bool syncedKnown);
    friend bool operator==(const StudioDraftPart&, const StudioDraftPart&) = default;
};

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
