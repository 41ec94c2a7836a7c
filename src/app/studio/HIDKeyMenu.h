#pragma once

#include <QVariantList>

// The entries of a key menu: {text, value} for every offered key, in the order the
// studio offers them.
namespace HIDKeyMenu {

// With `unsetEntry`, "未设置" (value 0) comes first.
QVariantList entries(bool unsetEntry);

}  // namespace HIDKeyMenu
