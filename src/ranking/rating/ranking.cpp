/*
 * Filters match records, rates the ones that pass, and orders them into a ranking by a chosen key.
 * rank_matches drives the path: it judges invalid records by kind, decides each record through
 * passing so that a merged duplicate follows the record it stands for, and rates the remaining
 * matches one by one with a shared SuspenseIndex. It then works out the measures in parallel
 * ranges and moves aside the matches lacking the key. Last, it sorts by a merit tuple and gives
 * tied matches one rank. The smaller functions hold the team, competition and date tests and the
 * key name lookups.
 */
#include "ranking/rating/ranking.hpp"

#include <algorithm>
#include <tuple>

#include "ranking/rating/parallel.hpp"
#include "ranking/reading/load.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

bool named_team(std::string_view team, const Filters& filters) {
    // Only the match's team is trimmed; each wanted name is compared whole, ignoring ASCII case,
    // as it stands in the filters.
    const std::string_view name = trimmed_name(team);
    return std::any_of(filters.teams.begin(), filters.teams.end(), [&](const std::string& wanted) {
        return same_ignoring_ascii_case(name, wanted);
    });
}

namespace {

// "=NAME" is the whole name, any other text a part of it.
bool names_competition(std::string_view competition, std::string_view wanted) {
    competition = trimmed_name(competition);
    wanted = trimmed_name(wanted);
    // "= World Cup" takes only a competition named "world cup" in any case, while "cup" takes any
    // competition containing it, such as "World Cup".
    if (wanted.starts_with('=')) {
        return same_ignoring_ascii_case(competition, trimmed_name(wanted.substr(1)));
    }
    return contains_ignoring_ascii_case(competition, wanted);
}

}  // namespace

bool chosen_competition(std::string_view competition, const Filters& filters) {
    const auto named = [&](const std::string& wanted) {
        return names_competition(competition, wanted);
    };
    // An empty list takes every competition; the exclusions still apply, matched only as contained
    // text, so a leading '=' means nothing there.
    const bool taken = filters.competitions.empty() ||
                       std::any_of(filters.competitions.begin(), filters.competitions.end(), named);
    return taken &&
           std::none_of(filters.not_competitions.begin(), filters.not_competitions.end(),
                        [&](const std::string& part) {
                            return contains_ignoring_ascii_case(competition, trimmed_name(part));
                        });
}

bool passes(const MatchRecord& match, const Filters& filters) {
    if (!filters.teams.empty()) {
        const bool first = named_team(team_of(match, false), filters);
        const bool second = named_team(team_of(match, true), filters);
        // With teams {A} and head_to_head set, A against B fails; without head_to_head it passes
        // because one side is named.
        if (filters.head_to_head ? !(first && second) : !(first || second)) return false;
    }
    if (!chosen_competition(match.competition, filters)) return false;
    // Plain string comparison works because YYYY-MM-DD sorts like the calendar; once a bound is
    // set, a match without a valid date is dropped.
    if (!filters.from.empty() && (!is_date(match.date) || match.date < filters.from)) return false;
    if (!filters.to.empty() && (!is_date(match.date) || match.date > filters.to)) return false;
    // A skipped match has no goals worth judging, so these two tests never drop it.
    if (!match.skipped) {
        if (match.goals.size() < filters.min_goals) return false;
        if (filters.exact_only && match.uncertain) return false;
    }
    return true;
}

Filters with_team_names(Filters filters, const TeamNames& names) {
    for (std::string& team : filters.teams) team = team_name(names, team, {});
    return filters;
}

