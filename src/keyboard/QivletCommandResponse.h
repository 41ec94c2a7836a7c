#pragma once

#include <QByteArray>
#include <QtGlobal>

// A reply frame: AA BB <cmd> <status> <payload> CC DD.
struct QivletCommandResponse {
    quint8 cmd = 0;
    quint8 status = 0;  // 00 accepted, anything else rejected
    QByteArray payload;

    bool accepted() const { return status == 0; }
    friend bool operator==(const QivletCommandResponse&, const QivletCommandResponse&) = default;
};
