/*
 * Hands out one process-wide XdgUrlOpener, created on first use, never deleted.
 */
#include "platform/UrlOpener.h"

#include "platform/XdgUrlOpener.h"

UrlOpener& UrlOpener::system()
{
    static auto* const opener = new XdgUrlOpener;
    return *opener;
}
