/*
 * Reads every input into MatchRecords and builds one list from them. Each input is read whole, its
 * layout is told by its content unless it is given as results, and it goes to the matching reader.
 * Goal-row files are joined with the results file before the vectors of all inputs are
 * concatenated in input order. merge_duplicates then runs over the whole list, so the records of
 * one match from different inputs are either merged into the first record or all marked
 * sources_disagree.
 */
#include "ranking/load.hpp"

#include "ranking/csv.hpp"
#include "ranking/files.hpp"
#include "ranking/international.hpp"
#include "ranking/match_keys.hpp"
#include "ranking/openfootball.hpp"

namespace napinavost::ranking {

namespace {

// Which of the known layouts a file holds, told by its content.
enum class Layout { openfootball, goalscorers, results, unknown };

Layout layout_of(std::string_view text) {
    // Leading whitespace is skipped, and a text that starts with a brace or a bracket is taken as
    // openfootball JSON without looking further.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && (text[start] == '{' || text[start] == '[')) {
        return Layout::openfootball;
    }
    CsvReader reader = csv_reader(text);
    // Only the header row is looked at.
    if (next_row(reader) != CsvStep::row) return Layout::unknown;
    const auto has = [&](std::string_view name) {
        for (std::string_view field : reader.fields) {
            if (field == name) return true;
        }
        return false;
    };
    // A header with home_score but no scorer is the results layout. Any other header with date,
    // home_team and away_team counts as goalscorers, even when other columns are missing, which
    // read_table then reports.
    if (has("home_score") && !has("scorer")) return Layout::results;
    if (has("date") && has("home_team") && has("away_team")) return Layout::goalscorers;
    return Layout::unknown;
}

std::optional<std::string> read_input(const Input& input, std::vector<MatchRecord>& matches,
                                      bool& goal_rows) {
    std::string bytes;
    if (auto error = read_whole_file(input.path, bytes)) return error;
    // The name is a view: for standard input it refers to a constant text, and otherwise it points
    // into input.path, so the inputs must outlive the records.
    const std::string_view name = input_name(input);
    const std::string_view text = without_byte_order_mark(bytes);
    // The results flag overrides detection, so a results input is read as results whatever its
    // header says.
    if (input.results) return read_results(text, name, matches);
    switch (layout_of(text)) {
        case Layout::openfootball:
            return read_openfootball(text, name, matches);
        case Layout::goalscorers:
            // goal_rows tells load_matches to hand this input's vector to join_results.
            goal_rows = true;
            return read_goalscorers(text, name, matches);
        case Layout::results:
            return std::string(name) + ": toto je results.csv, zadajte ho volbou --results";
        case Layout::unknown:
            break;
    }
    return std::string(name) + ": nie je zapasovy JSON openfootball ani goalscorers.csv";
}

// Whether two records of one match tell the same match: the same score and
// the same goal order.
bool agree(const MatchRecord& a, const MatchRecord& b) {
    // Only the side of each goal is compared, not scorers or minutes, so two sources with the same
    // sequence of sides agree even when their minutes differ.
    if (a.score1 != b.score1 || a.score2 != b.score2 || a.goals.size() != b.goals.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.goals.size(); ++i) {
        if (a.goals[i].second_team != b.goals[i].second_team) return false;
    }
    return true;
}

}  // namespace

std::string_view input_name(const Input& input) {
    return input.path == "-" ? std::string_view("standardny vstup") : std::string_view(input.path);
}

std::optional<std::string> load_matches(std::span<const Input> inputs,
                                        std::vector<MatchRecord>& matches) {
    // There is one vector per input, so join_results can work on the goal files and the results
    // file separately, and the vectors' positions in `read` give the input order.
    std::vector<std::vector<MatchRecord>> read(inputs.size());
    std::vector<std::vector<MatchRecord>*> goal_files;
    std::vector<MatchRecord>* results = nullptr;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        bool goal_rows = false;
        if (auto error = read_input(inputs[i], read[i], goal_rows)) return error;
        if (goal_rows) goal_files.push_back(&read[i]);
        // When more than one input is a results file, results points at the last of them.
        if (inputs[i].results) results = &read[i];
    }
    // The join must come before the concatenation: it replaces goal matches in place and removes
    // the taken results rows, so no match appears twice because of the join.
    if (results) join_results(goal_files, *results);
    std::size_t total = 0;
    for (const auto& file : read) total += file.size();
    matches.clear();
    matches.reserve(total);
    for (auto& file : read) {
        for (MatchRecord& match : file) matches.push_back(std::move(match));
        // Frees each input's vector as soon as its records have been moved out.
        file = {};
    }
    merge_duplicates(matches);
    return std::nullopt;
}

void merge_duplicates(std::vector<MatchRecord>& matches) {
    KeyTable table = key_table(matches, matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        MatchRecord& match = matches[i];
        // Skipped records take no part. The first unskipped record of each key goes into the
        // table, and every later record with that key is compared with it.
        if (match.skipped) continue;
        const auto [found, added] = table.insert(static_cast<std::uint32_t>(i));
        if (added) continue;
        MatchRecord& first = matches[*found];
        // Both records get same_as set to the first record's index, so the first record of a group
        // names itself.
        match.same_as = *found;
        first.same_as = *found;
        // Once the first record is marked as disagreeing, every later record with that key is
        // marked too, even one that would agree.
        if (first.skipped == SkipReason::sources_disagree || !agree(first, match)) {
            // Each record of the match names the first, so that every place can be told.
            first.skipped = SkipReason::sources_disagree;
            match.skipped = SkipReason::sources_disagree;
        } else {
            match.merged = true;
        }
    }
    // A record merged before its match turned out to disagree disagrees too.
    for (MatchRecord& match : matches) {
        // For example, take records A, B and C of one match, where B agrees with A but C does not.
        // B was merged before C marked A, so this pass marks B as sources_disagree as well.
        if (match.merged && matches[match.same_as].skipped == SkipReason::sources_disagree) {
            match.merged = false;
            match.skipped = SkipReason::sources_disagree;
        }
    }
}

}  // namespace napinavost::ranking
