#pragma once

#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarExpandedModule.h"
#include "island/NimboBarLanguageMode.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarPreferredDisplay.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"

#include <QList>
#include <QString>

#include <optional>

class NimboBarState;

// The island's look-and-behaviour settings in the standard user defaults: no
// instances, no cache; every read applies the setting's default and clamp and never
// writes back. Every writer stores and then posts appearanceDidChangeNotification
// once on the default notification centre, with no user info.
namespace NimboBarIslandAppearanceSettings {

using PreferredDisplay = NimboBarPreferredDisplays::PreferredDisplay;
using LanguageMode = NimboBarLanguageModes::LanguageMode;

inline constexpr double islandWidthMin = 200;
inline constexpr double islandWidthMax = 450;
inline constexpr double islandWidthDefault = 450;

inline constexpr const char* islandWidthKey = "nimbobar.island.islandWidth";
inline constexpr const char* hoverExpandKey = "nimbobar.island.hoverExpandEnabled";
inline constexpr const char* hoverExpandDelayMsKey = "nimbobar.island.hoverExpandDelayMs";
// Written beside the delay by its setter: with it, a stored 1000 is the user's choice.
inline constexpr const char* hoverExpandDelayMsChosenKey = "nimbobar.island.hoverExpandDelayMs.chosen";
inline constexpr const char* autoCollapseOnLeaveKey = "nimbobar.island.autoCollapseOnLeave";
inline constexpr const char* hapticFeedbackKey = "nimbobar.island.hapticFeedbackEnabled";
inline constexpr const char* preferredDisplayKey = "nimbobar.island.preferredDisplay";
inline constexpr const char* languageModeKey = "nimbobar.island.languageMode";
inline constexpr const char* suppressForegroundNotificationsKey = "nimbobar.island.suppressForegroundNotifications";
inline constexpr const char* replyInCompletionCardKey = "nimbobar.island.replyInCompletionCard";
inline constexpr const char* compactLightStripEnabledKey = "nimbobar.island.compactLightStripEnabled";
inline constexpr const char* enabledExpandedModulesKey = "nimbobar.island.enabledExpandedModules";
inline constexpr const char* editingStateKindKey = "nimbobar.island.editingStateKind";
inline constexpr const char* previewSessionCountKey = "nimbobar.island.previewSessionCount";
inline constexpr const char* rightSlotKeyPrefix = "nimbobar.island.rightSlot.";
inline constexpr const char* leftSlotKeyPrefix = "nimbobar.island.leftSlot.";

inline constexpr const char* appearanceDidChangeNotification = "nimbobar.island.appearanceDidChange";

// Posts appearanceDidChangeNotification; for the other stores and for panes that
// write a key directly.
void postAppearanceDidChange();

// Width of the island shell in points: the default while nothing above 0 is stored,
// else the stored value clamped to min…max. The setter clamps before storing.
double islandWidth();
void setIslandWidth(double points);

// Booleans read true while nothing (or a value of another type) is stored.
bool hoverExpandEnabled();
void setHoverExpandEnabled(bool enabled);
bool autoCollapseOnLeave();
void setAutoCollapseOnLeave(bool enabled);
bool hapticFeedbackEnabled();
void setHapticFeedbackEnabled(bool enabled);
bool suppressForegroundNotifications();
void setSuppressForegroundNotifications(bool enabled);
bool replyInCompletionCard();
void setReplyInCompletionCard(bool enabled);
bool compactLightStripEnabled();
void setCompactLightStripEnabled(bool enabled);

// Milliseconds: below 1 reads 100, and so does a 1000 that this setter did not
// write (an old stored default). The setter stores at least 100.
qint64 hoverExpandDelayMs();
void setHoverExpandDelayMs(qint64 ms);

// Below 1 reads 3; the setter stores at least 1.
qint64 previewSessionCount();
void setPreviewSessionCount(qint64 count);

// Unrecognised stored texts read as the first case.
PreferredDisplay preferredDisplay();
void setPreferredDisplay(PreferredDisplay display);
LanguageMode languageMode();
void setLanguageMode(LanguageMode mode);
NimboBarRestingStateKind editingStateKind();
void setEditingStateKind(NimboBarRestingStateKind kind);

// Per resting kind; unrecognised texts read as the kind's default (right:
// sessionCount while running, else hidden; left: statusLine).
NimboBarRightSlotDisplay rightSlot(NimboBarRestingStateKind kind);
void setRightSlot(NimboBarRightSlotDisplay display, NimboBarRestingStateKind kind);
NimboBarLeftSlotDisplay leftSlot(NimboBarRestingStateKind kind);
void setLeftSlot(NimboBarLeftSlotDisplay display, NimboBarRestingStateKind kind);

// The expanded island's modules in order, normalised: no repeats, and the OLED pet
// always present (third, or last in a shorter list). A stored list that is no
// array of texts, or names no module, reads as the default order.
QList<NimboBarExpandedModule> enabledExpandedModules();
void setEnabledExpandedModules(const QList<NimboBarExpandedModule>& modules);
QList<NimboBarExpandedModule> disabledExpandedModules();
bool isExpandedModuleEnabled(NimboBarExpandedModule module);
// Nothing on success, else the message for the user (and nothing stored or posted).
// An enabled module is slotted in by its place in the default order.
std::optional<QString> setExpandedModuleEnabled(NimboBarExpandedModule module, bool enabled);
// The entries at `offsets` go, in their order, before the entry that stood at
// `destination` (the count: to the end). Offsets outside the list are ignored and
// the destination is clamped to the list.
void moveEnabledExpandedModules(const QList<int>& offsets, int destination);

NimboBarRestingStateKind liveRestingStateKind(bool agentRunning, bool voiceRecording);

// Copies the settings, with the agent and voice situation, into the state, one
// property after another. `agentRunning`: an AI tool is at work, `modePrimary` names
// what works. At rest the capsule reads "NimboBar" and "idle" in every copy, whichever
// copy or daemon holds the keyboard (or none). The capsule's session count is left as
// it is: the preview count is the previews'. Stores and posts nothing.
void sync(NimboBarState& state, bool agentRunning, const QString& modePrimary);

// A capsule model for a preview of `kind`: the slots and count as given, the left
// slot and light strip from the settings when not given, the device fields from
// the state. Stores and posts nothing.
NimboBarCompactNotchModel previewModel(NimboBarRestingStateKind kind, NimboBarRightSlotDisplay rightSlot,
                                       std::optional<NimboBarLeftSlotDisplay> leftSlot, qint64 sessionCount,
                                       const NimboBarState& deviceState, std::optional<bool> lightStripEnabled = {});

}  // namespace NimboBarIslandAppearanceSettings
