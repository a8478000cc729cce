#include "app/script_source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/script/quoted_text.h"

namespace app {
namespace {

struct Script {
    std::string text;
    std::string error;  // why it could not be read, when it could not
};

Script readAll(std::FILE* file) {
    Script script;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        script.text.append(buffer, got);
    }
    if (std::ferror(file) != 0) {
        script.error = std::strerror(errno);
    }
    return script;
}

Script readScript(const std::string& name) {
    if (name == "-") {
        return readAll(stdin);
    }
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        return {{}, std::strerror(errno)};
    }
    return readAll(file.get());
}

}  // namespace

std::optional<platform::script::KeyScript> loadScript(const std::string& path) {
    const std::string name = platform::script::escapedForMessage(path);  // as messages show it
    const Script script = readScript(path);
    if (!script.error.empty()) {
        std::cerr << "varstapunto: " << name << ": cannot read the key script: " << script.error
                  << "\n";
        return std::nullopt;
    }
    auto parsed = platform::script::parseKeyScript(script.text);
    if (const auto* error = std::get_if<platform::script::ScriptError>(&parsed)) {
        std::cerr << "varstapunto: " << name << ":" << error->line << ": " << error->message
                  << "\n";
        return std::nullopt;
    }
    return std::move(std::get<platform::script::KeyScript>(parsed));
}

std::map<std::string, std::string> hardwareHints() {
    std::map<std::string, std::string> hints;
    for (const char* name : {"87", "CGASNOWCHK", "HERC", "VGA"}) {
        if (const char* value = std::getenv(name)) {
            hints[name] = value;
        }
    }
    return hints;
}

}  // namespace app
