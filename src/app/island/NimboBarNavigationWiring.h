#pragma once

#include <functional>

class NimboBarState;
class StudioSpeechService;

// Fills the island state's navigation, key and sound callbacks, replacing what
// they held: the open-main-window callback runs `reopenMain`; the five open
// callbacks and the approve and reject keys run it and then send the studio to
// their section (both keys to "approve": the island never rejects anything); the
// record key toggles `speech`'s dictation (held weakly; once it is gone the key does
// nothing); the lever key does nothing; the sound plays the interaction sound
// unless it is muted. The island controller's callbacks (hover, compact, appear)
// stay as they are.
void wireNimboBarNavigation(NimboBarState& state, std::function<void()> reopenMain, StudioSpeechService* speech);
