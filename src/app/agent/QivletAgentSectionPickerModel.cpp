#include "app/agent/QivletAgentSectionPickerModel.h"

#include "navigation/QivletAgentConfigSection.h"

#include <QVariantMap>

QVariantList QivletAgentSectionPickerModel::segments()
{
    QVariantList segments;
    for (const QivletAgentConfigSection section : RawValues::allCases<QivletAgentConfigSection>()) {
        const SectionInfo info = QivletAgentConfigSections::info(section);
        segments << QVariantMap{{QStringLiteral("section"), RawValues::rawValue(section)},
                                {QStringLiteral("title"), QString::fromUtf8(info.title)},
                                {QStringLiteral("subtitle"), QString::fromUtf8(info.detail)}};
    }
    return segments;
}
