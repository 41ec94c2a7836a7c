/*
 * Drives a picture upload as a chain of callbacks. nextStep picks a piece, sendPiece announces it,
 * writeDataChunk arms the acknowledgement and the timeout and starts the packets, and endPiece
 * moves the position on and returns to nextStep. When the frames run out, sendUpdatePicture sends
 * the closing command. Once run() has begun, success and reported failures both leave through
 * end(). The object has no other owner than its callbacks, which hold a shared pointer to it while
 * they wait.
 */
#include "keyboard/OLEDFrameUpload.h"

#include "foundation/Scheduler.h"
#include "keyboard/FrameHexText.h"
#include "keyboard/KeyboardJob.h"
#include "keyboard/QivletCommand.h"

#include <algorithm>

// The state of one piece in flight, shared by its acknowledgement, timeout and packet callbacks,
// so that a late one can see that the piece has ended. A timer id of 0 means that no timer is
// pending.
struct OLEDFrameUpload::Piece {
    QByteArray bytes;
    int packetSize = 1;
    int sent = 0;                               // bytes written so far
    std::chrono::milliseconds firstPacketAt{0};  // monotonic time; packets are paced from it
    int packets = 0;
    quint64 ackWaiter = 0;
    Scheduler::TimerId timeout = 0;
    Scheduler::TimerId nextPacket = 0;
    bool ended = false;
};

// The division drops the remainder: 30 fps gives 33. Without the first test 1,001 fps would give
// 0; zero and negative rates count as 1 fps and give 1000.
quint16 OLEDFrameUpload::frameDelayMs(int fps)
{
    if (fps > 1000)
        return 1;
    return quint16(1000 / std::max(fps, 1));
}

// Rounds up, so a frame of 25,600 bytes counts 7 pieces: six full ones and one of 1,024 bytes.
int OLEDFrameUpload::pieceCount(const QList<QByteArray>& frames)
{
    int total = 0;
    for (const QByteArray& frame : frames)
        total += std::max<int>(1, int((frame.size() + pieceSize - 1) / pieceSize));
    return total;
}

// Refusals call the completion before this returns and before anything is sent. When the job's
// link is gone, it returns without calling the completion.
void OLEDFrameUpload::start(const std::shared_ptr<KeyboardJob>& job, const QList<QByteArray>& frames, int fps,
                            quint8 mode, quint16 startIndex, QivletBLEManager::Completion completion)
{
    QivletBLEManager* link = job->link();
    if (!link)
        return;
    if (!link->hasPeripheral() || !link->hasDataChannel() || !link->hasCommandChannel()) {
        completion(OLEDUploadError::channelNotReady());
        return;
    }
    if (frames.isEmpty()) {
        completion(OLEDUploadError::noFrames());
        return;
    }
    if (frames.size() > maxFrames) {
        completion(OLEDUploadError::tooManyFrames(maxFrames));
        return;
    }
    // A shared pointer has to own the upload before run(), because the steps call
    // shared_from_this(), which does not work inside the constructor.
    auto upload = std::make_shared<OLEDFrameUpload>(job, frames, fps, mode, startIndex, std::move(completion));
    upload->run();
}

OLEDFrameUpload::OLEDFrameUpload(const std::shared_ptr<KeyboardJob>& job, const QList<QByteArray>& frames, int fps,
                                 quint8 mode, quint16 startIndex, QivletBLEManager::Completion completion)
    : m_job(job),
      m_link(job->link()),
      m_frames(frames),
      m_fps(fps),
      m_mode(mode),
      m_startIndex(startIndex),
      m_completion(std::move(completion))
{
}

void OLEDFrameUpload::run()
{
    m_link->setUploadingOLED(true);
    m_totalChunks = pieceCount(m_frames);
    // Shows the totals with nothing completed before the first piece goes out.
    publish();
    m_link->appendLog(QStringLiteral("开始上传 LCD 数据: %1 帧, FPS=%2, mode=%3, startIndex=%4, frameSlotSize=%5")
                          .arg(m_frames.size())
                          .arg(m_fps)
                          .arg(int(m_mode))
                          .arg(m_startIndex)
                          .arg(frameSlotSize));
    // Chosen once for the whole upload. It also decides which maximum write length the packets are
    // cut to.
    m_writeType = (m_link->dataCharacteristicProperties() & BleCharacteristic::Write)
        ? BlePeripheral::WriteType::WithResponse
        : BlePeripheral::WriteType::WithoutResponse;
    nextStep();
}

