#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The help centre's questions page: five troubleshooting questions in their order,
// each answer naming the places of this window where a user looks (the agent's and
// the hooks' states in its device sheet) and the lever of the keyboard generation
// shown (the first's on the canvas, the second's on the magnetic port).
class FAQTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool firstGeneration READ firstGeneration WRITE setFirstGeneration NOTIFY generationChanged)
    // [{question, answer}]
    Q_PROPERTY(QVariantList questions READ questionsValue NOTIFY generationChanged)

public:
    struct Question {
        QString question;
        QString answer;
        bool operator==(const Question&) const = default;
    };

    using QObject::QObject;

    bool firstGeneration() const { return m_firstGeneration; }
    void setFirstGeneration(bool first);
    static QList<Question> questions(bool firstGeneration);
    QVariantList questionsValue() const;

signals:
    void generationChanged();

private:
    bool m_firstGeneration = false;
};
