// INI files: reading with defaults, writing numbers that read back exactly, and saving by
// replacing the whole file, so a failed save leaves the old one as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "runtime/ini.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

const char* const sample =
    "; progress\n"
    "[stats]\n"
    "best = 1200\n"
    "ratio = 0.75\n"
    "name = Zar\n"
    "quoted = \"42\"\n"
    "negative = -3.5\n"
    "exp = 1e3\n"
    "nan = nan\n"
    "inf = inf\n"
    "partial = 12abc\n"
    "empty =\n"
    "[other]\n"
    "level = 3\n";

struct read_case {
    const char* section;
    const char* key;
    double expected;  // with a default of -1
};

class read_real : public ::testing::TestWithParam<read_case> {};

TEST_P(read_real, gives_the_number_or_the_default) {
    temp_dir dir;
    rt::ini_file ini(dir.write("progress.ini", sample));
    const read_case& c = GetParam();
    EXPECT_EQ(ini.read_real(c.section, c.key, -1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    table, read_real,
    ::testing::Values(read_case{"stats", "best", 1200}, read_case{"stats", "ratio", 0.75},
                      read_case{"stats", "negative", -3.5}, read_case{"stats", "exp", 1000},
                      read_case{"stats", "quoted", 42}, read_case{"other", "level", 3},
                      read_case{"stats", "name", -1}, read_case{"stats", "nan", -1}, read_case{"stats", "inf", -1},
                      read_case{"stats", "partial", -1}, read_case{"stats", "empty", -1},
                      read_case{"stats", "missing", -1}, read_case{"nowhere", "best", -1},
                      read_case{"other", "best", -1}));

TEST(ini_file, a_missing_file_reads_as_empty_and_is_not_made_unless_written) {
    temp_dir dir;
    {
        rt::ini_file ini(dir / "absent.ini");
        EXPECT_EQ(ini.read_real("a", "b", 9), 9);
        EXPECT_EQ(ini.read_string("a", "b", "none"), "none");
        EXPECT_FALSE(ini.written());
        EXPECT_TRUE(ini.close());
    }
    EXPECT_FALSE(fs::exists(dir / "absent.ini"));
}

TEST(ini_file, reads_text_and_lists_a_section_in_file_order) {
    temp_dir dir;
    rt::ini_file ini(dir.write("progress.ini", sample));
    EXPECT_EQ(ini.read_string("stats", "name", "?"), "Zar");
    EXPECT_EQ(ini.read_string("stats", "nothing", "?"), "?");
    auto entries = ini.entries("other");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"level", "3"}));
    auto stats = ini.entries("stats");
    ASSERT_GE(stats.size(), 3u);
    EXPECT_EQ(stats[0].first, "best");
    EXPECT_EQ(stats[1].first, "ratio");
    EXPECT_EQ(stats[2].first, "name");
}

struct write_case {
    double value;
    const char* text;  // as written; empty when only the read-back matters
};

class write_real : public ::testing::TestWithParam<write_case> {};

TEST_P(write_real, reads_back_exactly_and_writes_whole_numbers_without_a_fraction) {
    temp_dir dir;
    const write_case& c = GetParam();
    {
        rt::ini_file ini(dir / "out.ini");
        ini.write_real("s", "k", c.value);
        EXPECT_TRUE(ini.written());
        EXPECT_EQ(ini.read_real("s", "k", -123), c.value) << "before saving";
        EXPECT_TRUE(ini.close());
    }
    rt::ini_file again(dir / "out.ini");
    EXPECT_EQ(again.read_real("s", "k", -123), c.value);
    if (*c.text) {
        std::string file = temp_dir::read(dir / "out.ini");
        EXPECT_NE(file.find(std::string("k = ") + c.text + "\n"), std::string::npos) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(table, write_real,
                         ::testing::Values(write_case{0, "0"}, write_case{7, "7"}, write_case{-3, "-3"},
                                           write_case{1200, "1200"}, write_case{1e14, "100000000000000"},
                                           write_case{0.75, "0.75"}, write_case{-2.5, "-2.5"},
                                           write_case{0.1, ""}, write_case{1.0 / 3, ""}, write_case{1e-300, ""},
                                           write_case{123456.789, ""}, write_case{1e20, ""},
                                           write_case{std::numeric_limits<double>::max(), ""}));

TEST(ini_file, keys_not_written_keep_their_values) {
    temp_dir dir;
    auto path = dir.write("progress.ini", sample);
    {
        rt::ini_file ini(path);
        ini.write_real("stats", "best", 1500);
        ini.write_string("new", "flag", "on");
    }  // closing saves
    rt::ini_file again(path);
    EXPECT_EQ(again.read_real("stats", "best", -1), 1500);
    EXPECT_EQ(again.read_real("stats", "ratio", -1), 0.75);
    EXPECT_EQ(again.read_string("stats", "name", "?"), "Zar");
    EXPECT_EQ(again.read_real("other", "level", -1), 3);
    EXPECT_EQ(again.read_string("new", "flag", "?"), "on");
}

TEST(ini_file, a_save_leaves_no_temporary_file_behind) {
    temp_dir dir;
    auto path = dir.write("progress.ini", sample);
    rt::ini_file ini(path);
    ini.write_real("stats", "best", 1);
    EXPECT_TRUE(ini.close());
    EXPECT_TRUE(ini.close()) << "a second close has nothing to do";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"progress.ini"});
}

// The save cannot go through: the temporary file's name is taken by a folder (which stops root
// as well as anyone), the file's own name is a folder, or the folder is gone. The old file stays
// as it was, close() says so, and one warning is printed.
class failed_save : public ::testing::TestWithParam<const char*> {};

TEST_P(failed_save, keeps_the_old_file_and_warns_once) {
    temp_dir dir;
    const std::string how = GetParam();
    fs::path path = dir / "progress.ini";
    std::string before = sample;
    if (how == "temporary name taken") {
        dir.write("progress.ini", sample);
        fs::create_directory(dir / "progress.ini.tmp");
    } else if (how == "file is a folder") {
        fs::create_directory(path);
        dir.write("progress.ini/keep", "x");
        before.clear();
    } else {
        path = dir / "gone" / "progress.ini";
        before.clear();
    }
    ::testing::internal::CaptureStderr();
    bool saved = true;
    {
        rt::ini_file ini(path);
        ini.write_real("stats", "best", 99999);
        saved = ini.close();
    }  // the destructor must not warn again
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    if (how == "temporary name taken") {
        EXPECT_EQ(temp_dir::read(path), before) << "the old file is whole";
        EXPECT_TRUE(fs::is_directory(dir / "progress.ini.tmp"));
    } else if (how == "file is a folder") {
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_FALSE(fs::exists(dir / "progress.ini.tmp")) << "the temporary file is cleared away";
    }
    std::size_t warnings = 0;
    for (std::size_t at = err.find("warning"); at != std::string::npos; at = err.find("warning", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(ways, failed_save,
                         ::testing::Values("temporary name taken", "file is a folder", "folder is gone"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(write_file_atomically, replaces_the_whole_file_or_throws_and_leaves_it) {
    temp_dir dir;
    auto path = dir.write("data.txt", "old and longer text");
    rt::write_file_atomically(path, "new");
    EXPECT_EQ(temp_dir::read(path), "new");
    fs::create_directory(dir / "data.txt.tmp");
    EXPECT_THROW(rt::write_file_atomically(path, "newer"), std::runtime_error);
    EXPECT_EQ(temp_dir::read(path), "new");
}

}  // namespace
}  // namespace zt
