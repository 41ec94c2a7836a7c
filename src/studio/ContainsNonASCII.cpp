/*
 * Stops at the first UTF-16 unit above 127; empty text gives false.
 */
#include "studio/ContainsNonASCII.h"

#include <algorithm>

bool containsNonASCII(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; });
}
