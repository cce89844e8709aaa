/*
 * Turns the command line into Options, guided by one table of declarations that gives each
 * option's names, the name of its value, its help line and the setter that checks and stores the
 * value. parse_options walks the arguments in order: plain arguments become match inputs, and
 * options take their value after '=' or from the next argument. Each setter returns a message in
 * place of storing when the value is bad, and the first error ends parsing. Once every argument is
 * read, the rules over several options run in a fixed order. language_option reads --lang before
 * parsing starts, and help_text lays out the help from the same table.
 */
#include "ranking/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "ranking/files.hpp"
#include "ranking/text.hpp"

namespace napinavost::ranking {

namespace {

using Setter = std::optional<std::string> (*)(Options&, const std::string&);

// Text::count is the marker for an option that takes no value; same_line reuses it, which works
// because one is only compared with a declaration's value and the other only with its help.
constexpr Text flag = Text::count;
// The help of an option that shares the line of the option before it.
constexpr Text same_line = Text::count;

// One option: its names, the name of its value (`flag` for none), its line
// of help, and what it sets. Parsed by hand: the library at hand spoke its
// own language in its messages and laid out its help its own way.
struct OptionDeclaration {
    // Empty when the option has only a long form; find_option skips empty short names, so an
    // argument can never match one.
    std::string_view short_name;
    std::string_view long_name;
    // Names the value in help and in error messages through phrase(); `flag` means the parser
    // refuses "=value" and hands the setter an empty string.
    Text value;
    // same_line joins this option's names to the previous help line, so the first declaration in
    // the table must not use it.
    Text help;
    // Called with the value after the parser has already refused an empty one; it returns nullopt
    // on success or the message to show.
    Setter set;
};

// Options that only keep their text, or only say they were given.
template <std::string Options::*field>
std::optional<std::string> set_text(Options& options, const std::string& value) {
    // The value is stored as given. Because empty values never reach a setter, an empty field
    // means the option was not given, and text_outputs and the rules depend on that.
    options.*field = value;
    return std::nullopt;
}

template <bool Options::*field>
std::optional<std::string> set_flag(Options& options, const std::string&) {
    // The value is ignored; giving a flag only sets its field to true.
    options.*field = true;
    return std::nullopt;
}

std::optional<std::size_t> count_of(const std::string& value) {
    std::size_t count = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), count);
    // from_chars on an unsigned type accepts only digits, so "-3" and " 3" fail, overflow fails
    // with result_out_of_range, and the end check refuses trailing text such as "12x". "007" gives
    // 7.
    if (value.empty() || parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size()) {
        return std::nullopt;
    }
    return count;
}

// A date, a month or a year as the first or the last day it covers.
std::optional<std::string> calendar_bound(const std::string& value, bool last) {
    // A full date is kept as it is. "2020" becomes "2020-01-01" or "2020-12-31", and "2020-02"
    // becomes "2020-02-01" or, going to the end of the month, "2020-02-29".
    if (is_date(value)) return value;
    const bool year = value.size() == 4;
    const bool month = value.size() == 7 && value[4] == '-';
    if (!year && !month) return std::nullopt;
    const std::string first_day = value + (year ? "-01-01" : "-01");
    // Testing the first day checks the year's and month's digits in one step: "20x0" or "2020-13"
    // produce no date and are refused.
    if (!is_date(first_day)) return std::nullopt;
    if (!last) return first_day;
    if (year) return value + "-12-31";
    // The longest day that is a real date ends the month: 31, 30 or 29. For "2021-02" none of them
    // fits, so the month ends on the 28th. Every bound is in YYYY-MM-DD form, and from_before_to
    // compares bounds as plain text.
    for (const char* day : {"-31", "-30", "-29"}) {
        if (is_date(value + day)) return value + day;
    }
    return value + "-28";
}

std::optional<std::string> set_bound(std::string& field, std::string_view name,
                                     const std::string& value, bool last) {
    const auto bound = calendar_bound(value, last);
    // The message names the option and quotes the value as it was typed.
    if (!bound) return say(Text::bad_date, {name, ranking::quoted(value)});
    field = *bound;
    return std::nullopt;
}

std::optional<std::string> set_count(std::size_t& field, std::string_view name,
                                     const std::string& value) {
    const auto count = count_of(value);
    if (!count) return say(Text::bad_count, {name, ranking::quoted(value)});
    field = *count;
    return std::nullopt;
}

