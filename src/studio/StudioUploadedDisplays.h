#pragma once

#include "studio/QivletModeSlot.h"
#include "studio/QivletOLEDDraft.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>

#include <optional>

// What each mode's picture slots hold since the last whole successful write, as far
// as this studio sent them: the display of each upload (the write's and the default
// animations'), or nothing known after an upload that failed midway or one of an
// animation other than the display's. A write sends a mode's animation only where its
// slots may hold something other than the display shows, or where the keyboard
// reports them empty.
class StudioUploadedDisplays {
public:
    void recordUpload(QivletModeSlot slot, const QivletOLEDDraft& display);
    // The slots may hold what no display shows: a mix of old and new frames after an
    // upload that failed midway, or an animation other than the display's.
    void recordUnknownContents(QivletModeSlot slot);
    // A whole write succeeded: the keyboard holds the configuration it wrote.
    void clear() { m_sent.clear(); }

    // `lastWritten` is the mode's display in the last successful write; `frameCount`
    // what the keyboard reported for the mode on this connection (none: not read).
    bool needsUpload(QivletModeSlot slot, const QivletOLEDDraft& display, const QivletOLEDDraft& lastWritten,
                     std::optional<int> frameCount) const;

    // {"<mode 0-3>": display, or null where the slots' contents are unknown}.
    QJsonObject toJson() const;
    static std::optional<StudioUploadedDisplays> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const StudioUploadedDisplays&, const StudioUploadedDisplays&) = default;

private:
    QMap<int, std::optional<QivletOLEDDraft>> m_sent;
};
