#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class JourneyUser;

// The journeys a user takes through the whole application, by name. The journey
// program (`qivlet-journey <name>`) runs one in the application it starts; the test
// of each road (tests/e2e/UserRoadTest.cpp) prepares the user's desktop for it and
// checks what lies outside the application (the keyboard's frames, the files).
namespace Journeys {

using Journey = std::function<void(JourneyUser&)>;

// The journey of that name; empty when there is none.
Journey named(const QString& name);
QStringList names();

// First start on a fresh home: the onboarding, its steps and the studio after it.
void firstStart(JourneyUser& user);
// The studio on a first-generation keyboard that holds its pictures, the onboarding
// done: key 2 of the first mode gets a shortcut by key capture and a description, a
// light state another effect, and 写入键盘 writes it all.
void studioEdit(JourneyUser& user);
// The studio started again after that: it shows what was written, nothing changed.
void studioReopen(JourneyUser& user);
// The studio on a keyboard that refuses a picture's upload: key 1 of the first mode
// gets a description, the display a higher speed, 写入键盘 fails and the changes stay
// marked; then the application is killed, as a crash or the system would end it.
void studioWriteFails(JourneyUser& user);
// The application started again after that, the keyboard taking uploads again: the
// changes are still marked and counted, and 写入键盘 writes them.
void studioWriteAfterRestart(JourneyUser& user);
// The agent tab's one-click linkage on a fresh desktop, then Claude Code's events
// through the hook command it installed: a tool's use lights the keyboard and the
// island, a permission request is answered as the keyboard's lever says.
void agentLinkage(JourneyUser& user);
// The same on a desktop whose systemctl --user cannot reach a user instance: the
// linkage pane says so at once with what to do, the press installs the hooks and no
// unit and says why (the tool's words behind 详情), and the keyboard, shown so, stays
// with the application.
void agentLinkageWithoutSystemd(JourneyUser& user);
// The same desktop with the daemon started by hand: one press installs the hooks and
// hands that daemon the keyboard, every view says so, and a tool's event lights it.
void agentLinkageHandStarted(JourneyUser& user);
// A fresh desktop, a keyboard as it ships and a daemon started by hand: the linkage
// reads ready only once the keyboard's Claude Code reject key (as shipped, it picks
// Claude Code's auto mode) has been written, and one press of 一键启用联动 gets there.
// scripts/check-ai-tools takes it before it presses the keyboard's keys into the tools.
void linkageOnAKeyboardAsItShips(JourneyUser& user);
// Dictation from the keyboard's voice key into another application's focused text
// field, with a spoken phrase for the microphone: the text lands there and in the
// voice tab's history.
void voiceDictation(JourneyUser& user);
// Dictations with a transcription server that fails each in its own way (see
// VoiceFailureCauses.h): each is kept in the history at once with its cause and its
// recording, without a 200 MB reply costing memory; the history's retry sends the
// last one again and its text fills the record. Then one the server never answers,
// cut short by the journey's quit.
void voiceFailuresAreKept(JourneyUser& user);
// The program started again after that: the interrupted recording is listed, and
// its retry gets its text.
void voiceRecordingKeptOverAQuit(JourneyUser& user);
// The plug-in market's install from a package file, approved, the plug-in running and
// called, then moved to the Trash.
void plugins(JourneyUser& user);
// A plug-in in the plug-in folder that leaves a helper in a session of its own (see
// DetachingPlugin.h): its reaper killed, nothing of it is left and its row says it
// stopped; 重新加载 runs it again, and the program's quit at the journey's end ends it.
void pluginReaperKilled(JourneyUser& user);
// A live-state file as an older build leaves it (at work a moment ago, no sessions) with
// no presence lock and no daemon answering: the island rests.
void olderDaemonsLiveState(JourneyUser& user);
// The user centre's sign-in against the cloud service, the profile, the sign-out.
void account(JourneyUser& user);
// The studio standing alone (QIVLET_STUDIO_PRESENTATION=standalone): each of its
// sheets opened from its window and closed.
void standaloneSheets(JourneyUser& user);
// The device page's rename on the keyboard the application holds: a name the agent
// could not find refused with the reason, then one it can find shown everywhere at once.
void keyboardRename(JourneyUser& user);
// The application started again after the keyboard was renamed elsewhere to a name
// only its identity finds: it is connected again; then its lever moves, on a desktop
// without a notification service: each move once in the window and the island, no
// window of its own.
void keyboardFoundAgain(JourneyUser& user);
// A failed write (the keyboard answers no command), the main window closed with its × and
// opened again from the island's gear, the keyboard dropping and coming back, and another
// failed write while the program starts on another desktop: the alert says why, the
// program runs on.
void writeFailsAfterReopen(JourneyUser& user);
// A failed write, the keyboard answering again, 完成编辑 in the failure's alert and the
// program started on another desktop: the program runs on, and the next write reaches the keyboard.
void writeFailsThenEditingEnds(JourneyUser& user);
// With a daemon started by hand: a write, 完成编辑 hands the keyboard to it, the keyboard
// drops and the daemon connects it again, "Yes4" typed into the key's description, Tab,
// the disabled 写入键盘 clicked while the program starts on another desktop: it runs on.
void writeRefusedWhileTheAgentHolds(JourneyUser& user);

// With a daemon beside the application: the studio shown borrows the keyboard from
// it (the journey's end then quits the application as its menu does).
void studioBorrowsTheKeyboard(JourneyUser& user);
// The same, then 写入键盘 and 完成编辑: the daemon holds the keyboard again, and a
// Stop hook run meanwhile lights it.
void studioHandsTheKeyboardBack(JourneyUser& user);

// Another copy of the program holds the keyboard (on $QIVLET_JOURNEY_HOLDER_DISPLAY): this
// one connects nothing, says which copy holds it, and refuses the write. With that copy's
// process in $QIVLET_JOURNEY_HOLDER_PID, the journey then ends it (SIGTERM): this copy
// takes the keyboard, and its status line no longer says the other holds it.
void anotherCopyHoldsTheKeyboard(JourneyUser& user);
// Two copies of one user, this one holding the keyboard: it keeps an edit of its own
// (key 2), waits until the file $QIVLET_JOURNEY_OTHER_DONE is there (the other copy
// kept an edit of key 1 and quit), then writes: the keyboard gets both, and the result
// names what came from the other copy.
void holderWritesWhatTheOtherKept(JourneyUser& user);
// The other copy of the same: while the first holds the keyboard it keeps an edit of
// key 1 ("Unwritten1"); the status menu's quit asks first and names it, with the first
// copy's kept edit of key 2 beside it.
void otherCopyKeepsAChange(JourneyUser& user);
// Two copies of one user, with a daemon run by hand; this one holds the keyboard claim:
// it selects Mode 1's key 4, writes and hands the keyboard back to the daemon with
// 完成编辑; once the file $QIVLET_JOURNEY_OTHER_READY is there (the other copy came up
// and looked), it keeps key 4's description "A4" without taking the keyboard back, and
// waits until the file $QIVLET_JOURNEY_OTHER_DONE is there.
void holderHandsBackThenSaves(JourneyUser& user);
// The other copy of the same, started after the hand-back: it says the daemon holds the
// keyboard (in its write bar, status line, card and island) and the other copy
// ($QIVLET_JOURNEY_HOLDER_DISPLAY) the editing, names the keyboard as last read, then
// says the other copy's save of key 4 came in until its own next edit.
void secondCopyAfterAHandBack(JourneyUser& user);
// With the daemon beside it stopped (its process $QIVLET_JOURNEY_DAEMON_PID): the studio's
// request for the keyboard times out and says so with a retry; the daemon resumed, its late
// answer completes the hand-over and key 2's new description is written.
void studioAsksAStoppedDaemon(JourneyUser& user);
// With a daemon run by hand: the device page's owner choice gives the keyboard to the
// application and back to the daemon, twice.
void devicePageOwnerBothWays(JourneyUser& user);
// The keyboard refused the daemon's write of the tool keys: the studio's status line says
// so; the keyboard takes commands again (the journey clears its faults), key 2's new
// description is written with the keys, and the line no longer says it.
void refusedToolKeysAreSaid(JourneyUser& user);

// A stopped process ($QIVLET_JOURNEY_LOCK_HOLDER_PID) holds the settings file's lock:
// key 2's new description shows as it is typed, the status line says another window
// saves, and nothing is saved without the lock; the holder resumed (SIGCONT), it lets
// go and the description is saved.
void settingsLockHeldElsewhere(JourneyUser& user);

// A stored configuration that could not be read was set aside, and the daemon cannot
// write its live-state file (a folder there): the studio's status line and the linkage
// page say so.
void whatCannotBeStoredIsSaid(JourneyUser& user);

}  // namespace Journeys
