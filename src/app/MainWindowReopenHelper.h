#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

// An invisible item of zero size in the main window's content. Each time its window
// is shown it hands the application delegate an action that opens the main window
// again (AppDelegate::openMainWindowHandler), replacing the one stored before.
class MainWindowReopenHelper : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MainWindowReopenHelper(QQuickItem* parent = nullptr);

    // The application's own way of opening the main window; set once by the
    // application object before the window is loaded.
    static std::function<void()>& openWindow();

    // The main window's content was shown.
    Q_INVOKABLE void shown();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QMetaObject::Connection m_windowVisible;
};
