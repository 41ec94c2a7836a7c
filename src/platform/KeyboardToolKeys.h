#pragma once

#include "platform/KeyboardFactoryConfiguration.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>

#include <array>
#include <optional>

class UserDefaults;

// The keys that answer an AI tool's questions: the approve and reject keys (1 and 2)
// of the tool modes (0-2), in the firmware's own terms. Whoever holds the keyboard
// keeps them as the user's configuration has them, so both programs share what is
// configured (published by the studio's store beside the configuration), the
// defaults for a user who never configured any, and the frames that write them.
namespace KeyboardToolKeys {

using Key = KeyboardFactoryConfiguration::Key;

struct Slot {
    int mode = 0;
    int key = 1;
    friend bool operator==(const Slot&, const Slot&) = default;
};
inline constexpr std::array<Slot, 6> kSlots{{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}};

struct Entry {
    Slot slot;
    Key key;
    friend bool operator==(const Entry&, const Entry&) = default;
};
using Entries = QList<Entry>;

// In the application's user defaults: the configured keys, a JSON array of
// {"mode", "key", "hid", "macro", "description"} (hex bytes, the description as the
// keyboard keeps it), one per slot.
inline constexpr const char* kConfiguredKey = "qivlet.keyboard.toolKeys.v1";
// Where the studio keeps its configuration: stored, it is the user's, not the defaults.
inline constexpr const char* kStudioConfigurationKey = "qivlet.studio.draft.v1";

// The current defaults: Return approves ("Yes" in the first mode, else "Accept");
// Escape rejects ("No"; "Reject" elsewhere), Backspace in the second mode.
Entries defaults();

// What the user configured: the published keys; the defaults where no configuration
// is stored; none where one is stored but its keys were never published (an earlier
// version of the studio saved it) or can't be read.
std::optional<Entries> configured(const UserDefaults& defaults);
void publish(UserDefaults& defaults, const Entries& entries);

// The frames that write one key as the studio writes a key (the other layer cleared,
// then the shortcut or the macro, then the description), and the save to flash.
QList<QByteArray> framesFor(const Entry& entry);
QByteArray saveFrame();

// "Mode 1 的 Key3".
QString name(Slot slot);

QJsonArray toJson(const Entries& entries);
// Every slot once, in kSlots order; anything else fails.
std::optional<Entries> fromJson(const QJsonValue& value);

}  // namespace KeyboardToolKeys
