// toml-suite-check <tests folder of the TOML conformance suite> [list]
// Runs TomlTextCheck over every file of the list (default files-toml-1.1.0): a file
// under valid/ must pass, one under invalid/ must be refused. For a valid file the
// line reader must see what TOML sees too: no statement it cannot read, no value left
// open, and each line it takes for a comment one (a line there that is no TOML, put
// in its place, makes the file invalid: a line inside a multi-line string would not).
// Prints each disagreement and a summary; exits 0 when all agree.
#include "base/TomlText.h"
#include "base/TomlTextCheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The text with line `index` replaced.
std::string withLine(const TomlText& doc, int index, const std::string& replacement)
{
    std::string text;
    for (std::size_t i = 0; i < doc.lines().size(); ++i)
        text += (static_cast<int>(i) == index ? replacement : doc.lines()[i].text) + doc.lines()[i].ending;
    return text;
}

// What the line reader gets wrong in a valid text; empty when nothing.
std::string lineReaderFault(const std::string& text)
{
    const TomlText doc = TomlText::parse(text);
    if (doc.endsInsideValue())
        return "the line reader takes the text to end inside a value";
    for (const TomlText::Statement& s : doc.statements()) {
        if (s.kind == TomlText::Statement::Kind::Invalid)
            return "the line reader cannot read line " + std::to_string(s.firstLine + 1);
        if (s.kind != TomlText::Statement::Kind::Comment)
            continue;
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(withLine(doc, s.firstLine, "="));
        if (!problem || problem->line != s.firstLine + 1)
            return "line " + std::to_string(s.firstLine + 1) + " is taken for a comment but is none";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: toml-suite-check <suite tests folder> [list]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream list(folder + '/' + (argc > 2 ? argv[2] : "files-toml-1.1.0"));
    if (!list) {
        std::fprintf(stderr, "toml-suite-check: no list in %s\n", folder.c_str());
        return 2;
    }
    int valid = 0, invalid = 0;
    std::vector<std::string> disagreements;
    for (std::string name; std::getline(list, name);) {
        if (!name.ends_with(".toml"))
            continue;  // the expected values of the valid files
        const std::string text = contents(folder + '/' + name);
        const std::optional<TomlTextCheck::Problem> problem = TomlTextCheck::firstProblem(text);
        if (name.starts_with("valid/")) {
            ++valid;
            if (problem)
                disagreements.push_back(name + ": valid, refused at line " + std::to_string(problem->line));
            else if (const std::string fault = lineReaderFault(text); !fault.empty())
                disagreements.push_back(name + ": " + fault);
        } else {
            ++invalid;
            if (!problem)
                disagreements.push_back(name + ": invalid, taken");
        }
    }
    for (const std::string& line : disagreements)
        std::printf("%s\n", line.c_str());
    std::printf("%d files (%d valid, %d invalid): %zu disagree\n", valid + invalid, valid, invalid, disagreements.size());
    return disagreements.empty() && valid + invalid > 0 ? 0 : 1;
}