namespace {

// A calendar date as a number that sorts the same way.
std::uint32_t date_number(std::string_view date) {
    // Only digits count, so "2021-03-07" becomes 20210307; a date with no digits gives 0.
    std::uint32_t number = 0;
    for (char c : date) {
        if (c >= '0' && c <= '9') number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return number;
}

}  // namespace

float match_index(const MatchRecord& match) {
    // A fresh index per call; the two-argument form lets a loop reuse one.
    SuspenseIndex suspense;
    return match_index(match, suspense);
}

float match_index(const MatchRecord& match, SuspenseIndex& suspense) {
    // The goal count is given before the goals, which are then fed in order, each telling only
    // which side scored.
    suspense.begin(static_cast<std::int32_t>(match.goals.size()));
    for (const Goal& goal : match.goals) suspense.add_goal(goal.second_team);
    return suspense.finish();
}

std::size_t shown_count(const Ranking& ranking, std::size_t top) {
    // A top of 10 with 4 rated matches shows 4.
    return top == 0 ? ranking.rated.size() : std::min(top, ranking.rated.size());
}

std::size_t Summary::skipped_total() const {
    std::size_t total = 0;
    for (std::size_t count : skipped) total += count;
    return total;
}

std::string_view key_label(RankKey key) { return phrase(key_row(key).label); }

std::optional<RankKey> key_named(std::string_view name) {
    for (const KeyRow& row : key_rows) {
        if (same_ignoring_ascii_case(row.name, name)) return row.key;
    }
    return std::nullopt;
}

std::string key_list(std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < std::size(key_rows); ++i) {
        // Before the final name goes `last`; a single row gets no separator at all.
        if (i > 0) list += i + 1 == std::size(key_rows) ? last : ", ";
        list += key_rows[i].name;
    }
    return list;
}

namespace {

// Whether each record passes, a match read more than once judged as one: by
// the record that stands, its competition named by any of its sources, so
// that the order of the files does not decide whether it is in.
std::vector<bool> passing(const std::vector<MatchRecord>& matches, const Filters& filters) {
    // A merged record points through same_as to the record it was merged into; any other record
    // stands for itself.
    const auto stands = [&](std::size_t i) { return matches[i].merged ? matches[i].same_as : i; };
    std::vector<bool> named(matches.size(), true);
    if (!filters.competitions.empty() || !filters.not_competitions.empty()) {
        for (std::size_t i = 0; i < matches.size(); ++i) {
            named[i] = chosen_competition(matches[i].competition, filters);
        }
        // A second pass so that any copy naming the competition lifts its standing record: a
        // "Friendly" record with a merged copy from "World Cup qualifier" passes a "World Cup"
        // filter.
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (matches[i].merged && named[i]) named[stands(i)] = true;
        }
    }
    // The competitions were judged above across all copies; passes would otherwise judge the
    // standing record's own competition alone again.
    Filters without_competition = filters;
    without_competition.competitions.clear();
    without_competition.not_competitions.clear();
    std::vector<bool> result(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i].merged) continue;
        result[i] = named[i] && passes(matches[i], without_competition);
    }
    // Done after every standing record has its result, so a copy takes its standing record's
    // verdict whatever its position.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i].merged) result[i] = result[stands(i)];
    }
    return result;
}

}  // namespace

