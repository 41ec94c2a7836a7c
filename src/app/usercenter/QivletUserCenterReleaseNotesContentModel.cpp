/*
 * Answers the version text from bundle information taken in at construction and kept by value, so
 * the text stays the same for the life of the model.
 */
#include "app/usercenter/QivletUserCenterReleaseNotesContentModel.h"

QivletUserCenterReleaseNotesContentModel::QivletUserCenterReleaseNotesContentModel(QObject* parent)
    : QivletUserCenterReleaseNotesContentModel(BundleInfo::main(), parent)
{
}

QivletUserCenterReleaseNotesContentModel::QivletUserCenterReleaseNotesContentModel(BundleInfo bundle, QObject* parent)
    : QObject(parent), m_bundle(std::move(bundle))
{
}

QString QivletUserCenterReleaseNotesContentModel::versionText() const
{
    return m_bundle.shortVersion.value_or(QStringLiteral("—"));
}
