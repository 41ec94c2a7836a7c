/*
 * Hands out one shared offer, made on first use and never deleted.
 */
#include "platform/PasteOffer.h"

#include "platform/X11PasteOffer.h"

PasteOffer& PasteOffer::system()
{
    static auto* const offer = new X11PasteOffer;
    return *offer;
}
