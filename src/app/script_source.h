#pragma once

// The key script a run plays: read from a file or standard input and parsed, a failure said
// on standard error.

#include <optional>
#include <string>

#include "platform/script/key_script.h"

namespace app {

// The script at `path` ("-": standard input); nothing, after a message on standard error,
// when it can't be read or a line is malformed.
std::optional<platform::script::KeyScript> loadScript(const std::string& path);
// The same, each event handed to `sink` as its line is read (the result holds only the header
// lines): a long script then costs only what the sink keeps of it.
std::optional<platform::script::KeyScript> loadScript(const std::string& path,
                                                      const platform::script::ScriptSink& sink);

// The script's text, read as loadScript reads it (to its first malformed line, or its bound);
// nothing, after a message on standard error, when it can't be read or a line is malformed.
std::optional<std::string> loadScriptText(const std::string& path);

}  // namespace app
