#pragma once

#include "foundation/NotificationCenter.h"
#include "foundation/QtScheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/SocketBleTransport.h"
#include "support/TempHome.h"

#include <memory>

// The application's keyboard link as it runs, on a real clock, over the socket
// of a standalone simulated keyboard, with user defaults and a notification
// centre of its own; the stored Bluetooth owner is the application.
struct ApplicationLink {
    ApplicationLink(const TempHome& home, const QString& keyboardSocket)
        : defaults(UserDefaults::atPath(home.file(QStringLiteral("defaults.json"))))
        , transport(keyboardSocket, scheduler)
    {
        defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("qivletStudio"));
        QivletBLEManager::Options options;
        options.scheduler = &scheduler;
        options.defaults = defaults.get();
        options.notifications = &notifications;
        link = std::make_unique<QivletBLEManager>(transport, options);
    }

    QtScheduler scheduler;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    SocketBleTransport transport;
    std::unique_ptr<QivletBLEManager> link;
};
