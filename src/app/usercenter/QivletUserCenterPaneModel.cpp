/*
 * Turns section values into rows for a sidebar and keeps the chosen section as raw text. New text
 * is parsed before it replaces the current one, whether it comes from the host through the
 * property or from a click through select. Both ways end in the same setter, but a click also
 * sends a request to the host.
 */
#include "app/usercenter/QivletUserCenterPaneModel.h"

#include "navigation/QivletUserCenterSection.h"

#include <QVariantMap>

namespace {

// N is a parameter so that one body serves section arrays of different lengths.
template <std::size_t N>
QVariantList rows(const std::array<QivletUserCenterSection, N>& sections)
{
    QVariantList list;
    for (const QivletUserCenterSection section : sections) {
        const SectionInfo info = QivletUserCenterSections::info(section);
        list.append(QVariantMap{{QStringLiteral("section"), RawValues::rawValue(section)},
                                {QStringLiteral("title"), QString::fromUtf8(info.title)},
                                {QStringLiteral("symbol"), QString::fromUtf8(info.detail)},
                                {QStringLiteral("showsExternalLinkHint"),
                                 QivletUserCenterSections::showsExternalLinkHint(section)}});
    }
    return list;
}

}  // namespace

QivletUserCenterPaneModel::QivletUserCenterPaneModel(QObject* parent) : QObject(parent) {}

void QivletUserCenterPaneModel::setSection(const QString& section)
{
    if (section == m_section || !RawValues::parse<QivletUserCenterSection>(section))
        return;
    m_section = section;
    emit sectionChanged();
}

QString QivletUserCenterPaneModel::sectionTitle() const
{
    // Text that does not parse gives an empty title instead of dereferencing an empty result.
    const auto section = RawValues::parse<QivletUserCenterSection>(m_section);
    return section ? QString::fromUtf8(QivletUserCenterSections::info(*section).title) : QString();
}

QVariantList QivletUserCenterPaneModel::primarySections() { return rows(QivletUserCenterSections::primarySections()); }

QVariantList QivletUserCenterPaneModel::secondarySections() { return rows(QivletUserCenterSections::secondarySections()); }

void QivletUserCenterPaneModel::select(const QString& section)
{
    if (!RawValues::parse<QivletUserCenterSection>(section))
        return;
    setSection(section);
    // Sent even when the section is already current: no sectionChanged comes then, but the host is
    // still asked to store it.
    emit sectionEdited(section);
}

void QivletUserCenterPaneModel::close() { emit closeRequested(); }
