#pragma once

#include "support/HexBytes.h"

#include <QByteArray>
#include <QList>

// The factory configuration as the keyboard must receive it from a studio write.
namespace DefaultConfigurationFrames {

inline QByteArray ascii(const char* text) { return QByteArray(text).toHex(); }

// The frames among `frames` that carry `command`.
inline QList<QByteArray> withCommand(const QList<QByteArray>& frames, quint8 command)
{
    QList<QByteArray> out;
    for (const QByteArray& f : frames)
        if (f.size() > 2 && quint8(f[2]) == command)
            out << f;
    return out;
}

// The factory configuration's 54 frames, as the keyboard must receive them.
inline QList<QByteArray> defaultConfigurationFrames()
{
    QList<QByteArray> frames;
    const char* modes[] = {"00", "01", "02", "03"};
    for (int m = 0; m < 4; ++m) {
        const QByteArray mm = modes[m];
        auto key = [&](const char* kk, const QByteArray& body) { frames << hex("AABB73" + body.left(2) + mm + kk + body.mid(2) + "CCDD"); };
        // Voice: F18, "Record".
        key("00", "74");
        key("00", "736D");
        key("00", "75" + ascii("Record"));
        // Approve: Enter, "Yes" in the Claude Code mode and "Accept" elsewhere.
        key("01", "74");
        key("01", "7328");
        key("01", "75" + ascii(m == 0 ? "Yes" : "Accept"));
        // Reject: Backspace in Cursor, Escape elsewhere ("No" in the Claude Code mode).
        key("02", "74");
        key("02", m == 1 ? "732A" : "7329");
        key("02", "75" + ascii(m == 0 ? "No" : "Reject"));
        // Submit: Backspace.
        key("03", "74");
        key("03", "732A");
        key("03", "75" + ascii("Backspace"));
    }
    for (const char* mm : modes)
        frames << hex(QByteArray("AABB84") + mm + "0A100C0103060C0500CCDD");
    frames << hex("AABB8523CCDD") << hex("AABB04CCDD");
    return frames;
}

// What follows them on the second generation: preset 1 at 85 %, its effect 0D on
// every state of the four modes, brightness, save, the effect shown, the read-back.
inline QList<QByteArray> defaultLightPresetFrames()
{
    QList<QByteArray> preset;
    for (const char* mm : {"00", "01", "02", "03"})
        preset << hex(QByteArray("AABB84") + mm + "0D0D0D0D0D0D0D0D0D CCDD");
    preset << hex("AABB8555CCDD") << hex("AABB04CCDD") << hex("AABB910DCCDD") << hex("AABB00CCDD");
    return preset;
}

}  // namespace DefaultConfigurationFrames
