/*
 * Carries out the operations of one queued job on the keyboard link and settles that job once.
 * Single commands go through sendCommandAwaitingResponse(), on which the confirmed sequence and
 * the picture-state read are built; uploads and light changes are handed on together with a shared
 * pointer to the job. The reply callbacks capture that pointer too, so the job, and with it its
 * turn in the queue, lasts until the last of them is released. A shared_ptr must therefore own the
 * job before such an operation starts. finish(), or else the destructor, passes the turn on.
 */
#include "keyboard/KeyboardJob.h"

#include "keyboard/OLEDFrameUpload.h"
#include "keyboard/OceanLightApplication.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"

#include <utility>

// The hold on the status query is taken here and kept until finish() or destruction, so it spans
// the whole job, pauses included.
KeyboardJob::KeyboardJob(QivletBLEManager& link, Completion completion, Finish finishQueue)
    : m_link(&link),
      m_completion(std::move(completion)),
      m_finishQueue(std::move(finishQueue)),
      m_statusHold(link.holdStatusQuery())
{
}

KeyboardJob::~KeyboardJob()
{
    // Without this, a job dropped halfway would leave its turn taken and the jobs behind it
    // waiting for good.
    if (!m_finished && m_finishQueue)
        m_finishQueue();
}

void KeyboardJob::finish(const std::optional<OLEDUploadError>& error)
{
    if (m_finished)
        return;
    // Set before any callback runs, so a finish() called from inside the completion returns at
    // once.
    m_finished = true;
    m_statusHold.reset();
    // Both callbacks move into locals: whatever they capture is released when this call returns,
    // even a pointer back to the job, and nothing below touches a member, should the completion
    // drop the last reference to the job.
    const Completion completion = std::exchange(m_completion, nullptr);
    const Finish finishQueue = std::exchange(m_finishQueue, nullptr);
    if (completion)
        completion(error);
    // Comes after the completion, so this job's result is handled before the next job can start.
    if (finishQueue)
        finishQueue();
}

void KeyboardJob::sendCommandAwaitingResponse(const QByteArray& frame, quint8 expectedCommand,
                                              std::chrono::milliseconds timeout,
                                              QivletBLEManager::ReplyCompletion completion)
{
    if (m_link)
        m_link->sendCommandAwaitingResponse(frame, expectedCommand, timeout, std::move(completion));
}

void KeyboardJob::pause(std::chrono::milliseconds delay, std::function<void()> then)
{
    if (!m_link)
        return;
    // The link can be destroyed during the delay, so the callback watches it through its own
    // QPointer. It does not hold the job: only what `then` captures keeps that alive.
    QPointer<QivletBLEManager> link = m_link;
    m_link->m_scheduler.singleShot(
        delay,
        [link, then = std::move(then)] {
            if (link && then)
                then();
        },
        Scheduler::Precision::Precise);
}

namespace {

bool isCommandFrame(const QByteArray& frame)
{
    // The size is tested first, which also keeps the later read of byte 2, the command, within the
    // frame.
    return frame.size() >= 5 && quint8(frame[0]) == QivletCommand::header[0] && quint8(frame[1]) == QivletCommand::header[1];
}

}  // namespace

