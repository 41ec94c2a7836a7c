/*
 * Builds the frames that make one effect the keyboard's whole light preset, and only returns them;
 * the order of the list is the order to send.
 */
#include "keyboard/QivletCommandV2.h"

#include "keyboard/QivletCommand.h"

namespace QivletCommandV2 {

QList<QByteArray> oceanCompatibilityCommands(quint8 effect, quint8 brightness)
{
    const QByteArray stateEffects(QivletCommand::lightMappingLength, char(effect));
    QList<QByteArray> frames;
    // 4 mappings + brightness + save + preview = 7.
    frames.reserve(7);
    for (quint8 mode = 0; mode < 4; ++mode)
        frames.append(QivletCommand::setLightMapping(mode, stateEffects));
    frames.append(QivletCommand::setBrightness(brightness));
    frames.append(QivletCommand::saveConfig());
    frames.append(QivletCommand::previewLightEffect(effect));
    return frames;
}

}  // namespace QivletCommandV2
