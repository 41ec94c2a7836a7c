#pragma once

#include <QByteArray>
#include <QString>

// One frame of a confirmed sequence and the line logged before it is sent.
struct LabeledCommand {
    QByteArray data;
    QString label;

    bool operator==(const LabeledCommand&) const = default;
};
