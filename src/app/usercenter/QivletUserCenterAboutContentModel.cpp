/*
 * Supplies the fixed texts of an about page and derives its name and version from bundle
 * information copied in at construction. Nothing changes afterwards, so the properties need no
 * change signals.
 */
#include "app/usercenter/QivletUserCenterAboutContentModel.h"

#include "foundation/LinuxWording.h"

#include <QVariantMap>

namespace {

const QString kMissing = QStringLiteral("—");

}  // namespace

QivletUserCenterAboutContentModel::QivletUserCenterAboutContentModel(QObject* parent)
    : QivletUserCenterAboutContentModel(BundleInfo::main(), parent)
{
}

QivletUserCenterAboutContentModel::QivletUserCenterAboutContentModel(BundleInfo bundle, QObject* parent)
    : QObject(parent), m_bundle(std::move(bundle))
{
}

QVariantList QivletUserCenterAboutContentModel::pillars()
{
    // The keys built here are the ones the page reads, so renaming one means changing the QML with
    // it.
    const auto pillar = [](const QString& title, const QString& detail) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}};
    };
    return {pillar(QStringLiteral("硬件与 Studio"), LinuxWording::text(LinuxWording::Text::aboutStudioPillar)),
            pillar(QStringLiteral("开源插件生态"), QStringLiteral("通过插件市场发现、安装并回馈社区扩展，让能力随社区一起生长。")),
            pillar(QStringLiteral("创造者工作流"), QStringLiteral("把常用动作放回指尖与岛上状态，减少在窗口之间来回切换的成本。"))};
}

QString QivletUserCenterAboutContentModel::appNameOf(const BundleInfo& bundle)
{
    // A display name that is present but empty still wins; the fallbacks apply to absent values.
    if (bundle.displayName)
        return *bundle.displayName;
    return bundle.name.value_or(QStringLiteral("Qivlet Studio"));
}

QString QivletUserCenterAboutContentModel::versionTextOf(const BundleInfo& bundle)
{
    // Each half falls back by itself: version 1.4.0 without a build reads "1.4.0（—）".
    return bundle.shortVersion.value_or(kMissing) + QStringLiteral("（") + bundle.build.value_or(kMissing)
           + QStringLiteral("）");
}
