#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/engine/ThingProposal.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace thing_proposal_test {

using Unsure = std::optional<std::vector<std::string>>;

using testing::D;
DateDuration span(const char* text) { return DateDuration::parsing(text); }

// The vocabularies of a French-speaking user, on 2024-03-20.
class Proposals : public ::testing::Test {
 protected:
  const std::vector<ProposalChoice> kinds{
      {"health", {"Santé", "Médecin"}},
      {"car", {"Voiture"}},
      {"home", {"Maison", "Logement"}},
  };
  const std::vector<ProposalChoice> people{
      {"contact-grandma", {"Mamie"}},
      {"contact-aunt", {"Tante Rose"}},
      {"contact-grandma-twin", {"Mamie"}},
  };
  const std::vector<ProposalChoice> suggestions{
      {"dentist", {"Dentiste", "Détartrage"}},
      {"ophthalmologist", {"Ophtalmologiste"}},
      {"technical-inspection", {"Contrôle technique"}},
      {"boiler", {"Entretien chaudière"}},
  };
  const std::vector<std::vector<std::string>> monthNames{
      {"janvier"}, {"février"}, {"mars"},      {"avril"},   {"mai"},      {"juin"},
      {"juillet"}, {"août"},    {"septembre"}, {"octobre"}, {"novembre"}, {"décembre", "noël"},
  };
  const std::vector<DateDuration> lastAgoChoices{span("P1W"), span("P2W"), span("P1M"),
                                                 span("P3M"), span("P6M"), span("P1Y")};
  const CalendarDate today = D("2024-03-20");

  ProposedAnswers propose(const ThingProposal& proposal, const std::string& sentence) const {
    return Engine::proposedAnswers(proposal, sentence, kinds, people, suggestions, monthNames, lastAgoChoices, today);
  }
};

ThingProposal titled(const char* title) {
  ThingProposal p;
  p.title = title;
  return p;
}

TEST(ProposalWords, LettersAndNumbersFoldedWithTheirRanges) {
  const std::string text = "Élise: 3 RENDEZ-vous, café\u0301!";
  const auto words = Engine::words(text);
  const std::vector<std::string> expected{"elise", "3", "rendez", "vous", "cafe"};
  ASSERT_EQ(words.size(), expected.size());
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].word, expected[i]);
  EXPECT_EQ(words[0].range, (Engine::Word::Range{0, 6}));
  // The combining accent belongs to the character it sits on, so it stays in the word.
  const auto& last = words.back().range;
  EXPECT_EQ(text.substr(last.lowerBound, last.upperBound - last.lowerBound), "café\u0301");
  EXPECT_TRUE(Engine::words(" -- !? ").empty());
}

TEST_F(Proposals, TitleTakenFromTheSentenceSpansTheWordsBetween) {
  const auto a = propose(titled("controle voiture"), "penser au contrôle technique de la voiture");
  EXPECT_EQ(a.title, "Contrôle technique de la voiture");
  EXPECT_EQ(a.unsure, std::nullopt);

  // The shortest stretch holding the words wins.
  EXPECT_EQ(propose(titled("dentiste mamie"), "dentiste lundi puis dentiste avec mamie").title, "Dentiste avec mamie");
  // Words must come in order: otherwise the title is the model's own.
  const auto b = propose(titled("mamie dentiste"), "le dentiste de mamie");
  EXPECT_EQ(b.title, "Mamie dentiste");
  EXPECT_EQ(b.unsure, (Unsure{{"title"}}));
}

TEST_F(Proposals, TitleFromTheModelWhenALongWordIsCloseToTheSentence) {
  ThingProposal p = titled("  ophtalmologue pour les yeux !. ");
  p.every = 2;
  p.unit = "years";
  const auto a = propose(p, "aller chez l'ophtalmo tous les 2 ans");
  EXPECT_EQ(a.title, "Ophtalmologue pour les yeux");
  EXPECT_EQ(a.every, span("P2Y"));
  EXPECT_EQ(a.comesBack, true);
  // The count stands in the sentence: the rhythm is borne out, the title is not.
  EXPECT_EQ(a.unsure, (Unsure{{"title"}}));
}

