#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Points the programs' share folder (QIVLET_SHARE_DIR, where the default display
// animations are found) at `path` for the life of the object, then puts back what
// was there before.
class ShareDirOverride {
public:
    explicit ShareDirOverride(const QString& path)
        : m_had(qEnvironmentVariableIsSet(kVariable)), m_old(qgetenv(kVariable))
    {
        qputenv(kVariable, path.toUtf8());
    }
    ~ShareDirOverride()
    {
        if (m_had)
            qputenv(kVariable, m_old);
        else
            qunsetenv(kVariable);
    }
    ShareDirOverride(const ShareDirOverride&) = delete;
    ShareDirOverride& operator=(const ShareDirOverride&) = delete;

private:
    static constexpr const char* kVariable = "QIVLET_SHARE_DIR";
    bool m_had;
    QByteArray m_old;
};
