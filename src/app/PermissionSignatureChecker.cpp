/*
 * Compares the program's signature hash with the one in the user defaults and asks for a
 * microphone permission reset when they differ. isKnownUnchanged() needs only the file's identity;
 * checkAndResetOnSignatureChange() needs the hash and stores the record that the former compares
 * later. A changed hash is stored only if the reset did not fail, so a failed one is tried again
 * at the next check.
 */
#include "app/PermissionSignatureChecker.h"

#include "foundation/UserDefaults.h"
#include "platform/ExecutableSignature.h"
#include "platform/MicrophonePermissionReset.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace PermissionSignatureChecker {

std::optional<QString> currentSignatureHash(const Services& services) { return services.signature.currentHash(); }

// With no current hash, or none stored yet, the answer is false, so a first launch resets nothing.
bool hasSignatureChanged(const Services& services, const std::optional<QString>& current)
{
    if (!current)
        return false;
    const std::optional<QString> stored = services.defaults.string(QString::fromLatin1(kLastSignatureHashKey));
    return stored && *stored != *current;
}

namespace {

// Joins identity and hash so that the record stops matching when either changes.
QString fileRecord(const QString& fileIdentity, const QString& hash) { return fileIdentity + QLatin1Char(' ') + hash; }

// The stored hash is `hash`, the hash of the file with `fileIdentity`.
void store(UserDefaults& defaults, const QString& hash, const std::optional<QString>& fileIdentity)
{
    if (const QString hashKey = QString::fromLatin1(kLastSignatureHashKey); defaults.string(hashKey) != hash)
        defaults.setString(hashKey, hash);
    const QString fileKey = QString::fromLatin1(kLastSignatureFileKey);
    // Without an identity the old record is removed, and isKnownUnchanged() then returns false
    // until a new one is stored.
    if (!fileIdentity)
        defaults.remove(fileKey);
    else if (const QString record = fileRecord(*fileIdentity, hash); defaults.string(fileKey) != record)
        defaults.setString(fileKey, record);
}

}  // namespace

bool isKnownUnchanged(const Services& services, const std::optional<QString>& fileIdentity)
{
    if (!fileIdentity)
        return false;
    const std::optional<QString> stored = services.defaults.string(QString::fromLatin1(kLastSignatureHashKey));
    // A missing record is an empty optional, which equals no string, so it counts as not known.
    return stored
           && services.defaults.string(QString::fromLatin1(kLastSignatureFileKey)) == fileRecord(*fileIdentity, *stored);
}

void checkAndResetOnSignatureChange(const Services& services, const std::optional<QString>& current,
                                    const std::optional<QString>& fileIdentity,
                                    std::function<void(bool reset)> completion)
{
    const QString key = QString::fromLatin1(kLastSignatureHashKey);
    // Here and in the unchanged case completion runs before this function returns; after a reset
    // it runs later, from the event loop.
    if (!current) {
        completion(false);
        return;
    }
    if (!hasSignatureChanged(services, current)) {
        // The first launch, or the same build (stored by a start that kept no identity,
        // or the file was touched or copied): the next start need not read it.
        store(services.defaults, *current, fileIdentity);
        completion(false);
        return;
    }
    // If the defaults are gone when the reset reports, the call is queued to the application
    // object instead: nothing is stored, but completion still runs.
    QPointer<UserDefaults> defaults(&services.defaults);
    const QString hash = *current;
    services.microphone.reset(QString::fromLatin1(kApplicationId), [defaults, hash, fileIdentity, completion](auto result) {
        // Back to the GUI thread, where the defaults live.
        QMetaObject::invokeMethod(
            defaults ? static_cast<QObject*>(defaults.data()) : qApp,
            [defaults, hash, fileIdentity, completion, result] {
                // Any status but Failed stores the new hash, while completion gets true for Reset
                // alone.
                const bool handled = result.status != MicrophonePermissionReset::Status::Failed;
                if (handled && defaults)
                    store(*defaults, hash, fileIdentity);
                completion(result.status == MicrophonePermissionReset::Status::Reset);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace PermissionSignatureChecker
