/*
 * Pins how the Json helpers turn loosely typed values into integers and how they print objects and
 * arrays, comparing the printed text byte for byte.
 */
#include "foundation/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(Json, LenientInt)
{
    struct Case { QJsonValue in; std::optional<qint64> out; };
    // A fraction is cut toward zero, so -2.9 gives -2 and not -3. A string must be a whole signed
    // integer: a leading space, a decimal point or a lone sign gives no value, and so do twenty
    // nines, which exceed qint64.
    const Case cases[] = {
        {QJsonValue(), std::nullopt},         {QJsonValue(7), 7},           {QJsonValue(-2.9), -2},
        {QJsonValue(true), 1},                {QJsonValue(false), 0},       {QJsonValue("42"), 42},
        {QJsonValue("+3"), 3},                {QJsonValue("-0"), 0},        {QJsonValue(""), std::nullopt},
        {QJsonValue(" 1"), std::nullopt},     {QJsonValue("1.0"), std::nullopt}, {QJsonValue("+"), std::nullopt},
        {QJsonValue("99999999999999999999"), std::nullopt}, {QJsonValue(QJsonArray{1}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json::lenientInt(c.in), c.out) << Json::compact(QJsonArray{c.in}).toStdString();
    EXPECT_TRUE(Json::isIntegral(QJsonValue(3.0)));
    EXPECT_FALSE(Json::isIntegral(QJsonValue(3.5)));
    EXPECT_FALSE(Json::isIntegral(QJsonValue("3")));
}

TEST(Json, PrettyFormsSortKeys)
{
    // The slash tells the two forms apart: the platform form writes "a\/b", the compact one leaves
    // "a/b".
    const QJsonObject o{{"b", QJsonArray{1, "a/b"}}, {"a", QJsonObject{}}, {"c", QJsonObject{{"z", false}}}};
    EXPECT_EQ(Json::pretty(o, Json::kPlatformPretty),
              "{\n  \"a\" : {},\n  \"b\" : [\n    1,\n    \"a\\/b\"\n  ],\n  \"c\" : {\n    \"z\" : false\n  }\n}");
    EXPECT_EQ(Json::pretty(QJsonArray{}, {4, false, false, true}), "[]\n");
    EXPECT_EQ(Json::compact(o), R"({"a":{},"b":[1,"a/b"],"c":{"z":false}})");
}
