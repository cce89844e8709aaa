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

// A measure as six significant digits, like the index; `unknown` where the
// match lacks it.
std::string measure_text(const Measures& measures, float value, std::string_view unknown) {
    return measures.known ? std::string(index_text(value).view()) : std::string(unknown);
}

// A whole number straight into the export, without a string of its own.
void append_whole(std::string& out, long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string_view told_text(Told told) {
    return told == Told::yes ? "yes" : told == Told::no ? "no" : "";
}

void append_shootout(std::string& out, const MatchRecord& match) {
    if (match.shootout1 < 0) return;
    out += score_text(match.shootout1, match.shootout2);
}

std::string json_told(Told told) {
    return told == Told::unknown ? "null" : "\"" + std::string(told_text(told)) + "\"";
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
    return out;
}

// A mean or a share in six significant digits, like the index.
std::string_view six_digits(double value, IndexText& text) {
    text = index_text(static_cast<float>(value));
    return text.view();
}

// What says which match it is, first in every export of matches and of the
// best match of a group: rank, date, team1, team2, score1, score2.
void append_csv_match(std::string& out, const RatedMatch& rated, const MatchRecord& match) {
    append_whole(out, rated.rank);
    out += ',';
    append_csv_field(out, match.date);
    out += ',';
    append_csv_field(out, match.team1);
    out += ',';
    append_csv_field(out, match.team2);
    out += ',';
    append_whole(out, match.score1);
    out += ',';
    append_whole(out, match.score2);
}

void append_json_match(std::string& out, const RatedMatch& rated, const MatchRecord& match) {
    out += "\"rank\": " + std::to_string(rated.rank);
    out += ", \"date\": " + json_string(match.date);
    out += ", \"team1\": " + json_string(match.team1);
    out += ", \"team2\": " + json_string(match.team2);
    out += ", \"score1\": " + std::to_string(match.score1);
    out += ", \"score2\": " + std::to_string(match.score2);
}

// The whole text of an export in one string.
template <typename Write>
std::string whole(Write write) {
    std::string text;
    write([&](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace

void write_csv(const Ranking& ranking, const std::vector<MatchRecord>& matches,
               const TextSink& put) {
    Pieces pieces{
        put,
        "rank,date,team1,team2,score1,score2,index,goals,order,competition,"
        "lead_changes,suspense,surprise,comeback,minutes,stage,extra_time,shootout,scorers,"
        "neutral\n"};
    std::string& out = pieces.out;
    const std::vector<RatedMatch>& rated_matches = ranking.rated;
    for (std::size_t i = 0; i < rated_matches.size(); ++i) {
        prefetch_ahead(rated_matches, matches, i);
        const RatedMatch& rated = rated_matches[i];
        const MatchRecord& match = matches[rated.match];
        append_csv_match(out, rated, match);
        out += ',';
        out.append(rated.text().view());
        out += ',';
        append_goal_codes(out, match);
        out += match.uncertain ? ",uncertain," : ",exact,";
        append_csv_field(out, match.competition);
        const Measures& m = rated.measures;
        out += ',';
        append_whole(out, m.lead_changes);
        for (const float value : {m.suspense, m.surprise, m.comeback}) {
            out += ',';
            if (m.known) out.append(index_text(value).view());
        }
        out += ',';
        // Minutes hold commas but never quotes.
        const bool quoted = match.goals.size() > 1;
        if (quoted) out += '"';
        append_goal_minutes(out, match);
        if (quoted) out += '"';
        out += ',';
        append_csv_field(out, match.stage);
        out += ',';
        out += told_text(match.extra_time);
        out += ',';
        append_shootout(out, match);
        out += ',';
        if (has_scorers(match)) {
            std::string scorers;
            for (const Goal& goal : match.goals) {
                if (!scorers.empty()) scorers += "; ";
                append_scorer(scorers, goal);
            }
            append_csv_field(out, scorers);
        }
        out += ',';
        out += told_text(match.neutral);
        out += '\n';
        pieces.after_record();
    }
    pieces.flush();
}

void write_json(const Ranking& ranking, const std::vector<MatchRecord>& matches,
                const TextSink& put) {
    Pieces pieces{put, json_summary(ranking.summary)};
    std::string& out = pieces.out;
    out += ",\n  \"matches\": [";
    bool first = true;
    for (const RatedMatch& rated : ranking.rated) {
        const MatchRecord& match = matches[rated.match];
        out += first ? "\n    {" : ",\n    {";
        first = false;
        append_json_match(out, rated, match);
        // The same six-digit text as everywhere else, as a JSON number.
        out += ", \"index\": " + std::string(rated.text().view());
        out += ", \"goals\": \"" + goal_codes(match) + "\"";
        out += std::string(", \"order\": ") + (match.uncertain ? "\"uncertain\"" : "\"exact\"");
        out += ", \"competition\": " + json_string(match.competition);
        const Measures& m = rated.measures;
        out += ", \"lead_changes\": " + std::to_string(m.lead_changes);
        out += ", \"suspense\": " + measure_text(m, m.suspense, "null");
        out += ", \"surprise\": " + measure_text(m, m.surprise, "null");
        out += ", \"comeback\": " + measure_text(m, m.comeback, "null");
        out += ", \"minutes\": \"";
        append_goal_minutes(out, match);
        out += "\", \"stage\": " + json_string(match.stage);
        out += ", \"extra_time\": " + json_told(match.extra_time);
        out += ", \"shootout\": ";
        if (match.shootout1 < 0) {
            out += "null";
        } else {
            out += '"';
            append_shootout(out, match);
            out += '"';
        }
        out += ", \"scorers\": [";
        if (has_scorers(match)) {
            std::string scorer;
            for (std::size_t g = 0; g < match.goals.size(); ++g) {
                scorer.clear();
                append_scorer(scorer, match.goals[g]);
                out += g > 0 ? ", " : "";
                out += json_string(scorer);
            }
        }
        out += "], \"neutral\": " + json_told(match.neutral);
        out += "}";
        pieces.after_record();
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    pieces.flush();
}

void write_group_csv(const Groups& groups, const Ranking& ranking,
                     const std::vector<MatchRecord>& matches, std::size_t least,
                     const TextSink& put) {
    Pieces pieces{put,
                  "group,matches,mean_index,key,mean_key,key_matches,lead_change_share,top_rank,"
                  "top_date,top_team1,top_team2,top_score1,top_score2,top_value\n"};
    std::string& out = pieces.out;
    IndexText digits;
    for (const Group& group : groups.groups) {
        if (!shown_group(group, least)) continue;
        append_csv_field(out, group.name);
        out += ',';
        append_whole(out, static_cast<long>(group.matches));
        out += ',';
        out += six_digits(group.mean_index(), digits);
        out += ',';
        out += key_name(groups.key);
        out += ',';
        if (const auto mean = group.mean_key()) out += six_digits(*mean, digits);
        out += ',';
        append_whole(out, static_cast<long>(group.key_matches));
        out += ',';
        out += six_digits(group.lead_change_share(), digits);
        out += ',';
        if (group.top) {
            const RatedMatch& rated = ranking.rated[*group.top];
            const MatchRecord& match = matches[rated.match];
            append_csv_match(out, rated, match);
            out += ',';
            out += index_text(rated.key).view();
        } else {
            out += ",,,,,,";
        }
        out += '\n';
        pieces.after_record();
    }
    pieces.flush();
}

void write_group_json(const Groups& groups, const Ranking& ranking,
                      const std::vector<MatchRecord>& matches, std::size_t least,
                      const TextSink& put) {
    Pieces pieces{put, json_summary(ranking.summary)};
    std::string& out = pieces.out;
    out += ",\n  \"per\": \"" + std::string(grouping_name(groups.per)) + "\"";
    out += ",\n  \"min_matches\": " + std::to_string(least);
    out += ",\n  \"groups\": [";
    bool first = true;
    IndexText digits;
    for (const Group& group : groups.groups) {
        if (!shown_group(group, least)) continue;
        out += first ? "\n    {" : ",\n    {";
        first = false;
        out += "\"group\": " + json_string(group.name);
        out += ", \"matches\": " + std::to_string(group.matches);
        out += ", \"mean_index\": ";
        out += six_digits(group.mean_index(), digits);
        out += ", \"mean_key\": ";
        const auto mean = group.mean_key();
        out += mean ? six_digits(*mean, digits) : "null";
        out += ", \"key_matches\": " + std::to_string(group.key_matches);
        out += ", \"lead_change_share\": ";
        out += six_digits(group.lead_change_share(), digits);
        out += ", \"top\": ";
        if (group.top) {
            const RatedMatch& rated = ranking.rated[*group.top];
            const MatchRecord& match = matches[rated.match];
            out += '{';
            append_json_match(out, rated, match);
            out += ", \"value\": " + std::string(index_text(rated.key).view()) + "}";
        } else {
            out += "null";
        }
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

}  // namespace napinavost::ranking
