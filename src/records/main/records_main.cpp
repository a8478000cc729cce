// varstapunto-records: the world record table's server and its administration.

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

#include "records/child_replay.h"
#include "records/record_store.h"
#include "records/records_options.h"
#include "records/server.h"

namespace {

using namespace records;

// This program's own path, for starting its replay workers.
std::string ownProgram() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        throw std::runtime_error("cannot find this program's own file in /proc/self/exe");
    }
    return std::string(path, static_cast<std::size_t>(length));
}

int serve(Serve& command) {
    // SIGTERM and SIGINT are taken by one thread of their own, which stops the server in
    // order: blocked here, before any other thread starts, so that every thread inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    command.settings.replayProgram = ownProgram();
    // In a build tree, the page that tree's web build made, when there is one.
    if (!command.settings.page && std::filesystem::exists(VARSTAPUNTO_BUILT_PAGE "/index.html")) {
        command.settings.page = VARSTAPUNTO_BUILT_PAGE;
    }
    const auto store = openStore(command.database);
    Server server(command.settings, *store);
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "varstapunto-records: cannot listen on " << command.settings.address
                  << " port " << command.settings.port << "\n";
        return 1;
    }
    std::cout << "varstapunto-records: serving http://" << command.settings.address << ":" << port
              << "/ from " << command.database
              << (command.settings.page ? ", the page from " + *command.settings.page : "")
              << std::endl;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    const bool served = server.serve();
    // The stop came from elsewhere (a failure): the stopper thread is woken to end.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    std::cout << "varstapunto-records: stopped" << std::endl;
    return served ? 0 : 1;
}

std::string submitted(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

int list(const ListEntries& command) {
    const auto store = openStore(command.database);
    for (const Entry& entry : store->all()) {
        std::cout << entry.id << "\t" << entry.weight << " kg\t" << entry.name << "\t"
                  << submitted(entry.submittedMs) << "\t" << (entry.assisted ? "assisted, " : "")
                  << "rank " << entry.rank << "\t"
                  << "from " << entry.startRecord << "\n";
    }
    return std::cout.flush() ? 0 : 1;
}

int remove(const RemoveEntry& command) {
    const auto store = openStore(command.database);
    if (!store->remove(command.id)) {
        std::cerr << "varstapunto-records: no entry " << command.id << "\n";
        return 1;
    }
    std::cout << "removed entry " << command.id << "\n";
    return 0;
}

int run(int argc, char** argv) {
    auto command = parseCommand(argc, argv, defaultDatabaseUrl());
    if (std::holds_alternative<ReplayWorker>(command)) {
        return runReplayWorker();
    }
    if (std::holds_alternative<GraphWorker>(command)) {
        return runGraphWorker();
    }
    if (std::holds_alternative<HelpRequested>(command)) {
        std::cout << helpText();
        return 0;
    }
    if (std::holds_alternative<VersionRequested>(command)) {
        std::cout << "varstapunto-records " VARSTAPUNTO_VERSION "\n";
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&command)) {
        std::cerr << "varstapunto-records: " << error->message
                  << "\nTry 'varstapunto-records --help'.\n";
        return 2;
    }
    // A client that goes away mid-answer, or a replay worker that ends early, is an error of
    // that write, not a signal that ends the server.
    ::signal(SIGPIPE, SIG_IGN);
    if (auto* serving = std::get_if<Serve>(&command)) {
        return serve(*serving);
    }
    if (const auto* listing = std::get_if<ListEntries>(&command)) {
        return list(*listing);
    }
    return remove(std::get<RemoveEntry>(command));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << "varstapunto-records: " << failure.what() << "\n";
    }
    return 1;
}