void OLEDFrameUpload::publish()
{
    m_link->setOLEDUploadProgress(OLEDUploadProgress{m_completedChunks, m_totalChunks, m_completedFrames,
                                                     int(m_frames.size())});
}

void OLEDFrameUpload::nextStep()
{
    // A call sends at most one piece and returns. The loop goes round only for empty frames, since
    // endPiece has already moved past a finished one.
    while (m_frame < m_frames.size()) {
        const QByteArray& frame = m_frames[m_frame];
        // Frames sit at fixed distances whatever their size: start index 2 and frame 1 give 3 *
        // 28672 = 86016, or 0x15000.
        const quint32 slotStart = quint32(m_startIndex + m_frame) * quint32(frameSlotSize);
        if (m_offset == 0) {
            const QString hex = QStringLiteral("%1").arg(slotStart, 8, 16, QLatin1Char('0')).toUpper();
            m_link->appendLog(
                QStringLiteral("  帧 #%1 物理地址=0x%2=%3, 大小=%4B").arg(m_frame).arg(hex).arg(slotStart).arg(frame.size()));
        }
        if (m_offset < frame.size()) {
            const QByteArray piece = frame.mid(m_offset, pieceSize);
            const quint32 address = slotStart + quint32(m_offset);
            // Moves on before the piece is acknowledged; endPiece relies on this to tell whether
            // the frame is complete.
            m_offset += int(piece.size());
            sendPiece(address, piece);
            return;
        }
        // The frame is sent whole (an empty frame sends nothing).
        ++m_frame;
        m_offset = 0;
        m_completedFrames = m_frame;
        publish();
    }
    sendUpdatePicture();
}

void OLEDFrameUpload::sendPiece(quint32 address, const QByteArray& bytes)
{
    // The callback's copy keeps the upload alive until the reply comes.
    auto self = shared_from_this();
    m_job->sendCommandAwaitingResponse(
        QivletCommand::prepareWrite(0, bytes.size(), address), QivletCommand::Byte::prepareWrite,
        QivletBLEManager::confirmationTimeout, [self, bytes](const KeyboardResult<QivletCommandResponse>& reply) {
            if (!reply.ok()) {
                self->end(reply.error());
                return;
            }
            self->writeDataChunk(bytes);
        });
}

void OLEDFrameUpload::writeDataChunk(const QByteArray& bytes)
{
    auto piece = std::make_shared<Piece>();
    piece->bytes = bytes;
    // At least 1, since a packet size of 0 would never move the piece forward.
    const int negotiated = std::max(m_link->maximumWriteLength(m_writeType), 1);
    // A limit of 244 gives packets of 180 bytes, so a full piece takes 23: 22 of 180 and one of
    // 136. A limit of 20 stays 20.
    piece->packetSize = std::min(negotiated, maxPacketSize);
    auto self = shared_from_this();
    // Registered before the first packet, so that an early acknowledgement finds its waiter. A
    // status other than 0 is a rejection.
    piece->ackWaiter = m_link->setDataAckWaiter([self, piece](quint8 status) {
        self->endPiece(piece, status == 0 ? std::nullopt
                                          : std::optional(OLEDUploadError::deviceRejected(
                                                QivletCommand::Byte::dataPieceStatus, status)));
    });
    // The timer may fire after the link is destroyed, so it checks a guarded pointer before going
    // on.
    QPointer<QivletBLEManager> link = m_link;
    piece->timeout = m_link->m_scheduler.singleShot(QivletBLEManager::confirmationTimeout, [link, self, piece] {
        // This timer has fired, so endPiece must not find its id and cancel it.
        piece->timeout = 0;
        if (link && link->clearDataAckWaiter(piece->ackWaiter))
            self->endPiece(piece, OLEDUploadError::timeout(QivletCommand::Byte::dataPieceStatus));
    });
    m_link->appendLog(QStringLiteral("→ DATA %1B, 分包 %2B (协商上限 %3B)").arg(bytes.size()).arg(piece->packetSize).arg(negotiated));
    piece->firstPacketAt = m_link->m_scheduler.clock().monotonic();
    sendNextPacket(piece);
}

