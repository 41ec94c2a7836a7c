#pragma once

// Sends the desktop's paste shortcut to the window in front, as if typed.
class PasteKeystroke {
public:
    virtual ~PasteKeystroke() = default;
    // True once the key presses were sent; says nothing of whether anyone pasted.
    virtual bool post() = 0;

    // Control-V on the X display (Control-Shift-V into a terminal).
    static PasteKeystroke& system();
};
