#pragma once

#include "keyboard/QivletBLEManager.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <memory>

// One picture upload inside a keyboard job: every piece of at most 4,096 bytes of
// every frame is announced with a confirmed prepare-write (80), sent as packets of
// at most 180 bytes 12 ms apart over the data characteristic and acknowledged (81);
// a confirmed update-picture (82) then switches the mode to the new frames. Progress
// is published on the link while it runs. The first failure ends the upload.
class OLEDFrameUpload : public std::enable_shared_from_this<OLEDFrameUpload> {
public:
    static constexpr int maxFrames = 70;
    static constexpr int frameSlotSize = 28672;
    static constexpr int pieceSize = 4096;
    static constexpr int maxPacketSize = 180;
    static constexpr std::chrono::milliseconds packetInterval{12};

    static void start(const std::shared_ptr<KeyboardJob>& job, const QList<QByteArray>& frames, int fps, quint8 mode,
                      quint16 startIndex, QivletBLEManager::Completion completion);

    // Milliseconds per frame: 1 above 1,000 fps, else 1000 / max(fps, 1).
    static quint16 frameDelayMs(int fps);
    // Pieces of the whole upload; an empty frame counts one.
    static int pieceCount(const QList<QByteArray>& frames);

    OLEDFrameUpload(const std::shared_ptr<KeyboardJob>& job, const QList<QByteArray>& frames, int fps, quint8 mode,
                    quint16 startIndex, QivletBLEManager::Completion completion);

private:
    struct Piece;

    void run();
    // The next piece of the current frame, or the next frame, or the closing command.
    void nextStep();
    void sendPiece(quint32 address, const QByteArray& bytes);
    void writeDataChunk(const QByteArray& bytes);
    void sendNextPacket(const std::shared_ptr<Piece>& piece);
    void endPiece(const std::shared_ptr<Piece>& piece, const std::optional<OLEDUploadError>& error);
    void sendUpdatePicture();
    void publish();
    void end(const std::optional<OLEDUploadError>& error);

    std::shared_ptr<KeyboardJob> m_job;
    QivletBLEManager* m_link;
    QList<QByteArray> m_frames;
    int m_fps;
    quint8 m_mode;
    quint16 m_startIndex;
    QivletBLEManager::Completion m_completion;
    BlePeripheral::WriteType m_writeType = BlePeripheral::WriteType::WithoutResponse;
    int m_totalChunks = 0;
    int m_completedChunks = 0;
    int m_completedFrames = 0;
    int m_frame = 0;       // frame being sent
    int m_offset = 0;      // next piece's offset in it
    bool m_ended = false;
};
