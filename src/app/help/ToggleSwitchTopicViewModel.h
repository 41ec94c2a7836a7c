#pragma once

#include "app/studio/StudioBoundModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The help centre's lever page: where the virtual lever is switched for the keyboard
// generation shown (the canvas's lever, or the second generation's lever module on
// the magnetic port) and what that sets off, and the three live rows of its status
// box, read from the studio's keyboard link and read again on every change of the
// lever values the link holds. The page writes nothing. GUI thread only.
class ToggleSwitchTopicViewModel : public StudioBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool firstGeneration READ firstGeneration WRITE setFirstGeneration NOTIFY generationChanged)
    Q_PROPERTY(QString triggerHeading READ triggerHeading NOTIFY generationChanged)
    // [{number, title, description, works}], the three things a switch of the virtual lever sets off.
    Q_PROPERTY(QVariantList triggers READ triggersValue NOTIFY generationChanged)
    // [{label, value}] in order: "当前生效值", "Agent 端覆盖", "乐观显示中".
    Q_PROPERTY(QVariantList rows READ rowsValue NOTIFY rowsChanged)

public:
    struct Row {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };
    struct Trigger {
        QString title;
        QString description;
        bool works;  // whether it still takes place
        bool operator==(const Trigger&) const = default;
    };

    using StudioBoundModel::StudioBoundModel;

    // The effective value is the agent's when there is one, else the keyboard's; any
    // override counts as shown, whatever its value. Values are shown as they are.
    static QList<Row> rows(int switchState, std::optional<int> agentSwitchState, std::optional<int> optimisticOverride);

    QVariantList rowsValue() const;

    bool firstGeneration() const { return m_firstGeneration; }
    void setFirstGeneration(bool first);
    static QString triggerHeading(bool firstGeneration);
    static QList<Trigger> triggers(bool firstGeneration);
    QString triggerHeading() const { return triggerHeading(m_firstGeneration); }
    QVariantList triggersValue() const;

signals:
    void rowsChanged();
    void generationChanged();

protected:
    QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) override;
    void studioReplaced() override { emit rowsChanged(); }

private:
    bool m_firstGeneration = false;
};
