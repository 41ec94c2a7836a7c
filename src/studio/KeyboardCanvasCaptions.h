#pragma once

#include "keyboard/MagneticModuleType.h"
#include "studio/QivletKeyDraft.h"
#include "studio/QivletModeDraft.h"

#include <QString>
#include <QStringList>

// The texts the drawn keyboard shows for the configuration.
namespace KeyboardCanvasCaptions {

// The key's description when it is not empty (a single space stays a blank
// caption), otherwise the summary of what it is bound to.
QString key(const QivletKeyDraft& key);
// The four keys' captions in role order; a role missing from the mode is drawn
// with the mode's default key.
QStringList keys(const QivletModeDraft& mode);
// "磁吸底座" for the empty port, otherwise the module's name.
QString magneticBase(MagneticModuleType type);

}  // namespace KeyboardCanvasCaptions
