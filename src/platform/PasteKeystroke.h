#pragma once

// Sends a paste shortcut to the window in front, as if typed.
class PasteKeystroke {
public:
    enum class Shortcut {
        // The clipboard's paste where the focus is: Control-V, Control-Shift-V into a terminal.
        clipboardPaste,
        controlV,
        // What terminals paste the primary selection with (xterm's stock bindings, VTE,
        // Konsole, kitty, Alacritty, rxvt and st alike).
        shiftInsert,
    };

    virtual ~PasteKeystroke() = default;
    // True once the key presses were sent; says nothing of whether anyone pasted.
    virtual bool post(Shortcut shortcut) = 0;

    // On the X display.
    static PasteKeystroke& system();
};
