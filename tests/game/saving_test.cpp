// The progress file against what players' machines do to it: a file that cannot be read, one
// edited or damaged outside the game, a link to a synced copy, a disk that refuses the write,
// two copies of the game on one save folder, and achievements saved once per change.
#include "tests/game/scenario.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <thread>

using namespace scenario;

namespace {

std::string bytes_of(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& f, const std::string& b) { std::ofstream(f, std::ios::binary) << b; }

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().filename());
    return out;
}

std::string utf16le_with_mark(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// The sound toggle of the title menu, at its place in room_menu.
constexpr double toggle_x = 39, toggle_y = 34;

}  // namespace

// A file that is there but cannot be read is not a first launch: the game plays on with the
// defaults and never writes over it.
TEST(progress_file, one_that_cannot_be_read_is_never_written_over) {
    struct unreadable_case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    std::vector<unreadable_case> cases{
        // Reading the process's own memory at address 0 fails with an I/O error, even for root.
        {"io_error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    if (::geteuid() != 0)
        cases.push_back({"no_permission", [](const fs::path& f) {
                             write_bytes(f, "[dummy]\nnivel = 12\nscore = 3400\n");
                             fs::permissions(f, fs::perms::none);
                         }});
    for (const auto& c : cases) {
        run r(temp_dir() / c.name);
        fs::path file = r.save_dir() / "robots.ini";
        c.make(file);
        auto status_before = fs::symlink_status(file).type();
        result res = r.frames(40).tap(20, toggle_x, toggle_y).go();
        ASSERT_EQ(res.status, 0) << c.name << ": " << res.err;
        EXPECT_EQ(fs::symlink_status(file).type(), status_before) << c.name;
        if (c.name == "no_permission") {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(bytes_of(file), "[dummy]\nnivel = 12\nscore = 3400\n");
        }
        EXPECT_EQ(count(res.err, "cannot read " + file.string()), 1u) << c.name << ": " << res.err;
        EXPECT_TRUE(res.events("file").empty()) << c.name;
        EXPECT_FALSE(res.events("file_error").empty()) << c.name;
        EXPECT_EQ(res.dump["globals"]["nivel"], 1) << c.name;
        EXPECT_EQ(res.dump["globals"]["num_ejecuciones"], 1) << c.name;
        EXPECT_TRUE(leftovers(r.save_dir()).empty()) << c.name;
    }
}

// What an editor or a crash leaves is read as far as it can be; a file that had to be mended is
// kept beside the new one, once, and said so.
TEST(progress_file, an_edited_or_damaged_file_is_read_as_far_as_it_can_be) {
    struct edited_case {
        std::string name;
        std::string bytes;
        int nivel;
        long long score;
        bool kept;  // damaged: kept as robots.ini.damaged
    };
    std::vector<edited_case> cases{
        {"inline_comment", "[dummy]\nnivel = 12 ; reached on the train\nscore = 3400 # best\n", 12, 3400, false},
        {"utf16", utf16le_with_mark("[dummy]\r\nnivel = 12\r\nscore = 3400\r\nmusica = 1\r\n"), 12, 3400, false},
        {"utf8_mark", "\xEF\xBB\xBF[dummy]\nnivel = 12\nscore = 3400\n", 12, 3400, false},
        {"nul_bytes", "[dummy]\nnivel = 12\n" + std::string(8, '\0') + "score = 3400\n", 12, 3400, true},
        {"broken_line", "[dummy]\nnivel = 12\nscore 3400\n", 12, 0, true},
        {"too_big", "[dummy]\nnivel = 12\n;" + std::string(2 << 20, 'x') + "\n", 1, 0, true},
    };
    for (const auto& c : cases) {
        run r(temp_dir() / c.name);
        write_bytes(r.save_dir() / "robots.ini", c.bytes);
        result res = r.frames(3).go();
        ASSERT_EQ(res.status, 0) << c.name << ": " << res.err;
        EXPECT_EQ(res.dump["globals"]["nivel"], c.nivel) << c.name;
        EXPECT_EQ(res.dump["score"], c.score) << c.name;
        auto file = read_progress(r.save_dir());
        EXPECT_EQ(file["nivel"], std::to_string(c.nivel)) << c.name;
        EXPECT_EQ(file["num"], "1") << c.name;
        fs::path kept = r.save_dir() / "robots.ini.damaged";
        EXPECT_EQ(fs::exists(kept), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(bytes_of(kept), c.bytes) << c.name;
            EXPECT_EQ(count(res.err, kept.string()), 1u) << c.name << ": " << res.err;
        }
        EXPECT_LT(fs::file_size(r.save_dir() / "robots.ini"), 200u) << c.name;
    }
}

TEST(progress_file, a_link_is_written_through_to_its_target) {
    auto dir = temp_dir();
    fs::create_directories(dir / "synced");
    write_bytes(dir / "synced" / "robots.ini", "[dummy]\nnum = 4\nnivel = 9\nscore = 1200\nmusica = 1\nmd5 = x\n");
    run r(dir);
    fs::create_symlink("../synced/robots.ini", r.save_dir() / "robots.ini");
    result res = r.frames(40).tap(20, toggle_x, toggle_y).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(fs::is_symlink(r.save_dir() / "robots.ini"));
    auto file = read_progress(dir / "synced");
    EXPECT_EQ(file["num"], "5");
    EXPECT_EQ(file["nivel"], "9");
    EXPECT_EQ(file["musica"], "0");
    EXPECT_TRUE(leftovers(dir / "synced").empty());
    EXPECT_TRUE(leftovers(r.save_dir()).empty());
}

// A disk that refuses the write (here a file-size limit, which stops root as well): the old file
// stays whole, the trace tells a failure rather than the old keys, and the game goes on.
TEST(progress_file, a_failed_save_keeps_the_old_file_and_is_a_failure_in_the_trace) {
    run r(temp_dir());
    std::string before = "[dummy]\nnivel = 4\nscore = 3000\nnum = 2\npad = " + std::string(200 << 10, 'x') + "\n";
    write_bytes(r.save_dir() / "robots.ini", before);
    result res = r.shell("trap '' XFSZ; ulimit -f 100;").frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_TRUE(bytes_of(r.save_dir() / "robots.ini") == before);
    EXPECT_NE(res.err.find("warning"), std::string::npos) << res.err;
    EXPECT_NE(res.err.find((r.save_dir() / "robots.ini").string()), std::string::npos) << res.err;
    EXPECT_TRUE(res.events("file").empty());
    ASSERT_EQ(res.events("file_error").size(), 1u);
    EXPECT_EQ(res.events("file_error")[0]["frame"], 0);
    EXPECT_EQ(res.dump["globals"]["nivel"], 4);
    EXPECT_EQ(res.dump["globals"]["num_ejecuciones"], 3);
    EXPECT_TRUE(leftovers(r.save_dir()).empty());
}

// Two copies on one save folder, both toggling the sound as fast as they can: each write keeps
// the keys the other wrote, and neither copy claims a failure.
TEST(progress_file, two_copies_saving_at_once_lose_no_key) {
    auto dir = temp_dir();
    fs::path save = dir / "shared";
    fs::create_directories(save);
    write_bytes(save / "robots.ini", "[dummy]\nnum = 4\nnivel = 9\nscore = 1200\nmusica = 1\nmd5 = kept\n");
    auto copy = [&](const std::string& name) {
        run r(dir / name);
        r.save_in(save).frames(600);
        for (int f = 5; f < 595; f += 2) r.tap(f, toggle_x, toggle_y);
        return r.go();
    };
    result a, b;
    std::thread other([&] { b = copy("b"); });
    a = copy("a");
    other.join();
    for (const result* res : {&a, &b}) {
        ASSERT_EQ(res->status, 0) << res->err;
        EXPECT_EQ(res->err.find("warning"), std::string::npos) << res->err;
        EXPECT_TRUE(res->events("file_error").empty());
        // What every write left in the file, as the copy saw it right after writing.
        for (const auto& e : res->events("file")) {
            ASSERT_EQ(e["keys"].size(), 5u) << e.dump();
            EXPECT_EQ(e["keys"]["nivel"], "9");
            EXPECT_EQ(e["keys"]["score"], "1200");
            EXPECT_EQ(e["keys"]["md5"], "kept");
        }
    }
    auto file = read_progress(save);
    EXPECT_EQ(file.size(), 5u);
    EXPECT_EQ(file["nivel"], "9");
    EXPECT_EQ(file["score"], "1200");
    EXPECT_EQ(file["md5"], "kept");
    EXPECT_TRUE(file["num"] == "5" || file["num"] == "6") << file["num"];
    EXPECT_TRUE(leftovers(save).empty());
}

// While another copy holds the save folder, a save waits for it and says why.
TEST(progress_file, a_copy_that_holds_the_folder_is_waited_for_and_named) {
    auto dir = temp_dir();
    run r(dir);
    r.progress("[dummy]\nnum = 4\nnivel = 9\nscore = 1200\nmusica = 1\n");
    int fd = ::open(r.save_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    result res;
    std::thread game([&] { res = r.frames(3).go(); });
    // Until the game says it waits (its standard error goes to stderr.txt in the test's folder).
    bool said = false;
    for (int i = 0; i < 400 && !said; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        said = bytes_of(dir / "stderr.txt").find("another copy of the game") != std::string::npos;
    }
    EXPECT_TRUE(said);
    EXPECT_EQ(read_progress(r.save_dir())["num"], "4") << "nothing is written while the other copy holds the folder";
    ::close(fd);
    game.join();
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_NE(res.err.find("another copy of the game"), std::string::npos) << res.err;
    EXPECT_EQ(read_progress(r.save_dir())["num"], "5");
}

// Clearing level 3 brings the map, whose sign posts the score and unlocks level 4: one change
// of achievements.json, one write.
TEST(achievements, are_written_once_per_change) {
    auto dir = temp_dir();
    fixture_map m;
    m.level(300, 400).wall(0, 400, 910, 112).coin(300, 376);
    run r(dir);
    r.progress("[dummy]\nnivel = 3\nscore = 2000\nmusica = 0\nnum = 1\n");
    int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, r.save_dir().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    result res = r.scene_file(m.write(dir, "room3")).frames(80).go();
    ASSERT_EQ(res.status, 0) << res.err;
    ASSERT_EQ(res.dump["scene"], "room_mapa");
    int writes = 0;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len && std::string(e->name) == "achievements.json") ++writes;
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    auto saved = json::parse(std::ifstream(r.save_dir() / "achievements.json"));
    EXPECT_EQ(saved["best_scores"].size(), 1u);
    EXPECT_EQ(saved["achievements"].size(), 1u);
}

// Without --save-dir the save goes to the per-user data folder by the XDG rules: a variable
// that is empty or relative counts as unset, and when nothing serves the game says what was
// wrong with each.
TEST(save_folder, follows_the_xdg_rules) {
    struct folder_case {
        std::string name;
        std::string env;     // variables for the run, XDG_DATA_HOME and HOME unset otherwise
        std::string folder;  // under the test's folder, where robots.ini must appear
        std::string error;   // or the message of a run that cannot save anywhere
    };
    auto dir = temp_dir();
    const std::string d = dir.string();
    std::vector<folder_case> cases{
        {"xdg", "XDG_DATA_HOME=" + d + "/xdg HOME=" + d + "/home", "xdg/zarvio/zarvio", ""},
        {"empty_xdg", "XDG_DATA_HOME= HOME=" + d + "/home", "home/.local/share/zarvio/zarvio", ""},
        {"relative_xdg", "XDG_DATA_HOME=rel HOME=" + d + "/home", "home/.local/share/zarvio/zarvio", ""},
        {"relative_xdg_no_home", "XDG_DATA_HOME=rel", "", "XDG_DATA_HOME (\"rel\") is not an absolute path, and HOME is not set"},
        {"empty_both", "XDG_DATA_HOME= HOME=", "", "XDG_DATA_HOME is empty, and HOME is empty"},
    };
    for (const auto& c : cases) {
        fs::path work = dir / ("cwd_" + c.name);
        fs::create_directories(work);
        std::string cmd = "cd " + work.string() + " && env -u XDG_DATA_HOME -u HOME " + c.env + " " + ZARVIO_BINARY +
                          " --headless --frames 2 --data " + ZARVIO_DATA_DIR + " 2>" + (dir / "err.txt").string();
        int rc = std::system(cmd.c_str());
        std::string err = bytes_of(dir / "err.txt");
        if (c.error.empty()) {
            EXPECT_EQ(WEXITSTATUS(rc), 0) << c.name << ": " << err;
            EXPECT_TRUE(fs::exists(dir / c.folder / "robots.ini")) << c.name;
            // Every folder the game made for the save is its owner's alone.
            for (fs::path f = dir / c.folder; f != dir; f = f.parent_path())
                EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_all) << c.name << ": " << f;
        } else {
            EXPECT_EQ(WEXITSTATUS(rc), 1) << c.name;
            EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
        }
        EXPECT_TRUE(fs::is_empty(work)) << c.name << ": nothing is saved in the working folder";
    }
    // An empty --save-dir is a bad command line, not the working folder.
    fs::path work = dir / "cwd_empty_option";
    fs::create_directories(work);
    int rc = std::system(("cd " + work.string() + " && " + ZARVIO_BINARY + " --headless --frames 2 --data " +
                          ZARVIO_DATA_DIR + " --save-dir '' 2>" + (dir / "err.txt").string())
                             .c_str());
    EXPECT_NE(WEXITSTATUS(rc), 0);
    EXPECT_NE(bytes_of(dir / "err.txt").find("--save-dir"), std::string::npos) << bytes_of(dir / "err.txt");
    EXPECT_TRUE(fs::is_empty(work));
}

// achievements.json is kept as the progress file is: one that cannot be read is never written
// over, and a broken one (not JSON, or numbers no score holds) is kept beside the new one.
TEST(achievements, a_broken_file_is_kept_and_an_unreadable_one_left_alone) {
    struct achievements_case {
        std::string name;
        std::string bytes;  // empty: a file that cannot be read
    };
    for (const auto& c : {achievements_case{"not_json", "{\"achievements\": "},
                          achievements_case{"huge_score", R"({"achievements": {}, "best_scores": {"lb": 1e300}})"},
                          achievements_case{"unreadable", ""}}) {
        auto dir = temp_dir() / c.name;
        fixture_map m;
        m.level(300, 400).wall(0, 400, 910, 112).coin(300, 376);
        run r(dir);
        r.progress("[dummy]\nnivel = 3\nscore = 2000\nmusica = 0\nnum = 1\n");
        fs::path file = r.save_dir() / "achievements.json";
        if (c.bytes.empty()) fs::create_symlink("/proc/self/mem", file);
        else write_bytes(file, c.bytes);
        result res = r.scene_file(m.write(dir, "room3")).frames(80).go();
        ASSERT_EQ(res.status, 0) << c.name << ": " << res.err;
        ASSERT_EQ(res.dump["scene"], "room_mapa") << c.name;
        EXPECT_EQ(count(res.err, "warning"), 1u) << c.name << ": " << res.err;
        EXPECT_NE(res.err.find(file.string()), std::string::npos) << c.name << ": " << res.err;
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_symlink(file)) << c.name;
            continue;
        }
        EXPECT_EQ(bytes_of(r.save_dir() / "achievements.json.damaged"), c.bytes) << c.name;
        auto saved = json::parse(std::ifstream(file));
        EXPECT_EQ(saved["achievements"].size(), 1u) << c.name;
    }
}
