#include "agent/DaemonRequest.h"

#include <QJsonDocument>
#include <QStringDecoder>

#include <optional>

namespace {

// Digits with an optional "+"; a "-" only before zeros.
std::optional<quint8> bareLightState(const QString& text)
{
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(u'+')) {
        digits = digits.mid(1);
    } else if (digits.startsWith(u'-')) {
        digits = digits.mid(1);
        negative = true;
    }
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 255)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<quint8>(value);
}

}  // namespace

DaemonRequest DaemonRequest::parse(const QByteArray& bytes)
{
    DaemonRequest request;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes.left(kMaxBytes));
    if (decoder.hasError())
        return request;
    text = text.trimmed();
    if (text.isEmpty())
        return request;

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue cmd = object.value(QLatin1String("cmd"));
        if (cmd.isString()) {
            request.kind = Kind::Command;
            request.command = cmd.toString();
            request.object = object;
            return request;
        }
    }
    if (const auto state = bareLightState(text)) {
        request.kind = Kind::LightState;
        request.lightState = *state;
    }
    return request;
}
