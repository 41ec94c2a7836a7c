#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One collapsible group of the user centre's settings page: its header texts and
// whether it is open. A click on the header toggles it with the motion; open()
// (a request from elsewhere) only opens it, at once. GUI thread only.
class UserCenterSettingsGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A group belongs to its settings page.")
    // "appearanceLanguage", "permissions", "services" or "deviceLinkage".
    Q_PROPERTY(QString group READ group CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    // Written by the header's toggle.
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)
    // False after open(): the group shows its new state without the motion.
    Q_PROPERTY(bool animated READ isAnimated NOTIFY animatedChanged)
public:
    UserCenterSettingsGroup(QString group, QString title, QString subtitle, bool expanded, QObject* parent = nullptr);

    QString group() const { return m_group; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isAnimated() const { return m_animated; }
    // Opens the group without the motion; an open group stays as it is.
    void open();

signals:
    void subtitleChanged();
    // Before expandedChanged, so the view knows the motion when the state moves.
    void animatedChanged();
    void expandedChanged();

private:
    void change(bool expanded, bool animated);

    const QString m_group;
    const QString m_title;
    QString m_subtitle;
    bool m_expanded;
    bool m_animated = true;
};
