#pragma once

#include "studio/QivletModeSlot.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// A mode's picture display.
struct QivletOLEDDraft {
    static constexpr int kDefaultFramesPerSecond = 12;

    std::optional<QString> localAssetPath;  // the picture file on this computer; none without one
    QString statusLine;
    int framesPerSecond = kDefaultFramesPerSecond;  // 1-30 after reading

    // The slot's factory display: its default animation (looked up now; none when
    // the programs lack it, and always none for mode 3), status text and 12 fps.
    static QivletOLEDDraft defaultFor(QivletModeSlot slot);

    // Writes every field; "localAssetPath" is left out when there is none.
    QJsonObject toJson() const;
    // "statusLine" is required; "framesPerSecond" absent gives 12 and is clamped to 1-30.
    static std::optional<QivletOLEDDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const QivletOLEDDraft&, const QivletOLEDDraft&) = default;
};
