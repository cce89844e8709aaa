/*
 * Holds every text the program shows, in English and in Slovak, and hands out the one for the
 * chosen language. A Text value indexes the wordings table directly. Two compile-time checks keep
 * that sound: the table has one row per Text, and each row sits at the index of its own id. The
 * chosen language is one shared variable that stays English until set_language changes it. Callers
 * therefore pick the language first, for example with language_from_environment, and then call
 * phrase for a fixed text or say to fill a pattern's {} slots in order.
 */
#include "ranking/texts.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include "ranking/platform.hpp"

namespace napinavost::ranking {

namespace {

// One row of the table: the Text it belongs to and its two wordings. Both wordings point at string
// literals, so they stay valid for the whole run.
struct Wording {
    // Must equal the row's position in wordings, because phrase uses the id as an array index;
    // in_order checks this.
    Text id;
    // Patterns with {} are filled by say strictly left to right, so both wordings of one id need
    // the same number of {} slots in the same order of meaning.
    std::string_view en;
    std::string_view sk;  // plain ASCII, as the console program writes Slovak
};

using enum Text;

// Every text in both languages, side by side so that neither is forgotten.
constexpr Wording wordings[] = {
    {standard_input, "standard input", "standardny vstup"},
    {standard_output, "standard output", "standardny vystup"},
    {usage_line, "Usage: napinavost-rank [options] FILE...\n",
     "Pouzitie: napinavost-rank [volby] SUBOR...\n"},
    {help_intro,
     "Ranks matches by the index (goal order) or a measure in play, best first.\n"
     "FILE: openfootball JSON, goalscorers.csv; - standard input, -- ends options.\n",
     "Zoradi zapasy podla indexu (poradie golov) alebo miery v hre, najlepsie prve.\n"
     "SUBOR: JSON openfootball, goalscorers.csv; - standardny vstup, -- konci volby.\n"},
    {help_outro,
     "The table goes to standard output, the summary to standard error. Exit status:\n"
     "0 done, 1 a file failed or no match of a --team at all, 2 wrong call.\n",
     "Tabulka ide na standardny vystup, suhrn na chybovy. Navratovy kod: 0 hotovo,\n"
     "1 chyba suboru alebo ziadny zapas timu z --team, 2 chybne volanie.\n"},
    {value_file, "FILE", "SUBOR"},
    {value_name, "NAME", "MENO"},
    {value_date, "DATE", "DATUM"},
    {value_key, "KEY", "KLUC"},
    {value_count, "N", "N"},
    {value_folder, "DIR", "PRIECINOK"},
    {value_text, "TEXT", "TEXT"},
    {value_year, "YYYY", "RRRR"},
    {value_group, "GROUP", "SKUPINA"},
    {value_language, "LANG", "JAZYK"},
    {help_results, "results.csv: scores, tournaments, goalless matches",
     "results.csv: skore, turnaje, zapasy bez golov"},
    {help_team, "only matches of team NAME (repeatable, any case)",
     "len zapasy timu MENO (aj viackrat, hocijake pismena)"},
    {help_aliases, "more team names, rows name,stands_for[,from,to]",
     "dalsie mena timov, riadky name,stands_for[,from,to]"},
    {help_head_to_head, "only matches between two of the --team teams",
     "len vzajomne zapasy timov z --team"},
    {help_competition, "only competitions containing TEXT, =TEXT whole name",
     "len sutaze s TEXT v nazve, =TEXT cely nazov"},
    {help_from, "only matches in dates (YYYY-MM-DD, YYYY-MM, YYYY)",
     "len zapasy v datumoch (RRRR-MM-DD, RRRR-MM, RRRR)"},
    {help_year, "only matches of the year YYYY", "len zapasy roka RRRR"},
    {help_min_goals, "only matches with at least N goals", "len zapasy s aspon N golmi"},
    {help_exact_only, "leave out matches whose goal order is uncertain",
     "bez zapasov s neistym poradim golov"},
    {help_by, "rank by {}", "podla {}"},
    {help_per, "a row per team, competition or year, not per match",
     "riadok za tim, sutaz alebo rok namiesto zapasov"},
    {help_min_matches, "only --per groups of N matches or more (table: 5)",
     "len skupiny --per s aspon N zapasmi (tabulka: 5)"},
    {help_min_coverage, "only groups with N % of goal orders known (table 90)",
     "len skupiny so znamym poradim N % golov (tab.: 90)"},
    {help_top, "table of the first N (default 20, 0 all)",
     "tabulka prvych N zapasov (predvolene 20, 0 vsetky)"},
    {help_csv, "ranked matches or groups as CSV (- standard output)",
     "hodnotene zapasy alebo skupiny do CSV (- na vystup)"},
    {help_json, "ranked matches or groups as JSON (- standard output)",
     "hodnotene zapasy alebo skupiny do JSON (- na vystup)"},
    {help_svg, "an SVG picture of each match of the table into DIR",
     "obrazok SVG kazdeho zapasu tabulky do PRIECINKA"},
    {help_html, "an HTML report: a table to search and sort, pictures",
     "sprava HTML: tabulka na hladanie, triedenie, obrazky"},
    {help_lang, "en or sk (else as LC_ALL, LC_MESSAGES, LANG say)",
     "en alebo sk (inak podla LC_ALL, LC_MESSAGES, LANG)"},
    {help_verbose, "skipped, merged matches and unreadable minutes told",
     "vynechane, zlucene zapasy a necitatelne minuty"},
    {help_help, "this text, or the program's version", "tento text alebo verzia programu"},
    {bad_date, "{}: a date is YYYY-MM-DD, YYYY-MM or YYYY and in the calendar, not {}",
     "{}: datum ma tvar RRRR-MM-DD, RRRR-MM alebo RRRR a musi existovat v kalendari, nie {}"},
    {bad_year, "--year: expected a year YYYY, not {}", "--year: cakam rok RRRR, nie {}"},
    {bad_key, "--by: expected {}, not {}", "--by: cakam {}, nie {}"},
    {bad_count, "{}: expected a whole number 0 or greater, not {}",
     "{}: cakam cele cislo 0 alebo vacsie, nie {}"},
    {bad_percent, "{}: expected a whole number from 0 to 100, not {}",
     "{}: cakam cele cislo od 0 do 100, nie {}"},
    {bad_team_name_row,
     "{}: a row of team names is name,stands_for[,from,to], with dates YYYY-MM-DD, from before to",
     "{}: riadok mien timov je name,stands_for[,from,to], datumy RRRR-MM-DD, from pred to"},
    {bad_folder, "--svg: expected a folder, not -", "--svg: cakam priecinok, nie -"},
    {bad_group, "--per: expected team, competition or year, not {}",
     "--per: cakam team, competition alebo year, nie {}"},
    {bad_language, "--lang: expected en or sk, not {}", "--lang: cakam en alebo sk, nie {}"},
    {unknown_option, "unknown option: {}", "neznama volba: {}"},
    {unknown_option_closest, "unknown option: {}; did you mean {}?",
     "neznama volba: {}; mysleli ste {}?"},
    {option_without_value, "{}: the option takes no value", "{}: volba nema hodnotu"},
    {option_missing_value, "{}: {} is missing", "{}: chyba {}"},
    {option_empty_value, "{}: empty value, expected {}", "{}: prazdna hodnota, cakam {}"},
    {option_repeated, "{}: the option is given more than once", "{}: volba je zadana viackrat"},
    {no_match_file, "no FILE of matches", "chyba SUBOR so zapasmi"},
    {from_after_to, "--from {} is later than --to {}", "--from {} je neskor ako --to {}"},
    {year_with_dates, "--year and {} cannot be given together",
     "--year a {} sa nedaju zadat spolu"},
    {head_to_head_needs_teams, "--head-to-head needs two teams or more with --team",
     "--head-to-head potrebuje aspon dva timy z --team"},
    {per_without_pictures, "--per gives groups, not matches: {} draws matches",
     "--per dava skupiny, nie zapasy: {} kresli zapasy"},
    {min_matches_without_per, "--min-matches counts the matches of a group of --per",
     "--min-matches pocita zapasy skupiny z --per"},
    {both_to_standard_output, "{} and {} cannot both go to standard output",
     "{} a {} nemozu ist oba na standardny vystup"},
    {same_output_file, "{} and {} name the same file {}", "{} a {} mieria na ten isty subor {}"},
    {output_over_input, "{} would overwrite the input file {}", "{} by prepisal vstupny subor {}"},
    {standard_input_twice, "standard input (-) can be read only once",
     "standardny vstup (-) sa da citat len raz"},
    {out_of_memory, "out of memory", "nedostatok pamate"},
    {library_error, "error: {}", "chyba: {}"},
    {unknown_team, "no match of a team named \"{}\", nor of a similar name",
     "ziadny zapas timu \"{}\" ani podobneho mena"},
    {unknown_team_closest, "no match of a team named \"{}\"; closest: {}",
     "ziadny zapas timu \"{}\"; najblizsie: {}"},
    {results_as_matches, "{}: this is results.csv, give it with --results",
     "{}: toto je results.csv, zadajte ho volbou --results"},
    {unknown_layout, "{}: neither openfootball match JSON nor goalscorers.csv",
     "{}: nie je zapasovy JSON openfootball ani goalscorers.csv"},
    {invalid_json, "{}: invalid JSON: {}", "{}: chybny JSON: {}"},
    {invalid_json_at, "{}:{}: invalid JSON: {}", "{}:{}: chybny JSON: {}"},
    {nested_too_deep, "{}:{}: invalid JSON: nested more than {} deep",
     "{}:{}: chybny JSON: vnorenie hlbsie ako {}"},
    {not_openfootball,
     "{}: not an openfootball match file (an object with \"matches\" or \"rounds\")",
     "{}: nie je subor zapasov openfootball (objekt s \"matches\" alebo \"rounds\")"},
    {matches_not_list, "{}: \"matches\" is not a list", "{}: \"matches\" nie je zoznam"},
    {rounds_not_list, "{}: \"rounds\" is not a list", "{}: \"rounds\" nie je zoznam"},
    {round_without_matches, "{}: round {} has no \"matches\" list",
     "{}: kolo {} nema zoznam \"matches\""},
    {kind_null, "null", "null"},
    {kind_boolean, "boolean", "pravdivostna hodnota"},
    {kind_text, "text", "text"},
    {kind_list, "list", "zoznam"},
    {kind_object, "object", "objekt"},
    {kind_number, "number", "cislo"},
    {object_without_name, "object without a name", "objekt bez nazvu"},
    {list_item, "item {}", "polozka {}"},
    {value_of_kind, "{} {}", "{} {}"},
    {field_match, "match", "zapas"},
    {field_missing, "missing", "chyba"},
    {same_team_twice, "the same team as team1", "rovnaky tim ako team1"},
    {score_without_list, "{} without goal lists, more than {}",
     "{} bez zoznamu golov, viac ako {}"},
    {unterminated_quotes, "{}: unterminated quotes", "{}: neukoncene uvodzovky"},
    {empty_file, "{}: empty file, no header", "{}: prazdny subor, chyba hlavicka"},
    {column_missing, "{}: the header lacks the column {}", "{}: v hlavicke chyba stlpec {}"},
    {row_width, "{}: the row has {} fields, the header {}", "{}: riadok ma {} poli, hlavicka {}"},
    {cannot_write, "cannot be written", "neda sa zapisat"},
    {write_failed, "writing failed", "zapis zlyhal"},
    {cannot_open, "cannot be opened", "neda sa otvorit"},
    {cannot_read, "cannot be read", "neda sa citat"},
    {read_failed, "reading failed", "citanie zlyhalo"},
    {folder_not_made, "folder cannot be made", "priecinok sa neda vytvorit"},
    {folder_not_read, "folder cannot be read", "priecinok sa neda citat"},
    {old_picture_kept, "old picture cannot be removed", "stary obrazok sa neda odstranit"},
    {place_in_json, "{}, match {}", "{}, zapas {}"},
    {reason_invalid_match, "invalid match data", "chybne udaje zapasu"},
    {reason_ambiguous_match, "ambiguous match", "nejednoznacny zapas"},
    {reason_no_score, "no score", "bez skore"},
    {reason_team_not_in_match, "goal for a team not in the match", "gol timu mimo zapasu"},
    {reason_no_goal_order, "no goal order", "bez poradia golov"},
    {reason_goals_do_not_match_score, "goals do not match the score", "goly nesedia so skore"},
    {reason_goal_without_time, "goal without time", "gol bez casu"},
    {reason_sources_disagree, "sources disagree", "zdroje sa nezhoduju"},
    {key_index, "Index (goal order)", "Index (poradie golov)"},
    {key_suspense, "Suspense (in play)", "Napatie (v hre)"},
    {key_surprise, "Surprise", "Prekvapenie"},
    {key_comeback, "Comeback", "Obrat"},
    {key_list_last, " or ", " alebo "},
    {no_rated_match, "No rated match.", "Ziadny hodnoteny zapas."},
    {column_rank, "Rank", "Por."},
    {column_date, "Date", "Datum"},
    {column_match, "Match", "Zapas"},
    {column_competition, "Competition", "Sutaz"},
    {column_score, "Score", "Skore"},
    {column_matches, "Matches", "Zapasy"},
    {column_key_matches, "Key on", "Kluc z"},
    {column_coverage, "Coverage", "Pokrytie"},
    {column_team, "Team", "Tim"},
    {column_year, "Year", "Rok"},
    {mean_index, "Mean index (goal order)", "Priemerny index (poradie golov)"},
    {mean_suspense, "Mean suspense (in play)", "Priemerne napatie (v hre)"},
    {mean_surprise, "Mean surprise", "Priemerne prekvapenie"},
    {mean_comeback, "Mean comeback", "Priemerny obrat"},
    {column_lead_change_share, "With lead change", "So zmenou vedenia"},
    {column_lead_changes, "Lead changes", "Zmeny vedenia"},
    {column_course, "Score path", "Cesta skore"},
    {top_index, "Most suspenseful match (goal order)", "Najnapinavejsi zapas (poradie golov)"},
    {top_suspense, "Most suspenseful match (in play)", "Najnapinavejsi zapas (v hre)"},
    {top_surprise, "Most surprising match", "Najprekvapivejsi zapas"},
    {top_comeback, "Biggest comeback", "Najvacsi obrat"},
    {more_rows, "... and {} more (all: --top 0)", "... a dalsich {} (vsetky: --top 0)"},
    {order_uncertain, "the order of some goals is uncertain",
     "poradie niektorych golov nie je iste"},
    {no_group, "No group.", "Ziadna skupina."},
    {groups_hidden, "Groups not shown, with fewer than {} matches: {} (--min-matches)",
     "Skryte skupiny s menej ako {} zapasmi: {} (--min-matches)"},
    {groups_low_coverage,
     "Groups not shown, with the goal order known for less than {} % of their matches with goals: "
     "{} (--min-coverage)",
     "Skryte skupiny so znamym poradim golov v menej ako {} % zapasov s golmi: {} "
     "(--min-coverage)"},
    {no_competition, "(no competition)", "(bez sutaze)"},
    {summary_matches, "matches: {}", "zapasy: {}"},
    {summary_matches_sentence, "Matches: {}", "Zapasy: {}"},
    {summary_outside_filters, ", outside the filters: {}", ", mimo filtra: {}"},
    {summary_rated, ", rated: {}", ", hodnotene: {}"},
    {summary_without_minutes, ", without goal minutes: {}", ", bez minut golov: {}"},
    {summary_duplicates, ", merged duplicates: {}", ", zlucene duplicity: {}"},
    {summary_turned_and_renamed, " (turned round: {}, under other names: {})",
     " (otocene: {}, pod inymi menami: {})"},
    {summary_skipped, ", skipped: {}", ", vynechane: {}"},
    {summary_ranked_by, ", ranked by: {}", ", poradie podla: {}"},
    {line_skipped, "skipped {}: {}", "vynechany {}: {}"},
    {line_merged, "merged {}: the same match as {}", "zluceny {}: rovnaky zapas ako {}"},
    {line_goal_rows, ", goals {}", ", goly {}"},
    {line_also, " (also {})", " (aj {})"},
    {unknown_value, "?", "?"},
    {tooltip_penalty, ", penalty", ", z penalty"},
    {tooltip_own_goal, ", own goal", ", vlastny gol"},
    {picture_index, "Index (goal order): {}", "Index napinavosti (poradie golov): {}"},
    {chances_label, "Chances of each result, minute by minute",
     "Sance na vysledok minutu po minute"},
    {more_goals, "... further goals: {}, each labelled on the score path",
     "... dalsie goly: {}, kazdy s popisom na ceste skore"},
    {team_wins, "{} wins", "{} vyhra"},
    {draw, "draw", "remiza"},
    {no_course, "No course of the chances: the goal minutes are not known.",
     "Priebeh sanci chyba: minuty golov nie su zname."},
    {report_title, "Match suspense", "Napinavost zapasov"},
    {report_files, "Files: {}.", "Subory: {}."},
    {report_competitions, " Competitions: {}.", " Sutaze: {}."},
    {report_filters, " Filters: {}.", " Filtre: {}."},
    {report_no_filters, " No filters.", " Bez filtrov."},
    {report_more, " and {} more", " a {} dalsich"},
    {filter_team, "team {}", "tim {}"},
    {filter_head_to_head, "head to head", "vzajomne zapasy"},
    {filter_competition, "competition contains {}", "sutaz obsahuje {}"},
    {filter_from, "from {}", "od {}"},
    {filter_to, "to {}", "do {}"},
    {filter_min_goals, "goals: at least {}", "goly: aspon {}"},
    {filter_exact_only, "exact goal order only", "len iste poradie golov"},
    {column_competition_round, "Competition and round", "Sutaz a kolo"},
    {heading_ranking, "Ranking", "Poradie"},
    {heading_matches, "Matches", "Zapasy"},
    {pictures_note, "Pictures are drawn for the first {} matches of the ranking only.",
     "Obrazky su len pri prvych {} zapasoch poradia."},
    {value_order, "ORDER", "PORADIE"},
    {help_not_competition, "leave out competitions containing TEXT", "bez sutazi s TEXT v nazve"},
    {help_order, "groups by key (default) or group: years in order",
     "skupiny podla key (predvolene) alebo group (roky)"},
    {help_course, "the chances per minute of ranked matches as CSV",
     "sance hodnotenych zapasov po minutach do CSV"},
    {bad_order, "--order: expected key or group, not {}", "--order: cakam key alebo group, nie {}"},
    {order_without_per, "--order orders the groups of --per",
     "--order urcuje poradie skupin z --per"},
    {filter_not_competition, "competition without {}", "sutaz bez {}"},
    {summary_unreadable_minutes, ", goal minutes unreadable: {}", ", necitatelne minuty golov: {}"},
    {line_unreadable_minute, "goal minute unreadable {}: {}", "necitatelna minuta gola {}: {}"},
    {column_wins, "Won", "Vyhry"},
    {column_draws, "Drawn", "Remizy"},
    {column_losses, "Lost", "Prehry"},
    {column_shootouts, "Shoot-outs won", "Vyhrate rozstrely"},
    {line_more_unreadable, " (and {} more)", " (a dalsich {})"},
    {shootout_won, "{} won {} on penalties", "{} vyhrala na pokutove kopy {}"},
    {heading_groups, "Groups", "Skupiny"},
    {chart_matches, "Matches rated", "Hodnotene zapasy"},
    {chart_few_matches, "Hollow: fewer than {} matches (--min-matches)",
     "Prazdne: menej ako {} zapasov (--min-matches)"},
    {chart_top, "{}: the first {}", "{}: prvych {}"},
    // The report's table: DataTables puts the numbers in for _MENU_, _START_ and the like.
    {table_search, "Search:", "Hladat:"},
    {table_length, "Show _MENU_ matches", "Zobrazit _MENU_ zapasov"},
    {table_info, "Matches _START_ to _END_ of _TOTAL_", "Zapasy _START_ az _END_ z _TOTAL_"},
    {table_info_empty, "No matches", "Ziadne zapasy"},
    {table_info_filtered, "(found among _MAX_)", "(najdene spomedzi _MAX_)"},
    {table_thousands, ",", " "},
    {table_zero_records, "No match found", "Ziadny zapas sa nenasiel"},
    {table_first, "First", "Prva"},
    {table_previous, "Previous", "Predosla"},
    {table_next, "Next", "Dalsia"},
    {table_last, "Last", "Posledna"},
    {table_all, "All", "Vsetky"},
    {table_sort_ascending, ": sort from the lowest", ": zoradit od najmensieho"},
    {table_sort_descending, ": sort from the highest", ": zoradit od najvacsieho"},
    {column_scorers, "Scorers", "Strelci"},
    {table_needs_script, "The table is shown where scripts may run.",
     "Tabulka sa zobrazi tam, kde mozu bezat skripty."},
    {table_length_groups, "Show _MENU_ groups", "Zobrazit _MENU_ skupin"},
    {table_info_groups, "Groups _START_ to _END_ of _TOTAL_", "Skupiny _START_ az _END_ z _TOTAL_"},
    {table_info_empty_groups, "No groups", "Ziadne skupiny"},
    {table_zero_records_groups, "No group found", "Ziadna skupina sa nenasla"},
    {key_upset, "Upset", "Sok"},
    {mean_upset, "Mean upset", "Priemerny sok"},
    {top_upset, "Biggest upset", "Najvacsi sok"},
    {value_model, "M", "M"},
    {help_model, "chances: M strength or equal; their calibration",
     "sance: M strength alebo equal; ich kalibracia"},
    {bad_model, "--model: expected strength or equal, not {}",
     "--model: cakam strength alebo equal, nie {}"},
    {summary_model, ", model: {}", ", model: {}"},
    {summary_without_rating, " (without rating: {})", " (bez hodnotenia sily: {})"},
    {picture_strength, "Elo {} : {}, kick-off chances {} / {} / {}",
     "Elo {} : {}, sance na zaciatku {} / {} / {}"},
    {calibration_heading,
     "How the chances came true in {} matches of 90 minutes with every goal minute known, "
     "in competitions with 90 % of such matches:",
     "Ako sa sance naplnili v {} zapasoch na 90 minut so vsetkymi minutami golov, "
     "v sutaziach s 90 % takych zapasov:"},
    {column_minute, "Minute", "Minuta"},
    {column_brier, "Brier {}", "Brier {}"},
    {column_log_loss, "Log loss {}", "Log. strata {}"},
    {reliability_heading, "Team1 wins at kick-off ({})", "Vyhra team1 na zaciatku ({})"},
    {column_predicted, "Predicted", "Predpoved"},
    {column_observed, "Came true", "Naplnene"},
    {forecast_frequencies, "frequencies", "frekvencie"},
    {calibration_title, "How the chances came true", "Ako sa sance naplnili"},
    {calibration_alone, "--calibration takes the place of the matches: not with {}",
     "--calibration nahradza zapasy: nie s {}"},
};

// Stops the build when a Text is added without a row, or a row without a Text. This matters
// because phrase indexes the table with no bounds check.
static_assert(std::size(wordings) == static_cast<std::size_t>(Text::count),
              "every text has its wording");

// True only when row i carries the Text whose value is i, so wordings[id] is the row for id. For
// example, a Text declared last in the enum but written first here makes row 0 carry a value other
// than 0, and the build stops.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(wordings); ++i) {
        if (static_cast<std::size_t>(wordings[i].id) != i) return false;
    }
    return true;
}
// Evaluated at compile time, so a misordered table never reaches run time and costs nothing there.
static_assert(in_order(), "the wordings stand in the order of their texts");

