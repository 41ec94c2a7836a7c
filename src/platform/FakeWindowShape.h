#pragma once

#include "platform/WindowShape.h"

#include <QHash>
#include <QRegion>
#include <QWindow>

// Test double: records the last region given for each window and the number of calls.
class FakeWindowShape final : public WindowShape {
public:
    QHash<QWindow*, QRegion> regions;
    int calls = 0;

    void setDrawnRegion(QWindow& window, const QRegion& region) override
    {
        regions.insert(&window, region);
        ++calls;
    }
};
