// The real program in a window on a virtual X server, played with real key events: the title
// screen as its golden picture, a lift, the end with "q" "q", all with the record and the
// screenshots in the player's data directory, seeded at the first start; then the session's
// recording replayed on the simulated PC to the same pictures and output, and the replay of the
// new record watched in the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "platform/font8x8.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "processes.h"
#include "x_screen.h"

namespace {

using namespace std::chrono_literals;
using desktop_test::Launch;
using desktop_test::Process;
using desktop_test::readFile;
namespace fs = std::filesystem;

const fs::path kGoldenTitle = fs::path(TEST_DATA_DIR) / "title.png";
const fs::path kRecordFile = fs::path(TEST_DATA_DIR) / ".." / ".." / "data" / "paino.enk";

// An empty directory for one run.
fs::path scratchDirectory(const std::string& name) {
    fs::path path =
        fs::temp_directory_path() / ("varstapunto-desktop-" + std::to_string(::getpid())) / name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// A home of the test's own for every program it starts, so that what the desktop's libraries
// keep there (Mesa's shader cache, say) never lands in the home of whoever runs the tests.
fs::path scratchHome() {
    fs::path path =
        fs::temp_directory_path() / ("varstapunto-desktop-" + std::to_string(::getpid())) / "home";
    fs::create_directories(path);
    return path;
}

// Where the window keeps the record and the screenshots for XDG_DATA_HOME=DIRECTORY/data.
fs::path dataDirectory(const fs::path& directory) {
    return directory / "data" / "varstapunto";
}

// The screenshots in a directory.
std::set<std::string> screenshots(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("varstapunto-") && name.ends_with(".png")) {
            names.insert(name);
        }
    }
    return names;
}

Launch launch(std::vector<std::string> arguments, const std::string& display,
              const fs::path& directory = {}) {
    Launch result;
    result.arguments = std::move(arguments);
    result.environment["HOME"] = scratchHome().string();
    result.environment["XDG_CACHE_HOME"] = (scratchHome() / ".cache").string();
    result.environment["XDG_CONFIG_HOME"] = (scratchHome() / ".config").string();
    if (!display.empty()) {
        result.environment["DISPLAY"] = display;
        // In the sanitizer build: the desktop's graphics and D-Bus libraries leave memory behind
        // at the end, which is none of the program's; its own code is checked for leaks by the
        // unit tests. Every other check of the sanitizers stays on.
        result.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    }
    if (!directory.empty()) {
        result.directory = directory.string();
        result.standardOutput = (directory / "out.txt").string();
        result.standardError = (directory / "err.txt").string();
        result.environment["XDG_DATA_HOME"] = (directory / "data").string();
    }
    return result;
}

class Desktop {
  public:
    explicit Desktop(const std::string& display) : display_(display) {}

    void xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        Process(launch(std::move(arguments), display_)).waitFor(30s);
    }
    std::string run(std::vector<std::string> arguments) const {
        return desktop_test::output(launch(std::move(arguments), display_), 30s);
    }
    std::string window() const {
        const std::string found = desktop_test::output(
            launch({"xdotool", "search", "--onlyvisible", "--name", "^VARSTAPUNTO"}, display_),
            30s);
        return found.substr(0, found.find('\n'));
    }

  private:
    std::string display_;
};