// One of a few choices, by the name the command line gives it.
template <typename Choice, std::size_t count>
std::optional<std::string> set_choice(Choice& field, const Choice (&choices)[count],
                                      std::string_view (*name_of)(Choice), Text error,
                                      const std::string& value) {
    for (const Choice choice : choices) {
        // Choices are matched ignoring ASCII case, so "Year" and "YEAR" pick the same choice; the
        // first choice in table order that matches wins.
        if (same_ignoring_ascii_case(value, name_of(choice))) {
            field = choice;
            return std::nullopt;
        }
    }
    return say(error, {ranking::quoted(value)});
}

// Unlike set_choice, language names must match exactly in lower case.
std::optional<Language> language_named(std::string_view value) {
    if (value == "en") return Language::en;
    if (value == "sk") return Language::sk;
    return std::nullopt;
}

// The table's order is the order of the help lines. find_option returns the first declaration
// whose name matches.
constexpr OptionDeclaration option_declarations[] = {
    {"", "--results", Text::value_file, Text::help_results,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         // Plain arguments add inputs of kind matches, while this option adds results.
         // needs_a_match_file still requires at least one matches input.
         o.inputs.push_back({v, InputKind::results});
         return std::nullopt;
     }},
    {"", "--team", Text::value_name, Text::help_team,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         // The name is stored trimmed, so a name made only of white space is refused as empty.
         const std::string_view name = trimmed_name(v);
         if (name.empty())
             return say(Text::option_empty_value, {"--team", phrase(Text::value_name)});
         o.filters.teams.emplace_back(name);
         return std::nullopt;
     }},
    {"", "--aliases", Text::value_file, Text::help_aliases, set_text<&Options::aliases>},
    {"", "--head-to-head", flag, Text::help_head_to_head,
     [](Options& o, const std::string&) -> std::optional<std::string> {
         o.filters.head_to_head = true;
         return std::nullopt;
     }},
    {"", "--competition", Text::value_text, Text::help_competition,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.filters.competitions.push_back(v);
         return std::nullopt;
     }},
    {"", "--not-competition", Text::value_text, Text::help_not_competition,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.filters.not_competitions.push_back(v);
         return std::nullopt;
     }},
    {"", "--from", Text::value_date, Text::help_from,
     [](Options& o, const std::string& v) {
         // --from takes the first day its value covers and --to the last, so "--from 2020 --to
         // 2020" spans the whole year.
         return set_bound(o.filters.from, "--from", v, false);
     }},
    {"", "--to", Text::value_date, same_line,
     [](Options& o, const std::string& v) { return set_bound(o.filters.to, "--to", v, true); }},
    {"", "--year", Text::value_year, Text::help_year,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         const auto first = calendar_bound(v, false);
         // A year must be exactly four characters, since calendar_bound also accepts months and
         // dates. If the first day exists, the year is valid and "-12-31" exists too, so
         // dereferencing the last bound cannot fail.
         if (v.size() != 4 || !first) return say(Text::bad_year, {ranking::quoted(v)});
         o.filters.from = *first;
         o.filters.to = *calendar_bound(v, true);
         return std::nullopt;
     }},
    {"", "--min-goals", Text::value_count, Text::help_min_goals,
     [](Options& o, const std::string& v) {
         return set_count(o.filters.min_goals, "--min-goals", v);
     }},
    {"", "--exact-only", flag, Text::help_exact_only,
     [](Options& o, const std::string&) -> std::optional<std::string> {
         o.filters.exact_only = true;
         return std::nullopt;
     }},
    {"", "--by", Text::value_key, Text::help_by,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         const auto key = key_named(v);
         // The message lists the valid keys, with the last one joined by the phrase for
         // key_list_last.
         if (!key)
             return say(Text::bad_key, {key_list(phrase(Text::key_list_last)), ranking::quoted(v)});
         o.key = *key;
         return std::nullopt;
     }},
    {"", "--per", Text::value_group, Text::help_per,
     [](Options& o, const std::string& v) {
         return set_choice(o.per, groupings, grouping_name, Text::bad_group, v);
     }},
    {"", "--order", Text::value_order, Text::help_order,
     [](Options& o, const std::string& v) {
         return set_choice(o.order, group_orders, group_order_name, Text::bad_order, v);
     }},
    {"", "--min-matches", Text::value_count, Text::help_min_matches,
     [](Options& o, const std::string& v) {
         // emplace() sets the optional before the count is read; it marks that --min-matches was
         // given, which min_matches_with_groups checks. A bad count ends parsing at once, so the
         // value left in it is never used.
         return set_count(o.min_matches.emplace(), "--min-matches", v);
     }},
    {"", "--min-coverage", Text::value_count, Text::help_min_coverage,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         const auto percent = count_of(v);
         // A whole percentage from 0 to 100. "101" or "50%" is refused.
         if (!percent || *percent > 100) return say(Text::bad_percent, {"--min-coverage", v});
         o.min_coverage = *percent;
         return std::nullopt;
     }},
    {"", "--model", Text::value_model, Text::help_model,
     [](Options& o, const std::string& v) {
         // emplace() likewise records that --model was given, whatever choice then fills it.
         return set_choice(o.model.emplace(), models, model_name, Text::bad_model, v);
     }},
    {"", "--calibration", flag, same_line, set_flag<&Options::calibration>},
    {"", "--top", Text::value_count, Text::help_top,
     [](Options& o, const std::string& v) { return set_count(o.top, "--top", v); }},
    {"", "--csv", Text::value_file, Text::help_csv, set_text<&Options::csv>},
    {"", "--json", Text::value_file, Text::help_json, set_text<&Options::json>},
    {"", "--svg", Text::value_folder, Text::help_svg,
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         // A folder of pictures cannot be standard output, so "-" is refused here and not by a
         // later rule.
         if (v == "-") return say(Text::bad_folder);
         o.svg = v;
         return std::nullopt;
     }},
    {"", "--html", Text::value_file, Text::help_html, set_text<&Options::html>},
    {"", "--course", Text::value_file, Text::help_course, set_text<&Options::course>},
    // The language is taken before the rest is read (language_option); here it is only checked.
    {"", "--lang", Text::value_language, Text::help_lang,
     [](Options&, const std::string& v) -> std::optional<std::string> {
         // Only checked here; the language in use was already chosen by language_option.
         if (!language_named(v)) return say(Text::bad_language, {ranking::quoted(v)});
         return std::nullopt;
     }},
    {"-v", "--verbose", flag, Text::help_verbose, set_flag<&Options::verbose>},
    {"-h", "--help", flag, Text::help_help, set_flag<&Options::help>},
    {"", "--version", flag, same_line, set_flag<&Options::version>},
};

