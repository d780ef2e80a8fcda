// The figures of the last successful run, filled by each game's run from its engine record
// (never by reading the report). Front ends turn them into JSON and charts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oddsmill {

// One kind of hand a hand ended trials with, and how it did with it (see sim/final_hands.h);
// only for a run asked to count them.
struct FinalHandRow {
    std::string name; // JSON name: "flush", "low_7", "size_4"
    std::string label; // as shown: "Flush", "7 low", "4 cards"
    uint64_t trials = 0; // trials the hand ended with it
    double share = 0; // percent of the trials run
    double win = 0; // percent of those trials won alone (stud/8: scooped)
    double ev = 0; // the hand's pot share over those trials, in percent
    // A row apart from those that split the trials between them: a part of another row (the
    // four-card Badugis by top card) or a tally across them (the stud/8 scoops). The shares
    // of the other rows sum to 100.
    bool apart = false;
    std::string partOf; // for a row apart that is a part of another: that row's name
};

struct HandFigures {
    int index = 0;
    std::string cards; // the slots' short texts separated by blanks: "xx xx 7c 7s Tc -- --"
    double ev = 0, win = 0, lose = 0, tie = 0; // unrounded percentages
    std::vector<std::pair<std::string, double>> extra; // the game's own figures, by JSON name
    // Standard errors of the figures above, in percentage points; extraSe[i] is extra[i]'s.
    double evSe = 0, winSe = 0, loseSe = 0, tieSe = 0;
    std::vector<double> extraSe = {};
    std::vector<FinalHandRow> finalHands = {}; // in the game's order; empty unless counted
};

// How the hands did against the combinations of one range category.
struct CategoryFigures {
    std::string name; // the category's JSON name
    std::string label; // as the report's range breakdown names it
    int combos = 0;
    uint64_t trials = 0; // trials run with its combinations
    std::vector<double> ev; // each hand's EV over those trials, by hand
};

struct RangeFigures {
    int combos = 0;
    int perCombo = 0;
    std::vector<std::pair<std::string, int>> categories; // the eleven counts, by JSON name
    std::vector<CategoryFigures> byCategory = {}; // the categories that hold combinations
};

struct RunFigures {
    bool valid = false; // false until a run succeeds, and again after any error
    std::string game; // "stud-hi", "stud-hilo", "badugi", "triple-draw"
    uint64_t trials = 0; // requested (with a precision: the most)
    uint64_t trialsRun = 0; // actually run
    std::vector<HandFigures> hands;
    std::optional<RangeFigures> range;
    // How the run went: the seed of the launch's sequence and which run drawn from it this
    // was (1: the first), the precision asked for (0: none), and whether Cancel cut it short
    // (the figures are then those of the trials finished).
    uint64_t seed = 0;
    uint64_t seedRun = 0;
    double precision = 0;
    bool cancelled = false;
    // Every deal was enumerated: the figures are exact, every standard error 0, and
    // trialsRun counts the deals.
    bool exact = false;
    bool finalHands = false; // the run counted the hands' final hands
    // Percent of the trials run that needed a dealer's rule for a short table, by JSON name
    // ("discards_shuffled", "community_card"); only the rules some trial needed.
    std::vector<std::pair<std::string, double>> dealRules;
};

} // namespace oddsmill
