#include "ranking/rank_tool.hpp"

#include <cstdio>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/options.hpp"
#include "ranking/platform.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"
#include "ranking/rating/strength.hpp"
#include "ranking/rating/suggestions.hpp"
#include "ranking/reading/load.hpp"
#include "ranking/text.hpp"
#include "ranking/texts.hpp"
#include "ranking/writing/calibration.hpp"
#include "ranking/writing/exports.hpp"
#include "ranking/writing/group_report.hpp"
#include "ranking/writing/picture_files.hpp"
#include "ranking/writing/report.hpp"
#include "ranking/writing/table.hpp"

namespace napinavost::ranking {

namespace {

constexpr int exit_done = 0;
constexpr int exit_file_error = 1;
constexpr int exit_usage = 2;

// Messages name files, options and teams as given: shown, never obeyed.
void print_error(const std::string& message) {
    platform::write_text(stderr, "napinavost-rank: " + terminal_text(message) + "\n");
}

// Each output is made only when it is asked for, and none after a failure.
struct Writer {
    int status = exit_done;

    template <typename MakeContent>
    void file(const std::string& path, MakeContent make_content) {
        if (path.empty() || status != exit_done) return;
        if (auto error = write_whole_file(path, make_content())) fail(*error);
    }
    void pieces(const std::string& path, const TextSource& write_text) {
        if (path.empty() || status != exit_done) return;
        if (auto error = write_file(path, write_text)) fail(*error);
    }
    void fail(const std::string& message) {
        print_error(message);
        status = exit_file_error;
    }
};

// Groups of fewer matches than this say little, and are left out of the table.
constexpr std::size_t table_min_matches = 5;
// Groups with the goal order known for less of their matches with a goal, in
// percent, rest on a part of them, and are left out of the table too.
constexpr std::size_t table_min_coverage = 90;

// Output for programs: the exports, of the matches or of their groups.
void write_for_programs(const Options& options, const Ranking& ranking,
                        const std::vector<MatchRecord>& matches,
                        const std::optional<Groups>& groups, Writer& writer) {
    if (groups) {
        const GroupLimits limits{options.min_matches.value_or(1), options.min_coverage.value_or(0)};
        writer.pieces(options.csv, [&](const TextSink& put) {
            write_group_csv(*groups, ranking, matches, limits, put);
        });
        writer.pieces(options.json, [&](const TextSink& put) {
            write_group_json(*groups, ranking, matches, limits, put);
        });
        return;
    }
    writer.pieces(options.csv, [&](const TextSink& put) { write_csv(ranking, matches, put); });
    writer.pieces(options.json, [&](const TextSink& put) { write_json(ranking, matches, put); });
    writer.pieces(options.course,
                  [&](const TextSink& put) { write_course_csv(ranking, matches, put); });
}

// What a report says was rated, and where its rows' pictures are.
ReportScope report_scope(const Options& options) {
    std::vector<std::string> files;
    for (const Input& input : options.inputs) files.push_back(input.path);
    const std::string pictures =
        options.svg.empty() ? std::string() : picture_folder_link(options.svg, options.html);
    return {files, options.filters, options.top, pictures};
}

// Output for people: the report, the pictures, the table, the skipped matches and the summary.
void write_for_people(const Options& options, const Ranking& ranking,
                      const std::vector<MatchRecord>& matches, const InvalidRecords& invalid,
                      const std::optional<Groups>& groups, Writer& writer) {
    // The limits of the groups shown to people: the table's, the report's and the chart's.
    const GroupLimits limits{options.min_matches.value_or(table_min_matches),
                             options.min_coverage.value_or(table_min_coverage)};
    // The pictures' folder is made first, so that the report may stand in it.
    if (!options.svg.empty() && writer.status == exit_done) {
        if (auto error = groups ? write_group_chart(options.svg, *groups, limits)
                                : write_pictures(options.svg, ranking, matches, options.top)) {
            writer.fail(*error);
        }
    }
    writer.file(options.html, [&] {
        const ReportScope scope = report_scope(options);
        if (groups) return group_report_html(*groups, ranking, matches, scope, limits);
        return report_html(ranking, matches, scope);
    });
    // An export to standard output takes the table's place there.
    if (options.csv != "-" && options.json != "-" && options.html != "-" && options.course != "-") {
        writer.file("-", [&] {
            if (!groups) return ranking_table(ranking, matches, options.top);
            return group_table(*groups, ranking, matches, options.top, limits);
        });
    }
    if (options.verbose) platform::write_text(stderr, skipped_lines(ranking, matches, invalid));
    platform::write_text(stderr, summary_line(ranking.summary));
}

// How well the chances came true, in place of the matches.
void write_calibration(const Options& options, const Calibration& calibration,
                       const Ranking& ranking, const std::vector<MatchRecord>& matches,
                       Writer& writer) {
    writer.pieces(options.csv,
                  [&](const TextSink& put) { write_calibration_csv(calibration, put); });
    writer.pieces(options.json,
                  [&](const TextSink& put) { write_calibration_json(calibration, put); });
    writer.file(options.html, [&] {
        return calibration_html(calibration, ranking, matches, report_scope(options));
    });
    if (options.csv != "-" && options.json != "-" && options.html != "-") {
        writer.file("-", [&] { return calibration_table(calibration); });
    }
}

}  // namespace

int run_rank(int argc, const char* const* argv) {
    platform::prepare_streams();
    remove_temporary_files_when_interrupted();
    const std::vector<std::string> given = platform::arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : given) pointers.push_back(argument.c_str());
    const std::span<const char* const> arguments =
        std::span<const char* const>(pointers).subspan(pointers.empty() ? 0 : 1);
    Options options;
    set_language(language_option(arguments).value_or(language_from_environment()));
    if (auto error = parse_options(arguments, options)) {
        print_error(*error);
        platform::write_text(stderr, phrase(Text::usage_line));
        return exit_usage;
    }
    if (options.help) {
        platform::write_text(stdout, help_text());
        return exit_done;
    }
    if (options.version) {
        platform::write_text(stdout, "napinavost-rank " NAPINAVOST_VERSION "\n");
        return exit_done;
    }

