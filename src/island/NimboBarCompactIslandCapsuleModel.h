#pragma once

#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarState.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


// The live resting capsule's inputs, read from the island state anew whenever any
// of its published properties is written: the compact model, the width (the state's
// island width, unclamped) and the status of the light strip.
class NimboBarCompactIslandCapsuleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NimboBarState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(NimboBarCompactNotchModel model READ model NOTIFY changed)
    Q_PROPERTY(double capsuleWidth READ capsuleWidth NOTIFY changed)
    Q_PROPERTY(NimboBarAgentStatuses::NimboBarAgentStatus agentStatus READ agentStatus NOTIFY changed)
public:
    explicit NimboBarCompactIslandCapsuleModel(QObject* parent = nullptr);

    NimboBarState* state() const { return m_state; }
    void setState(NimboBarState* state);
    const NimboBarCompactNotchModel& model() const { return m_model; }
    double capsuleWidth() const { return m_width; }
    NimboBarAgentStatus agentStatus() const { return m_status; }

signals:
    void stateChanged();
    void changed();

private:
    void read();

    QPointer<NimboBarState> m_state;
    QMetaObject::Connection m_connection;
    NimboBarCompactNotchModel m_model;
    double m_width = 0;
    NimboBarAgentStatus m_status = NimboBarAgentStatus::idle;
};
