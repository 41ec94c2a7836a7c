#include "app/QivletConfigApp.h"

#include <QQmlApplicationEngine>

QivletConfigApp::QivletConfigApp() : m_engine(std::make_unique<QQmlApplicationEngine>()) {}

QivletConfigApp::~QivletConfigApp() = default;

bool QivletConfigApp::start()
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/QivletConfig/qml/Main.qml")));
    return !m_engine->rootObjects().isEmpty();
}
