#pragma once

#include <QObject>

// Turns SIGTERM and SIGINT into a Qt signal of the thread the object lives on: the
// handler only writes a byte to a socket pair that a notifier reads, so the program
// quits its event loop and cleans up as on any other quit. One per process.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);
};
