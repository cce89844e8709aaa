#include "ranking/options.hpp"

#include <algorithm>
#include <charconv>

#include "ranking/files.hpp"

namespace napinavost::ranking {

namespace {

using Setter = std::optional<std::string> (*)(Options&, const std::string&);

// One option: its names, the name of its value (none for a flag), its line
// of help, and what it sets. Parsed by hand: the library at hand spoke its
// own language in its messages and laid out its help its own way.
struct OptionDeclaration {
    std::string_view short_name;
    std::string_view long_name;
    std::string_view value;
    std::string_view help;
    Setter set;
};

// Options that only keep their text, or only say they were given.
template <std::string Options::*field>
std::optional<std::string> set_text(Options& options, const std::string& value) {
    options.*field = value;
    return std::nullopt;
}

template <bool Options::*field>
std::optional<std::string> set_flag(Options& options, const std::string&) {
    options.*field = true;
    return std::nullopt;
}

std::optional<std::string> set_date(std::string& field, const std::string& name,
                                    const std::string& value) {
    if (!is_date(value)) {
        return name + ": datum ma tvar RRRR-MM-DD a musi existovat v kalendari, nie " + value;
    }
    field = value;
    return std::nullopt;
}

constexpr OptionDeclaration option_declarations[] = {
    {"", "--results", "SUBOR", "results.csv k tymto golom: skore, turnaj, zapasy bez golov",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.inputs.push_back({v, true});
         return std::nullopt;
     }},
    {"", "--team", "MENO", "len zapasy timu MENO (presny nazov, na velkosti nezalezi)",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.filters.team = v;
         return std::nullopt;
     }},
    {"", "--from", "DATUM", "len zapasy od DATUM (RRRR-MM-DD) vratane",
     [](Options& o, const std::string& v) { return set_date(o.filters.from, "--from", v); }},
    {"", "--to", "DATUM", "len zapasy do DATUM vratane",
     [](Options& o, const std::string& v) { return set_date(o.filters.to, "--to", v); }},
    {"", "--by", "KLUC", "poradie podla index, suspense, surprise, comeback",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         for (const RankKey key : rank_keys) {
             if (v == key_name(key)) {
                 o.key = key;
                 return std::nullopt;
             }
         }
         return "--by: cakam index, suspense, surprise alebo comeback, nie " + v;
     }},
    {"", "--top", "N", "tabulka prvych N zapasov (predvolene 20, 0 vsetky)",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         const auto parsed = std::from_chars(v.data(), v.data() + v.size(), o.top);
         if (v.empty() || parsed.ec != std::errc{} || parsed.ptr != v.data() + v.size()) {
             return "--top: cakam cele cislo 0 alebo vacsie, nie " + v;
         }
         return std::nullopt;
     }},
    {"", "--csv", "SUBOR", "vsetky hodnotene zapasy do CSV (- na standardny vystup)",
     set_text<&Options::csv>},
    {"", "--json", "SUBOR", "vsetky hodnotene zapasy do JSON (- na standardny vystup)",
     set_text<&Options::json>},
    {"", "--svg", "PRIECINOK", "obrazok SVG kazdeho zapasu tabulky do PRIECINKA",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v == "-") return std::string("--svg: cakam priecinok, nie -");
         o.svg = v;
         return std::nullopt;
     }},
    {"", "--html", "SUBOR", "sprava HTML s tabulkou a obrazkami zapasov tabulky",
     set_text<&Options::html>},
    {"-v", "--verbose", "", "kazdy vynechany a zluceny zapas s dovodom na chybovy vystup",
     set_flag<&Options::verbose>},
    {"-h", "--help", "", "tento text", set_flag<&Options::help>},
    {"", "--version", "", "verzia programu", set_flag<&Options::version>},
};

const OptionDeclaration* find_option(std::string_view name) {
    for (const OptionDeclaration& option : option_declarations) {
        if (name == option.long_name || (!option.short_name.empty() && name == option.short_name)) {
            return &option;
        }
    }
    return nullptr;
}

