/*
 * Compares the edited draft with the last synced one, per part and as a total. The object holds
 * references to both drafts, so they must outlive it and it sees their current contents. An
 * unknown synced state makes the comparable parts dirty whatever the drafts say.
 */
#include "studio/StudioDirtyRules.h"

#include "studio/StudioPartTable.h"

bool StudioDirtyRules::lightPresetDiffers(bool firstGeneration, const OceanLightConfig& ocean,
                                          const OceanLightConfig& syncedOcean)
{
    return !firstGeneration && ocean != syncedOcean;
}

bool StudioDirtyRules::partIsDirty(QivletModeSlot mode, QivletStudioPart part) const
{
    const QivletModeDraft now = m_draft.draft(mode);
    const QivletModeDraft then = m_synced.draft(mode);
    switch (part) {
    case QivletStudioPart::lightBar:
        return !m_syncedKnown || m_lightPresetChanged || now.lightBar != then.lightBar;
    case QivletStudioPart::oledDisplay:
        return !m_syncedKnown || now.oled != then.oled;
    case QivletStudioPart::toggleSwitch:
    case QivletStudioPart::magneticPort:
        return false;
    // The parts left over are the keys; a new part without a key role needs its own case, since
    // the optional is dereferenced unchecked.
    default: {
        const QivletKeyRole role = *StudioPartTable::keyRole(part);
        return !m_syncedKnown || now.key(role) != then.key(role);
    }
    }
}

QList<QivletStudioPart> StudioDirtyRules::dirtyParts(QivletModeSlot mode) const
{
    QList<QivletStudioPart> parts;
    for (QivletStudioPart part : QivletStudioParts::allCases)
        if (partIsDirty(mode, part))
            parts.append(part);
    return parts;
}

int StudioDirtyRules::dirtyCount() const
{
    int count = 0;
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        const QivletModeDraft now = m_draft.draft(slot);
        const QivletModeDraft then = m_synced.draft(slot);
        for (QivletKeyRole role : QivletKeyRoles::allCases)
            count += !m_syncedKnown || now.key(role) != then.key(role);
        count += !m_syncedKnown || now.oled != then.oled;
        count += !m_syncedKnown || now.lightBar != then.lightBar;
    }
    // The preset adds one in total, although partIsDirty() marks all four light bars for it: at
    // most 4 * (4 + 1 + 1) + 1 = 25.
    return count + int(m_lightPresetChanged);
}
