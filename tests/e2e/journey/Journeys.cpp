/*
 * Finds a journey's function by its name and lists the names there are. One table pairs the names
 * with the functions; the lookup and the listing both read it, so that a name listed is a name
 * that can be found.
 */
#include "Journeys.h"

#include <utility>

namespace {

// A new journey needs a row here besides its declaration in Journeys.h, or it cannot be started by
// name. The rows' order is the order in which names() returns them.
const std::pair<const char*, Journeys::Journey> kJourneys[] = {
    {"first-start", Journeys::firstStart},
    {"studio-edit", Journeys::studioEdit},
    {"studio-reopen", Journeys::studioReopen},
    {"studio-write-fails", Journeys::studioWriteFails},
    {"studio-write-after-restart", Journeys::studioWriteAfterRestart},
    {"agent-linkage", Journeys::agentLinkage},
    {"agent-linkage-without-systemd", Journeys::agentLinkageWithoutSystemd},
    {"agent-linkage-hand-started", Journeys::agentLinkageHandStarted},
    {"linkage-on-a-keyboard-as-it-ships", Journeys::linkageOnAKeyboardAsItShips},
    {"voice-dictation", Journeys::voiceDictation},
    {"voice-failures-are-kept", Journeys::voiceFailuresAreKept},
    {"voice-recording-kept-over-a-quit", Journeys::voiceRecordingKeptOverAQuit},
    {"plugins", Journeys::plugins},
    {"plugin-reaper-killed", Journeys::pluginReaperKilled},
    {"older-daemons-live-state", Journeys::olderDaemonsLiveState},
    {"account", Journeys::account},
    {"standalone-sheets", Journeys::standaloneSheets},
    {"keyboard-rename", Journeys::keyboardRename},
    {"keyboard-found-again", Journeys::keyboardFoundAgain},
    {"studio-borrows-the-keyboard", Journeys::studioBorrowsTheKeyboard},
    {"studio-hands-the-keyboard-back", Journeys::studioHandsTheKeyboardBack},
    {"write-fails-after-reopen", Journeys::writeFailsAfterReopen},
    {"write-fails-then-editing-ends", Journeys::writeFailsThenEditingEnds},
    {"write-refused-while-the-agent-holds", Journeys::writeRefusedWhileTheAgentHolds},
    {"another-copy-holds-the-keyboard", Journeys::anotherCopyHoldsTheKeyboard},
    {"holder-writes-what-the-other-kept", Journeys::holderWritesWhatTheOtherKept},
    {"other-copy-keeps-a-change", Journeys::otherCopyKeepsAChange},
    {"holder-hands-back-then-saves", Journeys::holderHandsBackThenSaves},
    {"second-copy-after-a-hand-back", Journeys::secondCopyAfterAHandBack},
    {"studio-asks-a-stopped-daemon", Journeys::studioAsksAStoppedDaemon},
    {"device-page-owner-both-ways", Journeys::devicePageOwnerBothWays},
    {"refused-tool-keys-are-said", Journeys::refusedToolKeysAreSaid},
    {"settings-lock-held-elsewhere", Journeys::settingsLockHeldElsewhere},
    {"what-cannot-be-stored-is-said", Journeys::whatCannotBeStoredIsSaid},
};

}  // namespace

namespace Journeys {

Journey named(const QString& name)
{
    // The comparison is exact, case included: "account" finds its journey, "Account" does not.
    // Were a name entered twice, the first row would win.
    for (const auto& [journeyName, journey] : kJourneys)
        if (name == QLatin1String(journeyName))
            return journey;
    // An empty std::function, which throws std::bad_function_call when called: the caller has to
    // test it before running it.
    return {};
}

// Built anew from the table at each call, so that a row added there is listed without a change
// here.
QStringList names()
{
    QStringList all;
    for (const auto& [journeyName, journey] : kJourneys)
        all << QLatin1String(journeyName);
    return all;
}

}  // namespace Journeys
