/*
 * Turns four inputs (agent status, task title, progress and pet appearance) into what the pet
 * screen draws. Each typed setter stores its input and calls rebuild, which refreshes the stored
 * picture path and emits the one shared signal; the other outputs are computed when they are read.
 * Numbers and maps from QML are converted first and then take the same typed setters.
 */
#include "app/island/NimboBarAIPetOLEDModel.h"

#include "app/island/IslandCaseValue.h"

#include <QJsonObject>

#include <algorithm>

NimboBarAIPetOLEDModel::Metrics NimboBarAIPetOLEDModel::metrics(NimboBarPetSize size)
{
    // Height and glyph size come from the shared size table; the column width and picture side are
    // set here, with the picture 10 narrower than its column at each size (44 and 34, 52 and 42,
    // 60 and 50).
    const double screen = NimboBarPetSizes::panelHeight(size);
    const double glyph = NimboBarPetSizes::glyphFontSize(size);
    switch (size) {
    case NimboBarPetSize::small: return {screen, 44, glyph, 34};
    case NimboBarPetSize::medium: return {screen, 52, glyph, 42};
    case NimboBarPetSize::large: return {screen, 60, glyph, 50};
    }
    // Reached only by a value outside the three cases, which gets the medium widths.
    return {screen, 52, glyph, 42};
}

bool NimboBarAIPetOLEDModel::showsProgressBar(const NimboBarPetAppearance& appearance, NimboBarAgentStatus status,
                                              double progress)
{
    // Written as a negation so that a NaN progress is turned away too; "progress <= 0" would let
    // it through.
    if (!appearance.showsProgress || !(progress > 0))
        return false;
    switch (status) {
    case NimboBarAgentStatus::thinking:
    case NimboBarAgentStatus::searching:
    case NimboBarAgentStatus::coding: return true;
    default: return false;
    }
}

double NimboBarAIPetOLEDModel::progressFillWidth(double trackWidth, double progress)
{
    // On a track of 100, progress 0.5 gives 50, while 0.03 gives 3 and is raised to 8. A track
    // narrower than 8 still gets 8.
    return std::max(8.0, trackWidth * std::clamp(progress, 0.0, 1.0));
}

NimboBarAIPetOLEDModel::NimboBarAIPetOLEDModel(QObject* parent) : QObject(parent) { rebuild(); }

QString NimboBarAIPetOLEDModel::accessibleName() const { return QStringLiteral("AI Pet：") + statusLabel(); }

void NimboBarAIPetOLEDModel::setStatus(NimboBarAgentStatus status)
{
    m_status = status;
    rebuild();
}

void NimboBarAIPetOLEDModel::setTaskTitle(const QString& title)
{
    m_taskTitle = title;
    rebuild();
}

void NimboBarAIPetOLEDModel::setProgress(double progress)
{
    m_progress = progress;
    rebuild();
}

void NimboBarAIPetOLEDModel::setAppearance(const NimboBarPetAppearance& appearance)
{
    m_appearance = appearance;
    rebuild();
}

void NimboBarAIPetOLEDModel::setStatusValue(int value)
{
    // A number outside the enumeration keeps the current status and emits nothing.
    if (const auto status = islandCaseValue<NimboBarAgentStatus>(value, "NimboBarAIPetOLED.status"))
        setStatus(*status);
}

QVariantMap NimboBarAIPetOLEDModel::appearanceValue() const { return m_appearance.toJson().toVariantMap(); }

void NimboBarAIPetOLEDModel::setAppearanceValue(const QVariantMap& value)
{
    // Handled before parsing, so that clearing the appearance resets it without the warning below.
    if (value.isEmpty()) {
        setAppearance(NimboBarPetAppearance::defaultAppearance());
        return;
    }
    const auto appearance = NimboBarPetAppearance::fromJson(QJsonObject::fromVariantMap(value));
    if (!appearance) {
        qWarning() << "NimboBarAIPetOLED: the appearance does not read as one; the default look is shown";
        setAppearance(NimboBarPetAppearance::defaultAppearance());
        return;
    }
    setAppearance(*appearance);
}

void NimboBarAIPetOLEDModel::rebuild()
{
    // The path is stored before the signal goes out, so readers woken by it get the new one. It is
    // empty when there is no picture or its URL is not a local file.
    const auto url = m_appearance.resolvedCustomAssetURL();
    m_customPicturePath = url ? url->toLocalFile() : QString();
    emit changed();
}
