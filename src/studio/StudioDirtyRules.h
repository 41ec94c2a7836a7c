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
    StudioDirtyRules(const QivletStudioDraft& draft, const QivletStudioDraft& synced)
        : m_draft(draft), m_synced(synced) {}

    // One part of one mode; the lever and the magnetic port are never dirty, and the
    // light preset plays no part in the light bar's mark.
    bool partIsDirty(QivletModeSlot mode, QivletStudioPart part) const;
    // The dirty parts of a mode, in the parts' order.
    QList<QivletStudioPart> dirtyParts(QivletModeSlot mode) const;
    // Each differing key, display and light bar of the four modes, plus one for a
    // changed light preset on the second generation: 0 to 25.
    int dirtyCount(bool firstGeneration, const OceanLightConfig& ocean, const OceanLightConfig& syncedOcean) const;

private:
    const QivletStudioDraft& m_draft;
    const QivletStudioDraft& m_synced;
};
