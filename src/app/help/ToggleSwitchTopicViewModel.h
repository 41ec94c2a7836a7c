#pragma once

#include "app/studio/StudioBoundModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The help centre's lever page: the three live rows of its status box, read from
// the studio's keyboard link and read again on every change of the lever values
// the link holds. The page writes nothing. GUI thread only.
class ToggleSwitchTopicViewModel : public StudioBoundModel {
    Q_OBJECT
    QML_ELEMENT
    // [{label, value}] in order: "当前生效值", "Agent 端覆盖", "乐观显示中".
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY rowsChanged)

public:
    struct Row {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };

    using StudioBoundModel::StudioBoundModel;

    // The effective value is the agent's when there is one, else the keyboard's; any
    // override counts as shown, whatever its value. Values are shown as they are.
    static QList<Row> rows(int switchState, std::optional<int> agentSwitchState, std::optional<int> optimisticOverride);

    QVariantList rowsValue() const;

signals:
    void rowsChanged();

protected:
    QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) override;
    void studioReplaced() override { emit rowsChanged(); }
};
