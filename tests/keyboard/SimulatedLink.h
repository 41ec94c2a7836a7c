#pragma once

#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "support/TempHome.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// A keyboard link on the in-process simulated keyboard, a manual clock, a private
// notification centre and user defaults in a temporary home. The link is made by
// create(); until then the transport and the keyboard can be set up.
class SimulatedLink {
public:
    struct SystemLine {
        QString message;
        bool isError;
    };

    TempHome home;
    ManualScheduler scheduler;
    SimulatedBleTransport transport{scheduler};
    SimulatedKeyboard& keyboard = transport.keyboard();
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file(QStringLiteral("defaults.json")))};
    NotificationCenter notifications;
    QList<SystemLine> systemLog;
    QList<QVariantMap> workModeNotices;
    std::unique_ptr<QivletBLEManager> link;

    // The stored Bluetooth owner; none leaves the key absent.
    explicit SimulatedLink(std::optional<QString> owner = QStringLiteral("qivletStudio"))
    {
        if (owner)
            defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), *owner);
        notifications.observe(QString::fromLatin1(QivletBLEManager::keyboardWorkModeChangedNotification), nullptr,
                              [this](const QVariantMap& info) { workModeNotices << info; });
    }

    QivletBLEManager& create()
    {
        QivletBLEManager::Options options;
        options.scheduler = &scheduler;
        options.defaults = defaults.get();
        options.notifications = &notifications;
        options.systemLog = [this](const QString& message, bool isError) { systemLog << SystemLine{message, isError}; };
        link = std::make_unique<QivletBLEManager>(transport, options);
        return *link;
    }

    // Creates the link and runs until the keyboard is connected, ready and its
    // first status frame is applied.
    QivletBLEManager& connected()
    {
        create();
        settle();
        return *link;
    }

    // Delivers everything due now, without moving the clock.
    void settle() { scheduler.runDue(); }
    void run(std::chrono::milliseconds by) { scheduler.advance(by); }

    QStringList messages() const
    {
        QStringList all;
        for (const auto& entry : link->commLog())
            all << entry.message;
        return all;
    }
    // Messages logged from here on are what messagesSince(mark()) returns.
    qsizetype mark() const { return link->commLog().size(); }
    QStringList messagesSince(qsizetype mark) const { return messages().mid(mark); }
};
