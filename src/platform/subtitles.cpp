/*
 * Reads the display back to find which screen of the game is shown, then words it in English.
 * Recognition walks the screens in a fixed order and looks for each one's marking texts; a match
 * on the play screen is then split by pixel tests into waiting and lifting. The subtitle, the
 * controller line and the capital-letter check each start from that recognition anew, so nothing
 * is remembered between calls. Terminal text takes a path of its own: its last line is cut out and
 * taken as the tamper message, an error line or a bare number.
 */
#include "platform/subtitles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/cp437.h"
#include "platform/screen_reader.h"

namespace platform {

namespace {

// The game's texts (code page 437) where it prints them, and what they say. A screen is
// recognised when all of its marking texts show; the others are listed for completeness.
struct GameText {
    Screen screen;
    int row;     // from 1; 0 on any row (the text screens scroll)
    int column;  // from 1
    std::string_view text;
    // An entry without this flag is not looked for on the display, so its text may be missing
    // there without changing which screen is recognised.
    bool marks;
    std::string_view english;
};

// A hex escape takes in every hex digit after it, so a text with 0-9 or a-f right behind one must
// be split into two literals. Won's only mark is also one of NewRecord's, so row 3 alone tells
// those two apart.
constexpr std::array kGameTexts = {
    GameText{Screen::Title, 2, 10, "VARSTAPUNTO V1.0", true, "the game's name"},
    GameText{Screen::Title, 3, 10, "----------------", false, ""},
    GameText{Screen::Title, 7, 14, "OHJEET:", false, "Instructions:"},
    GameText{Screen::Title, 8, 14, "-------", false, ""},
    GameText{Screen::Title, 9, 4, "R\x84mpytt\x84m\x84ll\x84 J- ja K- nappeja", false,
             "By hammering the J and K keys"},
    GameText{Screen::Title, 10, 8, "Saat painon nousemaan.", false, "you make the weight rise."},
    GameText{Screen::Title, 12, 8, "+ ja - s\x84\x84t\x84\x84 painon.", false,
             "+ and - set the weight."},
    GameText{Screen::Title, 14, 10, "Q-lopettaa pelin.", false, "Q ends the game."},
    GameText{Screen::Play, 18, 1, "PAINO:", true, "weight"},
    GameText{Screen::Play, 18, 20, "ME:", true, "world record"},
    GameText{Screen::Play, 22, 1, "<V>aihda nimi", false, "<V>: change the name"},
    GameText{Screen::NameEntry, 20, 1, "Anna uusi nimi? ", true, "Give a new name?"},
    GameText{Screen::Won, 1, 1, "ONNISTUIT!!!", true, "You made it!!!"},
    GameText{Screen::NewRecord, 1, 1, "ONNISTUIT!!!", true, "You made it!!!"},
    GameText{Screen::NewRecord, 3, 1, "UUSI MAAILMAN ENN\x8eTYS!", true, "New world record!"},
    GameText{Screen::Lost, 1, 1, "EP\x8eONNISTUIT!!!", true, "You failed!!!"},
    GameText{Screen::TooSlow, 0, 1, "Koneesi on liian hidas! SORI!!!", true,
             "Your computer is too slow! Sorry!!!"},
    GameText{Screen::Tamper, 0, 1, "Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!", true,
             "You have changed the records!!! Shame on you!!!"},
};

// The screens in the order they are tried: a result's texts show over the play screen's.
constexpr std::array kRecognitionOrder = {
    Screen::TooSlow, Screen::Tamper, Screen::NewRecord, Screen::Won,
    Screen::Lost,    Screen::Title,  Screen::NameEntry, Screen::Play,
};

bool onTextScreen(Screen screen) {
    return screen == Screen::TooSlow || screen == Screen::Tamper;
}

// A prefix test at a column counted from 1: "ME:" at column 20 is compared from offset 19, and
// what follows it does not matter. The length check comes first because substr throws when the
// offset lies past the row's end.
bool rowShows(const std::string& row, int column, std::string_view text) {
    const auto start = static_cast<std::size_t>(column - 1);
    return row.size() >= start && std::string_view(row).substr(start).starts_with(text);
}

bool textShows(const DisplayMemory& display, const GameText& text) {
    if (text.row != 0) {
        return rowShows(rowText(display, text.row), text.column, text.text);
    }
    for (int row = 1; row <= kTextRows; ++row) {
        if (rowShows(rowText(display, row), text.column, text.text)) {
            return true;
        }
    }
    return false;
}

// The video mode must fit before any row is read. One missing mark rejects the screen, and a
// screen with no marks in the table, such as Lift, never matches here.
bool screenMarked(const DisplayMemory& display, Screen screen) {
    const VideoMode mode = onTextScreen(screen) ? VideoMode::Text : VideoMode::Graphics;
    if (display.mode != mode) {
        return false;
    }
    bool marked = false;
    for (const GameText& text : kGameTexts) {
        if (text.screen == screen && text.marks) {
            if (!textShows(display, text)) {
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
    constexpr std::uint8_t kWhite = 15;
    constexpr std::uint8_t kYellow = 14;
    // The lifting pose's bar cannot pass for this one: it is white from x 110 to 170, so x 125 and
    // 155 would be white instead of yellow.
    return display.pixel(140, 120) == kWhite && display.pixel(125, 120) == kYellow &&
           display.pixel(155, 120) == kYellow;
}

// The lifting pose: its bar, drawn last, unbroken from x 110 to 170 on some row.
bool liftingFigureShown(const DisplayMemory& display) {
    for (int y = 40; y < 140; ++y) {
        bool whole = true;
        for (int x = 110; x <= 170 && whole; ++x) {
            // The loop's condition on `whole` leaves a row at its first pixel that is not white,
            // so most rows cost few reads.
            whole = display.pixel(x, y) == 15;
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

// The floor line under the figure, drawn only with the resting figure and left by a lift.
bool floorShown(const DisplayMemory& display) {
    return display.pixel(10, 126) == 15 && display.pixel(290, 126) == 15;
}

std::string utf8(std::string_view cp437) {
    std::string text;
    for (char c : cp437) {
        // Where char is signed, 0x84 is negative; the cast brings it back to 132 before the
        // lookup.
        text += unicodeToUtf8(cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return text;
}

// Strips spaces only, and gives an empty view for blank text. The result points into the caller's
// text, which must outlive it.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number between `label` and "KG" at `column` of a row, as shown.
std::string_view shownKilograms(std::string_view row, int column, std::string_view label) {
    // With "PAINO:" at column 1, the row "PAINO: 80 KG" is cut from offset 0 + 6, "KG" is found at
    // 4 in the rest, and " 80 " is trimmed to "80". Without a "KG" the whole rest of the row is
    // taken.
    const auto start = static_cast<std::size_t>(column - 1) + label.size();
    if (row.size() < start) {
        return {};
    }
    const std::string_view rest = row.substr(start);
    return trimmed(rest.substr(0, rest.find("KG")));
}

std::string playLine(const DisplayMemory& display) {
    // Both rows are held in named strings because the weight, the record and the holder are views
    // into them.
    const std::string weights = rowText(display, 18);
    const std::string holderRow = rowText(display, 19);
    const std::string_view weight = shownKilograms(weights, 1, "PAINO:");
    const std::string_view record = shownKilograms(weights, 20, "ME:");
    // The name starts at column 20 of row 19, below "ME:". A short or blank row gives an empty
    // holder, and the sentence then leaves out "held by".
    const std::string_view holder =
        holderRow.size() >= 19 ? trimmed(std::string_view(holderRow).substr(19)) : "";
    std::string line = "Weight " + utf8(weight) + " kg. World record " + utf8(record) + " kg";
    if (!holder.empty()) {
        line += ", held by " + utf8(holder);
    }
    return line + ".";
}

constexpr std::string_view kGoOn = "Press Space (or tap the picture) to go on.";

// The meaning of an error number of the error line.
std::string_view errorMeaning(int number) {
    struct Meaning {
        int number;
        std::string_view text;
    };
    static constexpr std::array kMeanings = {
        Meaning{5, "an operation was refused"},
        Meaning{6, "a number was too large"},
        Meaning{7, "out of memory"},
        Meaning{11, "a division by zero"},
        Meaning{27, "the printer is out of paper"},
        Meaning{51, "an internal error"},
        Meaning{52, "a file was not open"},
        Meaning{53, "the record file paino.enk was not found"},
        Meaning{54, "a file was used the wrong way"},
        Meaning{55, "a file was already open"},
        Meaning{57, "a device failed"},
        Meaning{61, "the disk is full"},
        Meaning{62, "the record file ends too soon"},
        Meaning{64, "a bad file name"},
        Meaning{67, "too many files are open"},
        Meaning{68, "a device is not available"},
        Meaning{70, "permission to the record file was denied"},
        Meaning{71, "the disk is not ready"},
        Meaning{72, "the disk could not be read"},
        Meaning{74, "a rename across disks"},
        Meaning{75, "the record file could not be read or written"},
        Meaning{76, "the record file's folder was not found"},
        Meaning{242, "the program's memory was damaged"},
    };
    for (const Meaning& meaning : kMeanings) {
        if (meaning.number == number) {
            return meaning.text;
        }
    }
    // A number outside the table still gives a whole sentence, such as "The game stopped: an error
    // (error 99 at statement 120)."
    return "an error";
}

// The last line of terminal text, without the blanks around it.
std::string_view lastLine(std::string_view text) {
    // Both searches rely on npos + 1 being 0: text of line ends alone becomes empty, and text
    // without an inner '\n' is kept from its start. "a\r\nb\r\n" is first cut to "a\r\nb", then to
    // "b".
    std::string_view last = text.substr(0, text.find_last_not_of("\r\n") + 1);
    last = last.substr(last.find_last_of('\n') + 1);
    return trimmed(last);
}

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" and "12 " are refused, as is a number too large for
    // int. A leading minus is accepted.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Screen screenShown(const DisplayMemory& display) {
    // The first match wins, so a screen whose marks include another's must be tried before it:
    // NewRecord before Won, and NameEntry before Play, whose texts stay visible behind the prompt.
    for (Screen screen : kRecognitionOrder) {
        if (screenMarked(display, screen)) {
            // A missing resting figure is not enough to mean a lift, since the play screen may be
            // only partly drawn. The floor line or a lifting bar must show as well; otherwise the
            // screen still counts as Play.
            if (screen == Screen::Play && !restingFigureShown(display) &&
                (floorShown(display) || liftingFigureShown(display))) {
                return Screen::Lift;
            }
            return screen;
        }
    }
    return Screen::None;
}

std::string subtitleFor(const DisplayMemory& display) {
    switch (screenShown(display)) {
        case Screen::None:
            return "";
        case Screen::Title:
            return "Press J and K in turn, as fast as you can, to lift the weight. + and - set "
                   "the weight. Q quits.\nAny other key goes on to the play screen.";
        case Screen::Play:
            return playLine(display) +
                   "\n+ and - set the weight, V changes the name, J or K starts the lift, Q goes "
                   "back to the title.";
        case Screen::NameEntry:
            return "Type a new name and press Enter. Backspace, the left arrow and Esc edit it.";
        case Screen::Lift:
            return "Lift! Press K and J in turn, as fast as you can, to push the bar up.\nAfter "
                   "5 seconds the bar grows heavier.";
        case Screen::Won:
            return "You made it: the lift is won.\n" + std::string(kGoOn);
        case Screen::NewRecord:
            return "You made it: a new world record, saved as the record.\n" + std::string(kGoOn);
        case Screen::Lost:
            return "The bar sank: the lift is lost.\n" + std::string(kGoOn);
        case Screen::TooSlow:
            return "This computer is too slow for the lift's pace, so the game stops.\nPress "
                   "Space to end.";
        case Screen::Tamper:
            return "The record file was changed by hand, so the game does not start.\nPress any "
                   "key to end.";
    }
    // The cases above cover each Screen value. A value added to the enum without a case here and
    // in controllerLine would silently give empty text.
    return "";
}

bool showsTamperMessage(std::string_view cp437Text) {
    const std::string_view line = lastLine(cp437Text);
    // The line must equal the message exactly, byte for byte in code page 437, unlike the prefix
    // test used on the display.
    return std::any_of(kGameTexts.begin(), kGameTexts.end(), [&](const GameText& text) {
        return text.screen == Screen::Tamper && line == text.text;
    });
}

std::string controllerLine(const DisplayMemory& display) {
    switch (screenShown(display)) {
        case Screen::None:
            return "";
        case Screen::Title:
            return "Controller: A and B are J and K (so are LB and RB, LT and RT); Back quits, "
                   "Start goes on.";
        case Screen::Play:
            return "Controller: D-pad up and down set the weight, Y changes the name, A or B "
                   "starts the lift, Back goes back to the title.";
        case Screen::NameEntry:
            return "Controller: type the name on a keyboard; Start ends it.";
        case Screen::Lift:
            return "Controller: B and A in turn (the shoulder buttons and triggers work too).";
        case Screen::Won:
        case Screen::NewRecord:
        case Screen::Lost:
            return "Controller: Start (or X) goes on.";
        case Screen::TooSlow:
            return "Controller: Start (or X) ends.";
        case Screen::Tamper:
            return "Controller: Start ends.";
    }
    return "";
}

std::string subtitleFor(const DisplayMemory& display, bool controllerUsed) {
    std::string subtitle = subtitleFor(display);
    const std::string controller = controllerUsed ? controllerLine(display) : "";
    // On a screen that is not the game's both texts are empty, and this test keeps a stray line
    // end out of the result.
    if (!controller.empty()) {
        subtitle += "\n" + controller;
    }
    return subtitle;
}

std::string subtitleForTerminal(std::string_view cp437Text) {
    const std::string_view line = lastLine(cp437Text);
    if (showsTamperMessage(line)) {
        return "The record file was changed by hand, so the game does not start.";
    }
    constexpr std::string_view kError = "Error ";
    constexpr std::string_view kAt = " at pgm-ctr: ";
    if (line.starts_with(kError)) {
        // In "Error 53 at pgm-ctr: 120" the marker is found at 8, so the number is the 2
        // characters from offset 6, "53", and the statement starts at 8 + 13 = 21, "120".
        const auto at = line.find(kAt);
        const std::optional<int> number =
            at == std::string_view::npos
                ? std::nullopt
                : wholeNumber(line.substr(kError.size(), at - kError.size()));
        const std::optional<int> statement =
            number ? wholeNumber(line.substr(at + kAt.size())) : std::nullopt;
        // A statement is parsed only after the error number was, so its presence means that both
        // can be read.
        if (statement) {
            return "The game stopped: " + std::string(errorMeaning(*number)) + " (error " +
                   std::to_string(*number) + " at statement " + std::to_string(*statement) + ").";
        }
    }
    // An error line that did not parse also ends up here, fails as a number because of its
    // letters, and gives an empty subtitle.
    if (wholeNumber(line)) {
        return "The record's check number: it ties the record's weight to its holder's name.";
    }
    return "";
}

bool isIgnoredCapital(const DisplayMemory& display, std::uint8_t code) {
    std::string_view capitals;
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
            // Screens where no capital is listed, name entry among them, never report one.
            return false;
    }
    return capitals.find(static_cast<char>(code)) != std::string_view::npos;
}

}  // namespace platform
