#pragma once

#include <QObject>

struct QivletStudioDraft;

// What the studio needs of the voice relay: the voice routes built from the
// configuration, the relay's input permissions, read without prompting, and
// whether its key event tap is installed.
class StudioVoiceRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool inputMonitoringGranted() const = 0;
    virtual bool accessibilityGranted() const = 0;
    virtual bool isListening() const = 0;
    virtual void setShowsPermissionOnboarding(bool shows) = 0;
    virtual void performPermissionRead(bool requestIfNeeded, bool preferRequestAPI) = 0;
    // Reads now and, with deferredTCCRequery, again shortly after.
    virtual void refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery) = 0;
    virtual void updateRoutes(const QivletStudioDraft& draft) = 0;

signals:
    void inputMonitoringGrantedChanged();
    void accessibilityGrantedChanged();
    // Whenever the tap may have come or gone.
    void isListeningChanged();
};
