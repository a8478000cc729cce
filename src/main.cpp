// Reads the command line, picks a platform and runs the game on it.

#include <iostream>
#include <variant>

#include "app/desktop_run.h"
#include "app/headless_run.h"
#include "app/options.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (std::holds_alternative<app::HelpRequested>(parsed)) {
        std::cout << app::helpText();
        return 0;
    }
    if (const auto* error = std::get_if<app::UsageError>(&parsed)) {
        std::cerr << "varstapunto: " << error->message << "\n"
                  << "Try 'varstapunto --help'.\n";
        return 2;
    }
    const auto& options = std::get<app::Options>(parsed);
    return options.headlessScript ? app::runHeadless(options) : app::runDesktop(options);
}
