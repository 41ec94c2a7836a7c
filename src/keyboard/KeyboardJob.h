#pragma once

#include "keyboard/QivletBLEManager.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

// A job running on the keyboard link's queue (QivletBLEManager::enqueueKeyboardJob).
// Its operations run at once, inside the job; a job that queued them as jobs of
// their own would wait for itself. Every operation ends with its completion, on the
// GUI thread. If the link is gone, operations do nothing and completions never run.
class KeyboardJob : public std::enable_shared_from_this<KeyboardJob> {
public:
    using Completion = QivletBLEManager::Completion;
    using Finish = std::function<void()>;

    KeyboardJob(QivletBLEManager& link, Completion completion, Finish finishQueue);
    ~KeyboardJob();
    KeyboardJob(const KeyboardJob&) = delete;
    KeyboardJob& operator=(const KeyboardJob&) = delete;

    QivletBLEManager* link() const { return m_link; }

    // Writes the frame and waits for the reply carrying `expectedCommand` (the status
    // frame for 00): timeout after `timeout`, deviceRejected for a non-zero status.
    void sendCommandAwaitingResponse(const QByteArray& frame, quint8 expectedCommand,
                                     std::chrono::milliseconds timeout, QivletBLEManager::ReplyCompletion completion);
    // Each frame logged with its label and confirmed (5 s), `interCommandDelay` between
    // confirmations. channelNotReady without a command channel (also for an empty
    // list); invalidCommandFrame for a frame shorter than 5 bytes or not starting AA BB.
    void writeCommandsConfirmingResponses(const QList<LabeledCommand>& commands,
                                          std::chrono::milliseconds interCommandDelay, Completion completion);
    // Writes the frames into the slots from `startIndex` on and switches `mode` to them
    // (1-70 frames; pieces of 4,096 bytes, each announced and acknowledged, packets of
    // at most 180 bytes 12 ms apart), publishing oledUploadProgress meanwhile; after
    // a success the mode's picture state is read back into keyboardPictureStates.
    void uploadOLEDFrames(const QList<QByteArray>& frames, int fps, quint8 mode, quint16 startIndex,
                          Completion completion);
    void readPictureState(quint8 mode, QivletBLEManager::PictureStateCompletion completion);
    void applyOceanLightConfig(const OceanLightCompatibilityResult& target,
                               QivletBLEManager::OceanLightCompletion completion);
    void previewOceanLightCompatibility(const OceanLightCompatibilityResult& target,
                                        QivletBLEManager::OceanLightCompletion completion);
    // Calls `then` after `delay` (through the link's scheduler).
    void pause(std::chrono::milliseconds delay, std::function<void()> then);

    // Ends the job: its completion gets `error`, then the next job starts. Only the
    // first call counts. A job dropped without finish() lets the next one start, and
    // its completion never runs.
    void finish(const std::optional<OLEDUploadError>& error = std::nullopt);
    bool isFinished() const { return m_finished; }

private:
    QPointer<QivletBLEManager> m_link;
    Completion m_completion;
    Finish m_finishQueue;
    QivletBLEManager::StatusQueryHold m_statusHold;
    bool m_finished = false;
};
