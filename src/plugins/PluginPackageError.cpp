/*
 * Builds the user-visible Chinese text for each reason a package or install can be refused. The
 * factories pair a case with a finished sentence, and the constructor stores it both as a QString
 * and in UTF-8. Numbers and names are worked into the text here and are not kept separately.
 */
#include "plugins/PluginPackageError.h"

#include "keyboard/ByteCountFormatter.h"

// m_what is made from the member, not from the parameter, which has already been moved from. This
// depends on m_description being declared before m_what.
PluginPackageError::PluginPackageError(Case kind, QString description)
    : m_case(kind), m_description(std::move(description)), m_what(m_description.toStdString())
{
}

PluginPackageError PluginPackageError::fileNotFound(const QString& path)
{
    return {Case::FileNotFound, QStringLiteral("插件包不存在：") + path};
}

PluginPackageError PluginPackageError::unsupportedFile(const QString& fileName)
{
    return {Case::UnsupportedFile, QStringLiteral("不支持的插件文件：") + fileName + QStringLiteral("。请选择 .zip 或 .qivletplugin。")};
}

PluginPackageError PluginPackageError::archiveTooLarge(qint64 actual, qint64 max)
{
    return {Case::ArchiveTooLarge, QStringLiteral("插件包过大（") + ByteCountFormatter::fileText(actual) + QStringLiteral("），上限为 ")
                                       + ByteCountFormatter::fileText(max) + QStringLiteral("。")};
}

PluginPackageError PluginPackageError::tooManyEntries(qint64 actual, qint64 max)
{
    // Chained arg() calls fill the lowest-numbered marker first, so actual takes %1 and max takes
    // %2.
    return {Case::TooManyEntries,
            QStringLiteral("插件包包含 %1 个文件，超过上限 %2。").arg(actual).arg(max)};
}

PluginPackageError PluginPackageError::unsafeEntry(const QString& entry)
{
    // The argument need not be a bare path: the archive code also passes a reason followed by the
    // name, for example for duplicates.
    return {Case::UnsafeEntry, QStringLiteral("插件包包含不安全路径：") + entry};
}

PluginPackageError PluginPackageError::extractionFailed(const QString& message)
{
    // Adds the prefix itself, so callers pass just the cause.
    return {Case::ExtractionFailed, QStringLiteral("无法解压插件包：") + message};
}

PluginPackageError PluginPackageError::expandedPackageTooLarge(qint64 actual, qint64 max)
{
    return {Case::ExpandedPackageTooLarge, QStringLiteral("插件解压后过大（") + ByteCountFormatter::fileText(actual)
                                               + QStringLiteral("），上限为 ") + ByteCountFormatter::fileText(max) + QStringLiteral("。")};
}

PluginPackageError PluginPackageError::symbolicLinkNotAllowed(const QString& path)
{
    return {Case::SymbolicLinkNotAllowed, QStringLiteral("插件包不允许包含符号链接：") + path};
}

PluginPackageError PluginPackageError::multipleManifests(qint64 count)
{
    return {Case::MultipleManifests,
            QStringLiteral("插件包中找到 %1 个 plugin.json；一个安装包只能包含一个插件。").arg(count)};
}

PluginPackageError PluginPackageError::versionNotNewer(const QString& installed, const QString& candidate)
{
    // Joined with + instead of arg(), so a "%1" inside a version string stays as it is.
    return {Case::VersionNotNewer,
            QStringLiteral("已安装版本为 ") + installed + QStringLiteral("，候选版本 ") + candidate + QStringLiteral(" 不是更高版本。")};
}

PluginPackageError PluginPackageError::rollbackFailed(const QString& updateError, const QString& rollbackError)
{
    return {Case::RollbackFailed, QStringLiteral("插件更新失败（") + updateError + QStringLiteral("），且旧版本恢复失败（")
                                      + rollbackError + QStringLiteral("）。")};
}

PluginPackageError PluginPackageError::manifestNotFound()
{
    return {Case::ManifestNotFound, QStringLiteral("插件包中没有找到 plugin.json。")};
}

PluginPackageError PluginPackageError::packageChanged()
{
    return {Case::PackageChanged, QStringLiteral("插件包在确认后发生了变化，请重新选择并确认。")};
}

PluginPackageError PluginPackageError::cancelled()
{
    // Shares its case with extraction failures, so kind() does not tell a cancel from a damaged
    // package; the text differs.
    return {Case::ExtractionFailed, QStringLiteral("无法解压插件包：操作已取消。")};
}
