#pragma once

#include <QStringView>

// True when any character of the text is above 127; the keyboard shows only ASCII
// in a key's description.
bool containsNonASCII(QStringView text);
