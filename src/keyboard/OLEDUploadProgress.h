#pragma once

#include <QMetaType>
#include <QObject>

// How far a picture upload is: pieces acknowledged and in all, frames sent and given.
struct OLEDUploadProgress {
    Q_GADGET
    Q_PROPERTY(int completedChunks MEMBER completedChunks)
    Q_PROPERTY(int totalChunks MEMBER totalChunks)
    Q_PROPERTY(int completedFrames MEMBER completedFrames)
    Q_PROPERTY(int totalFrames MEMBER totalFrames)
public:
    int completedChunks = 0;
    int totalChunks = 0;
    int completedFrames = 0;
    int totalFrames = 0;

    bool operator==(const OLEDUploadProgress&) const = default;
};

Q_DECLARE_METATYPE(OLEDUploadProgress)
