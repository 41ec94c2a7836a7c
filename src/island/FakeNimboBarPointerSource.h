#pragma once

#include "island/NimboBarPointerSource.h"

// Test double: the pointer is wherever the test puts it, none by default.
class FakeNimboBarPointerSource final : public NimboBarPointerSource {
public:
    std::optional<QPointF> at;

    std::optional<QPointF> position() const override { return at; }
};
