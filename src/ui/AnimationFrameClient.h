#pragma once

// What the shared frame ticker drives: asked once a frame, on the GUI thread.
class AnimationFrameClient {
public:
    virtual ~AnimationFrameClient() = default;
    virtual void advanceFrame() = 0;
};
