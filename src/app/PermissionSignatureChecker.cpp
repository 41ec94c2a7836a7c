#include "app/PermissionSignatureChecker.h"

#include "foundation/UserDefaults.h"
#include "platform/ExecutableSignature.h"
#include "platform/MicrophonePermissionReset.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace PermissionSignatureChecker {

std::optional<QString> currentSignatureHash(const Services& services) { return services.signature.currentHash(); }

bool hasSignatureChanged(const Services& services, const std::optional<QString>& current)
{
    if (!current)
        return false;
    const std::optional<QString> stored = services.defaults.string(QString::fromLatin1(kLastSignatureHashKey));
    return stored && *stored != *current;
}

void checkAndResetOnSignatureChange(const Services& services, const std::optional<QString>& current,
                                    std::function<void(bool reset)> completion)
{
    const QString key = QString::fromLatin1(kLastSignatureHashKey);
    if (!current) {
        completion(false);
        return;
    }
    if (!services.defaults.string(key)) {
        services.defaults.setString(key, *current);
        completion(false);
        return;
    }
    if (!hasSignatureChanged(services, current)) {
        completion(false);
        return;
    }
    QPointer<UserDefaults> defaults(&services.defaults);
    const QString hash = *current;
    services.microphone.reset(QString::fromLatin1(kApplicationId), [defaults, hash, key, completion](auto result) {
        // Back to the GUI thread, where the defaults live.
        QMetaObject::invokeMethod(
            defaults ? static_cast<QObject*>(defaults.data()) : qApp,
            [defaults, hash, key, completion, result] {
                const bool handled = result.status != MicrophonePermissionReset::Status::Failed;
                if (handled && defaults)
                    defaults->setString(key, hash);
                completion(result.status == MicrophonePermissionReset::Status::Reset);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace PermissionSignatureChecker
