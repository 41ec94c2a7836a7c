#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The permission badge's status: "已开启" when granted, "未开启" when not, unless
// the badge is given a word of its own (what is missing).
class QivletPermissionBadgeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY grantedChanged)
    Q_PROPERTY(QString givenWord READ givenWord WRITE setGivenWord NOTIFY grantedChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY grantedChanged)
public:
    using QObject::QObject;

    bool granted() const { return m_granted; }
    void setGranted(bool granted);
    QString givenWord() const { return m_givenWord; }
    void setGivenWord(const QString& word);
    QString statusText() const { return m_givenWord.isEmpty() ? statusText(m_granted) : m_givenWord; }
    static QString statusText(bool granted);

signals:
    void grantedChanged();

private:
    bool m_granted = false;
    QString m_givenWord;
};
