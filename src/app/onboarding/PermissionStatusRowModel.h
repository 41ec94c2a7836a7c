#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of one onboarding permission row (and of a guide's summary line): its
// status word and colour role, and whether and how its button shows. The button
// shows only with both a title and an action; a granted row's button is disabled
// in the secondary look, a missing one's enabled in the primary look.
class PermissionStatusRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle WRITE setActionTitle NOTIFY changed)
    Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY changed)
    // The word the step's content gives (what is missing); empty for the rule's own.
    Q_PROPERTY(QString givenWord READ givenWord WRITE setGivenWord NOTIFY changed)
    // The given word, else "已开启" or "待开启".
    Q_PROPERTY(QString statusWord READ statusWord NOTIFY changed)
    Q_PROPERTY(bool showsButton READ showsButton NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    // "primary" or "secondary".
    Q_PROPERTY(QString buttonStyle READ buttonStyle NOTIFY changed)
public:
    using QObject::QObject;

    bool granted() const { return m_granted; }
    void setGranted(bool granted);
    QString actionTitle() const { return m_actionTitle; }
    void setActionTitle(const QString& title);
    bool hasAction() const { return m_hasAction; }
    void setHasAction(bool hasAction);

    QString givenWord() const { return m_givenWord; }
    void setGivenWord(const QString& word);

    static QString statusWord(bool granted);
    QString statusWord() const { return m_givenWord.isEmpty() ? statusWord(m_granted) : m_givenWord; }
    bool showsButton() const { return !m_actionTitle.isEmpty() && m_hasAction; }
    bool buttonEnabled() const { return !m_granted; }
    QString buttonStyle() const { return m_granted ? QStringLiteral("secondary") : QStringLiteral("primary"); }

signals:
    void changed();

private:
    bool m_granted = false;
    QString m_actionTitle;
    QString m_givenWord;
    bool m_hasAction = false;
};
