/*
 * Gathers into one list what Qt logs, what the engine signals and what the component reports while
 * a QML file is loaded and created. The log handler is process-wide and finds its list through
 * globals, so two loads must not overlap. One fault can be listed twice, as an engine by default
 * also logs the warnings it signals.
 */
#include "support/QmlLoadCheck.h"
#include "support/QtOwnWarnings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

#include <memory>

namespace {
// Points at a local of warnings() during a load and is null otherwise.
QStringList* g_collected = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Whichever load first wakes Qt's sound backend gets its line: it is not the file's.
    if (g_collected && type != QtDebugMsg && type != QtInfoMsg && !QtOwnWarnings::contains(message))
        g_collected->append(message);
    // The earlier handler still gets each message, those left out of the list included.
    if (g_previous)
        g_previous(type, context, message);
}
}  // namespace

namespace QmlLoadCheck {

QStringList warnings(const QUrl& url, QQmlEngine* engine)
{
    std::unique_ptr<QQmlEngine> owned;
    if (!engine) {
        owned = std::make_unique<QQmlEngine>();
        engine = owned.get();
    }
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList collected;
    g_collected = &collected;
    g_previous = qInstallMessageHandler(collect);
    QObject::connect(engine, &QQmlEngine::warnings, engine, [&collected](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            collected.append(e.toString());
    });
    {
        // The block destroys the object and then the component while the handler is still in
        // place, so warnings at destruction count too.
        QQmlComponent component(engine, url);
        if (component.isError()) {
            for (const QQmlError& e : component.errors())
                collected.append(e.toString());
        } else {
            QScopedPointer<QObject> object(component.create());
            if (!object)
                for (const QQmlError& e : component.errors())
                    collected.append(e.toString());
            QCoreApplication::processEvents();
        }
    }
    qInstallMessageHandler(g_previous);
    g_collected = nullptr;
    // A caller's engine outlives the list that the lambda refers to, so the connection must go
    // before the return.
    QObject::disconnect(engine, &QQmlEngine::warnings, engine, nullptr);
    return collected;
}

QUrl moduleFile(const QString& uri, const QString& file)
{
    // With uri "A.B" and file "C.qml" this gives qrc:/qt/qml/A/B/C.qml.
    return QUrl(QStringLiteral("qrc:/qt/qml/") + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/'))
                + QLatin1Char('/') + file);
}

QStringList qmlFilesIn(const QString& resourceFolder)
{
    QStringList files;
    QDirIterator it(resourceFolder, {QStringLiteral("*.qml")});
    while (it.hasNext())
        files << QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

}  // namespace QmlLoadCheck
