#pragma once

#include <QMetaType>
#include <QObject>

// A mode's animation as the keyboard reports it.
struct KeyboardPictureState {
    Q_GADGET
    Q_PROPERTY(int frameCount MEMBER frameCount)
    Q_PROPERTY(int frameIntervalMs MEMBER frameIntervalMs)
public:
    int frameCount = 0;
    int frameIntervalMs = 0;

    bool operator==(const KeyboardPictureState&) const = default;
};

Q_DECLARE_METATYPE(KeyboardPictureState)
