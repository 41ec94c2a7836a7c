#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The help centre's light-bar page: what its canvas shows of the bar for the keyboard
// generation shown (the first mirrors the firmware's state colours; the second
// previews the light preset chosen in the light-bar inspector), and the modes in
// which the firmware leaves the bar alone (all but Mode 1, whose table the page shows).
class LightBarTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool firstGeneration READ firstGeneration WRITE setFirstGeneration NOTIFY generationChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY generationChanged)
    Q_PROPERTY(QString modesNote READ modesNote CONSTANT)

public:
    using QObject::QObject;

    bool firstGeneration() const { return m_firstGeneration; }
    void setFirstGeneration(bool first);
    static QString subtitle(bool firstGeneration);
    QString subtitle() const { return subtitle(m_firstGeneration); }
    static QString modesNote();

signals:
    void generationChanged();

private:
    bool m_firstGeneration = false;
};
