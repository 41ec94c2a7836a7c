#include "studio/UnreadableValueBackup.h"

#include "foundation/StoredFileProblems.h"
#include "foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcStudioStore, "lab.morvu.qivletconfig.Studio")

}  // namespace

namespace UnreadableValueBackup {

QString backupKey(const QString& key)
{
    return key + QStringLiteral(".backup");
}

void keep(UserDefaults& defaults, const QString& key, const QString& reason)
{
    const auto type = defaults.typeOf(key);
    if (!type)
        return;
    const QString backup = backupKey(key);
    if (defaults.typeOf(backup) == type && defaults.value(backup) == defaults.value(key))
        return;
    const bool kept = defaults.setValue(backup, defaults.value(key));
    qCWarning(lcStudioStore).noquote() << QStringLiteral("stored %1 cannot be read (%2); %3 %4")
                                              .arg(key, reason, kept ? QStringLiteral("kept under") : QStringLiteral("could not keep it under"), backup);
    if (kept)
        StoredFileProblems::shared().report({StoredFileProblem::File::settings, StoredFileProblem::Kind::valueSetAside,
                                             defaults.filePath(), backup, reason, key});
}

}  // namespace UnreadableValueBackup
