/*
 * Builds the launchd job description of the agent daemon from one fixed template. text() passes
 * its four values through characterData() and then fills them in; it touches no file and does not
 * check the paths.
 */
#include "agentmanager/LaunchAgentPlist.h"

namespace {

// Quotes stay as they are, because the values go between tags and not into attributes.
QString characterData(QString value)
{
    // The ampersand goes first: done last, it would escape the ampersands of the other two, and
    // "<" would end up as "&amp;lt;".
    value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    value.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return value;
}

}  // namespace

namespace LaunchAgentPlist {

QString text(const QString& label, const QString& agentBinaryPath, const QString& socketPath,
             const QString& logFilePath)
{
    const QString log = characterData(logFilePath);
    // One arg() call fills all four markers in a single pass, so a "%2" inside a label or path
    // stays as written; chained calls would replace it. Marker 4 stands twice, which sends both
    // output streams to the same log.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "    <key>Label</key>\n"
                          "    <string>%1</string>\n"
                          "    <key>ProgramArguments</key>\n"
                          "    <array>\n"
                          "        <string>%2</string>\n"
                          "        <string>--socket</string>\n"
                          "        <string>%3</string>\n"
                          "    </array>\n"
                          "    <key>RunAtLoad</key>\n"
                          "    <true/>\n"
                          "    <key>KeepAlive</key>\n"
                          "    <true/>\n"
                          "    <key>StandardOutPath</key>\n"
                          "    <string>%4</string>\n"
                          "    <key>StandardErrorPath</key>\n"
                          "    <string>%4</string>\n"
                          "</dict>\n"
                          "</plist>")
        .arg(characterData(label), characterData(agentBinaryPath), characterData(socketPath), log);
}

}  // namespace LaunchAgentPlist
