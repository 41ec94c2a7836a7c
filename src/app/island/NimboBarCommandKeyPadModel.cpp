/*
 * Holds the key pad's keys and the agent status, and works out from both which keys stand out. The
 * emphasis is not stored: each read computes it afresh, so it matches the keys index for index.
 * Values from QML go through the private setters, which check them before they reach the typed
 * ones.
 */
#include "app/island/NimboBarCommandKeyPadModel.h"

#include "app/island/IslandCaseValue.h"

bool NimboBarCommandKeyPadModel::shouldEmphasize(const QString& id, NimboBarAgentStatus status)
{
    switch (status) {
    case NimboBarAgentStatus::thinking:
    case NimboBarAgentStatus::searching:
    case NimboBarAgentStatus::coding: return id == QLatin1String("submit");
    case NimboBarAgentStatus::approval: return id == QLatin1String("approve") || id == QLatin1String("reject");
    case NimboBarAgentStatus::listening: return id == QLatin1String("voice");
    case NimboBarAgentStatus::idle:
    case NimboBarAgentStatus::completed:
    case NimboBarAgentStatus::error: return false;
    }
    // Reached only by a value outside the enumerators. With no default label, the compiler can
    // warn about a new status that has no case.
    return false;
}

NimboBarCommandKeyPadModel::NimboBarCommandKeyPadModel(QObject* parent) : QObject(parent) {}

void NimboBarCommandKeyPadModel::setKeys(const QList<NimboBarCommandKey>& keys)
{
    m_keys = keys;
    emit changed();
}

void NimboBarCommandKeyPadModel::setHighlightStatus(NimboBarAgentStatus status)
{
    m_highlightStatus = status;
    emit changed();
}

// With keys voice, approve, reject and submit under approval this gives false, true, true, false.
QList<bool> NimboBarCommandKeyPadModel::emphasized() const
{
    QList<bool> result;
    result.reserve(m_keys.size());
    for (const NimboBarCommandKey& key : m_keys)
        result.append(shouldEmphasize(key.id, m_highlightStatus));
    return result;
}

QVariantList NimboBarCommandKeyPadModel::keysValue() const
{
    QVariantList list;
    for (const NimboBarCommandKey& key : m_keys)
        list.append(QVariant::fromValue(key));
    return list;
}

void NimboBarCommandKeyPadModel::setKeysValue(const QVariantList& value)
{
    QList<NimboBarCommandKey> keys;
    // A rejected entry closes the gap: of three entries with a bad second one, the third gets
    // index 1, and indices count in that shorter list.
    for (const QVariant& entry : value) {
        if (const auto key = NimboBarCommandKey::fromVariant(entry))
            keys.append(*key);
        else
            qWarning() << "NimboBarCommandKeyPad: leaves out a key that is none:" << entry;
    }
    setKeys(keys);
}

void NimboBarCommandKeyPadModel::setHighlightStatusValue(int value)
{
    // A number that yields no status leaves the current one in force and emits nothing.
    if (const auto status = islandCaseValue<NimboBarAgentStatus>(value, "NimboBarCommandKeyPad.highlightStatus"))
        setHighlightStatus(*status);
}
