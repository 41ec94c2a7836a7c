/*
 * Converts the integer QML passes in to a module type before looking up its caption.
 */
#include "app/studio/KeyboardCanvasTexts.h"

#include "studio/KeyboardCanvasCaptions.h"

QString KeyboardCanvasTexts::magneticBaseCaption(int attachedType) const
{
    return KeyboardCanvasCaptions::magneticBase(MagneticModuleTypes::fromRaw(attachedType).value_or(MagneticModuleType::none));
}
