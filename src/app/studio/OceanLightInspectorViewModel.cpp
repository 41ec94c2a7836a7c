#include "app/studio/OceanLightInspectorViewModel.h"

#include "studio/OceanLightPreset.h"

#include <cmath>

OceanLightInspectorViewModel::OceanLightInspectorViewModel(QObject* parent) : QObject(parent) {}

void OceanLightInspectorViewModel::setStudio(QivletStudioViewModel* studio)
{
    if (studio == m_studio)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_studio = studio;
    if (studio) {
        m_connections << connect(studio, &QivletStudioViewModel::oceanLightConfigChanged, this,
                                 &OceanLightInspectorViewModel::configChanged);
        m_connections << connect(studio, &QivletStudioViewModel::isSyncingChanged, this,
                                 &OceanLightInspectorViewModel::isApplyingChanged);
    }
    emit studioChanged();
    emit configChanged();
    emit isApplyingChanged();
}

QObject* OceanLightInspectorViewModel::studioObject() const { return m_studio; }

void OceanLightInspectorViewModel::setStudioObject(QObject* studio)
{
    setStudio(qobject_cast<QivletStudioViewModel*>(studio));
}

const OceanLightConfig& OceanLightInspectorViewModel::config() const
{
    return m_studio ? m_studio->oceanLightConfig() : m_ownConfig;
}

void OceanLightInspectorViewModel::setConfig(const OceanLightConfig& config)
{
    if (m_studio) {
        m_studio->setOceanLightConfig(config);
        return;
    }
    if (config == m_ownConfig)
        return;
    m_ownConfig = config;
    emit configChanged();
}

void OceanLightInspectorViewModel::setPowerSwitchEnabled(bool on)
{
    OceanLightConfig c = config();
    c.powerSwitchEnabled = on;
    setConfig(c);
}

void OceanLightInspectorViewModel::setBrightness(double brightness)
{
    OceanLightConfig c = config();
    c.brightness = brightness;
    setConfig(c);
}

QString OceanLightInspectorViewModel::brightnessText() const
{
    return QString::number(qint64(std::trunc(brightness() * 100))) + u'%';
}

void OceanLightInspectorViewModel::setSelectedPresetId(qint64 id)
{
    OceanLightConfig c = config();
    c.selectedPresetId = id;
    setConfig(c);
}

QVariantList OceanLightInspectorViewModel::presets() const
{
    QVariantList list;
    for (const OceanLightPreset& preset : OceanLightPreset::all()) {
        QVariantList colors;
        for (const QColor& color : preset.previewColors)
            colors.append(color);
        list.append(QVariantMap{{QStringLiteral("id"), preset.id},
                                {QStringLiteral("name"), preset.name},
                                {QStringLiteral("idText"), u'#' + QString::number(preset.id)},
                                {QStringLiteral("colors"), colors},
                                {QStringLiteral("isSelected"), preset.id == selectedPresetId()}});
    }
    return list;
}

QString OceanLightInspectorViewModel::presetsHeading() const
{
    return QStringLiteral("预设（%1 种）").arg(OceanLightPreset::all().size());
}

QString OceanLightInspectorViewModel::compatibilityText() const
{
    const OceanLightConfig& c = config();
    const QString name = c.powerSwitchEnabled ? OceanLightPreset::preset(c.selectedPresetId).firmwareCompatibilityEffectName()
                                              : QStringLiteral("关闭");
    return QStringLiteral("实体键盘兼容效果：") + name + QStringLiteral("（#") + QString::number(c.firmwareCompatibilityEffectIndex())
         + QStringLiteral("）");
}

QString OceanLightInspectorViewModel::applyTitle() const
{
    return isApplying() ? QStringLiteral("正在写入…") : QStringLiteral("写入兼容效果");
}

void OceanLightInspectorViewModel::preview()
{
    if (m_studio)
        m_studio->previewOceanLightCompatibility();
}

void OceanLightInspectorViewModel::apply()
{
    if (m_studio)
        m_studio->writeOceanLightCompatibility(false, false);
}
