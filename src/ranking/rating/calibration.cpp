/*
 * Scores how well three forecasts of a match's result came true: the strength model's chances, the
 * equal model's chances and the results' own frequencies. `calibrate` first keeps the competitions
 * where enough matches with a goal have every goal timed. It then takes the rated matches of 90
 * minutes with known measures from those competitions. For each taken match it adds each
 * forecast's Brier score and log loss at every scoring minute, divided by the match count, so each
 * row ends as a mean. The kick-off chance that team1 wins also goes into one of ten equal bins,
 * whose sums become means at the end.
 */
#include "ranking/rating/calibration.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace napinavost::ranking {

// The enum's value indexes the names, and the static_assert keeps their count equal to
// forecast_count.
std::string_view forecast_name(Forecast forecast) {
    constexpr std::string_view names[] = {"strength", "equal", "frequencies"};
    static_assert(std::size(names) == forecast_count);
    return names[static_cast<std::size_t>(forecast)];
}

namespace {

// Whether every goal of the score has its minute.
bool timed(const MatchRecord& match) {
    // A score whose total differs from the goals listed counts as untimed, as does a list with any
    // goal of unknown minute.
    if (static_cast<std::size_t>(match.score1 + match.score2) != match.goals.size()) return false;
    return std::none_of(match.goals.begin(), match.goals.end(),
                        [](const Goal& goal) { return goal.minute == unknown_minute; });
}

bool with_goal(const MatchRecord& match) {
    // A 0-0 with no goals listed is not counted towards any competition's share.
    return !match.goals.empty() || match.score1 + match.score2 > 0;
}

// The competitions whose matches with a goal nearly all have their minutes.
std::map<std::string_view, bool> timed_competitions(const Ranking& ranking,
                                                    const std::vector<MatchRecord>& matches) {
    std::map<std::string_view, std::pair<std::size_t, std::size_t>> counts;  // timed, with a goal
    const auto count = [&](const MatchRecord& match) {
        if (!with_goal(match)) return;
        auto& [timed_count, all] = counts[match.competition];
        timed_count += timed(match);
        ++all;
    };
    for (const RatedMatch& rated : ranking.rated) count(matches[rated.match]);
    for (const RatedMatch& rated : ranking.without_key) count(matches[rated.match]);
    for (const std::size_t i : ranking.skipped) count(matches[i]);
    std::map<std::string_view, bool> chosen;
    for (const auto& [competition, pair] : counts) {
        // For example, 9 timed of 10 with a goal gives 9 >= 0.9 * 10, so the competition is kept,
        // while 8 of 10 is not.
        chosen[competition] = static_cast<double>(pair.first) >= timed_share * pair.second;
    }
    return chosen;
}

Score score_of(const Chances& p, int result) {
    const double outcome[] = {result > 0 ? 1.0 : 0.0, result == 0 ? 1.0 : 0.0,
                              result < 0 ? 1.0 : 0.0};
    const double chance[] = {p.team1, p.draw, p.team2};
    Score score;
    for (std::size_t i = 0; i < 3; ++i)
        score.brier += (chance[i] - outcome[i]) * (chance[i] - outcome[i]);
    const double of_result = result > 0 ? p.team1 : result < 0 ? p.team2 : p.draw;
    // The floor keeps a result given no chance at all from an infinite loss: it costs about 34.5
    // at most.
    score.log_loss = -std::log(std::max(of_result, 1e-15));
    return score;
}

}  // namespace

Calibration calibrate(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    const std::map<std::string_view, bool> competitions = timed_competitions(ranking, matches);
    std::vector<const RatedMatch*> chosen;
    for (const auto* list : {&ranking.rated, &ranking.without_key}) {
        for (const RatedMatch& rated : *list) {
            const MatchRecord& match = matches[rated.match];
            // Only 90-minute matches are taken, so every course has 91 entries and each scoring
            // minute up to 85 indexes it.
            if (!rated.measures.known || match_minutes(match) != 90) continue;
            const auto competition = competitions.find(match.competition);
            if (competition == competitions.end() || !competition->second) continue;
            chosen.push_back(&rated);
        }
    }
    Calibration calibration;
    calibration.matches = chosen.size();
    for (const int minute : calibration_minutes) {
        // Only the kick-off row carries the frequencies' scores as meaningful.
        calibration.minutes.push_back({minute, {}, minute == 0});
    }
    for (std::size_t b = 0; b < calibration_bins; ++b) {
        calibration.bins[b].from = static_cast<double>(b) / calibration_bins;
        calibration.bins[b].to = static_cast<double>(b + 1) / calibration_bins;
    }
    // The results' own frequencies in the same matches.
    Chances frequencies;
    for (const RatedMatch* rated : chosen) {
        const MatchRecord& match = matches[rated->match];
        const int result = match.score1 - match.score2;
        (result > 0 ? frequencies.team1 : result < 0 ? frequencies.team2 : frequencies.draw) += 1;
    }
    // With no match taken, the floor of 1 avoids a division by zero and every mean stays 0.
    const double n = static_cast<double>(std::max<std::size_t>(chosen.size(), 1));
    frequencies = {frequencies.team1 / n, frequencies.draw / n, frequencies.team2 / n};

    for (const RatedMatch* rated : chosen) {
        const MatchRecord& match = matches[rated->match];
        const int result = match.score1 - match.score2;
        const auto strength = chance_course(match, rated->rates());
        const auto equal = chance_course(match);
        for (MinuteScores& row : calibration.minutes) {
            const auto at = static_cast<std::size_t>(row.minute);
            const Score scores[] = {score_of((*strength)[at], result),
                                    score_of((*equal)[at], result), score_of(frequencies, result)};
            for (std::size_t f = 0; f < forecast_count; ++f) {
                row.scores[f].brier += scores[f].brier / n;
                row.scores[f].log_loss += scores[f].log_loss / n;
            }
        }
        const double predicted = strength->front().team1;
        // A chance of 0.37 falls in bin 3, since 0.37 * 10 truncates to 3; a chance of exactly 1
        // gives 10, which the min moves into bin 9.
        ReliabilityBin& bin = calibration.bins[std::min<std::size_t>(
            calibration_bins - 1, static_cast<std::size_t>(predicted * calibration_bins))];
        ++bin.matches;
        bin.mean_predicted += predicted;
        bin.observed += result > 0;
    }
    // Empty bins keep their sums of 0 rather than dividing by zero.
    for (ReliabilityBin& bin : calibration.bins) {
        if (bin.matches == 0) continue;
        bin.mean_predicted /= static_cast<double>(bin.matches);
        bin.observed /= static_cast<double>(bin.matches);
    }
    return calibration;
}

}  // namespace napinavost::ranking
