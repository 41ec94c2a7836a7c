#pragma once

#include <QtGlobal>

// Written into every keyboard event the voice services post themselves, so that
// the voice relay's key tap recognises them and lets them pass.
inline constexpr qint64 kSyntheticEventUserData = 0x5149564C45545350;  // "QIVLETSP"