// The language that phrase and say answer in, shared by every caller. It stays English until
// set_language runs, so texts built before that call come out in English.
Language chosen = Language::en;

}  // namespace

// The first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty decides alone, and only a
// value beginning with sk gives Slovak. For example, LC_ALL unset, LC_MESSAGES empty and
// LANG=sk_SK.UTF-8 gives sk. LC_ALL=C with LANG=sk_SK.UTF-8 gives en, because C is found first.
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang}) {
        // Null and empty both count as unset and pass on to the next variable in the list.
        if (value && *value) {
            // The prefix test is case-sensitive and accepts sk, sk_SK or sk-SK alike; anything
            // else, such as C, POSIX or SK, means English.
            return std::string_view(value).starts_with("sk") ? Language::sk : Language::en;
        }
    }
    // No variable is set at all, so the result is English.
    return Language::en;
}

// Where no variable is set, the language the system's own menus speak.
Language language_from_environment() {
    // getenv may return null or an empty string; both mean LANG gives nothing here.
    const char* lang = std::getenv("LANG");
    // The system locale is asked for only when LANG is missing or empty, and its answer then takes
    // LANG's place. LC_ALL and LC_MESSAGES still come first.
    const std::string system = lang && *lang ? std::string() : platform::user_locale();
    // An empty answer from user_locale leaves lang as it was, null or empty. language_from_locale
    // then falls through to English unless an LC_ variable is set.
    return language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                system.empty() ? lang : system.c_str());
}