// Teams and competitions are many; any other value given twice is a mistake, not a choice.
bool repeatable(const OptionDeclaration& option) {
    // This applies only to options that take a value; parse_options lets flags repeat freely.
    return option.long_name == "--team" || option.long_name == "--competition" ||
           option.long_name == "--not-competition";
}

const OptionDeclaration* find_option(std::string_view name) {
    for (const OptionDeclaration& option : option_declarations) {
        // "-h" and "--help" both find the same declaration.
        if (name == option.long_name || (!option.short_name.empty() && name == option.short_name)) {
            return &option;
        }
    }
    return nullptr;
}

// The message for a name that is no option, with the option it comes closest
// to, if any is close.
std::string unknown_option(const std::string& name) {
    std::vector<std::string_view> names;
    // Only long names are offered as suggestions, and closest_names is asked for at most one.
    for (const OptionDeclaration& option : option_declarations) names.push_back(option.long_name);
    const std::vector<std::string_view> closest =
        closest_names(name, names, Closeness::whole_name, 1);
    if (closest.empty()) return say(Text::unknown_option, {ranking::quoted(name)});
    return say(Text::unknown_option_closest, {ranking::quoted(name), closest.front()});
}

// The options as read, and which of them were given.
struct Call {
    // Both members refer to parse_options' locals, so a Call is valid only while the rules run.
    const Options& options;
    const std::vector<const OptionDeclaration*>& given;

    // Compares long names only; this works for short forms too, because `given` holds declarations
    // and not the typed text, so "-v" counts as "--verbose".
    bool was_given(std::string_view name) const {
        return std::any_of(given.begin(), given.end(), [&](const OptionDeclaration* option) {
            return option->long_name == name;
        });
    }
};

// A rule for options together: the message when the call breaks it.
using Rule = std::optional<std::string> (*)(const Call&);

std::optional<std::string> needs_a_match_file(const Call& call) {
    const std::vector<Input>& inputs = call.options.inputs;
    const bool any = std::any_of(inputs.begin(), inputs.end(), [](const Input& input) {
        return input.kind == InputKind::matches;
    });
    if (!any) return say(Text::no_match_file);
    return std::nullopt;
}

