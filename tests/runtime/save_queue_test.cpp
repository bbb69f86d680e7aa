// Saving off the game's thread: writes reach the disk in the order they were made, a waiting
// write takes in later ones of the same file, reads see what is not yet written, and how each
// write went comes back to the thread that collects it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/ini.hpp"
#include "runtime/save_file.hpp"
#include "runtime/save_queue.hpp"
#include "tests/runtime/test_world.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

bool holds(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(save_queue, later_writes_join_a_waiting_one_in_order_and_reads_see_them) {
    temp_dir dir;
    const fs::path file = dir / "p.ini", other = dir / "a.json";
    std::atomic<bool> waiting{false};
    rt::save_queue q([&](const std::string& text) {
        if (text.find("another copy") != std::string::npos) waiting = true;
    });
    std::vector<std::pair<int, rt::save_result>> told;
    auto done = [&](int n) { return [&, n](const rt::save_result& r) { told.emplace_back(n, r); }; };
    {
        // Another copy of the game holds the folder, so the first write waits on the writing thread.
        rt::folder_lock other_copy(dir.path(), {});
        q.update_ini(file, {{"s", "a", "1"}}, done(1));
        for (int i = 0; i < 2000 && !waiting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(waiting);
        q.update_ini(file, {{"s", "b", "2"}}, done(2));
        q.replace(other, "{}\n", done(3));
        q.update_ini(file, {{"s", "a", "3"}}, done(4));
        q.update_ini(file, {{"s", "c", "4"}}, done(5));

        auto pending = q.pending_ini(file);
        ASSERT_EQ(pending.size(), 4u);
        EXPECT_EQ(pending[0].value, "1");
        EXPECT_EQ(pending[3].key, "c");
        EXPECT_FALSE(fs::exists(file)) << "nothing is written while the folder is held";
        rt::ini_file view(file, &q);
        EXPECT_EQ(view.read_real("s", "a", -1), 3);
        EXPECT_EQ(view.read_real("s", "b", -1), 2);
        EXPECT_EQ(view.read_real("s", "c", -1), 4);
        q.collect(false);
        EXPECT_TRUE(told.empty()) << "results come only once written";
    }
    q.collect(true);
    ASSERT_EQ(told.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(told[i].first, i + 1);
        EXPECT_TRUE(told[i].second.ok) << told[i].second.error;
    }
    EXPECT_TRUE(holds(told[0].second.text, "a = 1"));
    // The second write went alone: merging it with the fourth would have put that one before
    // the write of the other file.
    EXPECT_TRUE(holds(told[1].second.text, "a = 1") && holds(told[1].second.text, "b = 2"));
    EXPECT_EQ(told[2].second.file, other);
    // The fifth joined the fourth while it waited: one write of both.
    EXPECT_EQ(told[3].second.text, told[4].second.text);
    EXPECT_TRUE(holds(told[4].second.text, "a = 3") && holds(told[4].second.text, "c = 4"));
    EXPECT_EQ(temp_dir::read(file), told[4].second.text);
    EXPECT_EQ(temp_dir::read(other), "{}\n");
    EXPECT_TRUE(q.pending_ini(file).empty());
}

TEST(save_queue, a_failed_write_comes_back_and_is_said_once) {
    temp_dir dir;
    const fs::path file = dir / "gone" / "p.ini";
    std::vector<std::string> said;
    rt::save_queue q([&](const std::string& text) { said.push_back(text); });
    std::vector<rt::save_result> told;
    for (int i = 0; i < 3; ++i) {
        q.update_ini(file, {{"s", "a", std::to_string(i)}}, [&](const rt::save_result& r) { told.push_back(r); });
        q.wait();  // three writes, not one
    }
    q.collect(true);
    ASSERT_EQ(told.size(), 3u);
    for (const auto& r : told) {
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("warning"), std::string::npos) << said[0];
}

TEST(save_queue, everything_handed_over_is_written_before_it_goes) {
    temp_dir dir;
    {
        rt::save_queue q;
        for (int i = 0; i < 50; ++i) q.update_ini(dir / "p.ini", {{"s", "k" + std::to_string(i), "1"}});
        q.replace(dir / "a.json", "{}\n");
    }
    rt::ini_file back(dir / "p.ini");
    EXPECT_EQ(back.entries("s").size(), 50u);
    EXPECT_EQ(temp_dir::read(dir / "a.json"), "{}\n");
}

}  // namespace
}  // namespace zt
