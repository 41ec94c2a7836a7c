#pragma once

#include "keyboard/KeyboardPictureState.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QivletBLEManager;
class QivletStudioViewModel;
class UserDefaults;

// The help centre's display page: its live card of what the keyboard's flash holds
// per mode, read from the studio's keyboard link (again on every change of its
// picture states) and named by the mode-name store (again when the names change).
// The page writes nothing. GUI thread only.
class OLEDTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The studio's model (QivletStudioViewModel), whose keyboard link is read.
    Q_PROPERTY(QObject* studio READ studio WRITE setStudio NOTIFY studioChanged)
    // [{label, status ("unread", "empty", "frames"), text, symbol}] for Mode 1 to Mode 4.
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY rowsChanged)

public:
    enum class Status { unread, empty, frames };
    struct Row {
        QString label;
        Status status;
        QString text;
        QString symbol;  // none for unread
        bool operator==(const Row&) const = default;
    };

    // On the standard user defaults.
    explicit OLEDTopicViewModel(QObject* parent = nullptr);
    explicit OLEDTopicViewModel(UserDefaults& defaults, QObject* parent = nullptr);

    // One row per mode slot 0-3: "Mode N · " and its name, and what the slot's entry says.
    static QList<Row> rows(const QMap<int, KeyboardPictureState>& states, const QMap<int, QString>& customNames);

    QObject* studio() const;
    void setStudio(QObject* studio);
    void setLink(QivletBLEManager* link);
    QVariantList rowsValue() const;

signals:
    void studioChanged();
    void rowsChanged();

private:
    UserDefaults& m_defaults;
    QPointer<QivletStudioViewModel> m_studio;
    QPointer<QivletBLEManager> m_link;
    QMetaObject::Connection m_states;
};
