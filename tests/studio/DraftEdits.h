#pragma once

#include "studio/QivletStudioDraft.h"

#include <functional>

// The configuration with one key of one mode edited.
inline QivletStudioDraft withKey(QivletStudioDraft draft, QivletModeSlot slot, QivletKeyRole role,
                                 const std::function<void(QivletKeyDraft&)>& edit)
{
    QivletModeDraft mode = draft.draft(slot);
    QivletKeyDraft key = mode.key(role);
    edit(key);
    mode.updateKey(key);
    draft.updateMode(mode);
    return draft;
}

// The configuration with the display of one mode edited.
inline QivletStudioDraft withDisplay(QivletStudioDraft draft, QivletModeSlot slot,
                                     const std::function<void(QivletOLEDDraft&)>& edit)
{
    QivletModeDraft mode = draft.draft(slot);
    edit(mode.oled);
    draft.updateMode(mode);
    return draft;
}
