#pragma once

#include <QByteArray>
#include <QStringList>

// What the transcription server of the voice failure road answers, one after the
// other (tests/e2e/UserRoadTest.cpp), and the causes the history names for them:
// a server error, the key asked for, a web page, a body cut off on the way, and a
// reply of 200 MB.
namespace VoiceFailureCauses {

inline QStringList inOrder()
{
    return {QStringLiteral("转写服务出错（HTTP 500）"), QStringLiteral("转写服务要求密钥（HTTP 401）：请把密钥存入密钥环"),
            QStringLiteral("转写服务的回复不是转写结果"), QStringLiteral("转写服务的回复中途断开，没有收全"),
            QStringLiteral("转写服务的回复超过 256 KB，已拒绝")};
}

// The text the server gives the retry of the last one, and the retry after the quit.
inline QString retriedText() { return QStringLiteral("the same words again"); }
inline QString textAfterTheQuit() { return QStringLiteral("what was said before the quit"); }

// What the microphone hears at the road's recording `n`: half a second (16 kHz mono
// 16-bit) of its own, so that every recording the server gets can be told apart.
inline QByteArray spokenAt(int n)
{
    QByteArray pcm;
    for (int i = 0; i < 8000; ++i) {
        const int sample = (i * (n + 3)) % 4000 - 2000;
        pcm.append(char(sample & 0xff)).append(char((sample >> 8) & 0xff));
    }
    return pcm;
}

}  // namespace VoiceFailureCauses