// Changes the shared language for every later phrase and say call; strings already built keep the
// language they were built in.
void set_language(Language language) { chosen = language; }

Language language() { return chosen; }

// Returns a view into the static table, valid for the whole run. id must name a real text, not
// Text::count, which lies one past the last row.
std::string_view phrase(Text id) {
    // The plain cast is enough because in_order proved that row n holds Text n.
    const Wording& wording = wordings[static_cast<std::size_t>(id)];
    // Any language other than sk gets the English wording.
    return chosen == Language::sk ? wording.sk : wording.en;
}

// Replaces each {} of the chosen wording with the next value, left to right. Surplus values are
// ignored, and a {} left without a value stays in the text as {}. For example, bad_year with
// {"20x"} gives "--year: expected a year YYYY, not 20x". option_missing_value with only {"--from"}
// gives "--from: {} is missing".
std::string say(Text id, std::initializer_list<std::string_view> values) {
    // Positional fill is all the texts need, and GCC 12 has no std::format.
    const std::string_view pattern = phrase(id);
    // Inserted values are appended as they are and never scanned again, so a value that itself
    // contains {} is copied literally.
    std::string out;
    // Walks the list in step with the {} slots found. It is compared with end before each use, so
    // it is never read past the last value.
    const std::string_view* value = values.begin();
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // compare clamps its length at the end of the pattern, so a lone { as the last character
        // compares unequal and is copied. Once the values run out, every later {} fails this test
        // too.
        if (pattern.compare(at, 2, "{}") == 0 && value != values.end()) {
            out += *value++;
            // Skips the closing brace; the loop's own increment then moves past it to the next
            // character.
            ++at;
        } else {
            // Everything else, including a lone } or a { not followed by }, is copied unchanged.
            out += pattern[at];
        }
    }
    return out;
}

}  // namespace napinavost::ranking
