#pragma once

class RoadWalker;

// The standalone studio's help centre, read against the window it describes: every
// topic is opened, for each keyboard generation, and each thing it names that is
// ours (a part of the canvas, a section of a sheet, a bar's word, a program, a
// desktop's facility or a grant) is looked for where the topic says it is. Quoted
// names are held to RoadTexts' rules as the sheet's controls are tried; these are
// the names a topic may say without quotes, from a table of the studio's own names.
// A topic that names an absent thing fails with the topic, its text and what is missing;
// the diagnostics topic's list of permissions fails unless it names the sheet's badges,
// each once, and nothing else.
namespace RoadHelpTopics {

void walk(RoadWalker& road);

}  // namespace RoadHelpTopics
