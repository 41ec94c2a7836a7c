#pragma once

#include "foundation/BundleInfo.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The release notes page: the current version, without the build number.
class QivletUserCenterReleaseNotesContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // This program's bundle information.
    explicit QivletUserCenterReleaseNotesContentModel(QObject* parent = nullptr);
    explicit QivletUserCenterReleaseNotesContentModel(BundleInfo bundle, QObject* parent = nullptr);

    // The short version, else "—".
    QString versionText() const;

private:
    BundleInfo m_bundle;
};
