#pragma once

#include "ui/GlyphWarmup.h"

#include <QList>

class UnifiedQivletOnboardingViewModel;

// What the onboarding draws on the step its frame shows, in the fonts its views draw
// it with: the stepper, Skip, Back and the primary button, the guide and, on the
// welcome step, its panel. For warming their glyphs before the window is made; a
// test holds it to the views.
namespace OnboardingFirstFrameTexts {

QList<GlyphWarmup::Text> of(const UnifiedQivletOnboardingViewModel& frame);

}  // namespace OnboardingFirstFrameTexts
