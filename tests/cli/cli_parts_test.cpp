// Pieces of the command line that need no process: field labels, the progress line, the
// bench signature and the UTF-8 conversions.
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/figures.h"
#include "app/text_utf.h"
#include "cli/bench_signature.h"
#include "cli/field_labels.h"
#include "cli/progress_bar.h"
#include "front/run_options.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    // Checks, mostly by exact value, how a control's label is worked out from its template, how
    // progress is worded, which figures feed a run's signature, and how seed and precision texts
    // are parsed. LabelOf finds a control by name so that the label table can hold just template,
    // name and expected text. SampleFigures gives the signature tests equal figures to alter and
    // hash again. The tests share no mutable state, so their order does not matter.
    std::string LabelOf(int templateId, std::string_view name)
    {
        const DialogTemplate* dialog = FindTemplate(templateId);
        for (const ControlTemplate& control : dialog->controls) {
            // A control may have no name, and comparing a string_view with a null char pointer is
            // undefined, so the null test must come first.
            if (control.name != nullptr && name == control.name)
                return cli::FieldLabel(*dialog, control);
        }
        // A marker no label would equal, so a misspelt name in the table fails as a missed lookup
        // and not as a wrong label.
        return "<no such field>";
    }

    TEST(FieldLabel, TheTextBesideOrAboveTheControl)
    {
        struct Case {
            int templateId;
            const char* name;
            const char* label;
        };
        // Labels need not be unique: hand1, hand5 and hand7 all answer to the same caption. Where
        // controls repeat per draw, the draw is part of the label, as in pat2_4 and keep3_1.
        const Case cases[] = {
            { kStudHiTemplate, "trials", "Number of trials" },
            { kStudHiTemplate, "dead", "Dead cards" },
            { kStudHiTemplate, "hand1", "Regular hands" },
            { kStudHiTemplate, "hand5", "Regular hands" }, // under the one-unit overlap
            { kStudHiTemplate, "hand7", "Regular hands" },
            { kStudHiTemplate, "door", "Door" },
            { kStudHiTemplate, "board", "Board (4th-6th st)" },
            { kStudHiTemplate, "split_offsuit", "kicker range (offsuit)" },
            { kStudHiTemplate, "wired_2flush", "pair range (2 flush)" },
            { kStudHiTemplate, "flush_lowest", "lowest card" },
            { kStudHiTemplate, "straight_1gap", "1 gap" },
            { kStudHiTemplate, "hi_2", "2" },
            { kStudHiTemplate, "rolled_up", "rolled up" },
            { kStudHiTemplate, "start", "START" },
            { kStudHiTemplate, "copy_forum", "Copy output (forum format)" },
            { kStudHiTemplate, "output", "Output" },
            { kStudHiLoTemplate, "low_2flush", "3 card low range (2 flush)" },
            { kBadugiTemplate, "draws", "Number of draws" },
            { kBadugiTemplate, "dead", "Discards and dead cards" },
            { kBadugiTemplate, "hand4", "Hands" },
            { kBadugiTemplate, "draw2_3", "Draw to: 2nd" },
            { kBadugiTemplate, "draw3_6", "Draw to: 3rd" },
            { kTripleDrawTemplate, "trials", "Number of trials" },
            { kTripleDrawTemplate, "pat2_4", "2nd draw: pat" },
            { kTripleDrawTemplate, "keep3_1", "3rd draw: keep" },
            { kTripleDrawTemplate, "break2_6", "2nd draw: straights to discard hi" },
            { kTripleDrawTemplate, "copy_row_2", "->" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(LabelOf(c.templateId, c.name), c.label) << c.name;
    }

    TEST(FieldLabel, EveryNamedControlOfEveryFormHasOne)
    {
        for (const DialogTemplate* dialog : AllTemplates()) {
            // Nothing is promised about labels on the selection template.
            if (dialog->id == kSelectionTemplate)
                continue;
            for (const ControlTemplate& control : dialog->controls) {
                if (control.name != nullptr) {
                    EXPECT_NE(cli::FieldLabel(*dialog, control), "")
                        << dialog->id << " " << control.name;
                }
            }
        }
    }

    // Time left is the remaining trials over the average rate so far. In the last case
    // 1,999,999,000 trials remain at 1,000 a second, which is 1,999,999 seconds, or 555:33:19.
    TEST(ProgressLine, ShowsTrialsRateAndTimeLeft)
    {
        // A total of zero allows no percentage, so a plain word stands in for the whole line.
        EXPECT_EQ(cli::ProgressLine(0, 0, 0.5), "starting...");
        // With nothing done there is no rate to divide by, so rate and time left are both dropped.
        // The optional last argument replaces the word "trials".
        EXPECT_EQ(cli::ProgressLine(0, 548340, 0.1, "deals"),
            "[....................]   0%  0 / 548,340 deals");
        // A quarter done fills 5 of the 20 cells; 7,500,000 trials left at 2.5 million a second
        // take 3 seconds.
        EXPECT_EQ(cli::ProgressLine(2500000, 10000000, 1.0),
            "[#####...............]  25%  2,500,000 / 10,000,000 trials  2.5 M/s  0:03 left");
        EXPECT_EQ(
            cli::ProgressLine(0, 100000, 0.1), "[....................]   0%  0 / 100,000 trials");
        EXPECT_EQ(cli::ProgressLine(100000, 100000, 2.0),
            "[####################] 100%  100,000 / 100,000 trials  50.0 k/s  0:00 left");
        // An hour and more shows hours.
        EXPECT_TRUE(
            cli::ProgressLine(1000, 2000000000, 1.0).ends_with("  1.0 k/s  555:33:19 left"));
    }

    // Holds one extra figure and a range, so the tests can alter the optional parts as well as the
    // plain ones.
    RunFigures SampleFigures()
    {
        RunFigures figures;
        figures.valid = true;
        figures.game = "stud-hi";
        figures.trials = 100000;
        figures.trialsRun = 100000;
        figures.hands.push_back({ 0, "xx xx 7c", 61.2, 58.1, 35.6, 6.3, {} });
        figures.hands.push_back({ 1, "Js Jc 9h", 38.8, 35.6, 58.1, 6.3, { { "scoop", 1.0 } } });
        figures.range = RangeFigures { 5, 2, { { "rolled_up", 1 } } };
        return figures;
    }

    TEST(FiguresSignature, ChangesWithAnyFigure)
    {
        const RunFigures base = SampleFigures();
        const uint64_t signature = cli::FiguresSignature(base);
        // The second set is built separately, so equality shows that the signature comes from the
        // values and not from where they are stored.
        EXPECT_EQ(cli::FiguresSignature(SampleFigures()), signature);

        RunFigures changed = SampleFigures();
        // The next double above 38.8 prints the same at any usual precision, so a signature taken
        // from rounded text would miss this change.
        changed.hands[1].ev = std::nextafter(changed.hands[1].ev, 100.0); // one bit
        EXPECT_NE(cli::FiguresSignature(changed), signature);
        // Start again from the sample before each change; otherwise the previous difference would
        // still be there and could hide a figure that is not hashed.
        changed = SampleFigures();
        changed.hands[1].extra[0].first = "scoop_";
        EXPECT_NE(cli::FiguresSignature(changed), signature);
        changed = SampleFigures();
        changed.trialsRun = 99999;
        EXPECT_NE(cli::FiguresSignature(changed), signature);
        changed = SampleFigures();
        changed.range->categories[0].second = 2;
        EXPECT_NE(cli::FiguresSignature(changed), signature);
        changed = SampleFigures();
        // Having no range at all must also differ from having one.
        changed.range.reset();
        EXPECT_NE(cli::FiguresSignature(changed), signature);
    }

    TEST(FiguresSignature, LeavesOutHowSureAndHowSeededTheRunWas)
    {
        // The bench signatures of the default runs stay as they were before these existed.
        RunFigures changed = SampleFigures();
        // All of these are set at once, so the single comparison below fails if even one of them
        // enters the signature.
        changed.hands[0].evSe = 0.25;
        changed.hands[0].extraSe = { 0.5 };
        changed.seed = 7;
        changed.seedRun = 3;
        changed.precision = 0.1;
        changed.cancelled = true;
        EXPECT_EQ(cli::FiguresSignature(changed), cli::FiguresSignature(SampleFigures()));
    }

    TEST(RunOptionTexts, ReadTheSeedsAndPrecisionsBothFrontEndsTake)
    {
        const std::pair<const char*, std::optional<uint64_t>> seeds[] = {
            { "", std::nullopt },
            { "  ", std::nullopt },
            { "0", 0 },
            { " 42 ", 42 },
            { "007", 7 },
            { "18446744073709551615", UINT64_MAX },
        };
        for (const auto& [text, value] : seeds) {
            // Starts at a value that no row expects, so a blank text has to clear the seed
            // actively and not just leave it alone.
            std::optional<uint64_t> seed = 5;
            EXPECT_EQ(ReadSeedText(text, &seed), nullptr) << text;
            EXPECT_EQ(seed, value) << text;
        }
        // The first text is one more than UINT64_MAX and must be refused, not wrapped to 0. Spaces
        // around a number are accepted above, but not inside it.
        for (const char* text : { "18446744073709551616", "-1", "+1", "1.0", "1e3", "4 2", "x" }) {
            std::optional<uint64_t> seed;
            EXPECT_EQ(ReadSeedText(text, &seed), kSeedMessage) << text;
        }

        const std::pair<const char*, double> precisions[] = { { "", 0 }, { "0.1", 0.1 },
            { " 2 ", 2 }, { ".5", 0.5 }, { "5.", 5 }, { "100", 100 } };
        for (const auto& [text, value] : precisions) {
            // Blank text must write 0 over this -1, although a typed "0" is refused below.
            double precision = -1;
            EXPECT_EQ(ReadPrecisionText(text, &precision), nullptr) << text;
            EXPECT_EQ(precision, value) << text;
        }
        // Only plain decimals above 0 and up to 100 pass. "1e-2" and "0x1p0" are numbers within
        // that range, so they are refused for their notation alone.
        for (const char* text :
            { "0", "0.000", "100.01", "-1", "1e-2", "inf", "nan", ".", "1.2.3", "1,5", "0x1p0" }) {
            double precision = 0;
            EXPECT_EQ(ReadPrecisionText(text, &precision), kPrecisionMessage) << text;
        }
    }

} // namespace
} // namespace oddsmill