void OLEDFrameUpload::sendNextPacket(const std::shared_ptr<Piece>& piece)
{
    piece->nextPacket = 0;
    // A piece that ended (acknowledged, rejected or timed out) sends nothing more, and
    // nothing goes out once the data channel is gone.
    if (piece->ended || piece->sent >= piece->bytes.size())
        return;
    const QByteArray packet = piece->bytes.mid(piece->sent, piece->packetSize);
    piece->sent += int(packet.size());
    ++piece->packets;
    // A refused write stops the packets but does not end the piece; the acknowledgement or the
    // timeout does that.
    if (!m_link->writeDataPacket(packet, m_writeType))
        return;
    if (piece->sent >= piece->bytes.size())
        return;
    // Paced from the piece's first packet, so that timer latency does not add up.
    const auto due = piece->firstPacketAt + packetInterval * piece->packets;
    const auto now = m_link->m_scheduler.clock().monotonic();
    QPointer<QivletBLEManager> link = m_link;
    // After the third packet the next is due 36 ms from the first. At 30 ms the wait is 6 ms; at
    // 40 ms it is 0, and the packet goes out as soon as the timer can fire.
    piece->nextPacket = m_link->m_scheduler.singleShot(
        std::max(due - now, std::chrono::milliseconds(0)),
        [link, self = shared_from_this(), piece] {
            if (link)
                self->sendNextPacket(piece);
        },
        Scheduler::Precision::Precise);
}

// The first outcome wins; a later one for the same piece is ignored. Both timers are cancelled and
// the waiter is cleared before the upload goes on, so nothing of this piece reaches into the next.
void OLEDFrameUpload::endPiece(const std::shared_ptr<Piece>& piece, const std::optional<OLEDUploadError>& error)
{
    if (piece->ended)
        return;
    piece->ended = true;
    if (piece->timeout)
        m_link->m_scheduler.cancel(std::exchange(piece->timeout, 0));
    if (piece->nextPacket)
        m_link->m_scheduler.cancel(std::exchange(piece->nextPacket, 0));
    m_link->clearDataAckWaiter(piece->ackWaiter);
    if (error) {
        end(error);
        return;
    }
    ++m_completedChunks;
    // Has to be worked out while m_frame still names the frame this piece came from.
    const bool frameDone = m_offset >= m_frames[m_frame].size();
    publish();
    if (frameDone) {
        ++m_frame;
        m_offset = 0;
        m_completedFrames = m_frame;
        publish();
    }
    nextStep();
}

void OLEDFrameUpload::sendUpdatePicture()
{
    const quint16 delay = frameDelayMs(m_fps);
    // The count fits in 16 bits because start() refuses more than maxFrames.
    const QByteArray frame = QivletCommand::updatePicture(m_mode, m_startIndex, quint16(m_frames.size()), delay);
    m_link->appendLog(QStringLiteral("→ updatePicture mode=%1 startIndex=%2 frameCount=%3 delayMs=%4 hex=%5")
                          .arg(int(m_mode))
                          .arg(m_startIndex)
                          .arg(m_frames.size())
                          .arg(delay)
                          .arg(FrameHexText::compact(frame)));
    m_job->sendCommandAwaitingResponse(frame, QivletCommand::Byte::updatePicture, QivletBLEManager::confirmationTimeout,
                                       [self = shared_from_this()](const KeyboardResult<QivletCommandResponse>& reply) {
                                           if (!reply.ok()) {
                                               self->end(reply.error());
                                               return;
                                           }
                                           self->m_link->appendLog(QStringLiteral("LCD 上传完成: %1 帧, start=%2")
                                                                       .arg(self->m_frames.size())
                                                                       .arg(self->m_startIndex));
                                           self->end(std::nullopt);
                                       });
}

// Takes effect once. The link's uploading flag and progress are cleared and the job is released
// before the completion runs, so the completion finds this upload already over.
void OLEDFrameUpload::end(const std::optional<OLEDUploadError>& error)
{
    if (m_ended)
        return;
    m_ended = true;
    m_link->setUploadingOLED(false);
    m_link->setOLEDUploadProgress(std::nullopt);
    // Moved out of the member, so that whatever the callback captured is freed when this function
    // returns.
    const auto completion = std::exchange(m_completion, nullptr);
    m_job.reset();
    if (completion)
        completion(error);
}
