#pragma once

// The steady press rate a weight needs: found by lifting it on the simulated PC with the
// game's own lift, at steady rates, and kept per weight.

#include <map>
#include <optional>
#include <utility>

namespace guide {

// The weight on the bar as the game holds it: its kilograms and its load factor (tonnes),
// which the play screen's steps of 10 kg and 0.01 t round each on its own.
struct LiftWeight {
    float kilograms = 0;
    float loadFactor = 0;

    friend auto operator<=>(const LiftWeight&, const LiftWeight&) = default;
};

// Whether a lift of `weight` is won with presses of K and J in turn at a steady `rate` a
// second, the first press half a period after the lift starts.
bool steadyLiftWins(LiftWeight weight, double rate);

// The fastest rate a lift counts: one key a step, two steps a tick of the PC's timer (a
// faster player's keys only wait in the keyboard's buffer). A weight this rate does not lift
// is out of reach.
double fastestCountedRate();

// The lowest steady rate (presses a second, to a hundredth) that wins a lift of `weight`;
// nullopt when even the fastest counted rate does not.
std::optional<double> searchNeededRate(LiftWeight weight);

// The same, each weight searched once.
class NeededRates {
  public:
    std::optional<double> of(LiftWeight weight);
    // Whether `weight` was searched already (its rate then costs nothing).
    bool known(LiftWeight weight) const { return known_.contains(weight); }
    // One lift more of the search for `weight` (a few milliseconds, so that a window that
    // asks at each picture never keeps the game waiting): its rate once the search is over.
    std::optional<std::optional<double>> advance(LiftWeight weight);

  private:
    struct Search {
        double losing = 0;
        double winning = 0;
        int lifts = 0;  // run so far
    };
    std::map<LiftWeight, std::optional<double>> known_;
    std::map<LiftWeight, Search> searching_;
};

}  // namespace guide