std::optional<std::string> year_or_dates(const Call& call) {
    // --year already sets both bounds, so combining it with --from or --to is refused. When both
    // are given, --from is the one named.
    if (!call.was_given("--year")) return std::nullopt;
    for (const char* other : {"--from", "--to"}) {
        if (call.was_given(other)) return say(Text::year_with_dates, {other});
    }
    return std::nullopt;
}

std::optional<std::string> from_before_to(const Call& call) {
    const Filters& filters = call.options.filters;
    // Plain string comparison orders dates correctly because both are in YYYY-MM-DD form:
    // "2021-01-01" > "2020-12-31".
    if (!filters.from.empty() && !filters.to.empty() && filters.from > filters.to) {
        return say(Text::from_after_to, {filters.from, filters.to});
    }
    return std::nullopt;
}

std::optional<std::string> head_to_head_of_two_teams(const Call& call) {
    const Filters& filters = call.options.filters;
    if (!filters.head_to_head) return std::nullopt;
    std::vector<std::string> distinct;
    // Names are folded to one case and deduplicated, so "--team Slovakia --team SLOVAKIA" counts
    // as one team and is refused.
    for (const std::string& team : filters.teams) distinct.push_back(ascii_folded(team));
    std::sort(distinct.begin(), distinct.end());
    if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 2) {
        return say(Text::head_to_head_needs_teams);
    }
    return std::nullopt;
}

std::optional<std::string> min_matches_with_groups(const Call& call) {
    if (call.options.min_matches && call.options.per == Grouping::none) {
        return say(Text::min_matches_without_per);
    }
    return std::nullopt;
}

// The calibration takes the place of the matches and their groups.
std::optional<std::string> calibration_alone(const Call& call) {
    if (!call.options.calibration) return std::nullopt;
    // The first of these options found is the one the message names.
    for (const char* other : {"--per", "--svg", "--course"}) {
        if (call.was_given(other)) return say(Text::calibration_alone, {other});
    }
    return std::nullopt;
}

std::optional<std::string> groups_without_course(const Call& call) {
    const Options& options = call.options;
    if (options.per == Grouping::none) {
        // Without --per there are no groups to order.
        if (call.was_given("--order")) return say(Text::order_without_per);
        return std::nullopt;
    }
    // The report and the pictures' folder take the groups' chart; the course is the matches'.
    if (!options.course.empty()) return say(Text::per_without_pictures, {"--course"});
    return std::nullopt;
}

// The files written of a single text, by their options.
std::array<std::pair<const char*, const std::string*>, 4> text_outputs(const Options& options) {
    // This order decides which pair of options the clash messages name, and which option
    // outputs_not_over_inputs reports.
    return {{{"--csv", &options.csv},
             {"--json", &options.json},
             {"--html", &options.html},
             {"--course", &options.course}}};
}

std::optional<std::string> outputs_apart(const Call& call) {
    const auto outputs = text_outputs(call.options);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const std::string& a = *outputs[i].second;
            const std::string& b = *outputs[j].second;
            // An empty path means the export was not asked for.
            if (a.empty() || b.empty()) continue;
            if (a == "-" && b == "-") {
                return say(Text::both_to_standard_output, {outputs[i].first, outputs[j].first});
            }
            // Paths are compared by what written_file makes of them, not as typed.
            if (written_file(a) == written_file(b)) {
                return say(Text::same_output_file, {outputs[i].first, outputs[j].first, b});
            }
        }
    }
    return std::nullopt;
}

