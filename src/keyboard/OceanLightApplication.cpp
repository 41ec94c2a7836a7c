/*
 * Puts a light preset on the keyboard as a chain of confirmed commands inside one keyboard job.
 * Both entry points check for a command channel first; after that the next command goes out from
 * the reply handler of the one before, so the first failed reply ends the chain with its error.
 * apply walks a list of frames and closes with a status read-back, while preview relies on its two
 * confirmations alone.
 */
#include "keyboard/OceanLightApplication.h"

#include "keyboard/KeyboardJob.h"
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletCommandV2.h"
#include "keyboard/QivletResponseParser.h"

namespace OceanLightApplication {

namespace {

using Step = std::function<void(qsizetype)>;

// False (and channelNotReady to the caller, while the link exists) without a command channel.
bool commandChannelReady(const std::shared_ptr<KeyboardJob>& job, const QivletBLEManager::OceanLightCompletion& completion)
{
    QivletBLEManager* link = job->link();
    if (link && !link->hasCommandChannel())
        completion(OLEDUploadError::channelNotReady());
    return link && link->hasCommandChannel();
}

// Compares effect and brightness with the target; a difference in either ends in an error that
// carries the wanted and the reported values. Effect 5 at 85 read back as effect 5 at 80 fails.
void readBack(const std::shared_ptr<KeyboardJob>& job, const OceanLightCompatibilityResult& target,
              const QivletBLEManager::OceanLightCompletion& completion)
{
    job->sendCommandAwaitingResponse(
        QivletCommand::queryDeviceStatus(), QivletCommand::Byte::queryDeviceStatus,
        QivletBLEManager::confirmationTimeout,
        [job, target, completion](const KeyboardResult<QivletCommandResponse>& reply) {
            if (!reply.ok()) {
                completion(reply.error());
                return;
            }
            // The manager completes a status query with the whole status frame as payload, which
            // is why it can be parsed here as a complete frame.
            const auto status = QivletResponseParser::parseDeviceStatus(reply.value().payload);
            if (!status) {
                completion(OLEDUploadError::invalidDeviceStatusPayload());
                return;
            }
            if (status->lightMode != target.effectIndex || status->brightness != target.brightness) {
                completion(OLEDUploadError::oceanLightVerificationFailed(target.effectIndex, status->lightMode,
                                                                         target.brightness, status->brightness));
                return;
            }
            // Only the log line needs the link; success is reported even if the manager has gone
            // by now.
            if (QivletBLEManager* link = job->link())
                link->appendLog(QStringLiteral("海洋预设已兼容写入并回读确认：%1 → %2 (#%3)，亮度 %4%")
                                    .arg(target.presetName, target.effectName)
                                    .arg(int(target.effectIndex))
                                    .arg(int(target.brightness)));
            completion(target);
        });
}

}  // namespace

void apply(const std::shared_ptr<KeyboardJob>& job, const OceanLightCompatibilityResult& target,
           QivletBLEManager::OceanLightCompletion completion)
{
    if (!commandChannelReady(job, completion))
        return;
    const QList<QByteArray> frames = QivletCommandV2::oceanCompatibilityCommands(target.effectIndex, target.brightness);
    // The step refers to itself weakly, because a strong copy in its own capture would be a cycle
    // that is never freed. Between frames it is kept alive by the strong reference in the pending
    // reply handler or pause.
    auto step = std::make_shared<Step>();
    *step = [job, frames, target, completion, weakStep = std::weak_ptr<Step>(step)](qsizetype index) {
        // One past the last frame: with seven frames, indexes 0-6 send and index 7 reads back.
        if (index == frames.size()) {
            readBack(job, target, completion);
            return;
        }
        const QByteArray& frame = frames[index];
        // The byte at index 2 becomes the command byte the reply must name, so a short frame is
        // refused before that byte is read.
        if (frame.size() < 5) {
            completion(OLEDUploadError::invalidCommandFrame());
            return;
        }
        job->sendCommandAwaitingResponse(
            frame, quint8(frame[2]), QivletBLEManager::confirmationTimeout,
            [job, next = weakStep.lock(), index, last = index + 1 == frames.size(),
             completion](const KeyboardResult<QivletCommandResponse>& reply) {
                // Stops at the first refused or unanswered frame; nothing is sent to undo the
                // frames already confirmed.
                if (!reply.ok()) {
                    completion(reply.error());
                    return;
                }
                // The status query follows the last confirmation without a pause.
                if (last)
                    (*next)(index + 1);
                else
                    job->pause(interCommandDelay, [next, index] { (*next)(index + 1); });
            });
    };
    (*step)(0);
}

// The effect is sent from the confirmation of the brightness, so a failed brightness leaves the
// effect unsent. On success the completion gets the target as it was asked for, not values read
// from the keyboard.
void preview(const std::shared_ptr<KeyboardJob>& job, const OceanLightCompatibilityResult& target,
             QivletBLEManager::OceanLightCompletion completion)
{
    if (!commandChannelReady(job, completion))
        return;
    job->sendCommandAwaitingResponse(
        QivletCommand::setBrightness(target.brightness), QivletCommand::Byte::setBrightness,
        QivletBLEManager::confirmationTimeout,
        [job, target, completion](const KeyboardResult<QivletCommandResponse>& reply) {
            if (!reply.ok()) {
                completion(reply.error());
                return;
            }
            job->sendCommandAwaitingResponse(
                QivletCommand::previewLightEffect(target.effectIndex), QivletCommand::Byte::previewLightEffect,
                QivletBLEManager::confirmationTimeout,
                [job, target, completion](const KeyboardResult<QivletCommandResponse>& reply) {
                    if (!reply.ok()) {
                        completion(reply.error());
                        return;
                    }
                    if (QivletBLEManager* link = job->link())
                        link->appendLog(QStringLiteral("海洋预设预览：%1 → %2 (#%3)")
                                            .arg(target.presetName, target.effectName)
                                            .arg(int(target.effectIndex)));
                    completion(target);
                });
        });
}

}  // namespace OceanLightApplication
