// What a kill cannot do: the game is killed with SIGKILL at random moments while it saves (the
// title menu's sound toggle saves at every tap, and a tap comes every other frame), hundreds of
// times, and after every kill the progress file is whole and holds the old or the new values.
#include "tests/game/scenario.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "runtime/ini.hpp"

extern char** environ;

using namespace scenario;

namespace {

constexpr int lanes = 8;             // save folders killed in at once
constexpr int kills_per_lane = 38;   // 304 kills in all
constexpr double toggle_x = 39, toggle_y = 34;

std::string bytes_of(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

pid_t start_game(const fs::path& save, const fs::path& script) {
    std::vector<std::string> args{ZARVIO_BINARY, "--headless", "--seed", "7", "--frames", "1000000", "--data",
                                  ZARVIO_DATA_DIR, "--save-dir", save.string(), "--input", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

void kill_game(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

long long num_of(const fs::path& save) {
    auto keys = read_progress(save);
    return keys.count("num") ? std::stoll(keys["num"]) : -1;
}

// What a whole progress file of this test holds, or why it is not that.
std::string whole_or_why(const fs::path& save, long long num_before) {
    std::string bytes = bytes_of(save / "robots.ini");
    if (!rt::decode_ini(bytes).damage.empty()) return "damaged: " + rt::decode_ini(bytes).damage;
    auto keys = read_progress(save);
    if (keys.size() != 5) return "holds " + std::to_string(keys.size()) + " keys";
    if (keys["nivel"] != "9" || keys["score"] != "1200" || keys["md5"] != "kept") return "lost a key's value";
    if (keys["musica"] != "0" && keys["musica"] != "1") return "musica is " + keys["musica"];
    long long num = std::stoll(keys["num"]);
    if (num != num_before && num != num_before + 1) return "num went from " + std::to_string(num_before) + " to " + keys["num"];
    return "";
}

}  // namespace

TEST(kill, at_any_moment_of_a_save_leaves_the_old_file_or_the_new) {
    auto dir = temp_dir();
    fs::path script = dir / "taps.txt";
    {
        std::ofstream out(script);
        for (int f = 3; f < 6000; f += 2) out << f << " touch down 1 " << toggle_x << ' ' << toggle_y << '\n' << f + 1 << " touch up 1\n";
    }
    const std::string start = "[dummy]\nnum = 4\nnivel = 9\nscore = 1200\nmusica = 1\nmd5 = kept\n";

    // How long a launch takes to its first save here (sanitizers make it slower): the kills
    // come from three quarters of that to one and a half times it.
    fs::path probe = dir / "probe";
    fs::create_directories(probe);
    std::ofstream(probe / "robots.ini") << start;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = start_game(probe, script);
    ASSERT_GT(pid, 0);
    while (num_of(probe) == 4 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    auto first_save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    kill_game(pid);
    ASSERT_EQ(num_of(probe), 5) << "the game never saved";

    std::vector<std::string> faults(lanes);
    std::vector<long long> toggled(lanes, 0);
    std::vector<std::thread> threads;
    for (int lane = 0; lane < lanes; ++lane)
        threads.emplace_back([&, lane] {
            fs::path save = dir / ("lane" + std::to_string(lane));
            fs::create_directories(save);
            std::ofstream(save / "robots.ini") << start;
            std::mt19937 random(1234 + lane);
            // A kill that came before the launch's first save moves the next ones later, one
            // that came among them a little earlier: so, however loaded the machine, they fall
            // among the saves.
            double base = double(first_save.count());
            std::string musica = "1";
            for (int i = 0; i < kills_per_lane && faults[lane].empty(); ++i) {
                long long before = num_of(save);
                pid_t p = start_game(save, script);
                if (p <= 0) {
                    faults[lane] = "cannot start the game";
                    break;
                }
                std::uniform_real_distribution<double> delay(base * 0.75, base * 1.5);
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(delay(random))));
                kill_game(p);
                if (auto why = whole_or_why(save, before); !why.empty())
                    faults[lane] = "after kill " + std::to_string(i) + ": " + why + "\n" + bytes_of(save / "robots.ini");
                base *= num_of(save) == before ? 1.25 : 0.97;
                std::string now = read_progress(save)["musica"];
                toggled[lane] += now != musica;
                musica = now;
            }
        });
    for (auto& t : threads) t.join();
    long long changes = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        EXPECT_EQ(faults[lane], "") << "lane " << lane;
        changes += toggled[lane];
    }
    // The kills did fall among saves: the sound setting was saved before many of them.
    EXPECT_GT(changes, lanes * kills_per_lane / 10) << changes;

    // A launch after the kills saves as ever and clears what the killed saves left.
    fs::path save = dir / "lane0";
    run after(dir / "after");
    result res = after.save_in(save).frames(3).go();
    ASSERT_EQ(res.status, 0) << res.err;
    for (const auto& e : fs::directory_iterator(save))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_FALSE(fs::exists(save / "robots.ini.damaged"));
}
