// `oddsmill eval KIND CARDS...`: the value of each hand given, in hexadecimal, with a plain
// description.
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/text_utf.h"
#include "cards/card.h"
#include "cards/text.h"
#include "cli/commands.h"
#include "eval/rank_tables.h"
#include "registry/games.h"

namespace oddsmill::cli {

namespace {

    // One finished hand. EvalCommand collects these and prints them only after the last hand has
    // been read; the value appears in hexadecimal in plain output and as an ordinary number in
    // JSON.
    struct EvaluatedHand {
        std::string cards; // the cards' short texts, blank-separated
        uint32_t value;
        std::string description;
    };

    // Reads a hand's text as the forms read a card field (ReadCardField): cards separated by
    // blanks or commas, tens as T or 10, suits as letters or symbols, and nothing else.
    // Claims each card, so a card given twice is caught. Returns an error text, or an empty
    // one.
    std::string ReadHand(
        std::string_view text, Deck& deck, const Card* cards[kDeckSize], int& count)
    {
        // On an error after some cards were claimed, the count covers only those, so the caller
        // looks at the error text before the count.
        count = 0;
        std::u16string wide;
        if (!FromUtf8(text, wide))
            return "not valid UTF-8";
        CardList list;
        const CardField field = ReadCardField(wide.c_str(), list);
        if (field.status == CardFieldStatus::NotACard)
            return "unreadable card '" + QuoteTypedText(field.Token(wide.c_str())) + "'";
        if (field.status == CardFieldStatus::TooManyCards)
            return "more cards than a deck holds";
        for (int i = 0; i < list.count; ++i) {
            // A null result means the card has already been claimed from this deck, that is, it
            // came earlier in the same hand.
            Card* card = ClaimCard(deck, list.ranks[i], list.suits[i]);
            if (card == nullptr) {
                char name[kShortTextSize];
                CardShortText(list.ranks[i], list.suits[i], name);
                return std::string("duplicate card ") + name;
            }
            // These pointers come from the caller's deck, which has to outlive their use.
            cards[count++] = card;
        }
        return {};
    }

    // Words the size rule for the error message: "exactly 7" when both limits are 7, "5 to 7" when
    // they differ.
    std::string CountText(const EvalKind& kind)
    {
        if (kind.minCards == kind.maxCards)
            return "exactly " + std::to_string(kind.minCards);
        return std::to_string(kind.minCards) + " to " + std::to_string(kind.maxCards);
    }

} // namespace

std::vector<std::string> EvalKindNames()
{
    std::vector<std::string> names;
    for (const GameInfo& game : AllGames())
        for (const EvalKind& kind : game.evalKinds)
            names.emplace_back(kind.name);
    return names;
}

// Compares the whole word, case included, and returns the first match in registry order. The
// pointer refers to the registry's entry, so the caller does not own it.
const EvalKind* FindEvalKind(std::string_view name)
{
    for (const GameInfo& game : AllGames())
        for (const EvalKind& kind : game.evalKinds)
            if (name == kind.name)
                return &kind;
    return nullptr;
}

std::string EvalKindNamesText()
{
    std::string text;
    // The separator is chosen while the text is still empty or not, so only the first name goes
    // without a comma.
    for (const std::string& name : EvalKindNames())
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string EvalKindHelpText()
{
    std::string text;
    for (const GameInfo& game : AllGames()) {
        for (const EvalKind& kind : game.evalKinds) {
            // Equal limits give one number, as in "7"; different ones give a span, as in "5-7".
            std::string cards = std::to_string(kind.minCards);
            if (kind.maxCards != kind.minCards)
                cards += "-" + std::to_string(kind.maxCards);
            // "high (7 cards), low8 (5-7), ...": the unit once, on the first.
            text += text.empty() ? "" : ", ";
            // The right side is built before anything is appended, so the text is still empty for
            // the first kind and only that one gets the word "cards".
            text += std::string(kind.name) + " (" + cards + (text.empty() ? " cards)" : ")");
        }
    }
    return text;
}

// An unknown kind is a usage error, status 2; a bad hand is an ordinary error, status 1. The first
// bad hand ends the command before any result is printed, so standard output never holds a partial
// list.
int EvalCommand(
    const std::string& kindName, const std::vector<std::string>& hands, OutputFormat format)
{
    const EvalKind* kind = FindEvalKind(kindName);
    if (kind == nullptr)
        return UsageError("KIND: '" + kindName + "' is not one of " + EvalKindNamesText());
    BuildRankTables();

    std::vector<EvaluatedHand> results;
    for (size_t h = 0; h < hands.size(); ++h) {
        // Each hand gets a fresh deck: a card may appear in several hands, but not twice in one.
        Deck deck;
        BuildDeck(deck);
        const Card* cards[kDeckSize];
        int count = 0;
        std::string error = ReadHand(hands[h], deck, cards, count);
        // The count is checked only if the text was read without error, so a reading error is the
        // one reported. Four cards for a kind taking 5 to 7 give "4 cards, low8 takes 5 to 7".
        if (error.empty() && (count < kind->minCards || count > kind->maxCards)) {
            error = std::to_string(count) + (count == 1 ? " card" : " cards") + ", " + kind->name
                + " takes " + CountText(*kind);
        }
        if (!error.empty()) {
            // Hands are numbered from 1 in the message.
            std::fprintf(
                stderr, "Error: hand %zu \"%s\": %s\n", h + 1, hands[h].c_str(), error.c_str());
            return kExitError;
        }
        EvaluatedHand result;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                result.cards += ' ';
            // Uses the deck's own short text, so the output has one spelling however the card was
            // typed.
            result.cards += cards[i]->shortText;
        }
        result.value = kind->evaluate(cards, count);
        // The description is made from the value alone, without the cards.
        result.description = kind->describe(result.value);
        results.push_back(std::move(result));
    }

    if (format == OutputFormat::Json) {
        // The ordered type keeps the keys as written: cards, value, description. With no hands the
        // output is an empty array.
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const EvaluatedHand& r : results)
            array.push_back(
                { { "cards", r.cards }, { "value", r.value }, { "description", r.description } });
        std::printf("%s\n", array.dump(2).c_str());
    } else {
        for (const EvaluatedHand& r : results)
            std::printf("0x%08X %s\n", r.value, r.description.c_str());
    }
    return kExitOk;
}

} // namespace oddsmill::cli
