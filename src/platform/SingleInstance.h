#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One running copy of the application per user and desktop. A new copy claims the instance:
// when a copy started from the same executable path runs, that copy is activated
// and the new one must quit; a copy from another path is asked to quit and the
// new one carries on.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Primary,         // no other copy: carry on
        ActivatedOther,  // the running copy of our path was brought forward: quit
        ReplacedOther,   // a copy of another path was asked to quit: carry on
    };
    using Completion = std::function<void(Outcome)>;

    using QObject::QObject;

    virtual void claim(const QString& ownExecutablePath, Completion completion) = 0;

signals:
    // Another copy of our own path started.
    void activationRequested();
    // A copy from another path (`executablePath`) asks us to quit.
    void terminationRequested(const QString& executablePath);
};