    // The libraries report running out of memory with an exception: it ends
    // the run here, with a message, like any other failure.
    try {
        TeamNames names = built_in_team_names();
        if (!options.aliases.empty()) {
            if (auto error = read_team_names(options.aliases, names)) {
                print_error(*error);
                return exit_file_error;
            }
        }
        TextStore text;
        std::vector<MatchRecord> matches;
        InvalidRecords invalid;
        if (auto error = load_matches(options.inputs, text, matches, names, &invalid)) {
            print_error(*error);
            return exit_file_error;
        }
        const std::vector<std::string> unknown_teams =
            unknown_team_lines(matches, options.filters, names, invalid);
        for (const std::string& line : unknown_teams) print_error(line);
        const Filters filters = with_team_names(options.filters, names);
        std::vector<const char*> results_files;
        for (const Input& input : options.inputs) {
            if (input.kind == InputKind::results) results_files.push_back(input.path.c_str());
        }
        const std::vector<std::optional<Ratings>> ratings = team_ratings(matches, results_files);
        const Model model =
            options.model.value_or(results_files.empty() ? Model::equal : Model::strength);
        const Ranking ranking =
            rank_matches(matches, filters, options.key, {model, ratings}, invalid);
        if (options.calibration) {
            Writer writer;
            write_calibration(options, calibrate(ranking, matches), ranking, matches, writer);
            platform::write_text(stderr, summary_line(ranking.summary));
            return writer.status;
        }
        std::optional<Groups> groups;
        if (options.per != Grouping::none) {
            groups = group_matches(ranking, matches, options.per, filters);
            order_groups(*groups, options.order);
        }
        Writer writer;
        write_for_programs(options, ranking, matches, groups, writer);
        write_for_people(options, ranking, matches, invalid, groups, writer);
        // A mistyped team that leaves nothing to rank fails the run, so that a script notices.
        const bool none_taken = ranking.summary.outside_filters == ranking.summary.read;
        if (!unknown_teams.empty() && none_taken) return exit_file_error;
        return writer.status;
    } catch (const std::bad_alloc&) {
        print_error(std::string(phrase(Text::out_of_memory)));
    } catch (const std::exception& error) {
        print_error(say(Text::library_error, {error.what()}));
    }
    return exit_file_error;
}

}  // namespace napinavost::ranking
