#pragma once

// Environment variables for the app's lookups, from a table instead of the process.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/data_directory.h"

namespace testing_support {

inline app::Environment environmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

}  // namespace testing_support
