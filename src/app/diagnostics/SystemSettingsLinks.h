#pragma once

#include "platform/SystemSettingsOpener.h"
#include "platform/SystemSettingsPanes.h"

#include <QString>
#include <QStringList>

// The settings panes that the permission views open (SystemSettingsLinks::bluetooth
// and the rest), the lists they try, and the two ways of trying them.
namespace SystemSettingsLinks {

using namespace SystemSettingsPanes;

// Bluetooth, Microphone, Speech recognition, Siri, Keyboard, Privacy.
QStringList generalList();
// Bluetooth, Input monitoring, Accessibility, Microphone, Speech recognition,
// Siri, Keyboard, Privacy.
QStringList combinedList();

// A text that makes an address: a valid URL with a scheme.
bool isAddress(const QString& text);

// Tries the addresses in order, skipping texts that are no address, and stops at
// the first that opens: `done(true)`. `done(false)` when none opened; an empty
// list asks the opener nothing. `opener` must outlive the attempt.
void openFirstAvailable(SystemSettingsOpener& opener, const QStringList& addresses,
                        SystemSettingsOpener::Completion done = {});

// The last resort: the combined list (as far as the opener takes its entries to
// the privacy settings as a whole), and when none of it opens, the settings
// application itself.
void openCombinedPrivacySettings(SystemSettingsOpener& opener, SystemSettingsOpener::Completion done = {});

// openFirstAvailable(), then openCombinedPrivacySettings() when nothing opened;
// `done` says whether either opened.
void openFirstAvailableOrCombined(SystemSettingsOpener& opener, const QStringList& addresses,
                                  SystemSettingsOpener::Completion done = {});

}  // namespace SystemSettingsLinks
