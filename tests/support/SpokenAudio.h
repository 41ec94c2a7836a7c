#pragma once

#include <QByteArray>
#include <QString>

// Speech made at test time: `text` spoken by flite's 16 kHz voice into a WAV in
// `folder`, returned as its samples (16 kHz mono signed 16-bit little-endian).
// Empty when flite is missing or its file is not of that form.
QByteArray spokenAudio(const QString& text, const QString& folder);
