#pragma once

#include "app/onboarding/QivletOnboardingStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct QivletOnboardingPermissionState;

// The permissions the onboarding asks for, in their order. The data of each is
// looked up here by case. Linux has no Siri and no system dictation switch, so
// their two rows are not asked for: the speech-recognition row already reads
// what stands in their place (the recogniser and its language model).
enum class QivletOnboardingPermissionKind {
    bluetooth,
    inputMonitoring,
    accessibility,
    microphone,
    speechRecognition,
};

namespace QivletOnboardingPermissionKinds {

using Kind = QivletOnboardingPermissionKind;

inline constexpr std::array<Kind, 5> allCases{Kind::bluetooth, Kind::inputMonitoring, Kind::accessibility,
                                              Kind::microphone, Kind::speechRecognition};

// The case's name ("bluetooth", "inputMonitoring", …), as QML names a kind; none
// for any other text.
QString name(Kind kind);
std::optional<Kind> fromName(const QString& name);

// The step that grants it and its place in that step's list (0 first).
QivletOnboardingStep step(Kind kind);
int position(Kind kind);
// A permission step's kinds in list order: bluetooth, microphone, speech
// recognition; accessibility, input monitoring. None for the others.
QList<Kind> kinds(QivletOnboardingStep step);

// The row's title ("蓝牙", "麦克风", …); the guide's summaries use it too.
QString title(Kind kind);
// Whether `state` counts it as granted (Bluetooth: authorised and switched on).
bool isGranted(Kind kind, const QivletOnboardingPermissionState& state);
// The text under the row's title; Bluetooth's follows its two flags, the
// microphone's says plainly when there is no audio input.
QString detail(Kind kind, const QivletOnboardingPermissionState& state);
// The row's button while it is missing: what its request does here (a fresh look:
// the desktop asks for none of them in a dialog).
QString buttonTitle(Kind kind);
// The button of the row as `state` has it: none once granted. A missing
// microphone has nothing to ask for: it offers the sound settings or a fresh look;
// missing Bluetooth offers the desktop's Bluetooth settings where it has them.
std::optional<QString> actionTitle(Kind kind, const QivletOnboardingPermissionState& state);
// The row's status word: "已开启" once granted, "待开启" while missing, and for a
// missing microphone what is missing.
QString statusWord(Kind kind, const QivletOnboardingPermissionState& state);

// The pane of the kind, its entry in the combined list.
QString paneAddress(Kind kind);
// What a single request of the kind tries, in order (the first that opens ends it).
QStringList singleRequestAddresses(Kind kind);

}  // namespace QivletOnboardingPermissionKinds
