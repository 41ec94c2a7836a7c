#pragma once

#include <QByteArray>
#include <QString>

// Speech made at test time: `text` spoken by flite's 16 kHz voice into the WAVE
// file "spoken.wav" in `folder`; its path, empty when flite is missing or fails.
QString spokenWave(const QString& text, const QString& folder);
// The same speech as its samples (16 kHz mono signed 16-bit little-endian); empty
// when flite is missing or its file is not of that form.
QByteArray spokenAudio(const QString& text, const QString& folder);
