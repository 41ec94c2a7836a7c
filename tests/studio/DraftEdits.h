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
