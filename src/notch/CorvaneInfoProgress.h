#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The fraction a progress label draws of its ring (0 to 1), shared between the caller
// that moves it and every ring that shows it: whoever holds the object writes `value`
// and the rings follow at once.
class CorvaneInfoProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit CorvaneInfoProgress(qreal value = 0, QObject* parent = nullptr) : QObject(parent), m_value(value) {}

    qreal value() const { return m_value; }
    void setValue(qreal value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit valueChanged();
    }

signals:
    void valueChanged();

private:
    qreal m_value = 0;
};
