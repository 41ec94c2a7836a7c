/*
 * Checks a typed name in an order that matters: a blank one returns unrefused with no notice, so
 * callers must catch blanks themselves, and only a name with an accepted beginning is compared
 * with what the keyboard keeps.
 */
#include "app/devices/DeviceNameCheck.h"

#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletCommand.h"

DeviceNameCheck DeviceNameCheck::of(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return {};
    if (!QivletBLEManager::isKeyboardName(name))
        return {true, QStringLiteral("名称需以「Qivlet」或「nimbo code」开头：Agent 和没连过这把键盘的电脑只按这样的名字找键盘，"
                                     "改成别的名字它们就再也找不到它。")};
    const QString kept = QivletCommand::keptName(name);
    if (kept != name)
        return {false, QStringLiteral("键盘只保留名称的前 %1 个字节，将保存为「%2」。").arg(QivletCommand::nameByteLimit).arg(kept)};
    return {};
}
