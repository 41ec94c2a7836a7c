#pragma once

#include "platform/FileReveal.h"

#include <QDBusConnection>
#include <QObject>

class UrlOpener;

// Reveals through the file manager's bus interface (org.freedesktop.FileManager1,
// ShowItems with the item's file URL). When no one owns the service or the call
// fails, the folder opens through `fallback` instead: a folder itself, of a file
// the folder that holds it.
class FreedesktopFileReveal final : public QObject, public FileReveal {
    Q_OBJECT
public:
    static constexpr const char* defaultService = "org.freedesktop.FileManager1";
    static constexpr const char* objectPath = "/org/freedesktop/FileManager1";
    static constexpr const char* interfaceName = "org.freedesktop.FileManager1";
    // A file manager that is started for the call may take a while to answer.
    static constexpr int answerTimeoutMs = 10000;

    FreedesktopFileReveal(QDBusConnection connection, QString service, UrlOpener& fallback, QObject* parent = nullptr);

    void reveal(const QString& path) override;

    // What the fallback opens for `path`.
    static QString folderToOpen(const QString& path);

private:
    void openFolder(const QString& path);

    QDBusConnection m_connection;
    QString m_service;
    UrlOpener& m_fallback;
};