// An export over a file it reads would lose the data to its own result.
std::optional<std::string> outputs_not_over_inputs(const Call& call) {
    for (const Input& input : call.options.inputs) {
        // Standard input cannot be overwritten by a file, and outputs to "-" are skipped below for
        // the same reason.
        if (input.path == "-") continue;
        for (const auto& [option, path] : text_outputs(call.options)) {
            if (!path->empty() && *path != "-" && written_file(*path) == written_file(input.path)) {
                return say(Text::output_over_input, {option, input.path});
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> standard_input_once(const Call& call) {
    const std::vector<Input>& inputs = call.options.inputs;
    // Counts "-" across all inputs, both plain arguments and those given by --results.
    const auto from_input = std::count_if(inputs.begin(), inputs.end(),
                                          [](const Input& input) { return input.path == "-"; });
    if (from_input > 1) return say(Text::standard_input_twice);
    return std::nullopt;
}

// What the options ask for together, once each has been read; the first rule
// broken, in this order, is the one reported.
constexpr Rule rules_together[] = {
    needs_a_match_file,         // a file of matches among the inputs
    year_or_dates,              // --year, or --from and --to
    from_before_to,             // dates in their order
    head_to_head_of_two_teams,  // two teams to meet
    min_matches_with_groups,    // --min-matches only with --per
    calibration_alone,          // the calibration in place of the matches
    groups_without_course,      // no course of groups
    outputs_apart,              // each export to a file of its own
    outputs_not_over_inputs,    // no export over the data it reads
    standard_input_once,        // standard input read once
};

}  // namespace

// Fills `options` while reading and returns the first error; on an error, `options` may be left
// partly filled.
std::optional<std::string> parse_options(std::span<const char* const> arguments, Options& options) {
    std::vector<const OptionDeclaration*> given;
    bool only_files = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        // After "--", every argument is a file, even one that starts with '-'. "-" on its own is
        // standard input and is never an option.
        if (only_files || argument == "-" || !argument.starts_with('-')) {
            options.inputs.push_back({argument, InputKind::matches});
            continue;
        }
        if (argument == "--") {
            only_files = true;
            continue;
        }
        // Only long options may carry "=value": "--top=10" splits into "--top" and "10", while
        // "-v=1" is looked up whole and reported as unknown.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string name = argument.substr(0, equals);
        const OptionDeclaration* option = find_option(name);
        if (!option) return unknown_option(name);
        const bool takes_value = option->value != flag;
        std::string value;
        if (!takes_value) {
            if (equals != argument.npos) return say(Text::option_without_value, {name});
        } else if (equals != argument.npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it starts with '-': in "--top --csv", "--csv"
            // becomes --top's value, and the count check then refuses it.
            value = arguments[++i];
        } else {
            return say(Text::option_missing_value, {name, phrase(option->value)});
        }
        // "--top=" and an empty next argument are both refused before the setter runs.
        if (takes_value && value.empty()) {
            return say(Text::option_empty_value, {name, phrase(option->value)});
        }
        const bool repeated = std::find(given.begin(), given.end(), option) != given.end();
        // The search runs before this option is added to `given`, so the first use never counts as
        // a repeat.
        if (repeated && takes_value && !repeatable(*option)) {
            return say(Text::option_repeated, {option->long_name});
        }
        given.push_back(option);
        // The option is recorded in `given` before its setter runs, so the rules see every option
        // that was read.
        if (auto error = option->set(options, value)) return error;
    }
    // Help and version skip the rules, so "--help" works without any match file.
    if (options.help || options.version) return std::nullopt;
    const Call call{options, given};
    for (const Rule rule : rules_together) {
        if (auto error = rule(call)) return error;
    }
    return std::nullopt;
}

// Runs on the raw arguments before parse_options, so messages can already use the chosen language.
// The first --lang wins, scanning stops at "--", and an unknown value gives nullopt and is
// reported later by the table's setter.
std::optional<Language> language_option(std::span<const char* const> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") break;
        // Seven is the length of "--lang=".
        if (argument.starts_with("--lang=")) return language_named(argument.substr(7));
        if (argument == "--lang" && i + 1 < arguments.size()) {
            return language_named(arguments[i + 1]);
        }
    }
    return std::nullopt;
}

std::string help_text() {
    const auto names = [](const OptionDeclaration& option) {
        // Gives "-v, --verbose" for an option with both names, or "--top" followed by its value's
        // name for one that takes a value.
        std::string text = option.short_name.empty() ? "" : std::string(option.short_name) + ", ";
        text += option.long_name;
        if (option.value != flag) text += " " + std::string(phrase(option.value));
        return text;
    };
    // Each line: its options' names and their help.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const OptionDeclaration& option : option_declarations) {
        if (option.help == same_line) {
            // Options marked same_line, such as --to after --from, share the previous option's
            // help line.
            lines.back().first += ", " + names(option);
            continue;
        }
        // The keys are listed as their table names them.
        lines.emplace_back(names(option), option.help == Text::help_by
                                              ? say(Text::help_by, {key_list(", ")})
                                              : std::string(phrase(option.help)));
    }
    std::size_t width = 0;
    // The help column starts two spaces past the widest names column, so every help text lines up.
    for (const auto& line : lines) width = std::max(width, line.first.size());
    std::string text(phrase(Text::usage_line));
    text += phrase(Text::help_intro);
    for (const auto& [left, help] : lines) {
        text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
    }
    text += phrase(Text::help_outro);
    return text;
}

}  // namespace napinavost::ranking
