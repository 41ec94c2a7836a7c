/*
 * Finds the installed default animations and recognises paths that belong to such a folder. A name
 * from assetName becomes a usable path only through bundledAssetPath, which checks that the file
 * exists.
 */
#include "keyboard/DefaultOLEDAssets.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace DefaultOLEDAssets {

QString folderPath() { return QDir::cleanPath(Paths::shareDir() + QLatin1Char('/') + QLatin1String(kFolderName)); }

std::optional<QString> bundledAssetPath(const QString& name)
{
    // Refusing slashes and leading dots keeps the result directly inside the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const QString path = folderPath() + QLatin1Char('/') + name + QStringLiteral(".gif");
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QString> assetName(int modeSlot)
{
    switch (modeSlot) {
    case 0:
        return QStringLiteral("claude_0");
    case 1:
        return QStringLiteral("cursor");
    case 2:
        return QStringLiteral("codex");
    default:
        return std::nullopt;
    }
}

bool isBundledPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Resolves ".." in the text alone, so "DefaultOLED/../x.gif" doesn't count as bundled.
    // Symbolic links are not followed.
    const QString standardised = QDir::cleanPath(path);
    // The trailing slash keeps a sibling folder such as "DefaultOLED2" from matching.
    if (QFileInfo(Paths::shareDir()).isDir() && standardised.startsWith(folderPath() + QLatin1Char('/')))
        return true;
    // Another copy of the programs elsewhere, installed here or in an application bundle.
    return standardised.contains(QStringLiteral("/share/qivlet/DefaultOLED/"))
        || standardised.contains(QStringLiteral(".app/Contents/Resources/DefaultOLED/"));
}

}  // namespace DefaultOLEDAssets
