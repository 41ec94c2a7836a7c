#include "platform/SystemSound.h"

namespace {

SystemSound* g_shared = nullptr;

}  // namespace

SystemSound* SystemSound::shared() { return g_shared; }

void SystemSound::setShared(SystemSound* sound) { g_shared = sound; }
