#pragma once

#include "keyboard/OLEDUploadError.h"

#include <ostream>

// Failed expectations show the error's text.
inline void PrintTo(const OLEDUploadError& error, std::ostream* os)
{
    *os << error.description().toStdString();
}
