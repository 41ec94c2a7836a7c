#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The agent tab's general pane: its rows into the hardware studio. The mode row
// only switches to the hardware tab; the key rows switch to it and select the key,
// which waits for a studio that the switch creates.
class QivletAgentGeneralPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    Q_INVOKABLE void openHardwareMode();
    // "key2", the approve key.
    Q_INVOKABLE void configureApproveKey();
    // "key1", the voice key.
    Q_INVOKABLE void configureVoiceKey();
};
