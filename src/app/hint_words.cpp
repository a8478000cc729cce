#include "app/hint_words.h"

#include <string_view>

#include "platform/quoted_text.h"

namespace app {
namespace {

bool onlyOf(const std::string& text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

constexpr std::string_view kPlain =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-+";

class PosixWords : public HintWords {
  public:
    // Single-quoted; one with control bytes (or characters that turn a line around, U+202E
    // say) in the shell's $'...' form, so that the terminal never takes them as commands and
    // the command reads as it runs.
    std::string word(const std::string& path) const override {
        if (onlyOf(path, std::string(kPlain) + "/")) {
            return path;
        }
        if (platform::escapedForMessage(path) != path) {
            // The message's escapes (\xHH, \uHHHH) are the shell's too, once its own quote and
            // backslash are escaped the same way.
            std::string unquoted;
            for (const char c : path) {
                unquoted += c == '\\'   ? std::string("\\x5C")
                            : c == '\'' ? std::string("\\x27")
                                        : std::string(1, c);
            }
            return "$'" + platform::escapedForMessage(unquoted) + "'";
        }
        std::string word = "'";
        for (const char c : path) {
            word += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return word + "'";
    }
    std::string copyInto(const std::string& file, const std::string& directory) const override {
        return "cp " + word(file) + " " + word(directory + "/");
    }
    std::string makeAndCopyInto(const std::string& directory,
                                const std::string& file) const override {
        return "mkdir -p " + word(directory) + " && " + copyInto(file, directory);
    }
    std::string move(const std::string& from, const std::string& to) const override {
        return "mv " + word(from) + " " + word(to);
    }
    std::string giveBackFile(const std::string& path) const override {
        return "chmod u+rw " + word(path);
    }
    std::string giveBackDirectory(const std::string& path) const override {
        return "chmod u+rwx " + word(path);
    }
    std::string playersDirectory() const override {
        return "$XDG_DATA_HOME/varstapunto/ (by default ~/.local/share/varstapunto/);";
    }
};

class WindowsWords : public HintWords {
  public:
    // In double quotes when it holds anything but letters, digits and the path's own signs (a
    // Windows name never holds a double quote or a control character); characters that turn
    // a line around shown by their escapes, so that the command reads as it is.
    std::string word(const std::string& path) const override {
        if (onlyOf(path, std::string(kPlain) + "\\:")) {
            return path;
        }
        return "\"" + platform::escapedForMessage(path) + "\"";
    }
    std::string copyInto(const std::string& file, const std::string& directory) const override {
        return "copy /y " + word(file) + " " + word(directory);
    }
    std::string makeAndCopyInto(const std::string& directory,
                                const std::string& file) const override {
        return "mkdir " + word(directory) + " && " + copyInto(file, directory);
    }
    std::string move(const std::string& from, const std::string& to) const override {
        return "move " + word(from) + " " + word(to);
    }
    std::string giveBackFile(const std::string& path) const override {
        return "allow your user Read and Write on " + word(path) +
               " in its Properties in Explorer (the Security tab)";
    }
    std::string giveBackDirectory(const std::string& path) const override {
        return "allow your user Full control of " + word(path) +
               " in its Properties in Explorer (the Security tab)";
    }
    std::string playersDirectory() const override {
        return "%APPDATA%\\varstapunto\\ (C:\\Users\\NAME\\AppData\\Roaming\\varstapunto\\);";
    }
};

}  // namespace

const HintWords& posixHintWords() {
    static const PosixWords words;
    return words;
}

const HintWords& windowsHintWords() {
    static const WindowsWords words;
    return words;
}

}  // namespace app
