/*
 * Turns what the display or the terminal shows into short English lines. For the display, text
 * rows are matched against the game's own texts in a fixed order, and pixels of the figure then
 * tell a lift in progress from the waiting play screen. The screen found picks two pieces, what is
 * shown and what comes next, worded for a player's input or for a replay's viewer. Terminal text
 * takes a separate path that looks at its last line alone. Nothing is kept between calls, so each
 * answer rests on the display or text passed in.
 */
#include "guide/subtitles.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/colours.h"
#include "console/error_line.h"
#include "console/error_numbers.h"
#include "game/texts.h"
#include "platform/cp437.h"
#include "platform/screen_reader.h"

namespace guide {

using platform::DisplayMemory;
using platform::InputKind;
using platform::rowText;
using platform::VideoMode;

namespace {

// The game's texts that tell its screens apart: a screen is recognised when all of its
// marking texts show.
struct MarkingText {
    Screen screen;
    game::PlacedText text;
    // Tells a prompt waiting for input from the same words standing elsewhere; left out, it adds
    // no condition.
    std::string_view after{};  // what the console shows right after it
};

// A screen may have several rows here, and all of them must match. The won text marks both Won and
// NewRecord, so a new record satisfies both, and the order of recognition decides between them.
constexpr std::array kMarkingTexts = {
    MarkingText{Screen::Title, game::kTitleHeading},
    MarkingText{Screen::Play, game::kWeightLabel},
    MarkingText{Screen::Play, game::kRecordLabel},
    MarkingText{Screen::NameEntry, game::kNamePrompt, "? "},  // the line input's prompt mark
    MarkingText{Screen::Won, game::kLiftWon},
    MarkingText{Screen::NewRecord, game::kLiftWon},
    MarkingText{Screen::NewRecord, game::kNewWorldRecord},
    MarkingText{Screen::Lost, game::kLiftLost},
    MarkingText{Screen::TooSlow, game::kTooSlow},
    MarkingText{Screen::Tamper, game::kTampered},
};

// The screens in the order they are tried: a result's texts show over the play screen's.
constexpr std::array kRecognitionOrder = {
    Screen::TooSlow, Screen::Tamper, Screen::NewRecord, Screen::Won,
    Screen::Lost,    Screen::Title,  Screen::NameEntry, Screen::Play,
};

// These two messages are looked for in text mode, the other screens in graphics mode.
bool onTextScreen(Screen screen) {
    return screen == Screen::TooSlow || screen == Screen::Tamper;
}

bool rowShows(const std::string& row, int column, const MarkingText& marking) {
    // Columns count from 1 and string positions from 0: column 10 is position 9.
    const auto start = static_cast<std::size_t>(column - 1);
    // substr throws when it starts beyond the end, so a row too short for the column is answered
    // here. A start exactly at the end is allowed and leaves nothing to match.
    if (row.size() < start) {
        return false;
    }
    const std::string_view rest = std::string_view(row).substr(start);
    return rest.starts_with(marking.text.text) &&
           rest.substr(marking.text.text.size()).starts_with(marking.after);
}

bool textShows(const DisplayMemory& display, const MarkingText& marking) {
    const game::Place place = marking.text.place;
    // Row 0 stands for a text without a fixed row: every text row is then tried, still at the
    // text's own column.
    if (place.row != 0) {
        return rowShows(rowText(display, place.row), place.column, marking);
    }
    for (int row = 1; row <= platform::kTextRows; ++row) {
        if (rowShows(rowText(display, row), place.column, marking)) {
            return true;
        }
    }
    return false;
}

bool screenMarked(const DisplayMemory& display, Screen screen) {
    const VideoMode mode = onTextScreen(screen) ? VideoMode::Text : VideoMode::Graphics;
    // The mode is compared before any text is read, so the same words in the other mode do not
    // count.
    if (display.mode != mode) {
        return false;
    }
    // Stays false for a screen with no row in the table, such as None or Lift. Without it, such a
    // screen would pass for having no text that failed.
    bool marked = false;
    for (const MarkingText& marking : kMarkingTexts) {
        if (marking.screen == screen) {
            if (!textShows(display, marking)) {
                return false;
            }
            marked = true;
        }
    }
    return marked;
}

// The figure at rest: the bar on row 120 with the arms' ends over it (the lifting pose draws
// its bar last, over the arms, and never leaves a bar on row 120 with them).
bool restingFigureShown(const DisplayMemory& display) {
    // The white point is the bar's middle; the yellow ones lie 15 pixels to either side of it on
    // the same row. All three must match, so a bar alone is not taken for the resting figure.
    return display.pixel(140, 120) == console::White &&
           display.pixel(125, 120) == console::Yellow && display.pixel(155, 120) == console::Yellow;
}

// The lifting pose: its bar, drawn last, unbroken from x 110 to 170 on some row.
bool liftingFigureShown(const DisplayMemory& display) {
    // Looks through rows 40 to 139. A row needs all 61 pixels white, and the inner loop leaves it
    // at the first that is not.
    for (int y = 40; y < 140; ++y) {
        bool whole = true;
        for (int x = 110; x <= 170 && whole; ++x) {
            whole = display.pixel(x, y) == console::White;
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

// The floor line under the figure, drawn only with the resting figure and left by a lift.
bool floorShown(const DisplayMemory& display) {
    // Two points near the line's ends stand for the whole line; what lies between them is not
    // looked at.
    return display.pixel(10, 126) == console::White && display.pixel(290, 126) == console::White;
}

std::string utf8(std::string_view cp437) {
    std::string text;
    for (char c : cp437) {
        // The cast matters where char is signed: the letter ä is 132 in code page 437 and would
        // otherwise arrive as -124.
        text += platform::unicodeToUtf8(platform::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return text;
}

// Takes off spaces, no other blanks. The result is a view into the caller's text, so that text has
// to outlive it.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone has no first position, and substr would throw on npos. Otherwise, "  60
    // " starts at 2, ends at 3 and gives the two characters "60".
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A game text as a word in an English sentence: UTF-8, without the marks after it ("!", ":").
std::string word(const game::PlacedText& text) {
    // When the text holds nothing but marks, npos + 1 wraps to 0 and the word is empty. Marks
    // inside the text stay, as just the tail is cut.
    const std::string_view words = text.text.substr(0, text.text.find_last_not_of("!:") + 1);
    return utf8(words);
}

// The number after a label, up to its unit, as shown.
std::string_view shownKilograms(std::string_view row, const game::PlacedText& label) {
    // The number starts right after the label: a label of 7 characters in column 5 puts it at
    // position 4 + 7 = 11.
    const auto start = static_cast<std::size_t>(label.place.column - 1) + label.text.size();
    if (row.size() < start) {
        return {};
    }
    const std::string_view rest = row.substr(start);
    // If the unit is not found, find gives npos and the rest of the row is kept.
    return trimmed(rest.substr(0, rest.find(game::kRecordUnit)));
}

std::string playLine(const DisplayMemory& display) {
    // Both rows are held in named strings because the weight, record and holder below are views
    // into them; a temporary would leave those views dangling. The record is read from the
    // weight's row, so the two labels have to share it.
    const std::string weights = rowText(display, game::kWeightLabel.place.row);
    const std::string holderRow = rowText(display, game::kRecordHolderPlace.row);
    const std::string_view weight = shownKilograms(weights, game::kWeightLabel);
    const std::string_view record = shownKilograms(weights, game::kRecordLabel);
    const auto holderStart = static_cast<std::size_t>(game::kRecordHolderPlace.column - 1);
    const std::string_view holder = holderRow.size() >= holderStart
                                        ? trimmed(std::string_view(holderRow).substr(holderStart))
                                        : "";
    std::string line = "Weight " + utf8(weight) + " kg (" + word(game::kWeightLabel) +
                       "). World record (" + word(game::kRecordLabel) + ") " + utf8(record) + " kg";
    // The holder is blank when the row ends before the holder's column or has spaces alone from
    // there on; the sentence then ends after the record's weight.
    if (!holder.empty()) {
        line += ", held by " + utf8(holder);
    }
    return line + ".";
}

// What the screen shows, said the same to everyone.
std::string whatItShows(const DisplayMemory& display, Screen screen, bool watching) {
    // Some screens give a player an empty text here, because whatToDo already says everything;
    // subtitleFor then adds no line break. A viewer gets a description instead, since whatToDo is
    // not asked for one.
    switch (screen) {
        case Screen::None:
            break;
        case Screen::Title:
            return watching ? "The title. " + word(game::kInstructionsHeading) +
                                  ", the instructions: J and K in turn lift the weight; + and - "
                                  "set it on the play screen."
                            : "Press J and K in turn, fast, to lift the weight; + and - set it "
                              "on the play screen. " +
                                  word(game::kInstructionsHeading) + ": instructions.";
        // The same line serves player and viewer, as it reports figures from the screen and names
        // no keys.
        case Screen::Play:
            return playLine(display);
        case Screen::NameEntry:
            return watching ? "The lifter types a new name." : "";
        case Screen::Lift:
            return watching ? "The lift: the lifter presses K and J in turn to push the bar up; "
                              "after 5 seconds the bar grows heavier."
                            : "";
        case Screen::Won:
            return (watching ? "The lifter made it (" : "You made it (") + word(game::kLiftWon) +
                   "): the lift is won.";
        case Screen::NewRecord:
            // A replay plays on a record of its own: it saves nothing.
            return watching ? "The lifter made it: a new world record (" +
                                  word(game::kNewWorldRecord) + ")."
                            : "You made it: a new world record (" + word(game::kNewWorldRecord) +
                                  "), saved as the record.";
        case Screen::Lost:
            return "The bar sank (" + word(game::kLiftLost) + ": you failed): the lift is lost.";
        case Screen::TooSlow:
            return "This computer is too slow for the lift's pace, so the game stops.";
        case Screen::Tamper:
            return "The record file was changed by hand, so the game does not start.";
    }
    return "";
}

// The words that go on from a result or end a stop, for the input in use.
std::string spaceLine(InputKind input, std::string_view what) {
    // Keys leaves the switch for the plain wording at the end. `what` completes the sentence, so
    // it has to be a bare verb phrase such as "go on".
    switch (input) {
        case InputKind::Keys:
            break;
        case InputKind::Click:
            return "Press Space (or click the picture) to " + std::string(what) + ".";
        case InputKind::Tap:
            return "Tap Continue (or the picture) to " + std::string(what) + ".";
        case InputKind::Controller:
            return "Controller: Start (or X) to " + std::string(what) + ".";
    }
    return "Press Space to " + std::string(what) + ".";
}

// Which keys act on the screen, for the input in use.
std::string whatToDo(Screen screen, InputKind input) {
    // Controller and tap are singled out here; a click has its own words on the title and in
    // spaceLine, and elsewhere gets the keyboard's.
    const bool controller = input == InputKind::Controller;
    const bool tap = input == InputKind::Tap;
    switch (screen) {
        case Screen::None:
            break;
        case Screen::Title:
            if (controller) {
                return "Controller: A and B are J and K (so are LB and RB, LT and RT); Back "
                       "quits, Start goes on.";
            }
            return tap ? "Q quits; any other button goes on to the play screen."
                   : input == InputKind::Click
                       ? "Q quits; any other key (or a click on the picture) goes on to the "
                         "play screen."
                       : "Q quits; any other key goes on to the play screen.";
        case Screen::Play:
            return controller ? "Controller: D-pad up and down set the weight, Y changes the "
                                "name, A or B starts the lift, Back goes back to the title."
                              : "+ and - set the weight, V changes the name, J or K starts the "
                                "lift, Q goes back to the title.";
        case Screen::NameEntry:
            return controller ? "Type a new name on a keyboard; the controller's Start ends it."
                   : tap      ? "Type a new name on the screen's keyboard and tap Enter; Backspace "
                                "edits it."
                              : "Type a new name and press Enter. Backspace, the left arrow and "
                                "Esc edit it.";
        // The first half is made a std::string because + cannot join two plain literals; the rest
        // is then appended to it.
        case Screen::Lift:
            return controller ? "Lift! Press B and A in turn (the shoulder buttons and triggers "
                                "work too), as fast as you can.\nAfter 5 seconds the bar grows "
                                "heavier."
                              : std::string(tap ? "Lift! Tap K and J" : "Lift! Press K and J") +
                                    " in turn, as fast as you can, to push the bar up.\nAfter 5 "
                                    "seconds the bar grows heavier.";
        // The three results share one instruction, as the description before it already tells them
        // apart.
        case Screen::Won:
        case Screen::NewRecord:
        case Screen::Lost:
            return spaceLine(input, "go on");
        case Screen::TooSlow:
            return spaceLine(input, "end");
        // Does not go through spaceLine, because any key ends this screen, not Space in
        // particular.
        case Screen::Tamper:
            return controller ? "Controller: Start ends."
                   : tap      ? "Tap any button to end."
                              : "Press any key to end.";
    }
    return "";
}

// What a replay's viewer sees the lifter do next, where the picture alone does not say it.
std::string whatTheLifterDoes(Screen screen) {
    // Asked for just when the audience is watching. Screens under the default add nothing to what
    // whatItShows has said.
    switch (screen) {
        case Screen::Won:
        case Screen::NewRecord:
        case Screen::Lost:
            return "The lifter goes on with Space.";
        case Screen::Play:
            return "The lifter sets the weight with + and - and starts the lift with J or K.";
        default:
            return "";
    }
}

// The meaning of an error number of the error line.
std::string_view errorMeaning(int number) {
    struct Meaning {
        int number;
        std::string_view text;
    };
    // Searched from the top, so a number listed twice would get its first meaning. The names come
    // from the console's own constants, which keeps the table in step if their values change.
    static constexpr std::array kMeanings = {
        Meaning{console::IllegalFunctionCall, "an operation was refused"},
        Meaning{console::Overflow, "a number was too large"},
        Meaning{console::OutOfMemory, "out of memory"},
        Meaning{console::DivisionByZero, "a division by zero"},
        Meaning{console::OutOfPaper, "the printer is out of paper"},
        Meaning{console::InternalError, "an internal error"},
        Meaning{console::BadFileNumber, "a file was not open"},
        Meaning{console::FileNotFound, "the record file paino.enk was not found"},
        Meaning{console::BadFileMode, "a file was used the wrong way"},
        Meaning{console::FileAlreadyOpen, "a file was already open"},
        Meaning{console::DeviceFailure, "a device failed"},
        Meaning{console::DiskFull, "the disk is full"},
        Meaning{console::InputPastEnd, "the record file ends too soon"},
        Meaning{console::BadFileName, "a bad file name"},
        Meaning{console::TooManyFiles, "too many files are open"},
        Meaning{console::DeviceUnavailable, "a device is not available"},
        Meaning{console::PermissionDenied, "permission to the record file was denied"},
        Meaning{console::DiskNotReady, "the disk is not ready"},
        Meaning{console::DiskMediaError, "the disk could not be read"},
        Meaning{console::RenameAcrossDisks, "a rename across disks"},
        Meaning{console::PathFileAccessError, "the record file could not be read or written"},
        Meaning{console::PathNotFound, "the record file's folder was not found"},
        Meaning{console::MemoryRecordsDamaged, "the program's memory was damaged"},
    };
    for (const Meaning& meaning : kMeanings) {
        if (meaning.number == number) {
            return meaning.text;
        }
    }
    // An unlisted number still gets a usable sentence, because the caller prints the number itself
    // beside this text.
    return "an error";
}

// The last line of terminal text, without the blanks around it.
std::string_view lastLine(std::string_view text) {
    // Line ends at the close go first, or text ending in one would have an empty last line.
    // "A\r\nB\r\n" is cut to "A\r\nB", and the step after it keeps "B".
    std::string_view last = text.substr(0, text.find_last_not_of("\r\n") + 1);
    // With no line feed left, npos + 1 wraps to 0 and the whole text is the last line.
    last = last.substr(last.find_last_of('\n') + 1);
    return trimmed(last);
}

bool wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12 kg" stops after two characters and is refused, and one
    // too large for an int comes back as an error. A leading minus is accepted, a leading plus is
    // not.
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

Screen screenShown(const DisplayMemory& display) {
    // The first match is taken, so the order matters: with Won ahead of NewRecord, no new record
    // would be recognised.
    for (Screen screen : kRecognitionOrder) {
        if (screenMarked(display, screen)) {
            // A lift keeps the play screen's texts, so the figure decides. With the figure at rest
            // it is Play; otherwise the floor line or a raised bar makes it Lift. A play screen
            // showing neither, as when its figure is not drawn yet, stays Play. The floor test
            // comes first because it reads two pixels, while the other may go through a hundred
            // rows.
            if (screen == Screen::Play && !restingFigureShown(display) &&
                (floorShown(display) || liftingFigureShown(display))) {
                return Screen::Lift;
            }
            return screen;
        }
    }
    return Screen::None;
}

std::string subtitleFor(const DisplayMemory& display, Audience audience) {
    // The screen is recognised once and passed to both halves, so the description and the
    // instruction speak of the same one.
    const Screen screen = screenShown(display);
    std::string subtitle = whatItShows(display, screen, audience.watching);
    const std::string next =
        audience.watching ? whatTheLifterDoes(screen) : whatToDo(screen, audience.input);
    if (!next.empty()) {
        // The line break goes in just when there is a description before it; otherwise the
        // instruction stands alone.
        subtitle += (subtitle.empty() ? "" : "\n") + next;
    }
    return subtitle;
}

bool showsTamperMessage(std::string_view cp437Text) {
    // Compared in code page 437, before any conversion to UTF-8. The whole line must equal the
    // message once the spaces around it are gone, so a longer line containing it does not count.
    return lastLine(cp437Text) == game::kTampered.text;
}

std::string subtitleForTerminal(std::string_view cp437Text) {
    const std::string_view line = lastLine(cp437Text);
    // The line is already cut out and trimmed; taking its last line again leaves it unchanged.
    if (showsTamperMessage(line)) {
        return "The record file was changed by hand, so the game does not start.";
    }
    if (const auto error = console::parseErrorLine(line)) {
        return "The game stopped: " + std::string(errorMeaning(error->errorNumber)) + " (error " +
               std::to_string(error->errorNumber) + " at statement " +
               std::to_string(error->statementNumber) + ").";
    }
    // Tried after the other two, since it accepts any lone whole number as the check number. A
    // line with other words in it falls through to the empty result.
    if (wholeNumber(line)) {
        return "The record's check number: it ties the record's weight to its holder's name.";
    }
    return "";
}

bool isIgnoredCapital(const DisplayMemory& display, std::uint8_t code) {
    std::string_view capitals;
    // Uses the same recognition as the subtitles, so the hint follows the screen they describe.
    // "V" is found on the play screen but not during a lift.
    switch (screenShown(display)) {
        case Screen::Title:
            capitals = "Q";
            break;
        case Screen::Play:
            capitals = "JKVQ";
            break;
        case Screen::Lift:
            capitals = "JK";
            break;
        default:
            // Elsewhere no capital is reported; at the name prompt, for one, capitals are ordinary
            // input.
            return false;
    }
    return capitals.find(static_cast<char>(code)) != std::string_view::npos;
}

}  // namespace guide
