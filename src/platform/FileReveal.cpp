/*
 * Builds the shared file revealer on first use, with the system URL opener as its fallback; it is
 * never deleted, so references stay valid.
 */
#include "platform/FileReveal.h"

#include "platform/FreedesktopFileReveal.h"
#include "platform/UrlOpener.h"

#include <QDBusConnection>

FileReveal& FileReveal::system()
{
    static auto* const reveal = new FreedesktopFileReveal(QDBusConnection::sessionBus(),
                                                          QString::fromLatin1(FreedesktopFileReveal::defaultService),
                                                          UrlOpener::system());
    return *reveal;
}
