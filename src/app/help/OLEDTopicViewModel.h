#pragma once

#include "app/studio/StudioBoundModel.h"
#include "keyboard/KeyboardPictureState.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

class UserDefaults;

// The help centre's display page: its live card of what the keyboard's flash holds
// per mode, read from the studio's keyboard link (again on every change of its
// picture states) and named by the mode-name store (again when the names change).
// The page writes nothing. GUI thread only.
class OLEDTopicViewModel : public StudioBoundModel {
    Q_OBJECT
    QML_ELEMENT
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

    QVariantList rowsValue() const;

signals:
    void rowsChanged();

protected:
    QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) override;
    void studioReplaced() override { emit rowsChanged(); }

private:
    UserDefaults& m_defaults;
};
