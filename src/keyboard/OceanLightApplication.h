#pragma once

#include "keyboard/QivletBLEManager.h"

#include <memory>

// The light preset on the keyboard, carried by an effect the firmware plays, inside
// a keyboard job. `target` holds the preset and effect names, the effect byte and the
// brightness (1-100) worked out from the configuration.
namespace OceanLightApplication {

inline constexpr std::chrono::milliseconds interCommandDelay{50};

// Seven confirmed frames 50 ms apart (light mapping of modes 0-3, brightness, save,
// effect shown), then the status read back: done only when the keyboard reports the
// effect and the brightness. The job holds the periodic status query off throughout,
// so the read-back cannot take a status from before the frames.
void apply(const std::shared_ptr<KeyboardJob>& job, const OceanLightCompatibilityResult& target,
           QivletBLEManager::OceanLightCompletion completion);
// Brightness, then the effect, each confirmed; nothing saved, nothing read back.
void preview(const std::shared_ptr<KeyboardJob>& job, const OceanLightCompatibilityResult& target,
             QivletBLEManager::OceanLightCompletion completion);

}  // namespace OceanLightApplication
