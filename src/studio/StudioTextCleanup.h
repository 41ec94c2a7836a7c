#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>

// What the studio needs of the cloud text clean-up: its configuration, its enabled
// flag (observable) and its status line.
class StudioTextCleanup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isEnabled() const = 0;

    // The clean-up configuration (the file's object over the defaults).
    virtual QVariantMap loadConfig() = 0;
    virtual void setIsEnabled(bool enabled) = 0;
    // The user's switch: stores it in the configuration, then publishes it and the status.
    virtual void setEnabled(bool enabled) = 0;
    // Derives the status and quota lines from a configuration; no file access.
    virtual void updateStatus(const QVariantMap& config) = 0;

    // Loads the configuration and publishes its switch and both lines from it.
    void applyStoredSwitch();

    // A configuration flag: a Boolean as it is, a number non-zero, a text "1",
    // "true", "yes" or "on" in any case; anything else (or nothing) is false.
    static bool boolValue(const QVariant& value);

signals:
    void isEnabledChanged();
};
