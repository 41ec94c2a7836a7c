/*
 * Turns an animation file into display frames and hands them to a keyboard job for one mode's
 * block of slots. run() starts the encoding; its callback passes the frames to upload(), which
 * checks the count, reads the mode's picture state and then sends. Each stage starts in the
 * callback of the one before, so the captured job pointer and Steps carry the state between them.
 */
#include "studio/StudioAnimationUpload.h"

#include "keyboard/KeyboardJob.h"
#include "keyboard/OLEDFrameEncoder.h"
#include "keyboard/OLEDUploadError.h"

#include <algorithm>

namespace StudioAnimationUpload {

int firstSlot(QivletModeSlot slot)
{
    // Raw value 2 gives 2 * 70 + 10 = 150; the cap at 3 keeps the start at 220 or below.
    return std::min<int>(QivletModeSlots::rawValue(slot), 3) * kSlotsPerMode + kFirstModeSlot;
}

namespace {

void upload(const std::shared_ptr<KeyboardJob>& keyboard, QivletModeSlot slot, QList<QByteArray> frames, int fps,
            const Steps& steps)
{
    // Taken now, because frames is moved into the callback below.
    const int count = int(frames.size());
    // A 71st frame from slot 10 would land on slot 80, the next mode's first. Nothing has been
    // sent yet, so framesLost() is not called.
    if (count > kSlotsPerMode) {
        steps.failed(OLEDUploadError::tooManyFrames(kSlotsPerMode).description());
        return;
    }
    // The keyboard's answer does not move the slot; a failed read does not stop the upload.
    keyboard->readPictureState(
        QivletModeSlots::rawValue(slot),
        [keyboard, slot, fps, frames = std::move(frames), count, steps](const KeyboardResult<QivletPictureState>&) {
            const int start = firstSlot(slot);
            keyboard->uploadOLEDFrames(frames, fps, QivletModeSlots::rawValue(slot), quint16(start),
                                       [steps, count, start](const std::optional<OLEDUploadError>& error) {
                                           if (!error) {
                                               steps.done(count, start);
                                               return;
                                           }
                                           steps.framesLost();
                                           steps.failed(error->description());
                                       });
        });
}

}  // namespace

void run(const std::shared_ptr<KeyboardJob>& keyboard, QivletModeSlot slot, const QString& path, int fps,
         QObject* context, Steps steps)
{
    OLEDFrameEncoder::framesFromGIFAsync(
        path, context,
        [keyboard, slot, fps, steps = std::move(steps)](QList<QByteArray> frames,
                                                        std::optional<OLEDFrameEncodingError> error) {
            if (error) {
                steps.failed(error->userText());
                return;
            }
            // started may be left empty; the other steps are called untested, and an empty
            // std::function throws.
            if (steps.started)
                steps.started(int(frames.size()));
            upload(keyboard, slot, std::move(frames), fps, steps);
        });
}

}  // namespace StudioAnimationUpload
