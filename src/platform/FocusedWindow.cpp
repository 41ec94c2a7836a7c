/*
 * Creates the shared X11 focus reader once and never deletes it.
 */
#include "platform/FocusedWindow.h"

#include "platform/X11InputFocus.h"

FocusedWindow& FocusedWindow::system()
{
    static auto* const focus = new X11InputFocus;
    return *focus;
}
