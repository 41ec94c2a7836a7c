/*
 * Returns a closure that makes one expanded island view per call. It holds the engine, the
 * keyboard link and the state through QPointer, so it may outlive them: without the engine it
 * returns null, while a vanished link or state is passed on as null. The caller owns the returned
 * view.
 */
#include "app/island/NimboBarIslandExpandedViewBuilder.h"

#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"

#include <QDebug>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

NimboBarController::Builder nimboBarIslandExpandedViewBuilder(QQmlEngine& engine, QivletBLEManager* bleManager,
                                                              NimboBarState& state,
                                                              NimboBarIslandExpandedViewModel::QuitConfirmation quit)
{
    return [engine = QPointer<QQmlEngine>(&engine), link = QPointer<QivletBLEManager>(bleManager),
            shown = QPointer<NimboBarState>(&state), quit = std::move(quit)]() -> QQuickItem* {
        if (!engine)
            return nullptr;
        // A qrc URL loads synchronously, so isReady() can be asked right after construction.
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/QivletConfig/island/NimboBarIslandExpandedView.qml")));
        QObject* made = component.isReady()
                            ? component.createWithInitialProperties(
                                  {{QStringLiteral("bleManager"), QVariant::fromValue<QObject*>(link.data())},
                                   {QStringLiteral("islandState"), QVariant::fromValue<QObject*>(shown.data())}})
                            : nullptr;
        auto* view = qobject_cast<QQuickItem*>(made);
        auto* model = view ? view->findChild<NimboBarIslandExpandedViewModel*>(QStringLiteral("islandExpandedViewModel"))
                           : nullptr;
        // Creation that failed, a root that is no QQuickItem and a tree without the named model
        // all end here.
        if (!model) {
            qWarning().noquote() << "the expanded island could not be made:" << component.errorString();
            // Deletes `made`, not `view`: a root of another type leaves view null although an
            // object exists. Deleting null does nothing.
            delete made;
            return nullptr;
        }
        model->setQuitConfirmation(quit);
        return view;
    };
}
