/*
 * Checks JSONValue as a value type: which case a parsed node lands in, when two values are equal,
 * how a value is written, and what is refused. Integers and doubles are separate cases, so the
 * choice made in parsing decides equality later. A value that cannot be read or written yields an
 * empty optional and an error text.
 */
#include "plugins/JSONValue.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Reports unreadable text as a test failure and carries on with null, so the caller needs no check
// of its own.
JSONValue read(const char* text)
{
    QString error;
    auto value = JSONValue::parse(QByteArray(text), &error);
    EXPECT_TRUE(value.has_value()) << text << ": " << error.toStdString();
    return value.value_or(JSONValue::null());
}

}  // namespace

TEST(JSONValueTest, ReadsEachNodeIntoTheFirstCaseThatFits)
{
    struct Case {
        const char* text;
        JSONValue expected;
    };
    // A number with an integral value that fits a qint64 becomes an integer, so "2.0" and "2e0"
    // give 2. 9223372036854775807 is the largest that fits; one more falls through to a double.
    const Case cases[] = {
        {"null", JSONValue::null()},
        {"true", JSONValue(true)},
        {"false", JSONValue(false)},
        {"2", JSONValue(2)},
        {"2.0", JSONValue(2)},
        {"2e0", JSONValue(2)},
        {"-7", JSONValue(-7)},
        {"2.5", JSONValue(2.5)},
        {"1e300", JSONValue(1e300)},
        {"9223372036854775807", JSONValue(qint64(9223372036854775807LL))},
        {"-9223372036854775808", JSONValue(std::numeric_limits<qint64>::min())},
        {"9223372036854775808", JSONValue(9223372036854775808.0)},
        {"\"12\"", JSONValue("12")},
        {"[1, null, \"a\"]", JSONValue(JSONValue::Array{1, JSONValue::null(), "a"})},
        {"{\"a\": null, \"b\": [true]}", JSONValue(JSONValue::Object{{"a", JSONValue::null()}, {"b", JSONValue::Array{true}}})},
    };
    for (const Case& c : cases) {
        const JSONValue value = read(c.text);
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(value.kind(), c.expected.kind()) << c.text;
    }
}

TEST(JSONValueTest, EqualityIsStructuralAndNeverCrossesCases)
{
    EXPECT_NE(JSONValue(1), JSONValue(1.0));
    EXPECT_NE(JSONValue(true), JSONValue(1));
    // NaN compares unequal to itself, and wrapping it in a JSONValue keeps that rule.
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));
    EXPECT_NE(JSONValue(JSONValue::Array{1, 2}), JSONValue(JSONValue::Array{2, 1}));
    EXPECT_EQ(read("{\"a\": 1, \"b\": 2}"), read("{\"b\": 2, \"a\": 1}"));
    EXPECT_EQ(JSONValue(JSONValue::Object{}), read("{}"));
    EXPECT_NE(JSONValue(JSONValue::Object{}), JSONValue(JSONValue::Array{}));
}

TEST(JSONValueTest, WritesCompactlyOnOneLineAndRefusesNonFiniteNumbers)
{
    const JSONValue value(JSONValue::Object{{"text", "line\nbreak"}, {"n", JSONValue::null()}, {"list", JSONValue::Array{1, 2.5}}});
    const auto text = value.serialize();
    ASSERT_TRUE(text.has_value());
    // Messages travel one to a line, so a line break inside a string must be written escaped; a
    // raw one would cut the frame in two.
    EXPECT_FALSE(text->contains('\n'));
    EXPECT_FALSE(text->contains(' '));
    EXPECT_EQ(JSONValue::parse(*text), value);

    for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        QString error;
        // The bad number sits inside an object inside an array, which shows that the refusal
        // reaches the top from any depth tried here.
        EXPECT_FALSE(JSONValue(JSONValue::Array{JSONValue(JSONValue::Object{{"x", bad}})}).serialize(&error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(JSONValueTest, RejectsWhatIsNotOneJsonValue)
{
    for (const char* text : {"", "1],[2", "{", "nul", "1 2"})
        EXPECT_FALSE(JSONValue::parse(QByteArray(text))) << text;
    QString error;
    EXPECT_FALSE(JSONValue::fromQJson(QJsonValue(QJsonValue::Undefined), &error));
    EXPECT_EQ(error, QStringLiteral("Unsupported JSON value"));
}
