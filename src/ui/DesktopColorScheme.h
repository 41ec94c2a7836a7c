#pragma once

#include <QObject>

// The desktop's colour-scheme preference, which the appearance mode "system" follows.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    enum class Preference { NoPreference, PreferDark, PreferLight };

    using QObject::QObject;

    virtual Preference preference() const = 0;

signals:
    void preferenceChanged();
};
