#pragma once

#include "platform/PasteKeystroke.h"

struct _XDisplay;

// The shortcut through the X test extension, on a connection of its own that is
// opened on first use and kept; modifier keys still held are let go first, so the
// shortcut comes alone. Every key is noted in the synthetic key ledger before it
// is sent. On the GUI thread.
class XTestPasteKeystroke final : public PasteKeystroke {
public:
    XTestPasteKeystroke() = default;
    ~XTestPasteKeystroke() override;
    XTestPasteKeystroke(const XTestPasteKeystroke&) = delete;
    XTestPasteKeystroke& operator=(const XTestPasteKeystroke&) = delete;

    bool post(Shortcut shortcut) override;

private:
    _XDisplay* m_display = nullptr;
};
