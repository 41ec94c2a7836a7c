/*
 * Chooses the text drawn on the keys and on the magnetic port from the drafts and module type
 * passed in, keeping no state between calls.
 */
#include "studio/KeyboardCanvasCaptions.h"

namespace KeyboardCanvasCaptions {

QString key(const QivletKeyDraft& key) { return key.description.isEmpty() ? key.displaySummary() : key.description; }

QStringList keys(const QivletModeDraft& mode)
{
    QStringList captions;
    for (QivletKeyRole role : QivletKeyRoles::allCases)
        captions << key(mode.key(role));
    return captions;
}

QString magneticBase(MagneticModuleType type)
{
    switch (type) {
    case MagneticModuleType::none:
        return QStringLiteral("磁吸底座");
    case MagneticModuleType::toggle:
        return QStringLiteral("拨杆");
    case MagneticModuleType::joystick:
        return QStringLiteral("摇杆");
    case MagneticModuleType::knob:
        return QStringLiteral("旋钮");
    case MagneticModuleType::scrollWheel:
        return QStringLiteral("滚轮");
    case MagneticModuleType::dpad:
        return QStringLiteral("十字键");
    }
    // Reached only by a value outside the enumerators; leaving out a default label lets the
    // compiler warn about an unhandled module type.
    return {};
}

}  // namespace KeyboardCanvasCaptions
