#include "agentmanager/ToolFileCheck.h"

#include <gtest/gtest.h>

// A TOML file its tool refuses is named with its line and what is wrong, in the
// words the linkage page shows; one its tool reads passes.
TEST(ToolFileCheck, TomlRefusalNamesTheLineAndWhatIsWrong)
{
    const QString path = QStringLiteral("/home/u/.codex/config.toml");
    const QString unchanged = QStringLiteral("，不是有效的 TOML。为免工具读不了自己的配置，文件未作任何改动；请修正后再试。");
    const struct {
        QByteArray text;
        QString said;
    } cases[] = {
        {"model = \"o3\"\n# \x7F\n", QStringLiteral(" 第 2 行：注释里有控制字符")},
        {"since = 2023-02-29\n", QStringLiteral(" 第 1 行：日期或时间无效")},
        {"a = 1\rb = 2\n", QStringLiteral(" 第 1 行：有单独的回车符（CR）")},
        {"a = \f1\n", QStringLiteral(" 第 1 行：有不允许出现的字符")},
        {"model = \"a\"\n\"\\u006Dodel\" = \"b\"\n", QStringLiteral(" 第 2 行：同一个键被定义了两次")},
        {"a = 1\nprompt = \"\"\"\nnever closed\n", QStringLiteral(" 第 2 行：字符串没有闭合")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolFileCheck::tomlProblem(path, c.text), path + c.said + unchanged) << c.text.constData();

    for (const QByteArray& text : {QByteArray(" "), QByteArray("\"\\u0000\" = 1\n'\\u0000' = 2\n")})
        EXPECT_EQ(ToolFileCheck::tomlProblem(path, text), QString()) << text.constData();
}
