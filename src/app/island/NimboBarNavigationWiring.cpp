/*
 * Fills the island state's callback slots with closures that bring up the main window and route
 * the studio to a section. The closures own copies of what they need, so they stay usable after
 * this call returns.
 */
#include "app/island/NimboBarNavigationWiring.h"

#include "app/island/NimboBarIslandSoundSettings.h"
#include "island/NimboBarState.h"
#include "navigation/StudioNavigationRouter.h"
#include "studio/StudioSpeechService.h"

#include <QPointer>

void wireNimboBarNavigation(NimboBarState& state, std::function<void()> reopenMain, StudioSpeechService* speech)
{
    // Builds one closure per section. An empty `reopenMain` is skipped and the navigation still
    // runs; otherwise the window is reopened first, then the router is told the section.
    const auto navigate = [reopenMain](StudioNavigationSection section) {
        return [reopenMain, section] {
            if (reopenMain)
                reopenMain();
            StudioNavigationRouter::navigate(section);
        };
    };
    state.onOpenMainWindow = reopenMain;
    state.onIslandInteractionSound = [] { NimboBarIslandSoundSettings::playInteractionIfEnabled(); };
    state.onOpenVoiceAgent = navigate(StudioNavigationSection::voiceAgent);
    state.onOpenDevice = navigate(StudioNavigationSection::device);
    state.onOpenApprove = navigate(StudioNavigationSection::approve);
    state.onOpenOLED = navigate(StudioNavigationSection::oled);
    state.onOpenVoice = navigate(StudioNavigationSection::voice);
    // The QPointer turns null when the service is destroyed, so a late key press finds null
    // instead of a dangling pointer. Passing a null `speech` has the same effect.
    state.onKeyRecord = [speech = QPointer<StudioSpeechService>(speech)] {
        if (speech)
            speech->toggleRecordingFromVoiceKey();
    };
    state.onKeyApprove = navigate(StudioNavigationSection::approve);
    state.onKeyReject = navigate(StudioNavigationSection::approve);
    state.onKeySwitch = nullptr;
}
