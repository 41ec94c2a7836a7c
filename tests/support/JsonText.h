#pragma once

#include <QJsonDocument>
#include <QJsonObject>

// A JSON object written as text; an empty object when the text is none.
inline QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
