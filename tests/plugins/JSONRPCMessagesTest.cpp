/*
 * Checks the JSON form of the plug-in protocol's messages: requests and replies as they are
 * written, responses as they are read, and the ids that tie them together. Expected messages are
 * given as JSON text and compared as objects, so key order plays no part. The recurring theme is
 * the difference between a member that is absent and one that is null: writing keeps the two
 * apart, while reading a response treats a null id, result or error data as absent.
 */
#include "plugins/JSONRPCError.h"
#include "plugins/JSONRPCID.h"
#include "plugins/JSONRPCRequest.h"
#include "plugins/JSONRPCResponse.h"
#include "plugins/OutboundResponse.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace {

// Text that is malformed or holds no object gives an empty object instead of a failure, so a slip
// in an expected literal shows up as a failed comparison.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

}  // namespace

TEST(JSONRPCMessagesTest, RequestsLeaveOutAbsentParamsAndIds)
{
    const JSONRPCRequest withoutParams{"m", std::nullopt, JSONRPCID(1)};
    const JSONRPCRequest nullParams{"m", JSONValue::null(), JSONRPCID(2)};
    const JSONRPCRequest notification{"n", JSONValue(JSONValue::Array{1}), std::nullopt};
    // JSON has no way to write infinity, so this request can be built but not serialized. The
    // error text must say why.
    const JSONRPCRequest unwritable{"m", JSONValue(std::numeric_limits<double>::infinity()), JSONRPCID(3)};
    EXPECT_EQ(withoutParams.toQJson(), object(R"({"jsonrpc":"2.0","method":"m","id":1})"));
    EXPECT_EQ(nullParams.toQJson(), object(R"({"jsonrpc":"2.0","method":"m","params":null,"id":2})"));
    EXPECT_EQ(notification.toQJson(), object(R"({"jsonrpc":"2.0","method":"n","params":[1]})"));
    QString error;
    EXPECT_FALSE(unwritable.serialize(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(JSONRPCMessagesTest, ReadsResponses)
{
    struct Case {
        const char* text;
        // Whether fromQJson accepts the message at all. A readable response may still lack an id,
        // a result and an error: {"jsonrpc":"1.0"} is one, since the version has to be a string
        // but its value is not checked here.
        bool readable;
        std::optional<JSONRPCID> id;
        std::optional<JSONValue> result;
        std::optional<JSONRPCError> error;
    };
    const JSONRPCError failure{-32000, "no", JSONValue(JSONValue::Object{{"k", 1}})};
    // The id 7.0 is read as the integer 7 and 7.5 makes the whole message unreadable, while the
    // string "7" stays a string. An error must be an object with an integer code, so "boom" and a
    // code of 1.5 are refused too.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":7,"result":{"a":1}})", true, JSONRPCID(7), JSONValue(JSONValue::Object{{"a", 1}}), {}},
        {R"({"jsonrpc":"2.0","id":"7","result":1})", true, JSONRPCID(QStringLiteral("7")), JSONValue(1), {}},
        {R"({"jsonrpc":"2.0","id":7.0,"result":1})", true, JSONRPCID(7), JSONValue(1), {}},
        {R"({"jsonrpc":"2.0","id":null,"result":null})", true, {}, {}, {}},
        {R"({"jsonrpc":"1.0"})", true, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":1,"result":2,"error":{"code":-32000,"message":"no","data":{"k":1}}})", true, JSONRPCID(1),
         JSONValue(2), failure},
        {R"({"jsonrpc":"2.0","id":1,"error":{"code":-1,"message":"m","data":null},"x":0})", true, JSONRPCID(1), {},
         JSONRPCError{-1, "m", std::nullopt}},
        {R"({"jsonrpc":"2.0","error":null})", true, {}, {}, {}},
        {R"({"id":1,"result":1})", false, {}, {}, {}},
        {R"({"jsonrpc":2,"id":1})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":7.5,"result":1})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":true})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":[1]})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":1,"error":{"message":"m"}})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":1,"error":{"code":1.5,"message":"m"}})", false, {}, {}, {}},
        {R"({"jsonrpc":"2.0","id":1,"error":"boom"})", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto response = JSONRPCResponse::fromQJson(object(c.text));
        ASSERT_EQ(response.has_value(), c.readable) << c.text;
        if (!response)
            continue;
        EXPECT_EQ(response->id, c.id) << c.text;
        EXPECT_EQ(response->result, c.result) << c.text;
        EXPECT_EQ(response->error, c.error) << c.text;
    }
}

TEST(JSONRPCMessagesTest, RepliesCarryTheirIdAlwaysAndExactlyOneOfResultAndError)
{
    // Unlike in a request, a null id is written out here, as is a null result.
    EXPECT_EQ(OutboundResponse::success(JSONRPCID::null(), JSONValue::null()).toQJson(),
              object(R"({"jsonrpc":"2.0","id":null,"result":null})"));
    EXPECT_EQ(OutboundResponse::success(JSONRPCID(QStringLiteral("a")), JSONValue(true)).toQJson(),
              object(R"({"jsonrpc":"2.0","id":"a","result":true})"));
    EXPECT_EQ(OutboundResponse::failure(JSONRPCID(4), JSONRPCError{JSONRPCError::methodNotFound, "Method not found: x", std::nullopt}).toQJson(),
              object(R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"Method not found: x"}})"));
    // Null data given on purpose is written, whereas the absent data of the reply above leaves the
    // member out.
    EXPECT_EQ(OutboundResponse::failure(JSONRPCID(5), JSONRPCError{-1, "m", JSONValue::null()}).toQJson(),
              object(R"({"jsonrpc":"2.0","id":5,"error":{"code":-1,"message":"m","data":null}})"));
}

TEST(JSONRPCMessagesTest, IdsReadOnlyIntegersStringsAndNullAndHashByCase)
{
    QString error;
    EXPECT_EQ(JSONRPCID::fromQJson(QJsonValue(QJsonValue::Null)), JSONRPCID::null());
    EXPECT_FALSE(JSONRPCID::fromQJson(QJsonValue(true), &error));
    EXPECT_EQ(error, QStringLiteral("JSON-RPC id must be number, string, or null"));
    EXPECT_FALSE(JSONRPCID::fromQJson(QJsonValue(1.5)));

    // The number 1 and the string "1" must stay two keys; were they equal, a reply with a string
    // id could be taken for the answer to a numbered call.
    std::unordered_set<JSONRPCID> ids{JSONRPCID(1), JSONRPCID(QStringLiteral("1")), JSONRPCID::null()};
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(ids.contains(JSONRPCID(QStringLiteral("1"))));
    EXPECT_NE(JSONRPCID(1), JSONRPCID(QStringLiteral("1")));
}
