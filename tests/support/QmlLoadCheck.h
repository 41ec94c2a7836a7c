#pragma once

#include <QStringList>
#include <QUrl>

class QQmlEngine;

// Loads a QML component offscreen, creates it once and returns every warning and
// error seen on the way (empty when it loaded cleanly).
namespace QmlLoadCheck {

QStringList warnings(const QUrl& url, QQmlEngine* engine = nullptr);

// A file of a QML module compiled into the test: qrc:/qt/qml/<uri as path>/<file>.
QUrl moduleFile(const QString& uri, const QString& file);

// The names of the .qml files in a resource folder (":/qt/qml/<uri>"), sorted.
QStringList qmlFilesIn(const QString& resourceFolder);

}  // namespace QmlLoadCheck
