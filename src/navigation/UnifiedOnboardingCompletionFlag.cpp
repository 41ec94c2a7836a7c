/*
 * Reads the flag once at construction, then follows the store's change signal; the store is held
 * by reference and must outlive this object.
 */
#include "navigation/UnifiedOnboardingCompletionFlag.h"

#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"

UnifiedOnboardingCompletionFlag::UnifiedOnboardingCompletionFlag(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_value(UnifiedOnboardingStorage::isCompleted(defaults))
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key != QLatin1String(UnifiedOnboardingStorage::completedKey))
            return;
        const bool completed = UnifiedOnboardingStorage::isCompleted(m_defaults);
        // Removing the key while the flag is false ends here, since missing reads as false.
        if (completed == m_value)
            return;
        // Stored before the signal, so slots calling value() read the new flag.
        m_value = completed;
        emit valueChanged(completed);
    });
}
