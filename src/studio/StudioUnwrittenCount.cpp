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
    // No record: nothing was changed since the configuration was taken as written.
    if (!record)
        return 0;
    const QivletStudioDraft draft = store.load().value_or(QivletStudioDraft::defaultDraft());
    const bool firstGeneration =
        defaults.string(QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey)) == QStringLiteral("zv1");
    return StudioDirtyRules(draft, record->draft,
                            StudioDirtyRules::lightPresetDiffers(firstGeneration, OceanLightConfigStore(defaults).load(),
                                                                 record->oceanLightConfig))
        .dirtyCount();
}

}  // namespace StudioUnwrittenCount
