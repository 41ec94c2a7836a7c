#pragma once

#include "studio/QivletModeDraft.h"
#include "studio/QivletModeSlot.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The whole studio configuration. The modes are kept as read: nothing forces four
// entries, an order or one entry per slot; the accessors take a slot's first entry.
struct QivletStudioDraft {
    QList<QivletModeDraft> modes;

    // The four factory modes in slot order; built once per run.
    static const QivletStudioDraft& defaultDraft();

    // The first mode of the slot; the slot's default when there is none (not added).
    QivletModeDraft draft(QivletModeSlot slot) const;
    // Replaces the first mode of the same slot; appends the mode when none has it,
    // so an edit of a missing mode is kept.
    void updateMode(const QivletModeDraft& mode);

    // {"modes": [...]}
    QJsonObject toJson() const;
    // "modes" is required; its elements are read in order, with no completion. One
    // bad element anywhere fails the whole configuration.
    static std::optional<QivletStudioDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    // The stored form: compact JSON.
    QByteArray toJsonBytes() const;
    static std::optional<QivletStudioDraft> fromJsonBytes(const QByteArray& bytes, QString* error = nullptr);

    friend bool operator==(const QivletStudioDraft&, const QivletStudioDraft&) = default;
};
