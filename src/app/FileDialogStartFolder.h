#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the application's file and folder panels open: the folder of the last
// file or folder picked in any of them during this run, else the user's home
// (never the program's working folder). A remembered folder that is gone since
// gives the home again. One per QML engine. GUI thread only.
class FileDialogStartFolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl folder READ folder NOTIFY folderChanged)
public:
    explicit FileDialogStartFolder(QObject* parent = nullptr) : QObject(parent) {}

    QUrl folder() const;
    // A file picked: its folder is where the next panel opens.
    Q_INVOKABLE void rememberFile(const QUrl& file);
    // A folder picked: the folder holding it, so that the next panel shows it beside its siblings.
    Q_INVOKABLE void rememberFolder(const QUrl& folder);

signals:
    void folderChanged();

private:
    void remember(const QString& folder);

    QString m_last;
};
