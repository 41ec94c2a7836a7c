/*
 * Builds one item at a time from QML text, shows it in the window and sends mouse events straight
 * to that window, with no real pointer involved.
 */
#include "support/QuickScene.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlComponent>

QuickScene::SoftwareRenderer::SoftwareRenderer()
{
    // The graphics API has to be chosen before the first QQuickWindow exists, which is why
    // m_renderer is declared ahead of m_window.
    static const bool set = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(set);
}

QuickScene::QuickScene() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

QQuickItem* QuickScene::load(const QByteArray& qml, QSize size, QString* errorString)
{
    m_root.reset();
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/scene.qml")));
    m_root.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!m_root) {
        if (errorString)
            *errorString = component.errorString();
        return nullptr;
    }
    // This sets the visual parent; m_root still owns the item.
    m_root->setParentItem(m_window.contentItem());
    m_window.resize(size);
    m_window.show();
    m_window.grabWindow();  // polishes the layouts
    return m_root.get();
}

void QuickScene::click(QQuickItem* item)
{
    // An untransformed 40 by 20 item at (100, 50) in the scene is clicked at (120, 60).
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = m_window.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&m_window, &release);
}

QQuickItem* QuickScene::findItemIn(QQuickItem* parent, const QString& objectName)
{
    // Depth first: a child's whole subtree is searched before its next sibling, and `parent`
    // itself is not tested.
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = findItemIn(child, objectName))
            return found;
    }
    return nullptr;
}
