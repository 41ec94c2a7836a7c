#pragma once

#include "app/onboarding/QivletOnboardingPermissionKind.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"
#include "app/onboarding/QivletOnboardingStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the onboarding's step panels and its guide show, as pure functions of the
// step and the permission snapshot; the views only lay it out.
namespace OnboardingStepContent {

// One row of a permission step.
struct PermissionRow {
    QivletOnboardingPermissionKind kind;
    QString title;
    QString detail;
    bool granted = false;
    // The button's title; none once granted.
    std::optional<QString> actionTitle;
    // "已开启", "待开启", or what is missing.
    QString statusWord;

    bool operator==(const PermissionRow&) const = default;
};

// A permission step's rows in their order; none on the welcome and try-input steps.
QList<PermissionRow> rowsFor(QivletOnboardingStep step, const QivletOnboardingPermissionState& state);

// The try-input step's readiness line and its start/end button.
struct Readiness {
    enum class Dot { red, green, orange };
    Dot dot;
    QString label;
    QString buttonTitle;
    bool buttonEnabled = false;

    bool operator==(const Readiness&) const = default;
};

// Recording wins, then voice ready (microphone and speech recognition), else a
// permission is missing; the button works only while voice is ready.
Readiness readiness(const QivletOnboardingPermissionState& state);
// "red", "green" or "orange": the name of the platform's colour.
QString dotColorName(Readiness::Dot dot);

// One summary line of a guide group.
struct GuideItem {
    QString title;
    bool granted = false;
    QString statusWord;

    bool operator==(const GuideItem&) const = default;
};

struct GuideGroup {
    QString label;
    bool highlighted = false;
    QList<GuideItem> items;

    bool operator==(const GuideGroup&) const = default;
};

// The guide column: the step's aim in a heading and a paragraph, the two
// permission groups with the step's own group highlighted, and the status lines
// of the voice relay and the speech service under their heading.
struct Guide {
    QString heading;
    QString explanation;
    QList<GuideGroup> groups;
    QString statusHeading;
    QStringList statusLines;
};

Guide guideFor(QivletOnboardingStep step, const QivletOnboardingPermissionState& state);

// The title-and-detail block at the top of the two permission steps and the
// try-input step; none on welcome.
struct SectionHeader {
    QString title;
    QString detail;
};
std::optional<SectionHeader> sectionHeaderFor(QivletOnboardingStep step);

// The welcome step: its heading, subtitle and three cards (symbol, title, detail).
struct WelcomeCard {
    QString systemImage;
    QString title;
    QString detail;
};
QString welcomeHeading();
QString welcomeSubtitle();
QList<WelcomeCard> welcomeCards();

// The try-input box's placeholder and the permission steps' re-read button.
QString tryInputPlaceholder();
QString recheckTitle();

}  // namespace OnboardingStepContent
