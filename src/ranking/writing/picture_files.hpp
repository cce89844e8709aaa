#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ranking/match_record.hpp"
#include "ranking/rating/groups.hpp"
#include "ranking/rating/ranking.hpp"

namespace napinavost::ranking {

// "001-2012-10-16-germany-sweden.svg": the position in the table with three
// digits or more, then the date and both teams with ASCII letters and digits
// kept (lower case) and every other run of bytes turned into one "-".
std::string picture_file_name(std::size_t position, const MatchRecord& match);

// The pictures' folder as a link from a report written to `report` ("-" for
// standard output, which stands for the working folder): the path from the
// report's folder, with "/" between folders, every byte but letters, digits
// and "-._~" percent-escaped, and a "/" at the end; a file URL where no path
// leads there (another drive).
std::string picture_folder_link(const std::string& folder, const std::string& report);

// Draws each match of the table into `folder`, made where needed: every
// picture is written whole under a temporary name, then each is renamed over
// its name (a file or link there is replaced, never written through), and
// only then do the pictures of that pattern that an earlier run left there,
// and nothing else, go. An error message naming the file, or nothing.
std::optional<std::string> write_pictures(const std::string& folder, const Ranking& ranking,
                                          const std::vector<MatchRecord>& matches, std::size_t top);

// Writes the groups' chart into `folder`, made where needed, as
// group_chart_file_name names it: whole under a temporary name, then renamed
// over that name. The pictures of matches there stay. An error message
// naming the file, or nothing.
std::optional<std::string> write_group_chart(const std::string& folder, const Groups& groups,
                                             const GroupLimits& limits);

}  // namespace napinavost::ranking
