#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ranking/rating/chances.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking/reading/csv.hpp"
#include "ranking/text.hpp"
#include "ranking/writing/exports.hpp"

namespace napinavost::fuzzing {

// A broken invariant ends the run, naming the line of the check.
inline void require(bool condition, int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "ranking_checks.hpp:%d: invariant broken\n", line);
    std::abort();
}

// The measures are finite and in their ranges, and every moment of the
// chances' course, at the match's rates, is a distribution over the three
// results that starts from the kick-off chances.
inline void check_measures(const ranking::MatchRecord& match, const ranking::Measures& measures,
                           ranking::Rates rates = ranking::equal_rates) {
    using namespace ranking;
    require(std::isfinite(measures.suspense) && std::isfinite(measures.surprise) &&
            std::isfinite(measures.comeback));
    require(measures.upset >= 1 && measures.upset <= 100);
    const Chances& kickoff = measures.kickoff;
    require(std::abs(kickoff.team1 + kickoff.draw + kickoff.team2 - 1) <= 1e-12);
    const auto course = chance_course(match, rates);
    require(course.has_value() == measures.known);
    if (!course) return;
    require(measures.suspense >= 0 && measures.surprise >= 0);
    require(measures.comeback >= 1 && measures.comeback <= 100);
    for (const Chances& c : *course) {
        for (double p : {c.team1, c.draw, c.team2}) require(p >= 0 && p <= 1);
        require(std::abs(c.team1 + c.draw + c.team2 - 1) <= 1e-12);
    }
    require(course->front().team1 == kickoff.team1 && course->front().draw == kickoff.draw);
}

// Ratings far apart and near, at home and away, so that the strength model
// meets rates from even to the most it takes on either side.
inline std::vector<std::optional<ranking::Ratings>> fuzzing_ratings(std::size_t count) {
    std::vector<std::optional<ranking::Ratings>> ratings(count);
    for (std::size_t i = 0; i < count; ++i) {
        ratings[i] = ranking::Ratings{1500.0 + 97.0 * static_cast<double>(i % 17),
                                      1500.0 - 61.0 * static_cast<double>(i % 13),
                                      static_cast<int>(i % 3) - 1};
    }
    return ratings;
}

// Every match read is ranked, left out of a ranking by a measure it lacks,
// skipped or merged; every ranked match has one code per goal of its score
// and sound measures; and both exports read back with what they hold, in
// valid UTF-8.
// A text from the data as the CSV export gives it back: valid UTF-8, and
// behind a ' where a spreadsheet would take it for a formula.
inline std::string as_csv_text(std::string_view text) {
    std::string valid = ranking::valid_utf8(text);
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) {
        valid.insert(0, 1, '\'');
    }
    return valid;
}

inline void check_ranking(const std::vector<ranking::MatchRecord>& matches) {
    using namespace ranking;
    for (const RankKey key : rank_keys) {
        const Summary by_key = rank_matches(matches, {}, key).summary;
        require(by_key.rated + by_key.without_minutes + by_key.skipped_total() +
                    by_key.duplicates ==
                by_key.read);
    }
    const Ranking result = rank_matches(matches, {});
    const Summary& summary = result.summary;
    require(summary.read == matches.size());
    require(summary.rated + summary.skipped_total() + summary.duplicates == summary.read);
    for (const RatedMatch& rated : result.rated) {
        const MatchRecord& match = matches[rated.match];
        require(goal_codes(match).size() ==
                static_cast<std::size_t>(match.score1) + static_cast<std::size_t>(match.score2));
        require(rated.index >= 0.0f && rated.index <= 0.5f);
        check_measures(match, rated.measures);
    }

    const std::string csv = csv_export(result, matches);
    CsvReader reader = csv_reader(csv);
    const std::size_t fields = match_export_fields().size();
    require(next_row(reader) == CsvStep::row && reader.fields.size() == fields);
    for (const RatedMatch& rated : result.rated) {
        const MatchRecord& match = matches[rated.match];
        require(next_row(reader) == CsvStep::row && reader.fields.size() == fields);
        require(reader.fields[14] == goal_minutes(match));
        require(reader.fields[15] == as_csv_text(match.stage));
        require(reader.fields[0] == std::to_string(rated.rank));
        require(reader.fields[1] == as_csv_text(match.date) &&
                reader.fields[2] == as_csv_text(match.team1) &&
                reader.fields[3] == as_csv_text(match.team2) &&
                reader.fields[9] == as_csv_text(match.competition));
        require(reader.fields[6] == rated.text().view() && reader.fields[7] == goal_codes(match));
    }
    require(next_row(reader) == CsvStep::end);
    require(valid_utf8(csv) == csv);

    const auto json = nlohmann::json::parse(json_export(result, matches), nullptr, false);
    require(!json.is_discarded() && json["rated"] == summary.rated);
    require(json["duplicates"] == summary.duplicates);
    require(json["matches"].size() == result.rated.size());
    for (std::size_t i = 0; i < result.rated.size(); ++i) {
        const MatchRecord& match = matches[result.rated[i].match];
        const auto& exported = json["matches"][i];
        require(exported["goals"] == goal_codes(match));
        require(exported["scorers"].empty() || exported["scorers"].size() == match.goals.size());
    }

    // With unequal rates the measures keep their ranges, and a match ranks
    // whatever its model.
    const std::vector<std::optional<Ratings>> ratings = fuzzing_ratings(matches.size());
    const Ranking by_strength =
        rank_matches(matches, {}, RankKey::upset, {Model::strength, ratings});
    require(by_strength.rated.size() == summary.rated);
    require(by_strength.summary.without_rating == 0);
    for (const RatedMatch& rated : by_strength.rated) {
        require(rated.ratings.has_value());
        check_measures(matches[rated.match], rated.measures, rated.rates());
    }

    // Every ranked match is in one group per year and competition, and in two per team.
    const Ranking by_surprise = rank_matches(matches, {}, RankKey::surprise);
    const std::size_t all = by_surprise.rated.size() + by_surprise.without_key.size();
    for (const Grouping per : groupings) {
        std::size_t grouped = 0;
        for (const Group& group : group_matches(by_surprise, matches, per, {}).groups) {
            require(group.matches > 0 && group.key_matches <= group.matches);
            require(group.top.has_value() == (group.key_matches > 0));
            grouped += group.matches;
        }
        require(grouped == (per == Grouping::team ? 2 * all : all));
    }
}

}  // namespace napinavost::fuzzing
