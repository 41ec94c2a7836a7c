#pragma once

#include "app/studio/StudioBoundModel.h"
#include "keyboard/IDEState.h"
#include "keyboard/LightEffectStyle.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

// The first generation's light-bar inspector over the studio: the brightness, the
// effect of each AI-tool state in the selected mode, and the grid of states that
// picks the one previewed. Every edit is saved at once and previewed on the
// keyboard when it can take it (else the status line says so).
class LightBarInspectorModel : public StudioBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int brightness READ brightness NOTIFY changed)
    Q_PROPERTY(QString brightnessText READ brightnessText NOTIFY changed)
    // One entry per state in the inspector's order:
    // {state (IDEState raw), label, effect (index into effectOptions), effectTitle, isPreviewed}.
    Q_PROPERTY(QVariantList states READ states NOTIFY changed)
    // {text, value} for the seventeen effects, in their order; value is the index.
    Q_PROPERTY(QVariantList effectOptions READ effectOptions CONSTANT)
    Q_PROPERTY(QString previewedStateLabel READ previewedStateLabel NOTIFY changed)
    Q_PROPERTY(QString canvasPreviewText READ canvasPreviewText NOTIFY changed)
public:
    static constexpr int kMinimumBrightness = 1;
    static constexpr int kMaximumBrightness = 100;

    explicit LightBarInspectorModel(QObject* parent = nullptr);

    // The nine states as the rows and the grid list them.
    static const std::array<IDEState, 9>& stateOrder();
    static QString stateLabel(IDEState state);

    // The selected mode's light bar; what the studio has not got shows the defaults.
    LightEffectStyle effect(IDEState state) const;
    int brightness() const;
    QString brightnessText() const { return QString::number(brightness()) + u'%'; }
    QVariantList states() const;
    static QVariantList effectOptions();
    QString previewedStateLabel() const;
    QString canvasPreviewText() const;

    // The effect chosen for a state: stored in the selected mode (a state without a
    // mapping gets one), saved, made the previewed state and previewed.
    void setEffect(IDEState state, LightEffectStyle effect);
    Q_INVOKABLE void chooseEffect(int state, int effectIndex);
    // The slider: the keyboard has one brightness, so every mode takes the value;
    // saved and previewed.
    Q_INVOKABLE void setBrightness(double value);
    // A grid cell: previews the state's mapped effect; nothing is stored.
    Q_INVOKABLE void pickState(int state);

signals:
    void changed();

protected:
    QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) override;
    void studioReplaced() override { emit changed(); }

private:
    // The studio's previewed light state; preToolUse without a studio.
    IDEState previewedState() const;
};
