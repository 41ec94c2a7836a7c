#include "agent/LiveStateWriter.h"

#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <QJsonObject>

void LiveStateWriter::write(const Values& values) const
{
    QJsonObject object;
    if (const auto bytes = AtomicFile::read(m_path)) {
        if (const auto parsed = Json::parse(*bytes); parsed && parsed->isObject())
            object = parsed->toObject();
    }

    const double now = static_cast<double>(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
    if (values.stateValue) {
        object.insert(QStringLiteral("stateValue"), *values.stateValue);
        object.insert(QStringLiteral("stateTs"), now);
    }
    if (values.lightMode) {
        object.insert(QStringLiteral("lightMode"), *values.lightMode);
        object.insert(QStringLiteral("lightModeTs"), now);
    }
    if (values.switchState)
        object.insert(QStringLiteral("switchState"), *values.switchState);
    if (values.workMode)
        object.insert(QStringLiteral("workMode"), *values.workMode);
    object.insert(QStringLiteral("ts"), now);

    AtomicFile::Options options;
    options.replaceUnreadable = true;  // ours alone; a damaged file starts afresh
    AtomicFile::write(m_path, Json::compact(object), options);
}
