/*
 * Lists the help topics for the sidebar, tracks the selected one and passes a close request on as
 * a signal, leaving the closing itself to the receiver.
 */
#include "app/help/HelpCenterSheetModel.h"

#include <QVariantMap>

HelpCenterSheetModel::HelpCenterSheetModel(QObject* parent) : QObject(parent) {}

QVariantList HelpCenterSheetModel::topics()
{
    QVariantList rows;
    for (const HelpTopic topic : HelpTopics::allCases)
        rows.append(QVariantMap{{QStringLiteral("title"), HelpTopics::rawValue(topic)},
                                {QStringLiteral("symbol"), HelpTopics::symbolName(topic)}});
    return rows;
}

void HelpCenterSheetModel::select(const QString& title)
{
    const auto topic = HelpTopics::fromRawValue(title);
    // Choosing the current topic again also ends here, so topicChanged() means a real change.
    if (!topic || *topic == m_topic)
        return;
    m_topic = *topic;
    emit topicChanged();
}

void HelpCenterSheetModel::close() { emit closeRequested(); }
