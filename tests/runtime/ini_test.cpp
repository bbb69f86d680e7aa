// INI files: reading with defaults, writing numbers that read back exactly, and saving by
// replacing the whole file, so a failed save leaves the old one as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "runtime/ini.hpp"
#include "runtime/save_file.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Both sections matter: best stands only under [stats] and level only under [other], so a lookup
// that ignored its section would give a number where the table below expects the default. No entry
// holds -1, so a result of -1 can only be the default.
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
    // dir is declared before ini and so is destroyed after it; the folder object outlives the file
    // object that works inside it. The other tests here keep the same order.
    rt::ini_file ini(dir.write("progress.ini", sample));
    const read_case& c = GetParam();
    EXPECT_EQ(ini.read_real(c.section, c.key, -1), c.expected);
}

// A value counts as a number only when the whole of it is one: "42" in quotes gives 42 and 1e3
// gives 1000, but 12abc gives the default, not 12. nan and inf are refused too, though common
// number parsers accept both words.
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
        // The inner block ends before the folder is looked at, so the check covers the destructor
        // as well as close(): neither may create a file when nothing was written.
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
    // ASSERT rather than EXPECT, because the next check indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(entries.size(), 1u);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // template list and the braces.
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

// The value is checked in three places: in memory before the save, through a second object that
// reads the saved file, and, where the form matters, in the file's own text.
TEST_P(write_real, reads_back_exactly_and_writes_whole_numbers_without_a_fraction) {
    temp_dir dir;
    const write_case& c = GetParam();
    {
        rt::ini_file ini(dir / "out.ini");
        ini.write_real("s", "k", c.value);
        EXPECT_TRUE(ini.written());
        // The default of -123 is not among the tested values, so a key that was lost cannot pass
        // for one that was read back.
        EXPECT_EQ(ini.read_real("s", "k", -123), c.value) << "before saving";
        EXPECT_TRUE(ini.close());
    }
    // A new object has nothing in memory from the first one, so this number must have come through
    // the file.
    rt::ini_file again(dir / "out.ini");
    EXPECT_EQ(again.read_real("s", "k", -123), c.value);
    // An empty text starts with its terminating zero, which skips the check. Otherwise the match
    // runs to the end of the line: for 7 it looks for "k = 7\n", which "k = 7.0\n" would not
    // satisfy.
    if (*c.text) {
        std::string file = temp_dir::read(dir / "out.ini");
        EXPECT_NE(file.find(std::string("k = ") + c.text + "\n"), std::string::npos) << file;
    }
}

// 1e14 must come out as plain digits, not with an exponent. The values with an empty text may take
// whatever form reads back equal: 0.1 and 1.0 / 3 have no exact binary form and need enough
// digits, while 1e-300 would turn into 0 if written with a fixed handful of decimals.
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
        // One write changes a key that exists and the next adds a key in a section that does not,
        // so the save has to merge both with the untouched lines.
        ini.write_real("stats", "best", 1500);
        ini.write_string("new", "flag", "on");
    }  // closing saves
    // close() was not called above, so what is read here also shows that the destructor alone
    // saves.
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
    // The exact list is compared, so a stray file of whatever name fails the test, not just one
    // ending in .tmp.
    EXPECT_EQ(names, std::vector<std::string>{"progress.ini"});
}

// Killed saves leave temporary files of their own names; an older build left one fixed name,
// here a folder. Neither stops a save, and the killed saves' leftovers are cleared away.
TEST(ini_file, leftovers_of_killed_saves_stop_nothing_and_are_cleared) {
    temp_dir dir;
    auto path = dir.write("progress.ini", sample);
    // A folder under this name cannot be opened for writing as a file, so a save that relied on
    // the fixed name would fail here.
    fs::create_directory(dir / "progress.ini.tmp");
    dir.write("progress.ini.4242-0.tmp", "half a fi");
    // The copy kept of a damaged file has leftovers of its own, with ".damaged" before the number;
    // the save must clear these along with the plain ones.
    dir.write("progress.ini.damaged.4242-1.tmp", "");
    rt::ini_file ini(path);
    ini.write_real("stats", "best", 5);
    EXPECT_TRUE(ini.close());
    EXPECT_EQ(rt::ini_file(path).read_real("stats", "best", -1), 5);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no promised order, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    // The two numbered files are gone, while the folder progress.ini.tmp is still there: clearing
    // up goes by the numbered form of the name, not by the .tmp ending alone.
    EXPECT_EQ(names, (std::vector<std::string>{"progress.ini", "progress.ini.tmp"}));
}

// The save cannot go through, or must not: the file's own name is a folder, the file cannot be
// read (reading a process's memory at address 0 is an I/O error, for root too), or its folder is
// gone. Whatever is there stays as it was, close() says so, and one warning names the file.
class failed_save : public ::testing::TestWithParam<const char*> {};

