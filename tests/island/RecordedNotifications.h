#pragma once

#include "foundation/NotificationCenter.h"

#include <QMetaObject>
#include <QStringList>

// The names posted on the default notification centre while it lives; every post
// must carry no user info.
class RecordedNotifications {
public:
    RecordedNotifications()
        : m_connection(QObject::connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted,
                                        [this](const QString& name, const QVariantMap& userInfo) {
                                            m_names.append(userInfo.isEmpty() ? name : name + QStringLiteral(" (with user info)"));
                                        }))
    {
    }
    ~RecordedNotifications() { QObject::disconnect(m_connection); }
    RecordedNotifications(const RecordedNotifications&) = delete;
    RecordedNotifications& operator=(const RecordedNotifications&) = delete;

    // The names so far, and forgets them.
    QStringList take() { return std::exchange(m_names, {}); }

private:
    QStringList m_names;
    QMetaObject::Connection m_connection;
};