Ranking rank_matches(const std::vector<MatchRecord>& matches, const Filters& filters, RankKey key,
                     const ModelChoice& model, const InvalidRecords& invalid) {
    Ranking ranking;
    ranking.summary.key = key;
    ranking.summary.model = model.model;
    ranking.summary.read = matches.size() + invalid.records.size();
    std::vector<bool>& taken = ranking.invalid_kinds_skipped;
    taken.resize(invalid.kinds.size());
    // Each kind is judged once through one record standing for it. Every invalid record then
    // counts by its kind's verdict, as an invalid skip or as outside the filters.
    for (std::size_t k = 0; k < invalid.kinds.size(); ++k) {
        taken[k] = passes(kind_record(invalid, static_cast<std::uint32_t>(k)), filters);
    }
    for (const InvalidRecord& record : invalid.records) {
        ++(taken[record.kind]
               ? ranking.summary.skipped[static_cast<std::size_t>(SkipReason::invalid_match)]
               : ranking.summary.outside_filters);
    }
    SuspenseIndex suspense;
    // Room for every match at once: growing would hold the old and the new array together.
    ranking.rated.reserve(matches.size());
    const std::vector<bool> selected = passing(matches, filters);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const MatchRecord& match = matches[i];
        if (!selected[i]) {
            ++ranking.summary.outside_filters;
            continue;
        }
        // A duplicate in the filters is only counted, never rated, so its match is ranked once.
        if (match.merged) {
            ++ranking.summary.duplicates;
            ranking.summary.turned_round += merged_turned_round(matches, i);
            ranking.summary.other_names += merged_under_other_names(matches, i);
            ranking.merged.push_back(i);
            continue;
        }
        // Counted whether or not the match is then skipped.
        if (match.unreadable_minutes > 0) {
            ranking.summary.unreadable_minutes += match.unreadable_minutes;
            ranking.unreadable.push_back(i);
        }
        if (match.skipped) {
            ++ranking.summary.skipped[static_cast<std::size_t>(*match.skipped)];
            ranking.skipped.push_back(i);
        } else {
            RatedMatch rated;
            rated.match = static_cast<std::uint32_t>(i);
            // Rating stays sequential here because every match shares the one SuspenseIndex.
            rated.index = match_index(match, suspense);
            rated.goals = static_cast<std::uint32_t>(match.goals.size());
            rated.date = date_number(match.date);
            if (model.model == Model::strength) {
                // Ratings are looked up by the match's position; a position past the span or an
                // empty entry counts as without_rating, and rates() then falls back to equal
                // rates.
                if (i < model.ratings.size() && model.ratings[i]) {
                    rated.ratings = model.ratings[i];
                } else {
                    ++ranking.summary.without_rating;
                }
            }
            ranking.rated.push_back(rated);
        }
    }
    std::vector<RatedMatch>& rated = ranking.rated;
    // The measures take most of the time, and each match's are its own.
    for_each_range(rated.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Each call writes only the measures of its own positions, as for_each_range requires.
            rated[i].measures = match_measures(matches[rated[i].match], rated[i].rates());
        }
    });
    // Those without the key move aside, both lists in the order read.
    std::size_t kept = 0;
    // kept never passes the loop's position, so copying forward in place compacts the list and
    // keeps the reading order.
    for (RatedMatch& one : rated) {
        const std::optional<double> value = key_value(one, key);
        if (!value) {
            ++ranking.summary.without_minutes;
            ranking.without_key.push_back(one);
            continue;
        }
        one.key = *value;
        rated[kept++] = one;
    }
    rated.resize(kept);
    // Counts only the matches that have the key.
    ranking.summary.rated = ranking.rated.size();

    // Equal keys hide what tells the matches apart: the measures, then the index.
    const auto merit = [](const RatedMatch& rated) {
        // The known flag comes first, so at an equal key a match with all goal minutes outranks
        // one without; an unknown measure compares as 0.
        const auto measure = [&](double Measures::*field) {
            return std::make_pair(rated.measures.known,
                                  rated.measures.known ? rated.measures.*field : 0.0);
        };
        return std::make_tuple(rated.key, measure(&Measures::suspense),
                               measure(&Measures::surprise), static_cast<double>(rated.index));
    };
    std::sort(ranking.rated.begin(), ranking.rated.end(),
              [&](const RatedMatch& a, const RatedMatch& b) {
                  const auto x = merit(a), y = merit(b);
                  // Higher merit first, then the earlier date, then date text, team names and
                  // position. The order is thus total and does not rest on how std::sort treats
                  // equal elements.
                  if (x != y) return x > y;
                  if (a.date != b.date) return a.date < b.date;
                  const MatchRecord& m = matches[a.match];
                  const MatchRecord& n = matches[b.match];
                  return std::tie(m.date, m.team1, m.team2, a.match) <
                         std::tie(n.date, n.team1, n.team2, b.match);
              });
    for (std::size_t i = 0; i < ranking.rated.size(); ++i) {
        // Ties are judged by merit alone, so equal merits on different dates still share a rank:
        // merits a > b = b > c give ranks 1, 2, 2, 4.
        const bool tied = i > 0 && merit(ranking.rated[i]) == merit(ranking.rated[i - 1]);
        ranking.rated[i].rank = tied ? ranking.rated[i - 1].rank : static_cast<int>(i) + 1;
    }
    return ranking;
}

}  // namespace napinavost::ranking
