/*
 * Turns the argument list into either a JSON control request or, when no command word is given, a
 * line without a request, which means serving. parse() works in two passes: options are taken out
 * wherever they stand, then the remaining words are read as one command with its operands.
 * Operands are checked here for count and range before a request is built, and a mistake comes
 * back as text in the error field rather than as an exception.
 */
#include "KeyboardSimCommandLine.h"

#include "platform/SimulatedKeyboard.h"

namespace {

// Reads a base 10 number within low and high, both included. Text that isn't wholly a number,
// overflow and values out of range all give nullopt, so callers have one failure to test.
std::optional<int> decimal(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// Reads one byte written in hex, with or without the 0x prefix: "84" and "0x84" both give 132,
// while "100" is 256 and gives nullopt.
std::optional<int> byte(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok && !digits.isEmpty() && value >= 0 && value <= 255 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

QString KeyboardSimCommandLine::usage()
{
    return QStringLiteral(
        "usage: qivlet-keyboard-sim [--socket PATH] [--name NAME]\n"
        "       qivlet-keyboard-sim [--socket PATH] lever N | mode N | battery N | frames | state | disconnect | away | back\n"
        "       qivlet-keyboard-sim [--socket PATH] picture MODE FRAMES | name NAME\n"
        "       qivlet-keyboard-sim [--socket PATH] [--display NAME] key voice|approve|reject|submit\n"
        "       qivlet-keyboard-sim [--socket PATH] fault reject CMD [STATUS] | fault drop CMD|all\n"
        "       qivlet-keyboard-sim [--socket PATH] fault ignore CMD | fault disconnect-on CMD | fault clear\n");
}

KeyboardSimCommandLine KeyboardSimCommandLine::parse(const QStringList& arguments)
{
    KeyboardSimCommandLine line;
    QStringList words;
    // Options may stand before, between or after the command's words, so "lever 5 --socket PATH"
    // works too. A repeated option keeps its last value.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--socket") || a == QLatin1String("--name") || a == QLatin1String("--display")) {
            // An empty value is refused as well, since an empty field later means that the default
            // applies.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                line.error = a + QStringLiteral(" needs a value");
                return line;
            }
            (a == QLatin1String("--socket") ? line.socketPath : a == QLatin1String("--name") ? line.name : line.display) = arguments.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an option. A word such as "-1" passes through as an operand
            // and is left to the range check.
            line.error = QStringLiteral("unknown option ") + a;
            return line;
        } else {
            words << a;
        }
    }
    if (words.isEmpty())
        return line;

