/*
 * Reads one string out of a request's optional params, giving the same invalid-params error
 * whether the params are absent, are no object, lack the key, or hold another type or an empty
 * string there.
 */
#include "plugins/HostActionParams.h"

#include "plugins/JSONRPCError.h"

namespace HostActionParams {

QString requiredString(const std::optional<JSONValue>& params, const QString& key, const QString& method)
{
    if (params) {
        if (const JSONValue::Object* object = params->as<JSONValue::Object>()) {
            const auto it = object->find(key);
            if (it != object->end()) {
                if (const QString* text = it->second.as<QString>(); text && !text->isEmpty())
                    return *text;
            }
        }
    }
    throw JSONRPCError{JSONRPCError::invalidParams,
                       method + QStringLiteral(" expects string parameter '") + key + QLatin1Char('\''), std::nullopt};
}

}  // namespace HostActionParams
