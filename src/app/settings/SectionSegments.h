#pragma once

#include "navigation/RawValues.h"
#include "navigation/SectionInfo.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The segments of a section picker, in section order: each {section: raw value,
// title, subtitle}, the texts from the section's info table.
template <typename Section>
QVariantList sectionSegments(SectionInfo (*info)(Section))
{
    QVariantList segments;
    for (const Section section : RawValues::allCases<Section>()) {
        const SectionInfo texts = info(section);
        segments << QVariantMap{{QStringLiteral("section"), RawValues::rawValue(section)},
                                {QStringLiteral("title"), QString::fromUtf8(texts.title)},
                                {QStringLiteral("subtitle"), QString::fromUtf8(texts.detail)}};
    }
    return segments;
}
