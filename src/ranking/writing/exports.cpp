#include "ranking/writing/exports.hpp"

#include <charconv>

#include "ranking/text.hpp"

namespace napinavost::ranking {

namespace {

// Hands the text on whenever a piece has gathered, and what is left at the end.
struct Pieces {
    const TextSink& put;
    std::string out;

    void after_record() {
        if (out.size() >= 1 << 16) flush();
    }
    void flush() {
        put(out);
        out.clear();
    }
};

// Rank order jumps about the records: ask for the records a few matches
// ahead, and for their goals and dates once the records are there, so that
// a large data set does not wait on memory at every match.
void prefetch_ahead(const std::vector<RatedMatch>& rated, const std::vector<MatchRecord>& matches,
                    std::size_t at) {
    constexpr std::size_t record_distance = 16;
    constexpr std::size_t text_distance = 8;
    if (at + record_distance < rated.size()) {
        __builtin_prefetch(&matches[rated[at + record_distance].match]);
    }
    if (at + text_distance < rated.size()) {
        const MatchRecord& next = matches[rated[at + text_distance].match];
        __builtin_prefetch(next.goals.data());
        __builtin_prefetch(next.date.data());
    }
}

// A whole number straight into the export, without a string of its own.
void append_whole(std::string& out, long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string_view told_text(Told told) {
    return told == Told::yes ? "yes" : told == Told::no ? "no" : "";
}

// JSON's own words for what the data tells or leaves untold.
std::string_view told_json(Told told) {
    return told == Told::yes ? "true" : told == Told::no ? "false" : "null";
}

// One value of a record, written as the export's syntax writes its format.
struct Field {
    std::string& out;
    bool json;

    // Text from the data: a CSV field quoted where it must be and kept from
    // running as a formula, a JSON string.
    void text(std::string_view value) {
        if (json) {
            out += json_string(value);
        } else {
            append_csv_text(out, value);
        }
    }
    void whole(long value) { append_whole(out, value); }
    // Six significant digits, like the index; nothing, or null, where it is lacking.
    void measure(std::optional<double> value) {
        if (value) {
            out.append(index_text(*value).view());
        } else if (json) {
            out += "null";
        }
    }
    // Words and codes of the program's own, which never need escaping: bare
    // in CSV, quoted there only when they hold commas; a string in JSON.
    template <typename Append>
    void codes(Append append, bool commas = false) {
        const bool quoted = json || commas;
        if (quoted) out += '"';
        append(out);
        if (quoted) out += '"';
    }
    void word(std::string_view value) {
        codes([&](std::string& text) { text += value; });
    }
    // A word that may be lacking: nothing, or null, then.
    void optional_word(std::string_view value) {
        if (!value.empty()) {
            word(value);
        } else if (json) {
            out += "null";
        }
    }
    // Text from the data that may be lacking: nothing, or null, then.
    void optional_text(std::string_view value) {
        if (!value.empty() || !json) {
            text(value);
        } else {
            out += "null";
        }
    }
    // "yes" or "no" in CSV, true or false in JSON; nothing, or null, when untold.
    void told(Told value) {
        if (json) {
            out += told_json(value);
        } else {
            out += told_text(value);
        }
    }
};

// A column of an export: its name in the CSV header and in JSON, and how it
// writes its value. A key's column has no writer: it writes the key's value.
template <typename Record>
struct Column {
    std::string_view name;
    void (*write)(Field& field, const Record& record);
    RankKey key = RankKey::index;
    bool in_json = true;
};

struct MatchRow {
    const RatedMatch& rated;
    const MatchRecord& match;
};
using MatchColumn = Column<MatchRow>;

// What says which match it is, first in every export of matches and of the
// best match of a group.
constexpr MatchColumn identity_columns[] = {
    {"rank", [](Field& f, const MatchRow& r) { f.whole(r.rated.rank); }},
    {"date", [](Field& f, const MatchRow& r) { f.text(r.match.date); }},
    {"team1", [](Field& f, const MatchRow& r) { f.text(r.match.team1); }},
    {"team2", [](Field& f, const MatchRow& r) { f.text(r.match.team2); }},
    {"score1", [](Field& f, const MatchRow& r) { f.whole(r.match.score1); }},
    {"score2", [](Field& f, const MatchRow& r) { f.whole(r.match.score2); }},
};

// How the goals came, between the index and the measures.
constexpr MatchColumn goal_columns[] = {
    {"goals",
     [](Field& f, const MatchRow& r) {
         f.codes([&](std::string& out) { append_goal_codes(out, r.match); });
     }},
    {"order",
     [](Field& f, const MatchRow& r) { f.word(r.match.uncertain ? "uncertain" : "exact"); }},
    {"competition", [](Field& f, const MatchRow& r) { f.text(r.match.competition); }},
    {"lead_changes", [](Field& f, const MatchRow& r) { f.whole(r.rated.measures.lead_changes); }},
};

// One field in CSV, a list in JSON; empty where the sources name no scorer.
void write_scorers(Field& f, const MatchRow& r) {
    const MatchRecord& match = r.match;
    const bool named = has_scorers(match);
    if (!f.json) {
        if (!named) return;
        std::string scorers;
        for (const Goal& goal : match.goals) {
            if (!scorers.empty()) scorers += "; ";
            append_scorer(scorers, goal);
        }
        append_csv_text(f.out, scorers);
        return;
    }
    f.out += '[';
    std::string scorer;
    for (std::size_t g = 0; named && g < match.goals.size(); ++g) {
        scorer.clear();
        append_scorer(scorer, match.goals[g]);
        f.out += g > 0 ? ", " : "";
        f.out += json_string(scorer);
    }
    f.out += ']';
}

// One field of minutes in CSV; a list in JSON, like the scorers, with a
// number per goal, the text where it has added time and null where unknown.
void write_minutes(Field& f, const MatchRow& r) {
    const MatchRecord& match = r.match;
    if (!f.json) {
        // Minutes hold commas but never quotes.
        f.codes([&](std::string& out) { append_goal_minutes(out, match); }, match.goals.size() > 1);
        return;
    }
    f.out += '[';
    for (std::size_t g = 0; g < match.goals.size(); ++g) {
        const Goal& goal = match.goals[g];
        f.out += g > 0 ? ", " : "";
        if (goal.minute == unknown_minute) {
            f.out += "null";
        } else if (goal.added > 0) {
            f.codes([&](std::string& out) { append_minute(out, goal); });
        } else {
            f.whole(goal.minute);
        }
    }
    f.out += ']';
}

// What else the sources tell of the match, after the measures.
constexpr MatchColumn detail_columns[] = {
    {"minutes", write_minutes},
    {"stage", [](Field& f, const MatchRow& r) { f.optional_text(r.match.stage); }},
    {"extra_time", [](Field& f, const MatchRow& r) { f.told(r.match.extra_time); }},
    {"shootout",
     [](Field& f, const MatchRow& r) {
         const MatchRecord& m = r.match;
         f.optional_word(m.shootout1 < 0 ? std::string() : score_text(m.shootout1, m.shootout2));
     }},
    {"scorers", write_scorers},
    {"neutral", [](Field& f, const MatchRow& r) { f.told(r.match.neutral); }},
};

// Who was stronger and what the model expected at kick-off, after the details.
constexpr MatchColumn strength_columns[] = {
    {"elo1",
     [](Field& f, const MatchRow& r) {
         f.measure(r.rated.ratings ? std::optional(r.rated.ratings->team1) : std::nullopt);
     }},
    {"elo2",
     [](Field& f, const MatchRow& r) {
         f.measure(r.rated.ratings ? std::optional(r.rated.ratings->team2) : std::nullopt);
     }},
    {"rate1", [](Field& f, const MatchRow& r) { f.measure(r.rated.rates().team1); }},
    {"rate2", [](Field& f, const MatchRow& r) { f.measure(r.rated.rates().team2); }},
    {"p_team1", [](Field& f, const MatchRow& r) { f.measure(r.rated.measures.kickoff.team1); }},
    {"p_draw", [](Field& f, const MatchRow& r) { f.measure(r.rated.measures.kickoff.draw); }},
    {"p_team2", [](Field& f, const MatchRow& r) { f.measure(r.rated.measures.kickoff.team2); }},
    {key_name(RankKey::upset), nullptr, RankKey::upset},
    {"model", [](Field& f, const MatchRow& r) { f.word(model_name(r.rated.model())); }},
};

// Every column of a match export: which match it is, the index, the goals,
// a column for each measure of the key table, the details, and the strength;
// the upset, a measure of the kick-off, stands with the strength.
const std::vector<MatchColumn>& match_columns() {
    static const std::vector<MatchColumn> columns = [] {
        std::vector<MatchColumn> all(std::begin(identity_columns), std::end(identity_columns));
        all.push_back({key_name(RankKey::index), nullptr, RankKey::index});
        all.insert(all.end(), std::begin(goal_columns), std::end(goal_columns));
        for (const KeyRow& row : key_rows) {
            if (row.key != RankKey::index && row.key != RankKey::upset) {
                all.push_back({row.name, nullptr, row.key});
            }
        }
        all.insert(all.end(), std::begin(detail_columns), std::end(detail_columns));
        all.insert(all.end(), std::begin(strength_columns), std::end(strength_columns));
        return all;
    }();
    return columns;
}

// One minute of a match's course.
struct CourseRow {
    MatchRow match;
    int minute;
    const Chances& chances;
};
using CourseColumn = Column<CourseRow>;

constexpr CourseColumn course_columns[] = {
    {"minute", [](Field& f, const CourseRow& r) { f.whole(r.minute); }},
    {"team1_wins", [](Field& f, const CourseRow& r) { f.measure(r.chances.team1); }},
    {"draw", [](Field& f, const CourseRow& r) { f.measure(r.chances.draw); }},
    {"team2_wins", [](Field& f, const CourseRow& r) { f.measure(r.chances.team2); }},
};

struct GroupRow {
    const Group& group;
    RankKey key;
};
using GroupColumn = Column<GroupRow>;

// A group's own columns; the key it is ranked by only in CSV, as JSON names
// it once at the top.
constexpr GroupColumn group_columns[] = {
    {"group", [](Field& f, const GroupRow& r) { f.text(r.group.name); }},
    {"matches", [](Field& f, const GroupRow& r) { f.whole(static_cast<long>(r.group.matches)); }},
    {"mean_index", [](Field& f, const GroupRow& r) { f.measure(r.group.mean_index()); }},
    {"key", [](Field& f, const GroupRow& r) { f.word(key_name(r.key)); }, RankKey::index, false},
    {"mean_key",
     [](Field& f, const GroupRow& r) {
         const auto mean = r.group.mean_key();
         f.measure(mean);
     }},
    {"key_matches",
     [](Field& f, const GroupRow& r) { f.whole(static_cast<long>(r.group.key_matches)); }},
    {"lead_change_share",
     [](Field& f, const GroupRow& r) { f.measure(r.group.lead_change_share()); }},
};

// How much a group rests on, after its best match: its matches with a goal,
// those of them whose goal order is known, and the share they are.
constexpr GroupColumn coverage_columns[] = {
    {"scoring_matches",
     [](Field& f, const GroupRow& r) { f.whole(static_cast<long>(r.group.scoring_matches)); }},
    {"goal_order_known",
     [](Field& f, const GroupRow& r) { f.whole(static_cast<long>(r.group.goal_order_known)); }},
    {"coverage", [](Field& f, const GroupRow& r) { f.measure(r.group.coverage()); }},
};

// A group's best match: which match it is and its value of the key.
const std::vector<MatchColumn>& top_columns() {
    static const std::vector<MatchColumn> columns = [] {
        std::vector<MatchColumn> all(std::begin(identity_columns), std::end(identity_columns));
        all.push_back({"value", [](Field& f, const MatchRow& r) { f.measure(r.rated.key); }});
        return all;
    }();
    return columns;
}

template <typename Row>
void write_column(Field& field, const Column<Row>& column, const Row& row) {
    column.write(field, row);
}

void write_column(Field& field, const MatchColumn& column, const MatchRow& row) {
    if (column.write) {
        column.write(field, row);
    } else {
        field.measure(key_value(row.rated, column.key));
    }
}

// The columns' names in one line, as CSV heads it; `prefix` before each.
template <typename Columns>
void append_header(std::string& out, const Columns& columns, std::string_view prefix = "") {
    for (const auto& column : columns) {
        if (!out.empty() && out.back() != '\n') out += ',';
        out += prefix;
        out += column.name;
    }
}

// The columns of one record in CSV, or as JSON's "name": value pairs.
template <typename Columns, typename Row>
void append_fields(Field& field, const Columns& columns, const Row& row) {
    bool first = true;
    for (const auto& column : columns) {
        if (field.json && !column.in_json) continue;
        if (!first) field.out += field.json ? ", " : ",";
        first = false;
        if (field.json) {
            field.out += '"';
            field.out += column.name;
            field.out += "\": ";
        }
        write_column(field, column, row);
    }
}

// The counts a JSON export begins with, without the comma that follows them.
std::string json_summary(const Summary& summary) {
    std::string out = "{\n  \"rated\": " + std::to_string(summary.rated) + ",\n  \"skipped\": {";
    bool first = true;
    for (SkipReason reason : reasons_in_export_order) {
        out += first ? "" : ", ";
        first = false;
        out += "\"" + std::string(reason_key(reason)) +
               "\": " + std::to_string(summary.skipped[static_cast<std::size_t>(reason)]);
    }
    out += "},\n  \"duplicates\": " + std::to_string(summary.duplicates);
    out += ",\n  \"key\": \"" + std::string(key_name(summary.key)) + "\"";
    out += ",\n  \"without_minutes\": " + std::to_string(summary.without_minutes);
    out += ",\n  \"unreadable_minutes\": " + std::to_string(summary.unreadable_minutes);
    out += ",\n  \"model\": \"" + std::string(model_name(summary.model)) + "\"";
    out += ",\n  \"without_rating\": " + std::to_string(summary.without_rating);
    return out;
}

// The whole text of an export in one string.
template <typename Write>
std::string whole(Write write) {
    std::string text;
    write([&](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace

std::vector<std::string_view> match_export_fields() {
    std::vector<std::string_view> names;
    for (const MatchColumn& column : match_columns()) names.push_back(column.name);
    return names;
}

void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put) {
    const std::vector<MatchColumn>& columns = match_columns();
    Pieces pieces{put, ""};
    std::string& out = pieces.out;
    append_header(out, columns);
    out += '\n';
    Field field{out, false};
    const std::vector<RatedMatch>& rated_matches = ranking.rated;
    for (std::size_t i = 0; i < rated_matches.size(); ++i) {
        prefetch_ahead(rated_matches, matches, i);
        const RatedMatch& rated = rated_matches[i];
        append_fields(field, columns, MatchRow{rated, matches[rated.match]});
        out += '\n';
        pieces.after_record();
    }
    pieces.flush();
}

void write_course_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                      const TextSink& put) {
    Pieces pieces{put, ""};
    std::string& out = pieces.out;
    append_header(out, identity_columns);
    append_header(out, course_columns);
    out += '\n';
    Field field{out, false};
    for (const RatedMatch& rated : ranking.rated) {
        const MatchRow row{rated, matches[rated.match]};
        const auto course = chance_course(row.match, rated.rates());
        if (!course) continue;
        for (std::size_t minute = 0; minute < course->size(); ++minute) {
            append_fields(field, identity_columns, row);
            out += ',';
            append_fields(field, course_columns,
                          CourseRow{row, static_cast<int>(minute), (*course)[minute]});
            out += '\n';
        }
        pieces.after_record();
    }
    pieces.flush();
}

void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put) {
    const std::vector<MatchColumn>& columns = match_columns();
    Pieces pieces{put, json_summary(ranking.summary)};
    std::string& out = pieces.out;
    out += ",\n  \"matches\": [";
    Field field{out, true};
    bool first = true;
    for (const RatedMatch& rated : ranking.rated) {
        out += first ? "\n    {" : ",\n    {";
        first = false;
        append_fields(field, columns, MatchRow{rated, matches[rated.match]});
        out += "}";
        pieces.after_record();
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    pieces.flush();
}

void write_group_csv(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, const GroupLimits& limits,
                     const TextSink& put) {
    Pieces pieces{put, ""};
    std::string& out = pieces.out;
    append_header(out, group_columns);
    append_header(out, top_columns(), "top_");
    append_header(out, coverage_columns);
    out += '\n';
    Field field{out, false};
    for (const Group& group : groups.groups) {
        if (!shown_group(group, limits)) continue;
        append_fields(field, group_columns, GroupRow{group, groups.key});
        out += ',';
        if (group.top) {
            const RatedMatch& rated = ranking.rated[*group.top];
            append_fields(field, top_columns(), MatchRow{rated, matches[rated.match]});
        } else {
            out.append(top_columns().size() - 1, ',');
        }
        out += ',';
        append_fields(field, coverage_columns, GroupRow{group, groups.key});
        out += '\n';
        pieces.after_record();
    }
    pieces.flush();
}

void write_group_json(const Groups& groups, const Ranking& ranking,
                      const std::vector<MatchRecord>& matches, const GroupLimits& limits,
                      const TextSink& put) {
    Pieces pieces{put, json_summary(ranking.summary)};
    std::string& out = pieces.out;
    out += ",\n  \"per\": \"" + std::string(grouping_name(groups.per)) + "\"";
    out += ",\n  \"min_matches\": " + std::to_string(limits.least);
    out += ",\n  \"groups\": [";
    Field field{out, true};
    bool first = true;
    for (const Group& group : groups.groups) {
        if (!shown_group(group, limits)) continue;
        out += first ? "\n    {" : ",\n    {";
        first = false;
        append_fields(field, group_columns, GroupRow{group, groups.key});
        out += ", \"top\": ";
        if (group.top) {
            const RatedMatch& rated = ranking.rated[*group.top];
            out += '{';
            append_fields(field, top_columns(), MatchRow{rated, matches[rated.match]});
            out += '}';
        } else {
            out += "null";
        }
        out += ", ";
        append_fields(field, coverage_columns, GroupRow{group, groups.key});
        out += "}";
        pieces.after_record();
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    pieces.flush();
}

std::string csv_export(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    return whole([&](const TextSink& put) { write_csv(ranking, matches, put); });
}

std::string json_export(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    return whole([&](const TextSink& put) { write_json(ranking, matches, put); });
}

std::string course_export(const Ranking& ranking, const std::vector<MatchRecord>& matches) {
    return whole([&](const TextSink& put) { write_course_csv(ranking, matches, put); });
}

}  // namespace napinavost::ranking
