#include "studio/StudioUnwrittenCount.h"

#include "foundation/UserDefaults.h"
#include "keyboard/OceanLightConfigStore.h"
#include "studio/QivletStudioStore.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioDirtyRules.h"

namespace StudioUnwrittenCount {

int stored(UserDefaults& defaults)
{
    const QivletStudioStore store(defaults);
    bool unreadable = false;
    const std::optional<StudioSyncRecord> record = store.loadSyncRecord(&unreadable);
    if (unreadable)
        return -1;
    // No record: the keyboard holds what it shipped with.
    const StudioSyncRecord keyboard = record.value_or(StudioSyncRecord::asShipped());
    const QivletStudioDraft draft = store.load().value_or(QivletStudioDraft::defaultDraft());
    const bool firstGeneration =
        defaults.string(QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey)) == QStringLiteral("zv1");
    return StudioDirtyRules(draft, keyboard.draft,
                            StudioDirtyRules::lightPresetDiffers(firstGeneration, OceanLightConfigStore(defaults).load(),
                                                                 keyboard.oceanLightConfig))
        .dirtyCount();
}

}  // namespace StudioUnwrittenCount
