/*
 * Gives a key code a readable name, trying the fixed table of named keys, then the letters, then a
 * numbered fallback, so the result is never empty.
 */
#include "voice/VoiceKeyCodes.h"

#include <utility>

namespace VoiceKeyCodes {
namespace {

// The arrows are not ASCII, so these names must be read as UTF-8.
constexpr std::pair<quint16, const char*> kKeyNames[] = {
    {36, "Return"}, {48, "Tab"}, {49, "Space"}, {51, "Delete"}, {53, "Escape"}, {57, "CapsLock"},
    {117, "ForwardDelete"}, {123, "←"}, {124, "→"}, {125, "↓"}, {126, "↑"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"}, {98, "F7"}, {100, "F8"},
    {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"},
    {106, "F16"}, {64, "F17"}, {79, "F18"}, {80, "F19"}};

}  // namespace

QString keyName(quint16 keyCode)
{
    for (const auto& [code, name] : kKeyNames)
        if (code == keyCode)
            return QString::fromUtf8(name);
    // Letters: the a-z row of the HID table.
    for (int i = 0; i < 26; ++i)
        if (kFromHidUsage[static_cast<size_t>(i)] == keyCode)
            return QString(QChar(u'A' + i));
    return QStringLiteral("Key %1").arg(keyCode);
}

}  // namespace VoiceKeyCodes
