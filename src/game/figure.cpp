/*
 * Draws and wipes the lifter and barbell from tables of steps, each pairing a shape with a paint.
 * The four public functions differ only in their table and base statement number: drawSteps walks
 * the table, colourOf turns the paint into a colour and drawShape works out the coordinates from
 * barY, headY and loadFactor. Nothing remembers what was drawn, so an erase must run before those
 * variables change, or it paints black in the wrong place. Steps painted kCurrent depend on the
 * colour set before the call.
 */
#include "game/figure.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "console/colours.h"

namespace game {

namespace {

// The values are offsets added to an operation's base statement number, so reordering them changes
// the numbers reported on an error. The bases stand 20 apart, so an offset must stay below 20 to
// keep out of the next operation's range.
enum Shape : int {
    Bar = 1,
    LeftPlate,
    RightPlate,
    LeftPlateEdge,
    RightPlateEdge,
    LeftHand,
    RightHand,
    Head,
    Torso,
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    Floor,
};

// A colour for a drawing call: a fixed number, bodyColour, or none (the current colour).
struct Paint {
    enum Kind { Current, Fixed, Body } kind = Current;
    // Used only when kind is Fixed; colourOf ignores it otherwise.
    int colour = 0;
};

constexpr Paint kCurrent{Paint::Current, 0};
constexpr Paint kBlack{Paint::Fixed, console::Black};
constexpr Paint kRed{Paint::Fixed, console::Red};
constexpr Paint kLightRed{Paint::Fixed, console::LightRed};
constexpr Paint kBody{Paint::Body, 0};

struct Step {
    Shape shape;
    Paint paint;
};

std::optional<int> colourOf(const Game& game, Paint paint) {
    switch (paint.kind) {
        case Paint::Current:
            return std::nullopt;
        case Paint::Fixed:
            return paint.colour;
        case Paint::Body:
            break;
    }
    // A Number passed as a whole number rounds to the nearest, halves to even.
    return static_cast<int>(std::nearbyint(game.variables.bodyColour));
}

// A coordinate as the drawing primitives take it.
double coordinate(Wide value) {
    return static_cast<double>(value);
}

void line(Game& game, Wide x1, Wide y1, Wide x2, Wide y2, std::optional<int> colour) {
    // Tests whether a colour was given, not its value: black is 0 and still takes the coloured
    // call.
    if (colour) {
        game.drawing.drawLine(coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2),
                              *colour);
    } else {
        game.drawing.drawLine(coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2));
    }
}

void box(Game& game, Wide x1, Wide y1, Wide x2, Wide y2, std::optional<int> colour) {
    if (colour) {
        game.drawing.fillBox(coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2),
                             *colour);
    } else {
        game.drawing.fillBox(coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2));
    }
}

// Circles are always given their colour; without one they take the current colour.
void circle(Game& game, Wide x, Wide y, Wide r, std::optional<int> colour) {
    game.drawing.drawCircle(coordinate(x), coordinate(y), coordinate(r),
                            colour.value_or(game.screen.currentColour()));
}

void drawShape(Game& game, Shape shape, std::optional<int> colour) {
    const Wide barY = game.variables.barY;
    const Wide headY = game.variables.headY;
    // At 0.1 t a plate reaches about 2.5 pixels, on the left from 107.5 to 110; at 2 t it reaches
    // 50, from 60 to 110.
    const Wide plate =
        25 * Wide{game.variables.loadFactor};  // how far a plate reaches beyond the bar
    switch (shape) {
        case Bar:
            return line(game, 110, barY, 170, barY, colour);
        case LeftPlate:
            return box(game, 110 - plate, barY - 5, 110, barY + 5, colour);
        case RightPlate:
            return box(game, plate + 170, barY - 5, 170, barY + 5, colour);
        case LeftPlateEdge:
            // One column outside the plate. On the play screen "-" shrinks a plate by 0.25 pixel
            // with no erase in between, so the black edge covers what the wider plate left.
            return line(game, 110 - plate - 1, barY - 5, 110 - plate - 1, barY + 5, colour);
        case RightPlateEdge:
            return line(game, plate + 170 + 1, barY - 5, plate + 170 + 1, barY + 5, colour);
        case LeftHand:
            return circle(game, 125, barY, 3, colour);
        case RightHand:
            return circle(game, 155, barY, 3, colour);
        case Head:
            return circle(game, 140, headY, 5, colour);
        case Torso:
            return box(game, 130, headY + 5, 150, 105, colour);
        case LeftArm:
            return line(game, 130, headY + 5, 125, barY, colour);
        case RightArm:
            return line(game, 150, headY + 5, 155, barY, colour);
        case LeftLeg:
            return line(game, 130, 105, 128, 125, colour);
        case RightLeg:
            return line(game, 150, 105, 152, 125, colour);
        case Floor:
            return line(game, 0, 126, 300, 126, colour);
    }
}

// Draws the steps in their order; each drawing call is its own statement.
void drawSteps(Game& game, Statement operation, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        // Set before the call so that an error in it is reported under its own number: LeftHand of
        // EraseLiftingFigure is 540 + 6 = 546.
        game.at(static_cast<Statement>(static_cast<int>(operation) + static_cast<int>(step.shape)));
        drawShape(game, step.shape, colourOf(game, step.paint));
    }
}

}  // namespace

void drawRestingFigure(Game& game) {
    drawSteps(game, DrawRestingFigure,
              {{Bar, kCurrent},
               {LeftPlate, kCurrent},
               {RightPlate, kCurrent},
               {LeftPlateEdge, kBlack},
               {RightPlateEdge, kBlack},
               {LeftHand, kRed},
               {RightHand, kRed},
               {Head, kLightRed},
               {Floor, kCurrent},
               {Torso, kBody},
               {LeftArm, kBody},
               {RightArm, kBody},
               {LeftLeg, kBody},
               {RightLeg, kBody}});
}

// The current colour must already be black, since the bar and plates are kCurrent here;
// startAttempt sees to that. The legs and floor are left standing because their coordinates do not
// depend on the bar.
void eraseRestingFigure(Game& game) {
    drawSteps(game, EraseRestingFigure,
              {{Bar, kCurrent},
               {LeftPlate, kCurrent},
               {RightPlate, kCurrent},
               {LeftHand, kBlack},
               {RightHand, kBlack},
               {Head, kBlack},
               {Torso, kBlack},
               {LeftArm, kBlack},
               {RightArm, kBlack}});
}

void eraseLiftingFigure(Game& game) {
    drawSteps(game, EraseLiftingFigure,
              {{Bar, kBlack},
               {LeftPlate, kBlack},
               {RightPlate, kBlack},
               {LeftHand, kBlack},
               {RightHand, kBlack},
               {Head, kBlack},
               {Torso, kBlack},
               {LeftArm, kBlack},
               {RightArm, kBlack}});
}

// The bar comes last so that it passes in front of the hands, arms and torso. The legs are drawn
// again although no erase names them, because a low bar and its black erasure cut across their
// rows, 105 to 125.
void drawLiftingFigure(Game& game) {
    drawSteps(game, DrawLiftingFigure,
              {{LeftPlate, kCurrent},
               {RightPlate, kCurrent},
               {LeftHand, kRed},
               {RightHand, kRed},
               {Torso, kBody},
               {LeftArm, kBody},
               {RightArm, kBody},
               {LeftLeg, kBody},
               {RightLeg, kBody},
               {Head, kLightRed},
               {Bar, kCurrent}});
}

}  // namespace game
