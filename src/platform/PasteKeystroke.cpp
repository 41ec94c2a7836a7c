/*
 * Hands out one shared sender, made on first use and never deleted.
 */
#include "platform/PasteKeystroke.h"

#include "platform/XTestPasteKeystroke.h"

PasteKeystroke& PasteKeystroke::system()
{
    static auto* const keystroke = new XTestPasteKeystroke;
    return *keystroke;
}
