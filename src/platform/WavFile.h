#pragma once

#include <QByteArray>

// RIFF WAVE files of the form the speech recognisers take.
namespace WavFile {

// The samples of a WAVE file of 16 kHz mono signed 16-bit PCM; empty for anything else.
QByteArray samples16kMono(const QByteArray& wav);
// A WAVE file of those samples.
QByteArray of16kMono(const QByteArray& pcm);

}  // namespace WavFile
