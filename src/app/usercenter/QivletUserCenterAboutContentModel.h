#pragma once

#include "foundation/BundleInfo.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The about page: the application's name and version, read from its bundle
// information, and the three pillars of the product. Nothing on the page acts.
class QivletUserCenterAboutContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // {title, detail} in order.
    Q_PROPERTY(QVariantList pillars READ pillars CONSTANT)

public:
    // This program's bundle information.
    explicit QivletUserCenterAboutContentModel(QObject* parent = nullptr);
    explicit QivletUserCenterAboutContentModel(BundleInfo bundle, QObject* parent = nullptr);

    QString appName() const { return appNameOf(m_bundle); }
    QString versionText() const { return versionTextOf(m_bundle); }
    static QVariantList pillars();

    // The display name, else the name, else "Qivlet Studio".
    static QString appNameOf(const BundleInfo& bundle);
    // "1.4.0（27）", with "—" for a missing version or build.
    static QString versionTextOf(const BundleInfo& bundle);

private:
    BundleInfo m_bundle;
};
