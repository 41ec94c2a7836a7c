#pragma once

#include "SettingsRootScene.h"

#include "support/QuickScene.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// One page of the user centre alone in an active window (where its fields take the
// keyboard focus): its items found by name through the window, popups included, and
// its model.
class UserCenterPageScene : public QuickScene {
public:
    // A `type` of the application's module as wide as the window of `size`, with
    // further `properties` ("name: value; ..."); an error fails the calling test.
    void loadPage(const QByteArray& type, QSize size, const QByteArray& properties = {})
    {
        QString error;
        const QByteArray qml = "import QtQuick\nimport QivletConfig\n" + type + " { width: " + QByteArray::number(size.width())
                               + "; " + properties + " }\n";
        ASSERT_TRUE(load(qml, size, &error)) << qPrintable(error);
        window().requestActivate();
        settle();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        window().grabWindow();
    }
    QQuickItem* item(const QString& name) { return SettingsRootScene::find(window().contentItem(), name); }
    QObject* model() const { return root()->property("model").value<QObject*>(); }
};
