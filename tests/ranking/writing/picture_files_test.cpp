// The names of the pictures' files.
#include "ranking/writing/picture_files.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ranking/writing/drawn_matches.hpp"

namespace napinavost::ranking {
namespace {

using test_support::match_of;

TEST(PictureFiles, NamesKeepLettersAndDigitsAndJoinEverythingElse) {
    struct Case {
        std::size_t position;
        std::string team1;
        std::string team2;
        std::string name;
    };
    const Case cases[] = {
        {1, "Germany", "Sweden", "001-2012-10-16-germany-sweden.svg"},
        {42, "Côte d'Ivoire", "São Tomé", "042-2012-10-16-c-te-d-ivoire-s-o-tom.svg"},
        {1000, "A  &  B", "C", "1000-2012-10-16-a-b-c.svg"},
        {7, "日本", "Korea Republic", "007-2012-10-16-korea-republic.svg"},
        {8, "../..", "x/y", "008-2012-10-16-x-y.svg"},
        // A long name is cut, well within what file systems allow.
        {9, std::string(300, 'a'), "b", "009-2012-10-16-" + std::string(105, 'a') + ".svg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_file_name(c.position, match_of("", c.team1, c.team2)), c.name);
    }
}

// The report's rows link to the pictures by a path from the report's folder,
// whatever folders the two stand in and whatever their names hold.
TEST(PictureFiles, LinkFromTheReportToTheFolderIsRelativeAndEscaped) {
    struct Case {
        std::string folder;
        std::string report;
        std::string link;
    };
    const Case cases[] = {
        {"pictures", "report.html", "pictures/"},
        {"pictures/", "report.html", "pictures/"},
        {"pictures", "pictures/report.html", "./"},
        {"out/pictures", "out/html/report.html", "../pictures/"},
        {"/data/a/pictures", "/data/b/c/report.html", "../../a/pictures/"},
        {"pictures", "-", "pictures/"},
        {"a/../my pictures #1", "report.html", "my%20pictures%20%231/"},
        {"M\xC3\xBCnchen?x=1&y", "r.html", "M%C3%BCnchen%3Fx%3D1%26y/"},
        {"<script>", "r.html", "%3Cscript%3E/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " from " + c.report);
        EXPECT_EQ(picture_folder_link(c.folder, c.report), c.link);
    }
}

}  // namespace
}  // namespace napinavost::ranking