// Whether a row of a graphics screen starts with the text in the colour, as the font draws it.
bool showsText(const platform::IndexedImage& image, int row, const std::string& text, int colour) {
    if (image.width != platform::kGraphicsWidth) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const platform::Glyph& glyph = platform::glyph(static_cast<std::uint8_t>(text[i]));
        for (int y = 0; y < platform::kCellSize; ++y) {
            for (int x = 0; x < platform::kCellSize; ++x) {
                const bool set = (glyph[y] & (0x80 >> x)) != 0;
                const int pixel =
                    image.pixels[((row - 1) * 8 + y) * image.width + static_cast<int>(i) * 8 + x];
                if (pixel != (set ? colour : 0)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The screen a screenshot shows: the picture as seen, each block of pixelBlockAsSeen back to
// one pixel; nothing when a block is not of one colour.
std::optional<platform::IndexedImage> screenOf(const platform::IndexedImage& shot) {
    const int width = shot.width / 5;
    const int height = platform::kGraphicsHeight;  // 25 rows of 8 pixels on every screen
    const platform::Size block = platform::pixelBlockAsSeen({width, height});
    if (shot.width != width * block.width || shot.height != height * block.height) {
        return std::nullopt;
    }
    platform::IndexedImage screen{width, height, {}};
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t pixel = shot.pixels[static_cast<std::size_t>(y * shot.width + x)];
            if (x % block.width == 0 && y % block.height == 0) {
                screen.pixels.push_back(pixel);
            } else if (pixel != screen.pixels[static_cast<std::size_t>(y / block.height * width +
                                                                       x / block.width)]) {
                return std::nullopt;
            }
        }
    }
    return screen;
}

// Presses PrintScreen until the game has written a new screenshot; its name.
std::optional<std::string> newScreenshot(const Desktop& desktop, const fs::path& directory) {
    const std::set<std::string> before = screenshots(directory);
    for (int attempt = 0; attempt < 10; ++attempt) {
        desktop.xdotool({"key", "Print"});
        for (int wait = 0; wait < 100; ++wait) {
            for (const std::string& name : screenshots(directory)) {
                if (!before.contains(name)) {
                    return name;  // a shot appears only once it is written whole
                }
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    return std::nullopt;
}

// The screen of a new screenshot, checked to be a whole 1600 x 1200 picture as seen.
std::optional<platform::IndexedImage> screenshot(const Desktop& desktop,
                                                 const fs::path& directory) {
    const auto name = newScreenshot(desktop, directory);
    if (!name) {
        return std::nullopt;
    }
    const auto shot = platform::png::readPng((directory / *name).string());
    EXPECT_TRUE(shot && shot->width == 1600 && shot->height == 1200) << *name;
    return shot ? screenOf(*shot) : std::nullopt;
}

// Each case on a virtual X server of its own, in a scratch directory of its own: the cases
// run side by side.
class DesktopSmoke : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_test::onPath("Xvfb") && desktop_test::onPath("xdotool"))
            << "the desktop test needs Xvfb and xdotool (scripts/install-deps installs them)";
        golden_ = platform::png::readPng(kGoldenTitle.string());
        ASSERT_TRUE(golden_.has_value()) << kGoldenTitle;
        played_ = scratchDirectory(testing::UnitTest::GetInstance()->current_test_info()->name());
        data_ = dataDirectory(played_);
        fs::create_directories(played_ / "screen");
        display_.emplace((played_ / "screen").string());
        desktop_.emplace(display_->name());
    }
    void TearDown() override {
        // Kept after a failure, to be looked at; with the home of this process's cases.
        if (!HasFailure()) {
            fs::remove_all(played_.parent_path());
        }
    }

    // Openbox on the display, once it has taken the screen.
    void startWindowManager() {
        ASSERT_TRUE(desktop_test::onPath("openbox") && desktop_test::onPath("xprop"))
            << "this test needs openbox and xprop (scripts/install-deps installs them)";
        windowManager_.emplace(display_->name(), played_.string(),
                               launch({}, display_->name()).environment);
    }

    // The program in a window, in the scratch directory.
    Launch program(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), VARSTAPUNTO_BINARY);
        return launch(std::move(arguments), display_->name(), played_);
    }

    // The program's window once it is shown; "" when the program ended first or none came.
    std::string windowOf(Process& program) const {
        std::string window;
        for (int attempt = 0; attempt < 300 && window.empty() && !program.waitFor(0ms); ++attempt) {
            window = desktop_->window();
            if (window.empty()) {
                std::this_thread::sleep_for(100ms);
            }
        }
        return window;
    }

    // Screenshots until the title screen shows, as its golden picture; the last one.
    std::optional<platform::IndexedImage> titleScreen() const {
        std::optional<platform::IndexedImage> title;
        for (int attempt = 0; attempt < 20 && !(title && *title == *golden_); ++attempt) {
            title = screenshot(*desktop_, data_);
            if (!title) {
                ADD_FAILURE() << "no screenshot; " << readFile(played_ / "err.txt");
                break;
            }
        }
        return title;
    }

    // Pushes the bar up with "k" and "j" in turn, faster than the steps take them (they wait
    // in the keyboard buffer), until the picture stands still: the lift is over; its end.
    std::optional<platform::IndexedImage> liftToItsEnd() const {
        std::string pushes;
        for (int i = 0; i < 60; ++i) {
            pushes += "kj";
        }
        desktop_->xdotool({"type", "--delay", "5", pushes});
        std::optional<platform::IndexedImage> result = screenshot(*desktop_, data_);
        for (int still = 0, attempt = 0; still < 3 && attempt < 60; ++attempt) {
            std::this_thread::sleep_for(500ms);
            const auto next = screenshot(*desktop_, data_);
            if (!next) {
                ADD_FAILURE() << "no screenshot; " << readFile(played_ / "err.txt");
                return std::nullopt;
            }
            still = (result && *next == *result) ? still + 1 : 0;
            result = next;
        }
        return result;
    }

    // The data directory's files and what they hold.
    std::map<std::string, std::string> dataFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(data_)) {
            files[entry.path().filename().string()] = readFile(entry.path());
        }
        return files;
    }

    // Watched in the window, a replay ends on its last picture (the screen of a screenshot
    // then), and the data directory is as it was but for that screenshot.
    std::optional<platform::IndexedImage> watch(const fs::path& script) const {
        const auto before = dataFiles();
        Process watching(program({"--watch", script.string()}));
        const std::string window = windowOf(watching);
        EXPECT_FALSE(window.empty()) << readFile(played_ / "err.txt");
        desktop_->xdotool({"windowfocus", window});
        desktop_->xdotool({"mousemove", "--window", window, "10", "10"});
        for (int wait = 0; wait < 600; ++wait) {
            if (readFile(played_ / "err.txt").find("the replay is over") != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        auto watched = screenshot(*desktop_, data_);
        EXPECT_EQ(watching.waitFor(60s), std::optional<int>(0)) << readFile(played_ / "err.txt");
        auto after = dataFiles();
        EXPECT_EQ(after.size(), before.size() + 1);
        std::erase_if(after, [&](const auto& file) { return !before.contains(file.first); });
        EXPECT_EQ(after, before);
        return watched;
    }

    // Ends the program from a result: the space bar for the play screen, "q" for the title,
    // "q" again.
    void quitAfterTheResult() const {
        desktop_->xdotool({"key", "space"});
        desktop_->xdotool({"key", "q"});
        desktop_->xdotool({"key", "q"});
    }

    std::optional<platform::IndexedImage> golden_;
    fs::path played_;  // the current directory of the program
    fs::path data_;    // its data directory
    std::optional<desktop_test::VirtualDisplay> display_;
    std::optional<Desktop> desktop_;
    std::optional<desktop_test::WindowManager> windowManager_;
};

TEST_F(DesktopSmoke, TitleLiftAndQuitInARealWindowReplayToTheSameEnd) {
    const Desktop& desktop = *desktop_;
    // A Finnish keyboard, whose "ä" has a key of its own. A letter the layout lacks xdotool
    // types on a key it maps for the moment and maps back at once: a program that reads the
    // key after that, on a busy machine, gets nothing.
    ASSERT_EQ(Process(launch({"setxkbmap", "fi"}, display_->name())).waitFor(30s),
              std::optional<int>(0))
        << "no Finnish layout (setxkbmap, of x11-xkb-utils, and xkb-data)";
    Process game(program({"--record", "session.keys"}));
    const std::string window = windowOf(game);
    ASSERT_FALSE(window.empty()) << "no window; the program said: "
                                 << readFile(played_ / "err.txt");
    // Without a window manager the window gets the keys when it has the focus and the pointer.
    desktop.xdotool({"windowfocus", window});
    desktop.xdotool({"mousemove", "--window", window, "10", "10"});

    const auto title = titleScreen();
    ASSERT_TRUE(title.has_value());
    EXPECT_TRUE(*title == *golden_) << "the window's title screen differs from " << kGoldenTitle;

    // "j" leaves the title. On the play screen a new name with an "ä", 10 kg more than the
    // record, and "j" starts the lift.
    desktop.xdotool({"key", "j"});
    desktop.xdotool({"key", "v"});
    desktop.xdotool({"key", "--delay", "20", "M", "adiaeresis", "k", "i"});
    desktop.xdotool({"key", "Return", "plus", "j"});
    const auto result = liftToItsEnd();

    // Won, and a new record.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(showsText(*result, 1, "ONNISTUIT!!!", 15)) << readFile(played_ / "session.keys");
    EXPECT_TRUE(showsText(*result, 3, "UUSI MAAILMAN ENN\x8eTYS!", 15));

    quitAfterTheResult();
    const auto status = game.waitFor(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0) << readFile(played_ / "err.txt");
    const std::string terminal = readFile(played_ / "out.txt");
    EXPECT_TRUE(std::regex_match(terminal, std::regex(" ?-?[0-9.E+-]+ \n"))) << terminal;
    // The record and the screenshots went to the data directory, none to the current one.
    EXPECT_FALSE(fs::exists(played_ / "paino.enk"));
    EXPECT_EQ(screenshots(played_), std::set<std::string>{});
    const std::string err = readFile(played_ / "err.txt");
    EXPECT_TRUE(
        std::regex_search(err, std::regex("Screenshot " + data_.string() +
                                          "/varstapunto-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.png\n")))
        << err;

    // The recorded session, replayed headless: the same output, status and pictures, on the
    // record of its record line, in memory: the record file there stays as it was.
    const fs::path replayed = played_ / "replay";
    fs::create_directories(replayed);
    fs::copy_file(kRecordFile, replayed / "paino.enk");
    fs::copy_file(played_ / "session.keys", replayed / "session.keys");
    const auto replayStatus =
        Process(launch({VARSTAPUNTO_BINARY, "--headless", "session.keys"}, "", replayed))
            .waitFor(60s);
    EXPECT_EQ(replayStatus, std::optional<int>(0)) << readFile(replayed / "err.txt");
    EXPECT_EQ(readFile(replayed / "out.txt"), terminal);
    const std::string record = readFile(data_ / "paino.enk");
    EXPECT_TRUE(record.starts_with("110,\"M\x84ki\",")) << record;
    EXPECT_EQ(readFile(replayed / "paino.enk"), readFile(kRecordFile));
    const auto shots = screenshots(data_);
    EXPECT_EQ(screenshots(replayed), shots) << readFile(played_ / "session.keys");
    for (const std::string& name : shots) {
        SCOPED_TRACE(name);
        // The window's as seen, the replay's at the screen's own size.
        const auto seen = platform::png::readPng((data_ / name).string());
        const auto again = platform::png::readPng((replayed / name).string());
        EXPECT_TRUE(seen && again && screenOf(*seen) == *again);
    }

    // The new record kept its replay beside it, from the record it beat; watched in the
    // window, it ends on the lift's result.
    const std::string kept = readFile(data_ / "record-lift.keys");
    EXPECT_NE(kept.find("\nrecord " +
                        readFile(kRecordFile).substr(0, readFile(kRecordFile).size() - 2) + "\n"),
              std::string::npos)
        << kept;
    const auto lift = watch(data_ / "record-lift.keys");
    ASSERT_TRUE(lift.has_value()) << readFile(played_ / "err.txt");
    EXPECT_TRUE(*lift == *result) << "the replay does not end on the lift's result";
}

// A session kept with the tests, watched in the window on the record of its record line,
// ends on its final picture.
TEST_F(DesktopSmoke, AKeptSessionWatchedEndsOnItsFinalPicture) {
    fs::create_directories(data_);
    fs::copy_file(kRecordFile, data_ / "paino.enk");
    const fs::path session = fs::path(TEST_DATA_DIR) / "sessions" / "new-record";
    const auto watched = watch(fs::path(session) += ".keys");
    const auto expected = platform::png::readPng((fs::path(session) += ".png").string());
    ASSERT_TRUE(watched.has_value() && expected.has_value()) << readFile(played_ / "err.txt");
    EXPECT_TRUE(*watched == *expected) << "the session does not end on its final picture";
}

// A replay says so in the window's title, and the viewer's keys steer it: Space pauses (the
// picture stands still) and goes on, 4 speeds it up; --lift 2 shows the second lift alone.
TEST_F(DesktopSmoke, AReplaySaysSoInTheTitleAndTheViewersKeysSteerIt) {
    fs::create_directories(data_);  // the screenshots' place
    const Desktop& desktop = *desktop_;
    const fs::path fourLifts = fs::path(TEST_DATA_DIR) / "replays" / "four-lifts.keys";
    const auto watching = [&](std::vector<std::string> arguments) {
        Launch watch = program(std::move(arguments));
        watch.environment["LANG"] = "en_GB.UTF-8";
        watch.environment["LC_ALL"] = "";
        watch.environment["LC_MESSAGES"] = "";
        return watch;
    };
    // The window's title once it matches, or the last one seen.
    const auto titleOnceItSays = [&](const std::string& window, const std::regex& wanted) {
        std::string title;
        for (int attempt = 0; attempt < 300; ++attempt) {
            title = desktop.run({"xdotool", "getwindowname", window});
            if (std::regex_search(title, wanted)) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return title;
    };

    Process whole(watching({"--watch", fourLifts.string()}));
    const std::string window = windowOf(whole);
    ASSERT_FALSE(window.empty()) << readFile(played_ / "err.txt");
    desktop.xdotool({"windowfocus", window});
    EXPECT_TRUE(std::regex_search(titleOnceItSays(window, std::regex("lift 1 of 4")),
                                  std::regex("^VARSTAPUNTO \\(F1: help\\) - Replay")));
    desktop.xdotool({"key", "space"});
    EXPECT_TRUE(std::regex_search(titleOnceItSays(window, std::regex("paused")),
                                  std::regex("Replay, lift 1 of 4, paused")));
    const auto paused = screenshot(desktop, data_);
    std::this_thread::sleep_for(1s);
    const auto stillPaused = screenshot(desktop, data_);
    ASSERT_TRUE(paused && stillPaused);
    EXPECT_TRUE(*paused == *stillPaused) << "the picture moved while paused";
    desktop.xdotool({"key", "space"});
    desktop.xdotool({"key", "4"});
    const std::string faster = titleOnceItSays(window, std::regex("x4"));
    EXPECT_TRUE(std::regex_search(faster, std::regex("Replay x4, lift [1-4] of 4"))) << faster;
    EXPECT_EQ(whole.waitFor(60s), std::optional<int>(0)) << readFile(played_ / "err.txt");

    // The second lift alone: 1900 kg, lost, on the record the first one set.
    Process second(watching({"--watch", fourLifts.string(), "--lift", "2"}));
    const std::string secondWindow = windowOf(second);
    ASSERT_FALSE(secondWindow.empty()) << readFile(played_ / "err.txt");
    desktop.xdotool({"windowfocus", secondWindow});
    EXPECT_TRUE(std::regex_search(titleOnceItSays(secondWindow, std::regex("lift 1 of 1")),
                                  std::regex("Replay, lift 1 of 1")));
    // Its result is what counts here, not its pace: watched at x4.
    desktop.xdotool({"key", "4"});
    EXPECT_TRUE(std::regex_search(titleOnceItSays(secondWindow, std::regex("x4")),
                                  std::regex("Replay x4, lift 1 of 1")));
    for (int wait = 0; wait < 600; ++wait) {
        if (readFile(played_ / "err.txt").find("the replay is over") != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    const auto result = screenshot(desktop, data_);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(showsText(*result, 18, "PAINO: 1900 KG", 15));
    EXPECT_TRUE(showsText(*result, 18, std::string(19, ' ') + "ME: 110 KG", 7) ||
                showsText(*result, 1, "EP\x8eONNISTUIT!!!", 15));
    EXPECT_EQ(second.waitFor(60s), std::optional<int>(0)) << readFile(played_ / "err.txt");
}

// The window's own parts on a desktop with a window manager: its icon and title, and the help
// box that never reaches the game or its picture.
// Outside a Finnish locale the strip under the picture says what the guide says; the picture
// above it stays the golden, T puts only the texts in English and T again takes them back,
// and F1's box leaves a result's rows 1 to 3 in view. In a Finnish locale the picture is alone.
TEST_F(DesktopSmoke, IconTitleAndAHelpBoxThatNeverReachesTheGame) {
    startWindowManager();
    const Desktop& desktop = *desktop_;
    Launch game = program({});
    game.environment["LANG"] = "en_GB.UTF-8";
    game.environment["LC_ALL"] = "";
    game.environment["LC_MESSAGES"] = "";
    Process running(game);
    const std::string window = windowOf(running);
    ASSERT_FALSE(window.empty()) << "no window; the program said: "
                                 << readFile(played_ / "err.txt");
    desktop.xdotool({"windowactivate", "--sync", window});

    // The icon of 64 x 64 pixels, and a title that offers help.
    const std::string icon = desktop.run({"xprop", "-id", window, "_NET_WM_ICON"});
    EXPECT_NE(icon.find("Icon (64 x 64):"), std::string::npos) << icon.substr(0, 80);
    EXPECT_EQ(desktop.run({"xdotool", "getwindowname", window}), "VARSTAPUNTO (F1: help)\n");

    // The title screen; the help box on and off. F1 reaching the game would leave the title.
    ASSERT_TRUE(titleScreen().has_value());
    // On the X server's own screen: the box over the picture, then the picture alone again.
    const auto place = desktop_test::windowPlace(display_->name(), window);
    ASSERT_TRUE(place.has_value());
    const auto differing = [&] {
        const auto screen = desktop_test::Screen::read(played_ / "screen" / "Xvfb_screen0");
        return screen ? desktop_test::pixelsDiffering(*screen, *place, *golden_, true) : -1;
    };
    // The picture's pixels of rows `first` to before `end` (all: -1) unlike `picture`.
    const auto rowsDiffering = [&](const platform::IndexedImage& picture, int first, int end) {
        const auto screen = desktop_test::Screen::read(played_ / "screen" / "Xvfb_screen0");
        return screen ? desktop_test::pixelsDiffering(*screen, *place, picture, true, first, end)
                      : -1;
    };
    const auto waitFor = [&](const auto& done) {
        int seen = differing();
        for (int attempt = 0; attempt < 100 && !done(seen); ++attempt) {
            std::this_thread::sleep_for(100ms);
            seen = differing();
        }
        return seen;
    };
    desktop.xdotool({"mousemove", "0", "0"});  // the pointer is drawn on the screen too
    EXPECT_EQ(waitFor([](int n) { return n == 0; }), 0) << "the window does not show the title";
    desktop.xdotool({"key", "F1"});
    EXPECT_GT(waitFor([](int n) { return n > 1000; }), 1000) << "no help box on the window";
    desktop.xdotool({"key", "F1"});
    EXPECT_EQ(waitFor([](int n) { return n == 0; }), 0) << "the help box stays on the window";
    const auto title = screenshot(desktop, data_);
    ASSERT_TRUE(title.has_value());
    EXPECT_TRUE(*title == *golden_) << "after F1 twice the title screen differs from the golden";
    // The strip under the picture is drawn (blue, not the black around the picture).
    const auto strip = desktop_test::Screen::read(played_ / "screen" / "Xvfb_screen0");
    ASSERT_TRUE(strip.has_value());
    const auto panel = platform::desktop::layoutWithPanel({place->width, place->height}).panel;
    EXPECT_EQ(strip->pixel(place->x + panel.x + 1, place->y + panel.y + 1),
              platform::kPalette[1] & 0xFFFFFF);

    // T: the instructions in English, rows 7 to 14; everything above and below as it was.
    desktop.xdotool({"key", "t"});
    EXPECT_GT(waitFor([](int n) { return n > 100; }), 100) << "no English on the title";
    EXPECT_EQ(rowsDiffering(*golden_, 0, 6 * 8), 0);
    EXPECT_EQ(rowsDiffering(*golden_, 14 * 8, 200), 0);
    desktop.xdotool({"key", "t"});
    EXPECT_EQ(waitFor([](int n) { return n == 0; }), 0) << "T again leaves the title changed";

    // A lift lost with no press; F1 on its result leaves rows 1 to 3 in view.
    desktop.xdotool({"key", "x"});
    desktop.xdotool({"key", "k"});
    std::optional<platform::IndexedImage> result;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::this_thread::sleep_for(100ms);
        const auto shot = screenshot(desktop, data_);
        // The result: row 1 written, and the picture standing still.
        const bool written =
            shot && std::any_of(shot->pixels.begin(), shot->pixels.begin() + 8 * shot->width,
                                [](std::uint8_t colour) { return colour != 0; });
        if (written && result && *shot == *result) {
            break;
        }
        result = shot;
    }
    ASSERT_TRUE(result.has_value());
    desktop.xdotool({"key", "F1"});
    const auto boxed = [&] { return rowsDiffering(*result, 0, 200); };
    for (int attempt = 0; attempt < 100 && boxed() < 1000; ++attempt) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GT(boxed(), 1000) << "no help box on the result";
    EXPECT_EQ(rowsDiffering(*result, 0, 3 * 8), 0) << "the box covers the result's rows";
    desktop.xdotool({"key", "F1"});
    desktop.xdotool({"key", "space"});
    desktop.xdotool({"key", "q"});
    desktop.xdotool({"key", "q"});
    EXPECT_EQ(running.waitFor(60s), std::optional<int>(0)) << readFile(played_ / "err.txt");

    // In a Finnish locale: no strip, the picture alone at the window's largest 4:3.
    Launch finnish = program({});
    finnish.environment["LANG"] = "fi_FI.UTF-8";
    finnish.environment["LC_ALL"] = "";
    finnish.environment["LC_MESSAGES"] = "";
    Process inFinnish(finnish);
    const std::string finnishWindow = windowOf(inFinnish);
    ASSERT_FALSE(finnishWindow.empty());
    desktop.xdotool({"windowactivate", "--sync", finnishWindow});
    ASSERT_TRUE(titleScreen().has_value());
    const auto alone = desktop_test::windowPlace(display_->name(), finnishWindow);
    ASSERT_TRUE(alone.has_value());
    int unlike = -1;
    for (int attempt = 0; attempt < 100 && unlike != 0; ++attempt) {
        const auto screen = desktop_test::Screen::read(played_ / "screen" / "Xvfb_screen0");
        unlike = screen ? desktop_test::pixelsDiffering(*screen, *alone, *golden_) : -1;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(unlike, 0) << "in Finnish the picture is not alone in the window";
    desktop.xdotool({"key", "q"});
    EXPECT_EQ(inFinnish.waitFor(60s), std::optional<int>(0));
}

// A lift at the record's weight, a few pushes, then minimised for some seconds: left to
// itself, the bar would sink below the failure line in about two. The lift waits.
TEST_F(DesktopSmoke, ALiftWaitsWhileTheWindowIsMinimised) {
    startWindowManager();
    const Desktop& desktop = *desktop_;
    Process running(program({}));
    const std::string window = windowOf(running);
    ASSERT_FALSE(window.empty()) << "no window; the program said: "
                                 << readFile(played_ / "err.txt");
    desktop.xdotool({"windowactivate", "--sync", window});
    ASSERT_TRUE(titleScreen().has_value());

    desktop.xdotool({"key", "j"});
    desktop.xdotool({"key", "j"});
    desktop.xdotool({"type", "--delay", "30", "kjkj"});
    desktop.xdotool({"windowminimize", "--sync", window});
    std::this_thread::sleep_for(3s);
    desktop.xdotool({"windowmap", "--sync", window});
    desktop.xdotool({"windowactivate", "--sync", window});
    const auto result = liftToItsEnd();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(showsText(*result, 1, "ONNISTUIT!!!", 15)) << readFile(played_ / "err.txt");

    quitAfterTheResult();
    EXPECT_EQ(running.waitFor(60s), std::optional<int>(0)) << readFile(played_ / "err.txt");
}

}  // namespace

namespace {

TEST(DesktopStart, WithoutADesktopTheProgramSaysSoAndFails) {
    const fs::path directory = scratchDirectory("no-desktop");
    std::ofstream(directory / "session.keys") << "an older session\n";
    Launch run = launch({VARSTAPUNTO_BINARY, "--record", "session.keys"}, ":59999", directory);
    run.environment["WAYLAND_DISPLAY"] = "no-such-display";
    EXPECT_EQ(Process(run).waitFor(60s), std::optional<int>(1));
    EXPECT_NE(readFile(directory / "err.txt").find("varstapunto: no desktop"), std::string::npos)
        << readFile(directory / "err.txt");
    EXPECT_EQ(readFile(directory / "out.txt"), "");  // the game never started
    // The session never started: the older script stays, and nothing is left but the data
    // directory, seeded before the desktop was asked for.
    EXPECT_EQ(readFile(directory / "session.keys"), "an older session\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data", "err.txt", "out.txt", "session.keys"}));
    fs::remove_all(directory.parent_path());
}

}  // namespace
