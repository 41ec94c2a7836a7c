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
