#pragma once

#include "studio/MacroStep.h"
#include "studio/QivletKeyRole.h"
#include "studio/ShortcutBinding.h"
#include "studio/VoicePreset.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One programmable key of a mode. It plays its macro when the macro has steps and
// sends its shortcut otherwise.
struct QivletKeyDraft {
    QivletKeyRole role = QivletKeyRole::voice;
    ShortcutBinding shortcut;
    QList<MacroStep> macro;
    QString description;  // the label the keyboard shows (sent as at most 20 ASCII characters)
    std::optional<VoicePreset> voicePreset;  // the voice key's only

    bool sendsMacro() const { return !macro.isEmpty(); }

    // One line for the canvas and the inspector: the voice preset's name on a voice
    // key that has one, else "宏：" and the macro's label, else the shortcut's label.
    QString displaySummary() const;

    // Writes every field; "voicePreset" is left out when there is none.
    QJsonObject toJson() const;
    // "role", "shortcut" and "description" are required; "macro" absent gives no
    // steps; a "voicePreset" that is not one of the eight names fails.
    static std::optional<QivletKeyDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const QivletKeyDraft&, const QivletKeyDraft&) = default;
};
