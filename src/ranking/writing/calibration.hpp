#pragma once

#include <string>
#include <vector>

#include "ranking/files.hpp"
#include "ranking/rating/calibration.hpp"
#include "ranking/writing/report.hpp"

namespace napinavost::ranking {

// How well the chances came true, for a person: the scores per minute, then
// the reliability of "team1 wins" at kick-off.
std::string calibration_table(const Calibration& calibration);

// The same rows for programs. CSV: a row per minute and forecast (`kind`
// score: minute, forecast, matches, brier, log_loss), then a row per bin
// (`kind` reliability: from, to, matches, predicted, observed), each row
// leaving the other kind's fields empty. JSON: "matches", "scores" and
// "reliability", with the same names.
void write_calibration_csv(const Calibration& calibration, const TextSink& put);
void write_calibration_json(const Calibration& calibration, const TextSink& put);

// A page like the reports, with what was rated and the summary, the
// reliability diagram as SVG (predicted across, observed up, the diagonal,
// each bin a point sized by its count) and both tables. Well-formed XML too.
std::string calibration_html(const Calibration& calibration, const Ranking& ranking,
                             const std::vector<MatchRecord>& matches, const ReportScope& scope);

}  // namespace napinavost::ranking
