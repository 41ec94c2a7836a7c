/*
 * Asks the file manager over D-Bus to show an item, and opens its folder through the fallback when
 * there is no bus or the call ends in an error. Both routes answer later from the event loop, with
 * this object as context, so nothing opens after its destruction.
 */
#include "platform/FreedesktopFileReveal.h"

#include "platform/UrlOpener.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

FreedesktopFileReveal::FreedesktopFileReveal(QDBusConnection connection, QString service, UrlOpener& fallback,
                                             QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_service(std::move(service)), m_fallback(fallback)
{
}

QString FreedesktopFileReveal::folderToOpen(const QString& path)
{
    const QFileInfo info(path);
    // A folder gives itself; other paths, missing ones included, give their parent: /a/b.txt opens
    // /a.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void FreedesktopFileReveal::reveal(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!m_connection.isConnected()) {
        // Answered from the run loop, as the bus would.
        QTimer::singleShot(0, this, [this, path] { openFolder(path); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(objectPath),
                                                       QString::fromLatin1(interfaceName), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URLs and a startup id, left empty here; a space in the path is
    // sent as %20.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, answerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError())
            openFolder(path);
    });
}

void FreedesktopFileReveal::openFolder(const QString& path)
{
    m_fallback.open(QUrl::fromLocalFile(folderToOpen(path)), {});
}
