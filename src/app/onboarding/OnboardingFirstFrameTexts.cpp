/*
 * Flattens the current onboarding step into a list of strings, each paired with the font it is to
 * be warmed in. The view model supplies the step, the stepper labels and the button titles, while
 * OnboardingStepContent supplies the welcome and guide text. Sizes and weights are literals here,
 * so a font changed in a view must be changed here too.
 */
#include "app/onboarding/OnboardingFirstFrameTexts.h"

#include "app/onboarding/OnboardingStepContent.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "ui/QivletSymbolTable.h"
#include "ui/QivletSystemFont.h"

#include <cmath>

namespace OnboardingFirstFrameTexts {

namespace {

// QivletSymbol: the icon font a fifth larger than the size it stands next to.
GlyphWarmup::Text symbol(const QString& name, int size, QFont::Weight weight)
{
    QFont font(QivletSymbolTable::fontFamily());
    // Rounds to the nearest whole pixel: 11 gives 13.2 and so 13, 19 gives 22.8 and so 23.
    font.setPixelSize(int(std::lround(size * 1.2)));
    font.setWeight(weight);
    return {font, QivletSymbolTable::glyph(name)};
}

GlyphWarmup::Text text(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    return {QivletSystemFont::font(pixelSize, weight), text};
}

}  // namespace

QList<GlyphWarmup::Text> of(const UnifiedQivletOnboardingViewModel& frame)
{
    QList<GlyphWarmup::Text> texts;
    const QStringList labels = frame.stepLabels();
    for (qsizetype index = 0; index < labels.size(); ++index) {
        // stepValue() is matched against the label's position, so just the current step's label is
        // listed in DemiBold.
        texts.append(text(labels[index], 15, index == frame.stepValue() ? QFont::DemiBold : QFont::Medium));
        // Chevrons stand between labels: four labels would give three, and the last label gets
        // none.
        if (index < labels.size() - 1)
            texts.append(symbol(QStringLiteral("chevron.right"), 11, QFont::DemiBold));
    }
    texts.append(text(frame.skipTitle(), 13));

    if (frame.step() == QivletOnboardingStep::welcome) {
        texts.append(text(OnboardingStepContent::welcomeHeading(), 32, QFont::DemiBold));
        texts.append(text(OnboardingStepContent::welcomeSubtitle(), 16));
        for (const OnboardingStepContent::WelcomeCard& card : OnboardingStepContent::welcomeCards()) {
            texts.append(symbol(card.systemImage, 19, QFont::DemiBold));
            texts.append(text(card.title, 16, QFont::DemiBold));
            texts.append(text(card.detail, 13));
        }
    }

    // Added on every step, welcome included, since this sits outside the branch above.
    const OnboardingStepContent::Guide guide = OnboardingStepContent::guideFor(frame.step(), frame.permissionState());
    texts.append(text(guide.heading, 24, QFont::DemiBold));
    texts.append(text(guide.explanation, 15));
    for (const OnboardingStepContent::GuideGroup& group : guide.groups) {
        // Upper-cased before it is added, because capitals are different glyphs from the small
        // letters in the label.
        texts.append(text(group.label.toUpper(), 11, QFont::DemiBold));
        for (const OnboardingStepContent::GuideItem& item : group.items) {
            texts.append(text(item.title, 14, QFont::Medium));
            texts.append(text(item.statusWord, 12, QFont::Medium));
        }
    }
    texts.append(text(guide.statusHeading, 15, QFont::DemiBold));
    for (const QString& line : guide.statusLines)
        texts.append(text(line, 13));

    if (frame.showsBack())
        texts.append(text(frame.backTitle(), 14, QFont::Medium));
    texts.append(text(frame.primaryTitle(), 14, QFont::DemiBold));
    return texts;
}

}  // namespace OnboardingFirstFrameTexts
