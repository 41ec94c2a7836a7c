#pragma once

#include "keyboard/OceanLightConfig.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioPart.h"

#include <QList>

// What differs between the configuration being edited and the one last written to
// the keyboard. Every comparison is field by field and ordered (a reordered mapping
// list or a macro with new step identities counts as changed).
class StudioDirtyRules {
public:
    // `lightPresetChanged`: the light preset differs from the one last written (see
    // lightPresetDiffers); it marks the light bar of every mode.
    // `syncedKnown` false: nobody knows what the keyboard holds, and every part that
    // can be dirty is.
    StudioDirtyRules(const QivletStudioDraft& draft, const QivletStudioDraft& synced, bool lightPresetChanged = false,
                     bool syncedKnown = true)
        : m_draft(draft), m_synced(synced), m_lightPresetChanged(lightPresetChanged), m_syncedKnown(syncedKnown) {}

    // The light preset counts only on the second generation, which writes it.
    static bool lightPresetDiffers(bool firstGeneration, const OceanLightConfig& ocean,
                                   const OceanLightConfig& syncedOcean);

    // One part of one mode; the lever and the magnetic port are never dirty.
    bool partIsDirty(QivletModeSlot mode, QivletStudioPart part) const;
    // The dirty parts of a mode, in the parts' order.
    QList<QivletStudioPart> dirtyParts(QivletModeSlot mode) const;
    // Each differing key, display and light bar of the four modes, plus one for a
    // changed light preset: 0 to 25.
    int dirtyCount() const;

private:
    const QivletStudioDraft& m_draft;
    const QivletStudioDraft& m_synced;
    bool m_lightPresetChanged;
    bool m_syncedKnown;
};
