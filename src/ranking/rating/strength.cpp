#include "ranking/rating/strength.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>

namespace napinavost::ranking {

std::string_view model_name(Model model) { return model == Model::strength ? "strength" : "equal"; }

double k_factor(std::string_view competition) {
    competition = trimmed_name(competition);
    for (const KRow& row : k_rows) {
        const bool named = row.part ? contains_ignoring_ascii_case(competition, row.name)
                                    : same_ignoring_ascii_case(competition, row.name);
        if (named) return row.k;
    }
    return other_k;
}

double goal_factor(int margin) {
    margin = std::abs(margin);
    if (margin <= 1) return 1;
    if (margin == 2) return 1.5;
    return (11.0 + margin) / 8.0;
}

double expected_result(double difference) {
    return 1.0 / (std::pow(10.0, -difference / 400.0) + 1.0);
}

double rating_change(const Ratings& ratings, int score1, int score2, std::string_view competition) {
    const double difference = ratings.team1 - ratings.team2 + home_advantage * ratings.home;
    const double result = score1 > score2 ? 1.0 : score1 < score2 ? 0.0 : 0.5;
    return k_factor(competition) * goal_factor(score1 - score2) *
           (result - expected_result(difference));
}

Rates scoring_rates(const Ratings& ratings) {
    const double x = (ratings.team1 - ratings.team2 + home_advantage * ratings.home) / 100.0;
    const auto kept = [](double rate) {
        return std::clamp(rate, fewest_goals_per_90, most_goals_per_90);
    };
    return {kept(std::exp(rate_fit.intercept + rate_fit.slope * x)),
            kept(std::exp(rate_fit.intercept - rate_fit.slope * x))};
}

namespace {

// A team's rating after each of its results rows, in the order read.
struct History {
    double rating = starting_rating;
    std::vector<std::pair<std::string_view, double>> after;  // date, rating after it

    // The rating after the last row dated before `date`.
    double before(std::string_view date) const {
        for (auto it = after.rbegin(); it != after.rend(); ++it) {
            if (it->first < date) return it->second;
        }
        return starting_rating;
    }
};

// Every team by its name with ASCII letters' case folded, as matches are found.
struct Teams {
    std::unordered_map<std::string, History> by_name;
    std::string key;

    History& operator[](std::string_view name) {
        key.assign(name);
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return by_name[key];
    }
};

// A row passes over the ratings when it has no score to give them.
bool has_result(const MatchRecord& match) {
    return match.skipped != SkipReason::no_score && match.skipped != SkipReason::invalid_match;
}

// The same ratings written from the other side.
Ratings turned(const Ratings& ratings) { return {ratings.team2, ratings.team1, -ratings.home}; }

}  // namespace

std::vector<std::optional<Ratings>> team_ratings(const std::vector<MatchRecord>& matches,
                                                 std::span<const char* const> results_files) {
    std::vector<std::optional<Ratings>> ratings(matches.size());
    if (results_files.empty()) return ratings;
    // The results rows in the order read: a row stands as its own record, or
    // as the records of goal rows it gave a score, which all take its place.
    struct Row {
        std::size_t file;
        std::uint32_t line;
        std::uint32_t record;
    };
    std::vector<Row> rows;
    rows.reserve(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto file =
            std::find(results_files.begin(), results_files.end(), matches[i].place.file);
        if (file == results_files.end()) continue;
        rows.push_back({static_cast<std::size_t>(file - results_files.begin()),
                        matches[i].place.line, static_cast<std::uint32_t>(i)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.file, a.line, a.record) < std::tie(b.file, b.line, b.record);
    });

    Teams teams;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const MatchRecord& match = matches[rows[r].record];
        const bool same_row =
            r > 0 && rows[r - 1].file == rows[r].file && rows[r - 1].line == rows[r].line;
        if (same_row) {
            ratings[rows[r].record] = ratings[rows[r - 1].record];
            continue;
        }
        History& first = teams[team_of(match, false)];
        History& second = teams[team_of(match, true)];
        const Ratings before{first.rating, second.rating, match.neutral == Told::yes ? 0 : 1};
        ratings[rows[r].record] = before;
        if (!has_result(match) || &first == &second) continue;
        const double change = rating_change(before, match.score1, match.score2, match.competition);
        first.rating += change;
        second.rating -= change;
        first.after.emplace_back(match.date, first.rating);
        second.after.emplace_back(match.date, second.rating);
    }

    // A match of another file read in the results too takes their ratings.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const MatchRecord& match = matches[i];
        if (!match.merged || !ratings[i]) continue;
        std::optional<Ratings>& standing = ratings[match.same_as];
        if (standing) continue;
        const bool turned_round = !same_ignoring_ascii_case(team_of(matches[match.same_as], false),
                                                            team_of(match, false));
        standing = turned_round ? turned(*ratings[i]) : *ratings[i];
    }
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (ratings[i]) continue;
        const MatchRecord& match = matches[i];
        ratings[i] = Ratings{teams[team_of(match, false)].before(match.date),
                             teams[team_of(match, true)].before(match.date), 0};
    }
    return ratings;
}

}  // namespace napinavost::ranking
