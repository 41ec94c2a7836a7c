#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QivletBLEManager;
class QivletStudioViewModel;

// The help centre's lever page: the three live rows of its status box, read from
// the studio's keyboard link and read again on every change of the lever values
// the link holds. The page writes nothing. GUI thread only.
class ToggleSwitchTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The studio's model (QivletStudioViewModel), whose keyboard link is read.
    Q_PROPERTY(QObject* studio READ studio WRITE setStudio NOTIFY studioChanged)
    // [{label, value}] in order: "当前生效值", "Agent 端覆盖", "乐观显示中".
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY rowsChanged)

public:
    struct Row {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };

    using QObject::QObject;

    // The effective value is the agent's when there is one, else the keyboard's; any
    // override counts as shown, whatever its value. Values are shown as they are.
    static QList<Row> rows(int switchState, std::optional<int> agentSwitchState, std::optional<int> optimisticOverride);

    QObject* studio() const;
    void setStudio(QObject* studio);
    void setLink(QivletBLEManager* link);
    QVariantList rowsValue() const;

signals:
    void studioChanged();
    void rowsChanged();

private:
    QPointer<QivletStudioViewModel> m_studio;
    QPointer<QivletBLEManager> m_link;
    QList<QMetaObject::Connection> m_connections;
};
