#pragma once

#include <QString>

class UserDefaults;

// Keeps a stored value that could not be read under a key beside it
// ("<key>.backup"), so that a later save never loses it. The most recent
// unreadable value is the one kept.
namespace UnreadableValueBackup {

QString backupKey(const QString& key);

// Copies the value under `key` to its backup key and logs `reason`; does nothing
// when there is no value or the backup already holds the same one.
void keep(UserDefaults& defaults, const QString& key, const QString& reason);

}  // namespace UnreadableValueBackup
