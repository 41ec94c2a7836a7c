#pragma once

#include "keyboard/IDEState.h"
#include "studio/LightBarPreviewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QivletStudioViewModel;

// What the studio's canvas pane shows, derived from the studio and its keyboard
// link: the device header with its status icons, every input of the drawn
// keyboard, the live values (lever, work mode, light mode and light state) and the
// mode switch panel's texts. The studio owns it and hands it to QML as `canvas`;
// its actions are the studio's. In QML the optional values are undefined while
// there is none.
class StudioCanvasInputs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The canvas inputs belong to the studio.")
    // The device header.
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY liveChanged)
    Q_PROPERTY(bool keyboardConnected READ keyboardConnected NOTIFY liveChanged)
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY liveChanged)
    Q_PROPERTY(bool voiceRecording READ voiceRecording NOTIFY liveChanged)
    Q_PROPERTY(bool voiceListening READ voiceListening NOTIFY liveChanged)
    Q_PROPERTY(bool leverIsAuto READ leverIsAuto NOTIFY liveChanged)
    Q_PROPERTY(bool leverKnown READ leverKnown NOTIFY liveChanged)
    // The drawn keyboard.
    Q_PROPERTY(QStringList keyCaptions READ keyCaptions NOTIFY configurationChanged)
    Q_PROPERTY(QString lightBarPreview READ lightBarPreviewText NOTIFY configurationChanged)
    Q_PROPERTY(QString switchTitle READ switchTitle NOTIFY liveChanged)
    Q_PROPERTY(QString deviceGeneration READ deviceGenerationText NOTIFY configurationChanged)
    Q_PROPERTY(int magneticAttachedType READ magneticAttachedType NOTIFY configurationChanged)
    Q_PROPERTY(QVariantMap oceanLightConfig READ oceanLightConfig NOTIFY configurationChanged)
    Q_PROPERTY(int workMode READ workMode NOTIFY liveChanged)
    Q_PROPERTY(QVariant liveLightMode READ liveLightModeVariant NOTIFY liveChanged)
    Q_PROPERTY(QVariant liveIDEStateValue READ liveCanvasIDEStateVariant NOTIFY liveChanged)
    Q_PROPERTY(int switchState READ liveKeyboardSwitchState NOTIFY liveChanged)
    Q_PROPERTY(QVariant keyboardPictureFrameCount READ keyboardPictureFrameCountVariant NOTIFY liveChanged)
    // The selected mode's display animation (undefined for none) and its speed.
    Q_PROPERTY(QVariant displayAssetPath READ displayAssetPathVariant NOTIFY configurationChanged)
    Q_PROPERTY(int displayFramesPerSecond READ displayFramesPerSecond NOTIFY configurationChanged)
    Q_PROPERTY(QString appearance READ appearance CONSTANT)
    // The mode switch panel.
    Q_PROPERTY(QString modePanelTitle READ modePanelTitle CONSTANT)
    Q_PROPERTY(QStringList modeDisplayNames READ modeDisplayNames NOTIFY configurationChanged)
    Q_PROPERTY(QString modeGuidanceText READ modeGuidanceText NOTIFY configurationChanged)
    Q_PROPERTY(bool showsModeHelp READ showsModeHelp NOTIFY configurationChanged)
    Q_PROPERTY(QString modeHelpTitle READ modeHelpTitle CONSTANT)
    Q_PROPERTY(QStringList modeHelpLines READ modeHelpLines CONSTANT)
public:
    explicit StudioCanvasInputs(QivletStudioViewModel& studio);

    // The keyboard's name as last read (QivletBLEManager::knownDeviceName); "—" while none
    // was ever read (an empty name stays empty).
    QString deviceName() const;
    bool keyboardConnected() const;
    int batteryLevel() const;
    bool voiceRecording() const;
    bool voiceListening() const;
    bool leverIsAuto() const;
    bool leverKnown() const;

    QStringList keyCaptions() const;
    LightBarPreviewState lightBarPreview() const;
    QString lightBarPreviewText() const { return LightBarPreviewStates::rawValue(lightBarPreview()); }
    // "自动批准" for a shown lever of 0, else "手动批准".
    QString switchTitle() const;
    QString deviceGenerationText() const;
    int magneticAttachedType() const;
    QVariantMap oceanLightConfig() const;
    QString appearance() const;

    // The lever shown: the flip not yet confirmed, else the keyboard's lever (from
    // its first status frame on this connection), else the agent's, else 1.
    int liveKeyboardSwitchState() const;
    // The keyboard's work mode while the application's link is up, else the agent's.
    std::optional<int> liveKeyboardWorkMode() const;
    // The same for the light mode.
    std::optional<int> liveKeyboardLightMode() const;
    // The live work mode, else the link's last reported one.
    int workMode() const;
    // The live light mode and light state, only while the keyboard is in the selected mode.
    std::optional<int> liveLightMode() const;
    std::optional<int> liveCanvasIDEStateValue() const;
    // The frame count the keyboard reported for the selected mode's pictures, if any.
    std::optional<int> keyboardPictureFrameCount() const;
    std::optional<QString> displayAssetPath() const;
    int displayFramesPerSecond() const;

    QString modePanelTitle() const;
    QStringList modeDisplayNames() const;
    // The selected mode's own guidance; while the keyboard may still play a key that
    // mode shipped with, why that key is unwritten (StudioFactoryKeys::whyUnwritten).
    QString modeGuidanceText() const;
    bool showsModeHelp() const;
    QString modeHelpTitle() const;
    QStringList modeHelpLines() const;

    static LightBarPreviewState previewStateFor(IDEState state);

signals:
    // The link's, the agent's and the voice services' published values.
    void liveChanged();
    // The studio's configuration, selection and settings.
    void configurationChanged();

private:
    static QVariant variant(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }
    QVariant liveLightModeVariant() const { return variant(liveLightMode()); }
    QVariant liveCanvasIDEStateVariant() const { return variant(liveCanvasIDEStateValue()); }
    QVariant keyboardPictureFrameCountVariant() const { return variant(keyboardPictureFrameCount()); }
    QVariant displayAssetPathVariant() const;
    // The live value only while the keyboard is in the selected mode.
    std::optional<int> inSelectedMode(std::optional<int> value) const;

    QivletStudioViewModel& m_studio;
};
