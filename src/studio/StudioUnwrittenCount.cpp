#include "studio/StudioUnwrittenCount.h"

#include "foundation/UserDefaults.h"
#include "keyboard/OceanLightConfigStore.h"
#include "studio/QivletStudioStore.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioDirtyRules.h"
#include "studio/StudioDraftPart.h"

#include <functional>

namespace {

// Calls `count` with what the stores hold (the configuration, what the keyboard holds,
// whether the light preset differs from the one last written); -1 when the record of
// the keyboard cannot be read.
using Count = std::function<int(const QivletStudioDraft& draft, const QivletStudioDraft& synced, bool presetChanged)>;
int withStoredRules(UserDefaults& defaults, const Count& count)
{
    const QivletStudioStore store(defaults);
    bool unreadable = false;
    const std::optional<StudioSyncRecord> record = store.loadSyncRecord(&unreadable);
    if (unreadable)
        return -1;
    // No record: the keyboard holds what it shipped with.
    const StudioSyncRecord keyboard = record.value_or(StudioSyncRecord::asShipped());
    // Read only: a count taken on the way out writes nothing (no migration is saved).
    const QivletStudioDraft draft = store.peek().value_or(QivletStudioDraft::defaultDraft());
    const bool firstGeneration =
        defaults.string(QString::fromLatin1(QivletStudioViewModel::kPreviewGenerationKey)) == QStringLiteral("zv1");
    return count(draft, keyboard.draft,
                 StudioDirtyRules::lightPresetDiffers(firstGeneration, OceanLightConfigStore(defaults).load(),
                                                      keyboard.oceanLightConfig));
}

}  // namespace

namespace StudioUnwrittenCount {

int stored(UserDefaults& defaults)
{
    return withStoredRules(defaults, [](const QivletStudioDraft& draft, const QivletStudioDraft& synced, bool presetChanged) {
        return StudioDirtyRules(draft, synced, presetChanged).dirtyCount();
    });
}

QStringList storedLabels(UserDefaults& defaults)
{
    QStringList labels;
    withStoredRules(defaults, [&labels](const QivletStudioDraft& draft, const QivletStudioDraft& synced, bool presetChanged) {
        labels = StudioDraftPart::unwrittenLabels(draft, synced, presetChanged, true);
        return int(labels.size());
    });
    return labels;
}

}  // namespace StudioUnwrittenCount