TEST_F(Proposals, ATitleTheSentenceDoesNotBearOutDropsAllButPersonAndSuggestion) {
  ThingProposal p = titled("Vidange moteur");
  p.kind = "car";
  p.every = 1;
  p.unit = "year";
  p.needsAppointment = true;
  p.lastTime = "ago";
  p.lastAgoCount = 1;
  p.lastAgoUnit = "month";
  p.suggestion = "Contrôle technique";
  const auto a = propose(p, "le contrôle technique de la voiture de Mamie");
  ProposedAnswers expected;
  expected.personId = "contact-grandma";
  expected.suggestionId = "technical-inspection";
  EXPECT_EQ(a, expected);
}

TEST_F(Proposals, AModelTitleUsingACatalogueWordTheSentenceLacksIsDropped) {
  ThingProposal p = titled("Rendez-vous dentiste");
  p.needsAppointment = true;
  // "rendez" is in the sentence, so the model's title would stand, but "dentiste" is a
  // catalogue word the sentence never comes close to.
  const auto a = propose(p, "rendez-vous annuel pour Mamie");
  EXPECT_EQ(a.title, std::nullopt);
  EXPECT_EQ(a.mode, std::nullopt);
  EXPECT_EQ(a.personId, "contact-grandma");

  // A title taken from the sentence is never checked against the catalogue.
  EXPECT_EQ(propose(titled("dentiste"), "dentiste").title, "Dentiste");
}

TEST_F(Proposals, BlankAndPunctuationTitles) {
  ThingProposal blank = titled(" \t ");
  blank.needsAppointment = false;
  const auto a = propose(blank, "arroser les plantes");
  EXPECT_EQ(a.title, std::nullopt);
  EXPECT_EQ(a.mode, Mode::task);
  EXPECT_EQ(a.unsure, (Unsure{{"mode"}}));

  ThingProposal punctuation = titled("?!");
  punctuation.needsAppointment = false;
  EXPECT_EQ(propose(punctuation, "arroser les plantes"), ProposedAnswers{});
}

TEST_F(Proposals, RhythmFromCountAndUnit) {
  struct Row {
    std::optional<std::int64_t> count;
    const char* unit;
    std::optional<DateDuration> expected;
  };
  const Row rows[] = {
      {0, "weeks", std::nullopt},  {100, "days", std::nullopt},     {1, "day", span("P1D")},
      {99, "days", span("P99D")},  {2, "Weeks ", span("P2W")},      {6, "MONTHS", span("P6M")},
      {1, "year", span("P1Y")},    {2, "semaines", std::nullopt},   {2, "wks", std::nullopt},
      {std::nullopt, "weeks", std::nullopt}, {-3, "days", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unit);
    ThingProposal p;
    p.every = r.count;
    p.unit = r.unit;
    const auto a = propose(p, "arroser les plantes");
    EXPECT_EQ(a.every, r.expected);
    EXPECT_EQ(a.comesBack, r.expected ? std::optional<bool>(true) : std::nullopt);
  }
}

TEST_F(Proposals, OnlyOnceDropsTheRhythmAndTheDate) {
  ThingProposal p;
  p.onlyOnce = true;
  p.every = 2;
  p.unit = "weeks";
  p.lastTime = "ago";
  p.lastAgoCount = 1;
  p.lastAgoUnit = "month";
  const auto a = propose(p, "réparer la barrière dans 2 semaines");
  EXPECT_EQ(a.comesBack, false);
  EXPECT_EQ(a.every, std::nullopt);
  EXPECT_EQ(a.date, std::nullopt);
  EXPECT_EQ(a.unsure, (Unsure{{"comesBack"}}));

  p.onlyOnce = false;
  p.every = std::nullopt;
  EXPECT_EQ(propose(p, "réparer la barrière").comesBack, true);
}

TEST_F(Proposals, RhythmIsSureOnlyWhenTheSentenceWritesTheCount) {
  ThingProposal p;
  p.every = 2;
  p.unit = "years";
  EXPECT_EQ(propose(p, "vérifier le toit tous les 2 ans").unsure, std::nullopt);
  EXPECT_EQ(propose(p, "vérifier le toit tous les deux ans").unsure, (Unsure{{"comesBack", "every"}}));
}