// What the options ask for together, once each has been read.
std::optional<std::string> check_together(const Options& options) {
    const bool any_match_file = std::any_of(options.inputs.begin(), options.inputs.end(),
                                            [](const Input& input) { return !input.results; });
    if (!any_match_file) return std::string("chyba SUBOR so zapasmi");
    if (!options.filters.from.empty() && !options.filters.to.empty() &&
        options.filters.from > options.filters.to) {
        return "--from " + options.filters.from + " je neskor ako --to " + options.filters.to;
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--csv", &options.csv}, {"--json", &options.json}, {"--html", &options.html}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            const std::string& a = *outputs[i].second;
            const std::string& b = *outputs[j].second;
            if (a.empty() || b.empty()) continue;
            if (a == "-" && b == "-") {
                return std::string(outputs[i].first) + " a " + outputs[j].first +
                       " nemozu ist oba na standardny vystup";
            }
            if (written_file(a) == written_file(b)) {
                return std::string(outputs[i].first) + " a " + outputs[j].first +
                       " mieria na ten isty subor " + b;
            }
        }
    }
    // An export over a file it reads would lose the data to its own result.
    for (const Input& input : options.inputs) {
        if (input.path == "-") continue;
        for (const auto& [option, path] : outputs) {
            if (!path->empty() && *path != "-" && written_file(*path) == written_file(input.path)) {
                return std::string(option) + " by prepisal vstupny subor " + input.path;
            }
        }
    }
    const auto from_input = std::count_if(options.inputs.begin(), options.inputs.end(),
                                          [](const Input& input) { return input.path == "-"; });
    if (from_input > 1) return std::string("standardny vstup (-) sa da citat len raz");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_options(std::span<const char* const> arguments, Options& options) {
    std::vector<const OptionDeclaration*> given;
    bool only_files = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        if (only_files || argument == "-" || !argument.starts_with('-')) {
            options.inputs.push_back({argument, false});
            continue;
        }
        if (argument == "--") {
            only_files = true;
            continue;
        }
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string name = argument.substr(0, equals);
        const OptionDeclaration* option = find_option(name);
        if (!option) return "neznama volba: " + name;
        std::string value;
        if (option->value.empty()) {
            if (equals != argument.npos) return name + ": volba nema hodnotu";
        } else if (equals != argument.npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return name + ": chyba " + std::string(option->value);
        }
        if (!option->value.empty() && value.empty()) {
            return name + ": prazdna hodnota, cakam " + std::string(option->value);
        }
        const bool repeated = std::find(given.begin(), given.end(), option) != given.end();
        if (repeated && !option->value.empty()) {
            return std::string(option->long_name) + ": volba je zadana viackrat";
        }
        given.push_back(option);
        if (auto error = option->set(options, value)) return error;
    }
    if (options.help || options.version) return std::nullopt;
    return check_together(options);
}

std::string help_text() {
    const auto names = [](const OptionDeclaration& option) {
        std::string text = option.short_name.empty() ? "" : std::string(option.short_name) + ", ";
        text += option.long_name;
        if (!option.value.empty()) text += " " + std::string(option.value);
        return text;
    };
    std::size_t width = 0;
    for (const OptionDeclaration& option : option_declarations)
        width = std::max(width, names(option).size());
    std::string text(usage_line);
    text +=
        "\n"
        "Ohodnoti napinavost odohranych zapasov podla poradia golov a zoradi ich od\n"
        "najnapinavejsieho. SUBOR je zapasovy JSON openfootball (majstrovstva sveta\n"
        "a Europy) alebo goalscorers.csv medzinarodnych vysledkov; - cita vstup,\n"
        "-- pred SUBOROM, ktory sa zacina pomlckou.\n"
        "\n"
        "Volby:\n";
    for (const OptionDeclaration& option : option_declarations) {
        const std::string left = names(option);
        text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.help) +
                "\n";
    }
    text +=
        "\n"
        "Tabulka ide na standardny vystup, suhrn na chybovy vystup.\n"
        "Navratovy kod: 0 hotovo, 1 subor sa neda citat alebo zapisat, 2 chybne volanie.\n";
    return text;
}

}  // namespace napinavost::ranking
