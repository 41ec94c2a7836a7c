/*
 * Maps an agent status to what the interface shows for it: texts, glyphs, two light colours and an
 * animation kind. The lookups are switches that keep no state of their own. Only completed's
 * primary colour depends on the appearance, and the overload without a scheme reads the one in
 * force at the call, so a caller that stores the colour must ask again when the scheme changes. A
 * new status needs a case in each switch, an entry in RawValueTable with its size raised, and an
 * animation kind at the same position.
 */
#include "island/NimboBarAgentStatus.h"

#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

namespace NimboBarAgentStatuses {

namespace {

// The components run from 0 to 1, and the alpha left out defaults to fully opaque.
QColor srgb(float red, float green, float blue) { return QColor::fromRgbF(red, green, blue); }

}  // namespace

QString title(NimboBarAgentStatus status)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return QStringLiteral("Waiting");
    case NimboBarAgentStatus::listening: return QStringLiteral("Listening");
    case NimboBarAgentStatus::thinking: return QStringLiteral("Thinking");
    case NimboBarAgentStatus::searching: return QStringLiteral("Searching");
    case NimboBarAgentStatus::coding: return QStringLiteral("Coding");
    case NimboBarAgentStatus::approval: return QStringLiteral("Need approval");
    case NimboBarAgentStatus::completed: return QStringLiteral("Completed");
    case NimboBarAgentStatus::error: return QStringLiteral("Error");
    }
    // Reached only by a value outside the enum. With no default label here or in the switches
    // below, compilers can warn about a status that has no case.
    return {};
}

// Not simply a shortened title: idle is "Waiting" there and "Idle" here, and completed becomes
// "Done".
QString compactLabel(NimboBarAgentStatus status)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return QStringLiteral("Idle");
    case NimboBarAgentStatus::listening: return QStringLiteral("Listen");
    case NimboBarAgentStatus::thinking: return QStringLiteral("Think");
    case NimboBarAgentStatus::searching: return QStringLiteral("Search");
    case NimboBarAgentStatus::coding: return QStringLiteral("Code");
    case NimboBarAgentStatus::approval: return QStringLiteral("Approve");
    case NimboBarAgentStatus::completed: return QStringLiteral("Done");
    case NimboBarAgentStatus::error: return QStringLiteral("Error");
    }
    return {};
}

QString petEmoji(NimboBarAgentStatus status)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return QStringLiteral("\U0001F431");
    case NimboBarAgentStatus::listening: return QStringLiteral("\U0001F431\U0001F442");
    case NimboBarAgentStatus::thinking: return QStringLiteral("\U0001F431\U0001F4AD");
    case NimboBarAgentStatus::searching: return QStringLiteral("\U0001F431\U0001F50D");
    // The keyboard and the warning sign are drawn as text by default, so U+FE0F asks for their
    // emoji form. The other glyphs are emoji by default and need no selector.
    case NimboBarAgentStatus::coding: return QStringLiteral("\U0001F431\u2328\uFE0F");
    case NimboBarAgentStatus::approval: return QStringLiteral("\U0001F431\u2757");
    case NimboBarAgentStatus::completed: return QStringLiteral("\U0001F431\u2728");
    case NimboBarAgentStatus::error: return QStringLiteral("\U0001F431\u26A0\uFE0F");
    }
    return {};
}

QColor lightPrimary(NimboBarAgentStatus status, QivletColorScheme scheme)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return srgb(0.25f, 0.62f, 1.0f);
    case NimboBarAgentStatus::listening: return srgb(0.2f, 0.85f, 0.95f);
    case NimboBarAgentStatus::thinking: return srgb(0.62f, 0.35f, 0.98f);
    case NimboBarAgentStatus::searching: return srgb(0.45f, 0.55f, 1.0f);
    case NimboBarAgentStatus::coding: return srgb(0.2f, 0.88f, 0.45f);
    case NimboBarAgentStatus::approval: return srgb(1.0f, 0.78f, 0.15f);
    // The one colour resolved by name and scheme; the other cases ignore `scheme`.
    case NimboBarAgentStatus::completed: return QivletSystemColors::resolve(QStringLiteral("white"), scheme);
    case NimboBarAgentStatus::error: return srgb(1.0f, 0.32f, 0.28f);
    }
    return {};
}

QColor lightPrimary(NimboBarAgentStatus status)
{
    return lightPrimary(status, QivletAppearance::shared().colorScheme());
}

// Takes no scheme, as all its colours are fixed. Where the primary is fixed too, no component here
// exceeds the primary's, so the odd LEDs of the strip look like a darker echo of the even ones.
QColor lightSecondary(NimboBarAgentStatus status)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return srgb(0.15f, 0.35f, 0.85f);
    case NimboBarAgentStatus::listening: return srgb(0.1f, 0.55f, 0.9f);
    case NimboBarAgentStatus::thinking: return srgb(0.35f, 0.2f, 0.75f);
    case NimboBarAgentStatus::searching: return srgb(0.25f, 0.35f, 0.9f);
    case NimboBarAgentStatus::coding: return srgb(0.1f, 0.55f, 0.35f);
    case NimboBarAgentStatus::approval: return srgb(0.95f, 0.45f, 0.1f);
    case NimboBarAgentStatus::completed: return srgb(0.75f, 0.85f, 1.0f);
    case NimboBarAgentStatus::error: return srgb(0.65f, 0.1f, 0.15f);
    }
    return {};
}

// Converts by position alone: searching, at 3, becomes the kind at 3. Inserting or reordering a
// status therefore calls for the same change among the kinds.
NimboBarLightAnimationKind animationKind(NimboBarAgentStatus status)
{
    // The kinds are declared in the statuses' order.
    return static_cast<NimboBarLightAnimationKind>(static_cast<int>(status));
}

}  // namespace NimboBarAgentStatuses