TEST_F(Proposals, CategoryByIdOrNameAndWhetherTheSentenceNamesIt) {
  ThingProposal p;
  p.kind = " SANTE ";
  auto a = propose(p, "un bilan de santé");
  EXPECT_EQ(a.category, "health");
  EXPECT_EQ(a.unsure, std::nullopt);

  p.kind = "Health";
  a = propose(p, "un bilan sanguin");
  EXPECT_EQ(a.category, "health");
  EXPECT_EQ(a.unsure, (Unsure{{"category"}}));

  p.kind = "garden";
  EXPECT_EQ(propose(p, "un bilan").category, std::nullopt);
}

TEST_F(Proposals, PersonNamedByConsecutiveWordsFirstInListOrder) {
  const ThingProposal none;
  EXPECT_EQ(propose(none, "la tante de Rose").personId, std::nullopt);
  EXPECT_EQ(propose(none, "emmener ma TANTE rose chez le coiffeur").personId, "contact-aunt");
  EXPECT_EQ(propose(none, "dentiste pour mamie").personId, "contact-grandma");
  EXPECT_EQ(propose(none, "dentiste pour mamies").personId, std::nullopt);
}

TEST_F(Proposals, LastTimeFromTheMonthNamedInTheSentence) {
  ThingProposal p;
  p.lastTime = "ago";
  p.lastAgoCount = 2;
  p.lastAgoUnit = "weeks";
  // In March: November is last year's, March this year's.
  auto a = propose(p, "vidange faite en novembre");
  EXPECT_EQ(a.date, DateAnswer::lastOn(D("2023-11-01")));
  EXPECT_EQ(a.unsure, std::nullopt);
  EXPECT_EQ(propose(p, "vidange faite début mars").date, DateAnswer::lastOn(D("2024-03-01")));
  EXPECT_EQ(propose(p, "sapin acheté à Noël").date, DateAnswer::lastOn(D("2023-12-01")));

  p.lastTime = "month";
  EXPECT_EQ(propose(p, "vidange faite en novembre").date, DateAnswer::lastOn(D("2023-11-01")));
  EXPECT_EQ(propose(p, "vidange faite il y a 2 semaines").date, std::nullopt);

  p.lastTime = "Ago";
  EXPECT_EQ(propose(p, "vidange faite en novembre").date, std::nullopt);
}

TEST_F(Proposals, LastTimeAgoIsAChoiceOrADay) {
  ThingProposal p;
  p.lastTime = "ago";
  p.lastAgoCount = 3;
  p.lastAgoUnit = "months";
  auto a = propose(p, "coupe de cheveux il y a 3 mois");
  EXPECT_EQ(a.date, DateAnswer::lastAgo(span("P3M")));
  EXPECT_EQ(a.unsure, std::nullopt);

  a = propose(p, "coupe de cheveux il y a trois mois");
  EXPECT_EQ(a.date, DateAnswer::lastAgo(span("P3M")));
  EXPECT_EQ(a.unsure, (Unsure{{"date"}}));

  p.lastAgoCount = 5;
  EXPECT_EQ(propose(p, "coupe il y a 5 mois").date, DateAnswer::lastOn(D("2023-10-20")));
  p.lastAgoUnit = "moons";
  EXPECT_EQ(propose(p, "coupe il y a 5 lunes").date, std::nullopt);
}

TEST_F(Proposals, SuggestionOnlyWhenTheSentenceLooselyNamesIt) {
  ThingProposal p;
  p.suggestion = "dentist";
  EXPECT_EQ(propose(p, "faire un détartrage").suggestionId, "dentist");
  EXPECT_EQ(propose(p, "faire soigner une carie").suggestionId, std::nullopt);

  // Compared whole, folded: case and accents do not count, inner spacing does.
  p.suggestion = " ENTRETIEN chaudiere";
  EXPECT_EQ(propose(p, "l'entretien annuel de la chaudière").suggestionId, "boiler");
  p.suggestion = "entretien  chaudière";
  EXPECT_EQ(propose(p, "l'entretien annuel de la chaudière").suggestionId, std::nullopt);
}