void KeyboardJob::writeCommandsConfirmingResponses(const QList<LabeledCommand>& commands,
                                                   std::chrono::milliseconds interCommandDelay, Completion completion)
{
    if (!m_link)
        return;
    if (!m_link->hasCommandChannel()) {
        completion(OLEDUploadError::channelNotReady());
        return;
    }
    // One step per entry; each step confirms its frame, pauses and goes on.
    auto step = std::make_shared<std::function<void(qsizetype)>>();
    *step = [self = shared_from_this(), commands, interCommandDelay, completion,
             weakStep = std::weak_ptr<std::function<void(qsizetype)>>(step)](qsizetype index) {
        // Looked up anew in each step, since the link may have gone since the last reply; the
        // chain then ends without its completion.
        QivletBLEManager* link = self->link();
        if (!link)
            return;
        // Reached after the last confirmation, or at once for an empty list.
        if (index == commands.size()) {
            completion(std::nullopt);
            return;
        }
        const LabeledCommand& command = commands[index];
        // Each frame is checked only when its turn comes: if the second of three is malformed, the
        // first has already been sent and confirmed, and the third is never sent.
        if (!isCommandFrame(command.data)) {
            completion(OLEDUploadError::invalidCommandFrame());
            return;
        }
        link->appendLog(command.label);
        // The function stores only a weak pointer to itself, as a strong one would be a cycle that
        // is never freed. The lock succeeds because the caller of this step still holds a strong
        // pointer, and `next` carries one on to the reply.
        const auto next = weakStep.lock();
        self->sendCommandAwaitingResponse(
            command.data, quint8(command.data[2]), QivletBLEManager::confirmationTimeout,
            [self, next, index, last = index + 1 == commands.size(), interCommandDelay,
             completion](const KeyboardResult<QivletCommandResponse>& reply) {
                // The first failure ends the sequence; the commands after it are not sent.
                if (!reply.ok()) {
                    completion(reply.error());
                    return;
                }
                // No pause follows the last command, so success is reported straight after its
                // confirmation: three commands 50 ms apart wait twice, 100 ms in all.
                if (last || interCommandDelay.count() <= 0)
                    (*next)(index + 1);
                else
                    self->pause(interCommandDelay, [next, index] { (*next)(index + 1); });
            });
    };
    // The step keeps itself alive through the callbacks it hands out.
    auto run = step;
    (*run)(0);
}

void KeyboardJob::uploadOLEDFrames(const QList<QByteArray>& frames, int fps, quint8 mode, quint16 startIndex,
                                   Completion completion)
{
    if (!m_link)
        return;
    // The keyboard now shows other frames in the mode: its picture state is read back,
    // so what the link publishes stays the keyboard's. A failed read fails no upload.
    auto readBack = [self = shared_from_this(), mode, completion](const std::optional<OLEDUploadError>& error) {
        if (error) {
            completion(error);
            return;
        }
        self->readPictureState(mode, [self, mode, completion](const KeyboardResult<QivletPictureState>& state) {
            // The link is given the outcome of the read even when it is a failure.
            if (QivletBLEManager* link = self->link())
                link->recordPictureState(mode, state);
            completion(std::nullopt);
        });
    };
    OLEDFrameUpload::start(shared_from_this(), frames, fps, mode, startIndex, std::move(readBack));
}

void KeyboardJob::readPictureState(quint8 mode, QivletBLEManager::PictureStateCompletion completion)
{
    if (!m_link)
        return;
    sendCommandAwaitingResponse(
        QivletCommand::readPicState(mode), QivletCommand::Byte::readPicState, QivletBLEManager::confirmationTimeout,
        [self = shared_from_this(), mode, completion](const KeyboardResult<QivletCommandResponse>& reply) {
            if (!reply.ok()) {
                completion(reply.error());
                return;
            }
            // A confirmed reply can still carry a payload that does not parse; that gets an error
            // of its own, apart from a failed exchange.
            const auto state = QivletResponseParser::parsePictureStateResponse(reply.value().payload);
            if (!state) {
                completion(OLEDUploadError::invalidPictureStatePayload());
                return;
            }
            // Only the log line needs the link; the parsed state is delivered below either way.
            if (QivletBLEManager* link = self->link())
                link->appendLog(QStringLiteral("  图片状态 mode=%1 start=%2 length=%3 interval=%4 max=%5")
                                    .arg(mode)
                                    .arg(state->start)
                                    .arg(state->length)
                                    .arg(state->intervalMs)
                                    .arg(state->max));
            completion(*state);
        });
}

void KeyboardJob::applyOceanLightConfig(const OceanLightCompatibilityResult& target,
                                        QivletBLEManager::OceanLightCompletion completion)
{
    if (m_link)
        OceanLightApplication::apply(shared_from_this(), target, std::move(completion));
}

void KeyboardJob::previewOceanLightCompatibility(const OceanLightCompatibilityResult& target,
                                                 QivletBLEManager::OceanLightCompletion completion)
{
    if (m_link)
        OceanLightApplication::preview(shared_from_this(), target, std::move(completion));
}
