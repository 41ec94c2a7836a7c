/*
 * Holds one process-wide pointer without owning it, so uninstall a sound before destroying it.
 */
#include "platform/SystemSound.h"

namespace {

SystemSound* g_sharedSound = nullptr;

}  // namespace

SystemSound* SystemSound::shared() { return g_sharedSound; }

void SystemSound::setShared(SystemSound* sound) { g_sharedSound = sound; }
