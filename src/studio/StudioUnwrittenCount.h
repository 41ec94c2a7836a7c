#pragma once

#include <QStringList>

class UserDefaults;

// How many changes of the stored configuration the keyboard has not got, as the
// studio would count them on its next showing: the configuration against the record
// of the last write, with the light preset on the second generation. Read from the
// stores alone, so that it holds without a studio (the quit question asks it).
namespace StudioUnwrittenCount {

// 0 when nothing was changed since a write; -1 when the record of the keyboard
// cannot be read, so that nothing is known to be written.
int stored(UserDefaults& defaults);
// What those changes are (StudioDraftPart::unwrittenLabels); none when nothing is
// known to be unwritten or nothing can be known.
QStringList storedLabels(UserDefaults& defaults);

}  // namespace StudioUnwrittenCount
