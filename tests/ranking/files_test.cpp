// Files read a block at a time and written whole or not at all, and the
// names that stand for one file.
#include "ranking/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

namespace fs = std::filesystem;
using test_support::SpokenLanguage;
using test_support::TestFolder;

// Each test gets its own folder, made with the prefix below, and English as the spoken language,
// so the English phrases the failure messages are matched against are the ones produced.
class FilesTest : public testing::Test {
  protected:
    // Joins a name under the test folder, giving the string form the file functions take.
    std::string path(const std::string& name) const { return (folder.path / name).string(); }

    // Lists the names directly in the test folder; sorting keeps the comparison independent of
    // directory order, and the lists show whether a write left any other file beside its target.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads a whole file with open_blocks and then read_rest; it uses EXPECT rather than ASSERT
    // because ASSERT cannot return a value, so on failure it still returns whatever text it has.
    std::string read_whole(const std::string& name) const {
        BlockReader reader;
        std::string text;
        EXPECT_EQ(open_blocks(name, reader), std::nullopt);
        EXPECT_EQ(read_rest(reader, text), std::nullopt);
        return text;
    }

    TestFolder folder{"napinavost-files-test-"};
    const SpokenLanguage english{Language::en};
};

// The first version is longer than the second, so any leftover tail from the old file would show
// in the read-back, and the one-entry listing shows no other file is left in the folder.
TEST_F(FilesTest, AWrittenFileReplacesTheOldOneWholeAndLeavesNothingBeside) {
    const std::string target = path("out.csv");
    ASSERT_EQ(write_whole_file(target, "first version, longer than the second\n"), std::nullopt);
    // write_file hands the callback a sink, and the pieces "se", "cond" and "\n" are joined into
    // "second\n".
    ASSERT_EQ(write_file(target,
                         [](const TextSink& put) {
                             for (const char* piece : {"se", "cond", "\n"}) put(piece);
                         }),
              std::nullopt);
    EXPECT_EQ(read_whole(target), "second\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"out.csv"}));
}

// The text comes back whole across blocks, and a file tells how much of it
// is left to read.
TEST_F(FilesTest, ReadsInBlocksWhatWasWritten) {
    std::string text;
    // Builds about 2.5 million bytes of comma-separated counts, to be read across blocks; the
    // other two contents are an empty file and a short one with leading non-ASCII bytes and a CRLF
    // end, which must come back unchanged.
    for (int i = 0; text.size() < 2'500'000; ++i) text += std::to_string(i) + ",";
    for (const std::string& content : {text, std::string(), std::string("\xEF\xBB\xBFx\r\n")}) {
        SCOPED_TRACE(content.size());
        const std::string name = path("in.csv");
        ASSERT_EQ(write_whole_file(name, content), std::nullopt);
        BlockReader reader;
        ASSERT_EQ(open_blocks(name, reader), std::nullopt);
        // Before any read, bytes_left is the whole file size, 0 for the empty file.
        EXPECT_EQ(bytes_left(reader), content.size());
        std::string read;
        ASSERT_EQ(read_block(reader, read), std::nullopt);
        // A single block must be a prefix of the content, and bytes_left must shrink by exactly
        // its length.
        EXPECT_EQ(read, content.substr(0, read.size()));
        EXPECT_EQ(bytes_left(reader), content.size() - read.size());
        // read_rest appends to what is already in read, since the final text equals the content
        // only if the first block is kept.
        ASSERT_EQ(read_rest(reader, read), std::nullopt);
        EXPECT_TRUE(reader.at_end);
        EXPECT_EQ(bytes_left(reader), 0u);
        EXPECT_EQ(read, content);
    }
}

// The four failures are a folder as a write target, a missing parent folder, a missing file and a
// folder opened for reading; each message starts with the path as given, then the phrase, and ends
// with ")".
TEST_F(FilesTest, FailuresNameTheFileAsGivenAndWhatFailed) {
    fs::create_directories(folder.path / "folder");
    struct Case {
        std::string name;
        std::optional<std::string> error;
        std::string message;
    };
    // The same reader is passed to both open_blocks calls, and every case's call runs while the
    // list is built, before the loop checks them.
    BlockReader reader;
    const std::vector<Case> cases = {
        {path("folder"), write_whole_file(path("folder"), "x"), ": cannot be written ("},
        {path("no/such/out.csv"), write_whole_file(path("no/such/out.csv"), "x"),
         ": cannot be written ("},
        {path("missing.json"), open_blocks(path("missing.json"), reader), ": cannot be opened ("},
        {path("folder"), open_blocks(path("folder"), reader), ": cannot be read ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + c.message);
        ASSERT_TRUE(c.error);
        EXPECT_TRUE(c.error->starts_with(c.name + c.message)) << *c.error;
        EXPECT_TRUE(c.error->ends_with(")")) << *c.error;
    }
    // The failed writes left nothing behind, neither beside the targets nor inside the folder.
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder"}));
    EXPECT_TRUE(fs::is_empty(folder.path / "folder"));
}

TEST_F(FilesTest, NamesOfOneFileAreWrittenTheSame) {
    // "-" stays as it is, while file names become absolute paths with "." and ".." resolved.
    EXPECT_EQ(written_file("-"), "-");
    EXPECT_EQ(written_file(path("sub/../x.csv")), written_file(path("x.csv")));
    EXPECT_EQ(written_file(path("./x.csv")), written_file(path("x.csv")));
    EXPECT_NE(written_file(path("y.csv")), written_file(path("x.csv")));
    EXPECT_TRUE(fs::path(written_file(path("x.csv"))).is_absolute());
}

// Spellings of a file that does not exist yet, relative or not, compare as
// the file they will reach: equal where the file system, once the file is
// made, finds it by both (on Windows also without regard to case and with
// dots and spaces at the end dropped), and different where it does not.
TEST_F(FilesTest, SpellingsOfOneFileThatDoesNotExistYetAreOneFile) {
    // Runs with the test folder as the working directory, so relative spellings land inside it.
    const test_support::CurrentFolder inside{folder.path};
    fs::create_directories("sub");
    const std::string absolute = (fs::current_path() / "o.csv").string();
    struct Case {
        std::string made;
        std::string other;
        // An empty expectation makes fs::equivalent, once the file exists, decide whether the keys
        // must match.
        std::optional<bool> same;  // nothing: as the file system finds it
    };
    const std::vector<Case> cases = {
        {"o.csv", "./o.csv", true},
        {"o.csv", absolute, true},
        {"./o.csv", "sub/../o.csv", true},
        {"sub/o.csv", "./sub//o.csv", true},
        {"o.csv", "p.csv", false},
        {"o.csv", "sub/o.csv", false},
        {"o.csv", "O.CSV", {}},
        {"o.csv", ".\\o.csv", {}},
        {"o.csv", "o.csv.", {}},
        {"o.csv", "o.csv. .", {}},
        {"sub/o.csv", "SUB/o.csv", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made + " and " + c.other);
        // Both keys are taken before the file exists, which is the situation this test covers.
        const std::string made_key = written_file(c.made);
        const std::string other_key = written_file(c.other);
        EXPECT_TRUE(fs::path(made_key).is_absolute()) << made_key;
        // Each case removes its file at the end, so every case starts with none.
        ASSERT_FALSE(fs::exists(c.made));
        ASSERT_EQ(write_whole_file(c.made, "x"), std::nullopt);
        std::error_code code;
        // With an error code, a spelling that reaches no file gives false instead of throwing.
        const bool reached = fs::equivalent(c.made, c.other, code);
        EXPECT_EQ(made_key == other_key, c.same.value_or(reached)) << made_key << " " << other_key;
        // For fixed expectations this also checks that the file system agrees with them.
        EXPECT_EQ(reached, c.same.value_or(reached));
        fs::remove(c.made);
    }
}

// A link stays a link, to the file that is replaced; two links to one file
// are that file.
TEST_F(FilesTest, ALinkIsFollowedToTheFileItNames) {
    const std::string target = path("target.csv");
    ASSERT_EQ(write_whole_file(target, "old\n"), std::nullopt);
    std::error_code code;
    // The link's target is relative, resolved from the link's own folder.
    fs::create_symlink("target.csv", folder.path / "link.csv", code);
    // Skipped where making symbolic links fails, as it can on Windows without the right privilege.
    if (code) GTEST_SKIP() << "this system makes no symbolic link here: " << code.message();
    fs::create_symlink("link.csv", folder.path / "link-to-link.csv", code);
    ASSERT_FALSE(code) << code.message();

    // A chain of two links gives the same key as the file it ends at.
    EXPECT_EQ(written_file(path("link-to-link.csv")), written_file(target));
    ASSERT_EQ(write_whole_file(path("link-to-link.csv"), "new\n"), std::nullopt);
    // Writing through the chain replaced the target, not the links, and the listing shows no
    // leftover file.
    EXPECT_TRUE(fs::is_symlink(folder.path / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(folder.path / "link-to-link.csv"));
    EXPECT_EQ(read_whole(target), "new\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"link-to-link.csv", "link.csv", "target.csv"}));
}

}  // namespace
}  // namespace napinavost::ranking
