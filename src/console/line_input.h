#pragma once

#include "console/text.h"

namespace console {

// The first item of a typed line: after leading spaces, tabs and line feeds, the text between
// double quotes (to the end when the closing one is missing), or else up to the first comma.
Text firstInputItem(const Text& line);

}  // namespace console