TEST_P(failed_save, leaves_what_is_there_and_warns_once) {
    temp_dir dir;
    // Held as a std::string so that == below compares the text; two const char pointers would be
    // compared by address.
    const std::string how = GetParam();
    fs::path path = dir / "progress.ini";
    if (how == "file is a folder") {
        fs::create_directory(path);
        dir.write("progress.ini/keep", "x");
    } else if (how == "file cannot be read") {
        fs::create_symlink("/proc/self/mem", path);
    } else {
        // The folder "gone" is not created, so neither the file nor a temporary file beside it has
        // a place to go.
        path = dir / "gone" / "progress.ini";
    }
    ::testing::internal::CaptureStderr();
    // Starts as true, so the check for false below proves that close() reported the failure.
    bool saved = true;
    rt::save_result told;
    {
        rt::ini_file ini(path);
        ini.write_real("stats", "best", 99999);
        // The callback copies the result out of the block. If it were not called, told.error would
        // not hold the path and the check for it below would fail.
        saved = ini.close([&](const rt::save_result& r) { told = r; });
    }  // the destructor must not warn again
    // Taken after the block so that the text includes whatever the destructor printed; taken
    // earlier, a second warning would be missed.
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(told.ok);
    EXPECT_NE(told.error.find(path.string()), std::string::npos) << told.error;
    // A missing folder has no branch here, since there was nothing in place to be preserved.
    if (how == "file is a folder") {
        EXPECT_TRUE(fs::is_directory(path));
    } else if (how == "file cannot be read") {
        EXPECT_TRUE(fs::is_symlink(path));
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file is left: " << entry.path();
    std::size_t warnings = 0;
    // Counts each place where the word occurs, moving one character on after a hit. A single
    // message that used the word twice would fail as well.
    for (std::size_t at = err.find("warning"); at != std::string::npos; at = err.find("warning", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(ways, failed_save,
                         ::testing::Values("file is a folder", "file cannot be read", "folder is gone"),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so "file is a folder" becomes file_is_a_folder.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(write_file_atomically, replaces_the_whole_file_or_throws_and_leaves_it) {
    temp_dir dir;
    auto path = dir.write("data.txt", "old and longer text");
    // Set to owner read and write before the save, because a replacement file made from scratch
    // would otherwise take its permissions from the process defaults.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    // The new text is shorter on purpose: writing over the start of the old file without cutting
    // it would leave "new and longer text".
    rt::write_file_atomically(path, "new");
    EXPECT_EQ(temp_dir::read(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write) << "permissions kept";
    EXPECT_THROW(rt::write_file_atomically(dir / "gone" / "data.txt", "newer"), std::runtime_error);
    // The failed write must not have created the missing folder on its way to the error.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A save folder's file may be a link to a synced copy elsewhere: the copy is what is replaced.
TEST(write_file_atomically, writes_through_a_link_to_its_target) {
    temp_dir dir;
    fs::create_directories(dir / "synced");
    fs::create_directories(dir / "save");
    dir.write("synced/data.txt", "old");
    // A relative target is resolved from the folder that holds the link, here save/, not from the
    // current directory of the process.
    fs::create_symlink("../synced/data.txt", dir / "save" / "link.txt");
    fs::create_symlink("link.txt", dir / "save" / "data.txt");  // a link to a link
    rt::write_file_atomically(dir / "save" / "data.txt", "new");
    // Renaming a new file over the link would turn it into a plain file and leave the synced copy
    // old; both links must still be links afterwards.
    EXPECT_TRUE(fs::is_symlink(dir / "save" / "data.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "save" / "link.txt"));
    EXPECT_EQ(temp_dir::read(dir / "synced" / "data.txt"), "new");
    // The distance to a default-made iterator, which is the end, counts the entries. One means
    // data.txt alone, with no temporary file left in the target's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "synced"), fs::directory_iterator()), 1);
}

struct decode_case {
    std::string name;
    std::string bytes;
    std::string text;
    std::string damage;  // a word of it, or empty when nothing was lost
};
// gtest finds this by the type of its argument. Without it a failure would show the fields as raw
// data, including the unprintable bytes of the input.
void PrintTo(const decode_case& c, std::ostream* os) { *os << c.name; }

class decode_ini : public ::testing::TestWithParam<decode_case> {};

TEST_P(decode_ini, reads_what_can_be_read_and_names_what_cannot) {
    const decode_case& c = GetParam();
    rt::ini_text t = rt::decode_ini(c.bytes);
    EXPECT_EQ(t.text, c.text);
    // A clean input must give an empty damage text exactly; for a damaged one a fragment is
    // enough, so the wording around it can change.
    if (c.damage.empty()) EXPECT_EQ(t.damage, "");
    else EXPECT_NE(t.damage.find(c.damage), std::string::npos) << t.damage;
}

// Widens ASCII to UTF-16 behind a byte order mark. The high byte is written as zero, so 'k'
// becomes 00 6B in big-endian order and 6B 00 in little-endian; characters beyond ASCII would come
// out wrong.
std::string utf16(std::string_view ascii, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char ch : ascii) {
        if (big) out.push_back('\0');
        out.push_back(ch);
        if (!big) out.push_back('\0');
    }
    return out;
}

// Inputs holding zero bytes are given a length, since a string built from a bare literal ends at
// the first zero. In utf16_accent 8 is the mark plus three units, and E9 00 becomes C3 A9 in
// UTF-8. In utf16_broken the last unit is D800, half of a surrogate pair, and turns into the
// replacement character EF BF BD. Bad lines are dropped one by one: after "[a" the line "k = 1"
// stays.
INSTANTIATE_TEST_SUITE_P(
    table, decode_ini,
    ::testing::Values(
        decode_case{"plain", "[a]\nk = 1\n; note\n# note\n\n", "[a]\nk = 1\n; note\n# note\n\n", ""},
        decode_case{"utf8_mark", "\xEF\xBB\xBF[a]\nk = 1\n", "[a]\nk = 1\n", ""},
        decode_case{"utf16_le", utf16("[a]\r\nk = 1\r\n", false), "[a]\r\nk = 1\r\n", ""},
        decode_case{"utf16_be", utf16("[a]\nk = 1\n", true), "[a]\nk = 1\n", ""},
        decode_case{"utf16_accent", std::string("\xFF\xFE" "k\0=\0\xE9\0", 8), "k=\xC3\xA9", ""},
        decode_case{"utf16_broken", std::string("\xFF\xFE" "k\0=\0\x00\xD8", 8), "k=\xEF\xBF\xBD", "UTF-16"},
        decode_case{"nul_run", std::string("[a]\nk = 1\n\0\0\0\0j = 2\n", 20), "[a]\nk = 1\nj = 2\n", "NUL"},
        decode_case{"no_equals", "[a]\nk = 1\nj 2\nl = 3", "[a]\nk = 1\nl = 3", "line 3"},
        decode_case{"no_key", "[a]\n= 2\n", "[a]\n", "line 2"},
        decode_case{"open_section", "[a\nk = 1\n", "k = 1\n", "line 1"},
        decode_case{"empty_section", "[]\nk = 1\n", "k = 1\n", "line 1"},
        decode_case{"text_after_a_section", "[a] b\nk = 1\n", "k = 1\n", "line 1"}),
    [](const auto& info) { return info.param.name; });

TEST(ini_file, a_number_may_carry_a_comment) {
    temp_dir dir;
    // A comment starts at ; or # after a space or a tab, and may follow a quoted number. In "5;x"
    // the mark belongs to the value, which is then no number.
    rt::ini_file ini(dir.write("p.ini", "[s]\na = 12 ; note\nb = 7\t# why\nc = 5;x\nd = \"3\" ; q\n"));
    EXPECT_EQ(ini.read_real("s", "a", -1), 12);
    EXPECT_EQ(ini.read_real("s", "b", -1), 7);
    EXPECT_EQ(ini.read_real("s", "c", -1), -1) << "no space before it: not a comment";
    EXPECT_EQ(ini.read_real("s", "d", -1), 3);
}

// A file that had to be mended is kept beside itself before it is written over, and said so.
TEST(update_ini_file, keeps_a_damaged_file_beside_the_new_one) {
    struct kept_case {
        std::string name, bytes;
        bool damaged;
    };
    // too_big is 11 bytes over save_file_limit: "[s]\n" and "a = 1\n" make 10, the semicolon one
    // more. Its contents are not carried over, so a later reads as the default, while the nul case
    // still gives a = 1.
    for (const kept_case& c : {kept_case{"clean", "[s]\na = 1\n", false},
                               kept_case{"nul", std::string("[s]\na = 1\n\0\0b = 2\n", 16), true},
                               kept_case{"too_big", "[s]\na = 1\n;" + std::string(rt::save_file_limit, 'x'), true}}) {
        temp_dir dir;
        auto path = dir.write("p.ini", c.bytes);
        std::vector<std::string> said;
        rt::save_result r = rt::update_ini_file(path, {{"s", "c", "3"}}, [&](const std::string& t) { said.push_back(t); });
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        // The result carries the text that was saved, and it must match the file byte for byte.
        EXPECT_EQ(temp_dir::read(path), r.text) << c.name;
        rt::ini_file back(path);
        EXPECT_EQ(back.read_real("s", "c", -1), 3) << c.name;
        EXPECT_EQ(back.read_real("s", "a", -1), c.name == "too_big" ? -1 : 1) << c.name;
        EXPECT_EQ(fs::exists(dir / "p.ini.damaged"), c.damaged) << c.name;
        EXPECT_EQ(said.size(), c.damaged ? 1u : 0u) << c.name;
        if (c.damaged) {
            // Compared inside EXPECT_TRUE so that a failure prints the case name and not both
            // texts, which for too_big are longer than save_file_limit.
            EXPECT_TRUE(temp_dir::read(dir / "p.ini.damaged") == c.bytes) << c.name;
            EXPECT_NE(said[0].find((dir / "p.ini.damaged").string()), std::string::npos) << said[0];
        }
    }
}

}  // namespace
}  // namespace zt
