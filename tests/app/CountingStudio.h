#pragma once

#include <QObject>

// Stands in for the studio's model: counts how often its view showed it.
class CountingStudio : public QObject {
    Q_OBJECT
public:
    int shown = 0;
    Q_INVOKABLE void appear() { ++shown; }
};
