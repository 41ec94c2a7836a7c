#pragma once

#include "keyboard/OceanLightConfig.h"
#include "studio/QivletStudioDraft.h"
#include "studio/StudioUploadedDisplays.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the keyboard holds as far as the studio wrote it: the configuration and the
// light preset of the last successful write (with the light bars its light-preset
// writes took since), and the displays uploaded since by writes that did not end.
// Kept beside the configuration so that a restart knows what is still unwritten.
struct StudioSyncRecord {
    QivletStudioDraft draft;
    OceanLightConfig oceanLightConfig;
    StudioUploadedDisplays uploadedSinceSync;

    // A keyboard as it ships, before the studio first wrote it: its factory
    // configuration (StudioFactoryKeys::shippedDraft), the default light preset and
    // nothing uploaded.
    static StudioSyncRecord asShipped();

    // {"draft": ..., "oceanLightConfig": ..., "uploadedSinceSync": ...}, compact.
    QByteArray toJsonBytes() const;
    // All three members required; one bad member fails the whole record.
    static std::optional<StudioSyncRecord> fromJsonBytes(const QByteArray& bytes, QString* error = nullptr);

    friend bool operator==(const StudioSyncRecord&, const StudioSyncRecord&) = default;
};
