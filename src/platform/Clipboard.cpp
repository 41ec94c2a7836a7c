/*
 * Creates the GUI's clipboard on first use and never deletes it.
 */
#include "platform/Clipboard.h"

#include "platform/QtClipboard.h"

Clipboard& Clipboard::system()
{
    static auto* const clipboard = new QtClipboard;
    return *clipboard;
}
