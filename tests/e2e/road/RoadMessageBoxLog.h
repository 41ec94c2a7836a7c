#pragma once

#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QStringList>

// Notes the message boxes shown while it is installed on the application (the walker
// answers them): their texts, and each text with its informative text.
class RoadMessageBoxLog final : public QObject {
public:
    QStringList shown;
    QStringList asked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                shown << box->text();
                asked << box->text() + u' ' + box->informativeText();
            }
        return QObject::eventFilter(watched, event);
    }
};