TEST(ProposalSuggestion, OnlyTheFirstEntrySoNamedIsTried) {
  const std::vector<ProposalChoice> suggestions{{"vaccine", {"Grippe"}}, {"flu-shot", {"Vaccin"}}};
  ThingProposal p;
  p.suggestion = "Vaccine";
  const auto a = Engine::proposedAnswers(p, "rappel du vaccin", {}, {}, suggestions, {}, {}, D("2024-03-20"));
  EXPECT_EQ(a.suggestionId, std::nullopt);
  EXPECT_EQ(Engine::suggestionCandidates("rappel du vaccin", suggestions), (std::vector<std::string>{"flu-shot"}));
}

TEST_F(Proposals, SuggestionCandidatesByCloseWordsOrInitials) {
  EXPECT_EQ(Engine::suggestionCandidates("passer le CT de la Clio", suggestions),
            (std::vector<std::string>{"technical-inspection"}));
  EXPECT_EQ(Engine::suggestionCandidates("passer le ct", suggestions),
            (std::vector<std::string>{"technical-inspection"}));
  EXPECT_EQ(Engine::suggestionCandidates("ophtalmo puis contrôle chez le dentiste", suggestions),
            (std::vector<std::string>{"dentist", "ophthalmologist", "technical-inspection"}));
  // A common beginning of five characters names an entry; four do not ("dentaire"),
  // and words of fewer than four characters take no part ("den" begins "dentiste").
  EXPECT_EQ(Engine::suggestionCandidates("ophtalmie", suggestions), (std::vector<std::string>{"ophthalmologist"}));
  EXPECT_TRUE(Engine::suggestionCandidates("den oph dentaire", suggestions).empty());
  EXPECT_TRUE(Engine::suggestionCandidates("", suggestions).empty());
}

TEST(ProposalJSON, TheModelsAnswerIsReadStrictly) {
  const JSONValue answer(JSONObject{{"title", "Dentiste"},
                                    {"every", 6},
                                    {"unit", "months"},
                                    {"onlyOnce", nullptr},
                                    {"needsAppointment", true},
                                    {"confidence", 0.4}});
  ThingProposal expected;
  expected.title = "Dentiste";
  expected.every = 6;
  expected.unit = "months";
  expected.needsAppointment = true;
  EXPECT_EQ(decodeAs<ThingProposal>(answer), expected);
  EXPECT_EQ(decodeAs<ThingProposal>(toJSON(expected)), expected);

  const JSONValue wrong[] = {
      JSONValue(JSONObject{{"every", "6"}}), JSONValue(JSONObject{{"every", 1.5}}),
      JSONValue(JSONObject{{"onlyOnce", 1}}), JSONValue(JSONObject{{"title", true}}),
      JSONValue(JSONValue::Array{}),
  };
  for (const JSONValue& w : wrong) EXPECT_THROW(decodeAs<ThingProposal>(w), DecodingError) << w.description();

  EXPECT_THROW(decodeAs<ProposalChoice>(JSONValue(JSONObject{{"id", "x"}})), DecodingError);
  EXPECT_THROW(decodeAs<ProposalChoice>(JSONValue(JSONObject{{"names", JSONValue::Array{}}})), DecodingError);
}

TEST(ProposalJSON, ProposedAnswersRoundTrip) {
  ProposedAnswers a;
  a.title = "Dentiste";
  a.every = span("P6M");
  a.mode = Mode::appointment;
  a.date = DateAnswer::lastAgo(span("P3M"));
  a.unsure = std::vector<std::string>{"mode"};
  const JSONValue json = toJSON(a);
  EXPECT_EQ(json.asObject().size(), 5u);
  EXPECT_EQ(decodeAs<ProposedAnswers>(json), a);
  EXPECT_EQ(toJSON(ProposedAnswers{}), JSONValue(JSONObject{}));
}

}  // namespace thing_proposal_test
}  // namespace sorrelby
