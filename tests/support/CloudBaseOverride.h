#pragma once

#include <QByteArray>
#include <QString>

// Points the cloud clients at a base for the life of the object.
class CloudBaseOverride {
public:
    explicit CloudBaseOverride(const QString& base, const char* variable = "NIMBO_TYPELESS_API_BASE")
        : m_variable(variable)
    {
        qputenv(m_variable, base.toUtf8());
    }
    ~CloudBaseOverride() { qunsetenv(m_variable); }
    CloudBaseOverride(const CloudBaseOverride&) = delete;
    CloudBaseOverride& operator=(const CloudBaseOverride&) = delete;

private:
    const char* m_variable;
};
