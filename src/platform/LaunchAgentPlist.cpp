/*
 * Builds the property list that tells launchd how to run a job: started when loaded, started again
 * when it exits, with both output streams going to one log file. Each value is escaped before it
 * enters the fixed template. The result depends on the arguments alone, so equal input gives equal
 * text and a caller can compare it with a file written earlier.
 */
#include "platform/LaunchAgentPlist.h"

namespace {

QString characterData(QString value)
{
    // The ampersand must go first: replaced last, it would also hit the ones the other two lines
    // bring in, turning &lt; into &amp;lt;.
    value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    value.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return value;
}

}  // namespace

namespace LaunchAgentPlist {

QString text(const QString& label, const QStringList& programArguments, const QString& logFilePath)
{
    QString arguments;
    // Every argument gets an element of its own, so blanks inside one do not split it.
    for (const QString& argument : programArguments)
        arguments += QStringLiteral("        <string>") + characterData(argument) + QStringLiteral("</string>\n");
    const QString log = characterData(logFilePath);
    // All three values go into a single arg call, which fills the places in one pass; with chained
    // calls, a "%2" inside the label would be taken for a place to fill.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "    <key>Label</key>\n"
                          "    <string>%1</string>\n"
                          "    <key>ProgramArguments</key>\n"
                          "    <array>\n"
                          "%2"
                          "    </array>\n"
                          "    <key>RunAtLoad</key>\n"
                          "    <true/>\n"
                          "    <key>KeepAlive</key>\n"
                          "    <true/>\n"
                          "    <key>StandardOutPath</key>\n"
                          "    <string>%3</string>\n"
                          "    <key>StandardErrorPath</key>\n"
                          "    <string>%3</string>\n"
                          "</dict>\n"
                          "</plist>")
        .arg(characterData(label), arguments, log);
}

}  // namespace LaunchAgentPlist
