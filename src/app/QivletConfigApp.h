#pragma once

#include <QObject>

#include <memory>

class QApplication;
class QQmlApplicationEngine;

// The application object: owns what lives for the whole run and shows the main window.
class QivletConfigApp : public QObject {
    Q_OBJECT
public:
    QivletConfigApp();
    ~QivletConfigApp() override;

    // Loads the main window; false when it could not be created.
    bool start();

    QQmlApplicationEngine& engine() { return *m_engine; }

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
