#pragma once

#include "studio/MacroStep.h"
#include "studio/QivletKeyDraft.h"
#include "studio/QivletKeyRole.h"
#include "studio/QivletLightBarDraft.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletOLEDDraft.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One mode: its keys (normally one per role), its display and its light bar.
struct QivletModeDraft {
    QivletModeSlot mode = QivletModeSlot::mode0;
    QList<QivletKeyDraft> keys;
    QivletOLEDDraft oled;
    QivletLightBarDraft lightBar;

    // The factory configuration of a slot: keys voice, approve, reject, submit in that
    // order, the slot's default display (its animation looked up now) and the default
    // light bar.
    static QivletModeDraft defaultFor(QivletModeSlot slot);

    // The Claude Code mode's reject macro of earlier versions: Down, Down, Enter with
    // 15 ms pauses. It picks the third choice of Claude Code's permission dialog,
    // which now approves, so the default reject key is Escape (which refuses in the
    // current dialog and the older one) and the migration mends this macro. Built
    // once per run, so its step identities stay the same for the whole run.
    static const QList<MacroStep>& claudeNoMacroSteps();

    // The first key of that role; the slot's default key of the role when there is none.
    QivletKeyDraft key(QivletKeyRole role) const;
    // Replaces the first key of the same role; appends the key when none has it, so
    // an edit of a missing key is kept.
    void updateKey(const QivletKeyDraft& key);

    // {"mode": 0-3, "keys": [...], "oled": {...}, "lightBar": {...}}
    QJsonObject toJson() const;
    // "mode" and "keys" are required; a missing "oled" gives the slot's default
    // display and a missing "lightBar" the default light bar. Missing keys are not
    // added here.
    static std::optional<QivletModeDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const QivletModeDraft&, const QivletModeDraft&) = default;
};
