#pragma once

#include "platform/PasteKeystroke.h"

// Control-V through the X test extension, on a connection of its own.
class XTestPasteKeystroke final : public PasteKeystroke {
public:
    bool post() override;
};
