#pragma once

#include "platform/KeyboardToolKeys.h"

#include <QString>

#include <optional>

class UserDefaults;

// What the tool keys (KeyboardToolKeys) of the keyboard written last hold, whichever
// program wrote them, and how the last try at them ended; kept in the application's
// user defaults so that the studio and the daemon agree on what the keyboard holds.
struct KeyboardToolKeyRecord {
    static constexpr const char* kKey = "qivlet.keyboard.toolKeysWritten.v1";

    QString keyboard;  // its identifier (on Linux its Bluetooth address)
    // Its keys as last written; none while nothing went through to it.
    std::optional<KeyboardToolKeys::Entries> keys;
    QString failure;  // why the last try did not go through; empty when it did

    // None when nothing is stored or it can't be read.
    static std::optional<KeyboardToolKeyRecord> load(const UserDefaults& defaults);
    void save(UserDefaults& defaults) const;

    // A write of `keys` to `keyboard` went through, or failed for `reason`; the
    // keys written before stay known after a failure on the same keyboard.
    static void recordWritten(UserDefaults& defaults, const QString& keyboard, const KeyboardToolKeys::Entries& keys);
    static void recordFailure(UserDefaults& defaults, const QString& keyboard, const QString& reason);

    // Whether a connection to `keyboard` writes the keys: the record does not name it
    // as written (nothing recorded, another keyboard, or its last try failed).
    static bool needsWrite(const std::optional<KeyboardToolKeyRecord>& record, const QString& keyboard);

    friend bool operator==(const KeyboardToolKeyRecord&, const KeyboardToolKeyRecord&) = default;
};
