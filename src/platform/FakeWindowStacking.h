#pragma once

#include "platform/WindowStacking.h"

#include <QList>

// Test double: the windows kept above, in the order they were first kept.
class FakeWindowStacking final : public WindowStacking {
public:
    QList<QWindow*> kept;

    void keepAbove(QWindow& window) override
    {
        if (!kept.contains(&window))
            kept << &window;
    }
    void release(QWindow& window) override { kept.removeAll(&window); }
};
