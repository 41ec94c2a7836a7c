#pragma once

#include "platform/AudioSource.h"

#include <QThread>

#include <memory>

class QAudioSource;
class QIODevice;

// The default audio input through Qt Multimedia. The audio server is asked for
// 16 kHz mono 16-bit and converts to it; the capture runs on a thread of its own,
// which cuts what arrives into 1,024-frame chunks and hands them to the sink.
class QtAudioSource final : public AudioSource {
public:
    QtAudioSource();
    ~QtAudioSource() override;

    QString start(Sink sink) override;
    void stop() override;
    bool isRunning() const override { return m_running; }

private:
    class Capture;

    // Ends the capture thread; the application's quit does it before Qt goes away.
    void shutDown();

    QObject m_context;  // the GUI thread's end of the quit connection
    QThread m_thread;
    Capture* m_capture = nullptr;  // lives on m_thread
    bool m_running = false;
};
