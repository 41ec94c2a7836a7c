#pragma once

#include "app/help/HelpTopic.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The help centre: its nine topics and the one shown, which is its only state. A
// new model, like each new showing of the sheet, starts on the overview. The help
// centre writes nothing. GUI thread only.
class HelpCenterSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The raw value (title) of the topic shown.
    Q_PROPERTY(QString topic READ topicTitle NOTIFY topicChanged)
    Q_PROPERTY(QString topicSymbol READ topicSymbol NOTIFY topicChanged)
    // The sidebar's rows, in order: {title, symbol}.
    Q_PROPERTY(QVariantList topics READ topics CONSTANT)

public:
    explicit HelpCenterSheetModel(QObject* parent = nullptr);

    HelpTopic topic() const { return m_topic; }
    QString topicTitle() const { return HelpTopics::rawValue(m_topic); }
    QString topicSymbol() const { return HelpTopics::symbolName(m_topic); }
    static QVariantList topics();

    // A click on a sidebar row: the topic of that title; any other text is ignored.
    Q_INVOKABLE void select(const QString& title);
    // "完成" and Escape.
    Q_INVOKABLE void close();

signals:
    void topicChanged();
    // The sheet asks its host to close it.
    void closeRequested();

private:
    HelpTopic m_topic = HelpTopic::overview;
};
