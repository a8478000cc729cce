#include "app/script_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/messages.h"
#include "platform/quoted_text.h"

namespace app {
namespace {

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The script read from `file` as a stream: a piece at a time, parsed as it comes, up to its
// first malformed line or its bound (an endless pipe, /dev/zero), so that only a line of it
// is ever held. A message on standard error when it can't be read or is malformed.
// `text`, when given, gets the script's bytes too.
std::optional<platform::script::KeyScript> read(std::FILE* file, const std::string& name,
                                                const platform::script::ScriptSink* sink,
                                                std::string* text) {
    platform::script::ScriptReader reader(sink);
    std::vector<char> buffer(65536);
    bool malformed = false;
    std::size_t got = 0;
    while (!malformed && (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        const std::string_view piece(buffer.data(), got);
        malformed = reader.take(piece).has_value();
        if (text != nullptr) {
            text->append(piece);
        }
    }
    if (!malformed && std::ferror(file) != 0) {
        platform::warn(name + ": cannot read the key script: " + std::strerror(errno));
        return std::nullopt;
    }
    auto parsed = reader.end();
    if (const auto* error = std::get_if<platform::script::ScriptError>(&parsed)) {
        platform::warn(name + ":" + std::to_string(error->line) + ": " + error->message);
        return std::nullopt;
    }
    return std::move(std::get<platform::script::KeyScript>(parsed));
}

std::optional<platform::script::KeyScript> load(const std::string& path,
                                                const platform::script::ScriptSink* sink,
                                                std::string* text = nullptr) {
    const std::string name = platform::escapedForMessage(path);  // as messages show it
    if (path == "-") {
        return read(stdin, name, sink, text);
    }
    const std::unique_ptr<std::FILE, Closer> file(platform::host::openForReading(path));
    if (!file) {
        platform::warn(name + ": cannot read the key script: " + std::strerror(errno));
        return std::nullopt;
    }
    return read(file.get(), name, sink, text);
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
    // Parsed as it is read, its events let go at once.
    const platform::script::ScriptSink discarded{[](const platform::script::KeyScript&) {},
                                                 [](platform::script::ScriptEvent&&) {}};
    std::string text;
    if (!load(path, &discarded, &text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace app