    // Every command error leaves through here, so a failed parse carries no request. It returns a
    // copy of the line, which the callers hand straight on.
    auto fail = [&line](const QString& error) {
        line.error = error;
        line.request.reset();
        return line;
    };
    // Once the command is taken off, words holds just its operands, and the size checks below
    // count those.
    const QString command = words.takeFirst();
    if (command == QLatin1String("lever") || command == QLatin1String("mode") || command == QLatin1String("battery")) {
        // The upper bound depends on the command: 3 for mode, 100 for battery, 255 for lever. The
        // same number goes into the error text.
        const int high = command == QLatin1String("mode") ? 3 : command == QLatin1String("battery") ? 100 : 255;
        const auto value = words.size() == 1 ? decimal(words.first(), 0, high) : std::nullopt;
        if (!value)
            return fail(QStringLiteral("%1 wants one number of 0-%2").arg(command).arg(high));
        line.request = QJsonObject{{"op", command}, {"value", *value}};
    } else if (command == QLatin1String("picture")) {
        // With a wrong operand count both values stay empty, so neither index is read out of range
        // and a single message covers every mistake.
        const auto mode = words.size() == 2 ? decimal(words.at(0), 0, 3) : std::nullopt;
        const auto frames = words.size() == 2 ? decimal(words.at(1), 0, SimulatedKeyboard::kMaxFramesPerMode) : std::nullopt;
        if (!mode || !frames)
            return fail(QStringLiteral("picture wants a mode of 0-3 and a frame count of 0-%1").arg(SimulatedKeyboard::kMaxFramesPerMode));
        line.request = QJsonObject{{"op", QStringLiteral("picture")}, {"mode", *mode}, {"value", *frames}};
    } else if (command == QLatin1String("name")) {
        // The words are joined with single spaces, so a name of several words needs no shell
        // quotes.
        const QString name = words.join(QLatin1Char(' '));
        if (name.isEmpty())
            return fail(QStringLiteral("name wants a name"));
        line.request = QJsonObject{{"op", command}, {"value", name}};
    } else if (command == QLatin1String("key")) {
        // The keys in their index order.
        const QStringList keys{QStringLiteral("voice"), QStringLiteral("approve"), QStringLiteral("reject"), QStringLiteral("submit")};
        // The request carries the position in the list, not the word: "reject" becomes 2.
        // Reordering the list would change which key is pressed.
        const qsizetype index = words.size() == 1 ? keys.indexOf(words.first()) : -1;
        if (index < 0)
            return fail(QStringLiteral("key wants one of ") + keys.join(QLatin1Char('|')));
        line.request = QJsonObject{{"op", command}, {"key", int(index)}};
    } else if (command == QLatin1String("frames") || command == QLatin1String("state") || command == QLatin1String("disconnect")
               || command == QLatin1String("away") || command == QLatin1String("back")) {
        if (!words.isEmpty())
            return fail(command + QStringLiteral(" takes no arguments"));
        // The command word is also the operation name, except for disconnect, which is sent as
        // "kick".
        line.request = QJsonObject{{"op", command == QLatin1String("disconnect") ? QStringLiteral("kick") : command}};
    } else if (command == QLatin1String("fault")) {
        // value(0) gives an empty string when nothing follows "fault", which then falls through to
        // the unknown fault error.
        const QString kind = words.value(0);
        if (kind == QLatin1String("reject") && (words.size() == 2 || words.size() == 3)) {
            const auto cmd = byte(words.at(1));
            // A status left out becomes 0xE1. One that is given but unreadable stays empty and is
            // an error, not a reason to use the default.
            const auto status = words.size() == 3 ? byte(words.at(2)) : std::optional<int>(0xE1);
            if (!cmd || !status)
                return fail(QStringLiteral("fault reject wants a command byte and an optional status, in hex"));
            line.request = QJsonObject{{"op", "reject"}, {"cmd", *cmd}, {"status", *status}};
        } else if (kind == QLatin1String("drop") && words.size() == 2) {
            // "all" is expressed by leaving out the "cmd" member. It is tested before byte(),
            // which would refuse the word.
            if (words.at(1) == QLatin1String("all")) {
                line.request = QJsonObject{{"op", "drop"}};
            } else if (const auto cmd = byte(words.at(1))) {
                line.request = QJsonObject{{"op", "drop"}, {"cmd", *cmd}};
            } else {
                return fail(QStringLiteral("fault drop wants a command byte in hex, or all"));
            }
        } else if (kind == QLatin1String("ignore") && words.size() == 2) {
            const auto cmd = byte(words.at(1));
            if (!cmd)
                return fail(QStringLiteral("fault ignore wants a command byte in hex"));
            line.request = QJsonObject{{"op", "ignore"}, {"cmd", *cmd}};
        } else if (kind == QLatin1String("disconnect-on") && words.size() == 2) {
            const auto cmd = byte(words.at(1));
            if (!cmd)
                return fail(QStringLiteral("fault disconnect-on wants a command byte in hex"));
            line.request = QJsonObject{{"op", "disconnectOn"}, {"cmd", *cmd}};
        } else if (kind == QLatin1String("clear") && words.size() == 1) {
            line.request = QJsonObject{{"op", "clearFaults"}};
        } else {
            // A known fault with the wrong number of operands ends up here too, because each
            // branch above also tests the count.
            return fail(QStringLiteral("unknown fault; see the usage"));
        }
    } else {
        return fail(QStringLiteral("unknown command ") + command);
    }
    return line;
}
