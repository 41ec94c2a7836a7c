#pragma once

#include "ui/AnimatedLightsItem.h"
#include "keyboard/OceanLightConfig.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The lights of the light-preset preview: rowCount rows of ledsPerRow lights, each
// a filled circle under a soft halo. Nothing is drawn with the power switch off.
class OceanLightPreviewItem : public AnimatedLightsItem {
    Q_OBJECT
    QML_ELEMENT
    // OceanLightConfig::toVariantMap() form; missing entries keep their defaults.
    Q_PROPERTY(QVariantMap config READ configMap WRITE setConfigMap NOTIFY configChanged)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount NOTIFY configChanged)
    Q_PROPERTY(int ledsPerRow READ ledsPerRow WRITE setLedsPerRow NOTIFY configChanged)
    Q_PROPERTY(bool isPoweredOn READ isPoweredOn NOTIFY configChanged)
    Q_PROPERTY(QString offText READ offText CONSTANT)
public:
    explicit OceanLightPreviewItem(QQuickItem* parent = nullptr);

    QVariantMap configMap() const { return m_config.toVariantMap(); }
    void setConfigMap(const QVariantMap& map);
    const OceanLightConfig& config() const { return m_config; }
    void setConfig(const OceanLightConfig& config);
    int rowCount() const { return m_rows; }
    void setRowCount(int rows);
    int ledsPerRow() const { return m_columns; }
    void setLedsPerRow(int leds);
    bool isPoweredOn() const { return m_config.powerSwitchEnabled; }
    static QString offText() { return QStringLiteral("灯效已关闭"); }

    void paintAt(QPainter* painter, double t) const;
    void paint(QPainter* painter) override { paintAt(painter, seconds()); }

signals:
    void configChanged();

private:
    void changed();

    OceanLightConfig m_config;
    int m_rows = 3;
    int m_columns = 14;
};
