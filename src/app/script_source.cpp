#include "app/script_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "console/hardware_hints.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/path_text.h"
#include "platform/quoted_text.h"

namespace app {
namespace {

struct Script {
    std::string text;
    std::string error;  // why it could not be read, when it could not
};

// `expected`: the file's size as far as it is known, so that its text is held only once.
Script readAll(std::FILE* file, std::uintmax_t expected) {
    Script script;
    script.text.reserve(expected);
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
        return readAll(stdin, 0);
    }
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Closer> file(platform::host::openForReading(name));
    if (!file) {
        return {{}, std::strerror(errno)};
    }
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(platform::pathFromUtf8(name), unknown);
    return readAll(file.get(), unknown ? 0 : std::min<std::uintmax_t>(size, 1U << 30));
}

std::optional<platform::script::KeyScript> load(const std::string& path,
                                                const platform::script::ScriptSink* sink) {
    const std::string name = platform::escapedForMessage(path);  // as messages show it
    const Script script = readScript(path);
    if (!script.error.empty()) {
        platform::warn(name + ": cannot read the key script: " + script.error);
        return std::nullopt;
    }
    auto parsed = sink == nullptr ? platform::script::parseKeyScript(script.text)
                                  : platform::script::parseKeyScript(script.text, *sink);
    if (const auto* error = std::get_if<platform::script::ScriptError>(&parsed)) {
        platform::warn(name + ":" + std::to_string(error->line) + ": " + error->message);
        return std::nullopt;
    }
    return std::move(std::get<platform::script::KeyScript>(parsed));
}

}  // namespace

std::optional<platform::script::KeyScript> loadScript(const std::string& path) {
    return load(path, nullptr);
}

std::optional<platform::script::KeyScript> loadScript(const std::string& path,
                                                      const platform::script::ScriptSink& sink) {
    return load(path, &sink);
}

std::optional<std::string> loadScriptText(const std::string& path) {
    Script script = readScript(path);
    if (!script.error.empty()) {
        platform::warn(platform::escapedForMessage(path) +
                       ": cannot read the key script: " + script.error);
        return std::nullopt;
    }
    return std::move(script.text);
}

std::map<std::string, std::string> hardwareHints() {
    std::map<std::string, std::string> hints;
    for (const std::string_view hint : console::kHardwareHints) {
        const std::string name(hint);
        if (const char* value = std::getenv(name.c_str())) {
            hints[name] = value;
        }
    }
    return hints;
}

}  // namespace app
