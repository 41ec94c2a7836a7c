/*
 * Keeps the selected voice-input section and lets it change from two sides, the QML property and a
 * notification; both go through setConfigSection(), so one check covers both. The constructor
 * subscribes to the notification center, and the destructor ends that subscription with the token
 * it was given. The center is held by reference and must outlive the model.
 */
#include "app/settings/VoiceInputWorkspacePaneModel.h"

#include "app/settings/SectionSegments.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/QivletVoiceInputConfigSection.h"

namespace {

QString textAt(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QString::fromLatin1(key));
    // A missing key gives an invalid QVariant, so absent and non-string values both read as empty
    // text, which matches no tab.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

VoiceInputWorkspacePaneModel::VoiceInputWorkspacePaneModel(QObject* parent)
    : VoiceInputWorkspacePaneModel(NotificationCenter::defaultCenter(), parent)
{
}

VoiceInputWorkspacePaneModel::VoiceInputWorkspacePaneModel(NotificationCenter& center, QObject* parent)
    : QObject(parent), m_center(center)
{
    m_token = m_center.observe(QString::fromLatin1(NavigationNotifications::settingsSelectTab), this,
                               [this](const QVariantMap& info) {
                                   if (textAt(info, "tab") != QLatin1String("voiceInput"))
                                       return;
                                   setConfigSection(textAt(info, "voiceSection"));
                               });
}

VoiceInputWorkspacePaneModel::~VoiceInputWorkspacePaneModel() { m_center.unobserve(m_token); }

void VoiceInputWorkspacePaneModel::setConfigSection(const QString& section)
{
    // An unknown name is dropped without a signal and the current section stays selected.
    if (!RawValues::parse<QivletVoiceInputConfigSection>(section) || section == m_configSection)
        return;
    m_configSection = section;
    emit configSectionChanged();
}

QVariantList VoiceInputWorkspacePaneModel::segments()
{
    return sectionSegments(&QivletVoiceInputConfigSections::info);
}
