#pragma once

#include <QString>

// The text of the question before the application quits: what the quit closes, and
// the changes the keyboard has not got when there are any.
namespace QuitQuestion {

// `closes` says what closes; `unwritten` is StudioUnwrittenCount::stored() (-1: not
// known to be written).
QString message(const QString& closes, int unwritten);

}  // namespace QuitQuestion
