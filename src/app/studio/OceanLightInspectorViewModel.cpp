/*
 * Presents one light configuration to QML and passes edits on. Reads go through config(), which
 * picks the studio's configuration or the model's own; each field setter copies it, changes one
 * field and calls setConfig(). With a studio set, change signals come back through the connections
 * made in follow(); without one, setConfig() emits the signal itself.
 */
#include "app/studio/OceanLightInspectorViewModel.h"

#include "keyboard/OceanLightPreset.h"

#include <cmath>

OceanLightInspectorViewModel::OceanLightInspectorViewModel(QObject* parent) : StudioBoundModel(parent) {}

QList<QMetaObject::Connection> OceanLightInspectorViewModel::follow(QivletStudioViewModel& studio)
{
    return {connect(&studio, &QivletStudioViewModel::oceanLightConfigChanged, this, &OceanLightInspectorViewModel::configChanged),
            connect(&studio, &QivletStudioViewModel::isSyncingChanged, this, &OceanLightInspectorViewModel::isApplyingChanged),
            connect(&studio, &QivletStudioViewModel::writeBarChanged, this, &OceanLightInspectorViewModel::actionsChanged)};
}

// A swap can change what each bound property reads without any studio signal firing, so all three
// groups are announced here.
void OceanLightInspectorViewModel::studioReplaced()
{
    emit configChanged();
    emit isApplyingChanged();
    emit actionsChanged();
}

const OceanLightConfig& OceanLightInspectorViewModel::config() const
{
    return studio() ? studio()->oceanLightConfig() : m_ownConfig;
}

void OceanLightInspectorViewModel::setConfig(const OceanLightConfig& config)
{
    if (studio()) {
        // Nothing is emitted on this path: the studio's oceanLightConfigChanged is forwarded by
        // follow(), and a second signal here would make bindings run twice.
        studio()->setOceanLightConfig(config);
        return;
    }
    if (config == m_ownConfig)
        return;
    m_ownConfig = config;
    emit configChanged();
}

void OceanLightInspectorViewModel::setPowerSwitchEnabled(bool on)
{
    // config() returns a const reference, so the edit is made on a copy and the other fields carry
    // over unchanged.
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
    // Truncation shows binary rounding: 0.29 * 100 is slightly below 29 as a double, hence 28.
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
    // Only the name depends on the switch here; the number below comes from the configuration in
    // both cases.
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
    // Without a studio there is no keyboard to reach, so the call does nothing; apply() does the
    // same.
    if (studio())
        studio()->previewOceanLightCompatibility();
}

void OceanLightInspectorViewModel::apply()
{
    if (studio())
        studio()->writeOceanLightCompatibility(false, false);
}
