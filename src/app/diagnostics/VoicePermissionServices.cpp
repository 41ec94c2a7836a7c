/*
 * Bundles the caller's keyboard manager with the shared voice services, the system opener and the
 * standard scheduler; `bleManager` must outlive the returned references.
 */
#include "app/diagnostics/VoicePermissionServices.h"

#include "foundation/Scheduler.h"
#include "platform/SystemSettingsOpener.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

VoicePermissionServices VoicePermissionServices::standard(QivletBLEManager& bleManager)
{
    return {bleManager, VoiceRelayService::shared(), NativeSpeechTranscriptionService::shared(),
            SystemSettingsOpener::system(), Scheduler::standard()};
}
