#pragma once

#include <QString>

// One notification for the user, shown at once. Every request is a new
// notification: none replaces another.
struct UserNotificationRequest {
    enum class Sound { none, defaultSound, defaultCritical };

    QString identifier;  // unique per request
    QString title;
    QString body;        // plain text
    Sound sound = Sound::defaultSound;

    friend bool operator==(const UserNotificationRequest&, const UserNotificationRequest&) = default;
};
