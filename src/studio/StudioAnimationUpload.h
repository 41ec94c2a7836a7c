#pragma once

#include "studio/QivletModeSlot.h"

#include <QString>

#include <functional>
#include <memory>

class KeyboardJob;
class QObject;

// One mode's animation sent to the keyboard inside a keyboard job: the file is
// encoded off the GUI thread, the mode's picture state read, and the frames
// uploaded from the mode's first slot. A mode holds at most 70 frames, from slot
// 10, 80, 150 or 220.
namespace StudioAnimationUpload {

inline constexpr int kSlotsPerMode = 70;
inline constexpr int kFirstModeSlot = 10;

// The first frame slot of a mode's animation.
int firstSlot(QivletModeSlot slot);

struct Steps {
    // The file is encoded into this many frames.
    std::function<void(int frames)> started;
    // Every frame is on the keyboard, from slot `start` on.
    std::function<void(int frames, int start)> done;
    // The upload ended without the animation on the keyboard; the error's text.
    std::function<void(const QString& description)> failed;
    // Before failed(), when frames were sent and the mode's slots are now unknown.
    std::function<void()> framesLost;
};

// Runs the upload on `keyboard`; nothing happens once `context` has gone while the
// file is still being encoded.
void run(const std::shared_ptr<KeyboardJob>& keyboard, QivletModeSlot slot, const QString& path, int fps,
         QObject* context, Steps steps);

}  // namespace StudioAnimationUpload
