#pragma once

#include "app/studio/StudioBoundModel.h"
#include "keyboard/OceanLightConfig.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The light-preset inspector of the second generation: power switch, brightness,
// the ten preset cards and the firmware effect the preset becomes on the keyboard.
// Edits go to the studio's light preset (which saves it) while a studio is set,
// else to the model's own; the preview and the write are the studio's.
class OceanLightInspectorViewModel : public StudioBoundModel {
    Q_OBJECT
    QML_ELEMENT
    // OceanLightConfig::toVariantMap() form, for the preview.
    Q_PROPERTY(QVariantMap config READ configMap NOTIFY configChanged)
    Q_PROPERTY(bool powerSwitchEnabled READ powerSwitchEnabled WRITE setPowerSwitchEnabled NOTIFY configChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY configChanged)
    Q_PROPERTY(QString brightnessText READ brightnessText NOTIFY configChanged)
    Q_PROPERTY(qint64 selectedPresetId READ selectedPresetId WRITE setSelectedPresetId NOTIFY configChanged)
    // {id, name, idText, colors, isSelected} per preset, in table order.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY configChanged)
    Q_PROPERTY(QString presetsHeading READ presetsHeading CONSTANT)
    Q_PROPERTY(QString compatibilityText READ compatibilityText NOTIFY configChanged)
    Q_PROPERTY(bool imuEnabled READ imuEnabled NOTIFY configChanged)
    Q_PROPERTY(QString marqueeText READ marqueeText NOTIFY configChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY isApplyingChanged)
    Q_PROPERTY(QString applyTitle READ applyTitle NOTIFY isApplyingChanged)
    // The studio's preview and write act only while the keyboard can take them; the
    // reason says why not (empty while both can, or while a write runs).
    Q_PROPERTY(bool previewEnabled READ previewEnabled NOTIFY actionsChanged)
    Q_PROPERTY(bool applyEnabled READ applyEnabled NOTIFY actionsChanged)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY actionsChanged)
public:
    static constexpr double kMinimumBrightness = 0.1;
    static constexpr double kMaximumBrightness = 1.0;

    explicit OceanLightInspectorViewModel(QObject* parent = nullptr);

    const OceanLightConfig& config() const;
    void setConfig(const OceanLightConfig& config);
    QVariantMap configMap() const { return config().toVariantMap(); }

    bool powerSwitchEnabled() const { return config().powerSwitchEnabled; }
    void setPowerSwitchEnabled(bool on);
    double brightness() const { return config().brightness; }
    void setBrightness(double brightness);
    // The whole percentage, truncated: 0.29 shows 28%.
    QString brightnessText() const;
    qint64 selectedPresetId() const { return config().selectedPresetId; }
    // A card: only the selection changes.
    void setSelectedPresetId(qint64 id);
    QVariantList presets() const;
    QString presetsHeading() const;
    // "实体键盘兼容效果：等待审批（#16）", "关闭" with the power off.
    QString compatibilityText() const;
    bool imuEnabled() const { return config().imuEnabled; }
    QString marqueeText() const { return config().marqueeText; }
    bool isApplying() const { return studio() && studio()->isSyncing(); }
    QString applyTitle() const;
    bool previewEnabled() const { return studio() && studio()->previewButtonEnabled(); }
    bool applyEnabled() const { return studio() && studio()->writeButtonEnabled(); }
    QString unavailableReason() const { return studio() ? studio()->keyboardActionsUnavailableReason() : QString(); }

    Q_INVOKABLE void preview();
    Q_INVOKABLE void apply();

signals:
    void configChanged();
    void isApplyingChanged();
    void actionsChanged();

protected:
    QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) override;
    void studioReplaced() override;

private:
    OceanLightConfig m_ownConfig;
};
