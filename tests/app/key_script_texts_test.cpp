// The key-script syntax is written for people three times: in --help, in the man page and in
// docs/key-scripts.md. Each copy must name every line the parser reads and list its key names
// as its table has them, in their order, and no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.h"
#include "platform/script/key_names.h"
#include "platform/script/key_script.h"

namespace {

const std::string kRoot = TEST_DATA_DIR "/../..";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A man page's source as it reads: its font macros' words run together for the alternating
// ones (.BR a " b" c reads "a bc"), with spaces for the others, escapes as the characters.
std::string manPageAsRead(const std::string& source) {
    std::istringstream lines(source);
    std::string read;
    for (std::string line; std::getline(lines, line);) {
        std::string text = line;
        if (line.starts_with(".")) {
            const std::size_t space = line.find(' ');
            const std::string macro =
                line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
            const bool alternating =
                macro.size() == 2 && macro.find_first_not_of("BIR") == std::string::npos;
            if (!alternating && macro != "B" && macro != "I") {
                read += '\n';
                continue;
            }
            text.clear();
            std::string argument;
            bool quoted = false;
            for (std::size_t i = space == std::string::npos ? line.size() : space + 1;
                 i <= line.size(); ++i) {
                const char c = i < line.size() ? line[i] : ' ';
                if (c == '"') {
                    quoted = !quoted;
                } else if (c == ' ' && !quoted) {
                    if (!argument.empty()) {
                        text += argument + (alternating ? "" : " ");
                    }
                    argument.clear();
                } else {
                    argument += c;
                }
            }
        }
        read += text + '\n';
    }
    for (const auto& [escape, character] : std::vector<std::pair<std::string, std::string>>{
             {"\\-", "-"}, {"\\fR", ""}, {"\\fP", ""}, {"\\fB", ""}, {"\\fI", ""}, {"\\&", ""}}) {
        for (auto at = read.find(escape); at != std::string::npos; at = read.find(escape, at)) {
            read.replace(at, escape.size(), character);
        }
    }
    return read;
}

// The words of a text, without the punctuation and markup the copies wrap them in (a word's
// last "." or ":" too); "to" between two key names is written "..." in the others.
std::vector<std::string> words(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "...") == 0) {
            plain += " ... ";
            i += 2;
        } else {
            plain += std::string_view(",`\";()[]").find(text[i]) != std::string_view::npos
                         ? ' '
                         : text[i];
        }
    }
    std::istringstream in(plain);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        while (word != "..." && (word.ends_with('.') || word.ends_with(':'))) {
            word.pop_back();
        }
        if (!word.empty()) {
            result.push_back(word == "to" ? "..." : word);
        }
    }
    return result;
}

bool holdsRun(const std::vector<std::string>& text, const std::vector<std::string>& run) {
    return std::search(text.begin(), text.end(), run.begin(), run.end()) != text.end();
}

// The key names as every copy lists them: f1 ... f12 for the function keys, then the ranges
// of alt+ and ctrl+.
std::vector<std::string> listedKeyNames() {
    std::vector<std::string> listed;
    for (const std::string_view name : platform::script::keyNames()) {
        const bool innerFunctionKey =
            name.size() >= 2 && name[0] == 'f' && name != "f1" && name != "f12";
        if (innerFunctionKey) {
            continue;
        }
        if (name == "f12") {
            listed.push_back("...");
        }
        listed.emplace_back(name);
    }
    for (const std::string prefix : {"alt+", "ctrl+"}) {
        listed.insert(listed.end(), {prefix + "a", "...", prefix + "z"});
    }
    return listed;
}

TEST(KeyScriptTexts, EachCopyNamesEveryLineAndListsTheKeyNamesOfTheParser) {
    const struct {
        const char* name;
        std::string text;
    } copies[] = {
        {"--help", app::helpText()},
        {"man page", manPageAsRead(fileText(kRoot + "/packaging/varstapunto.6.in"))},
        {"docs/key-scripts.md", fileText(kRoot + "/docs/key-scripts.md")},
    };
    std::vector<std::vector<std::string>> forms = {
        {std::string(platform::script::kClockWord), "HH:MM:SS"},
        {std::string(platform::script::kRecordWord), "TEXT"},
        {"+SECONDS"},
    };
    for (const std::string_view action : platform::script::kActionWords) {
        forms.push_back({"TIME", std::string(action)});
    }
    const std::vector<std::string> keyNames = listedKeyNames();
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.name);
        const std::vector<std::string> text = words(copy.text);
        for (const auto& form : forms) {
            EXPECT_TRUE(holdsRun(text, form))
                << form.front() << (form.size() > 1 ? " " + form[1] : "");
        }
        EXPECT_TRUE(holdsRun(text, keyNames)) << "the key names, as the parser has them";
    }
}

}  // namespace
