#include "main/frame_loop.hpp"

namespace zv {

namespace {
// While the window is away, the loop wakes about 60 times a second: the paused picture is drawn
// again every quarter of a second.
constexpr int repaint_paused_every = 15;
}  // namespace

frame_loop::frame_loop(rt::world& w, desktop_services& svc, rt::sdl::platform* screen, frame_plan plan)
    : w_(w), svc_(svc), screen_(screen), plan_(std::move(plan)) {}

void frame_loop::run(bool headless) {
    bool going = !(plan_.frames && *plan_.frames == 0);
    if (headless || !screen_) {
        while (going) going = frame(false);
        return;
    }
    int paused_waits = 0;
    while (going) {
        int n = screen_->due_steps();
        // Only the last frame of a catch-up burst reaches the screen.
        for (int i = 0; i < n && going; ++i) going = frame(i + 1 == n);
        if (n == 0) screen_->poll([this](const rt::input_event& e) { held_.push_back(e); });
        // The frozen frame is shown with PAUSED over it, and shown again now and then (a window
        // uncovered while away must not stay blank).
        svc_.set_window_paused(screen_->paused());
        if (!screen_->paused()) {
            paused_waits = 0;
        } else if (paused_waits++ % repaint_paused_every == 0) {
            draw();
            present(nullptr);
        }
    }
}

bool frame_loop::frame(bool show) {
    const std::int64_t f = w_.frame() + 1;
    input(f);
    services();

    // Under an advert the game waits: time passes, nothing moves, no switch is carried out.
    const bool waiting = svc_.blocking() && !w_.quitting();
    if (waiting) w_.idle_frame();
    else w_.simulate();

    auto shots = plan_.screenshots.find(w_.frame());
    const auto* to_file = shots == plan_.screenshots.end() ? nullptr : &shots->second;
    if (screen_ && (show || to_file)) {
        draw();
        present(to_file);
    }

    if (!waiting) w_.end_frame();
    const bool last = plan_.frames && f + 1 >= *plan_.frames;
    return !last && (waiting || !w_.quitting());
}

void frame_loop::input(std::int64_t f) {
    w_.in().begin_frame();
    for (const auto& e : held_) apply(e);
    held_.clear();
    if (screen_) screen_->poll([this](const rt::input_event& e) { apply(e); });
    while (next_event_ < plan_.script.size() && plan_.script[next_event_].frame <= f) {
        const auto& ev = plan_.script[next_event_++];
        if (ev.input) {
            apply(*ev.input);
        } else {
            if (plan_.recorder) plan_.recorder->record(f, ev.command);
            svc_.command(ev.command);
        }
    }
    w_.in().end_events();
    // Closing the window asks the game to quit, as its own quit would.
    if (w_.in().quit_requested() && !w_.quitting()) {
        w_.tr().event("service", {{"call", "quit"}});
        w_.quit();
    }
}

void frame_loop::services() { svc_.tick(w_.in()); }

void frame_loop::draw() {
    rt::canvas& cv = screen_->begin_frame();
    w_.draw(cv);
    svc_.draw_overlay(cv);
}

void frame_loop::present(const std::vector<std::filesystem::path>* screenshots) {
    if (!screenshots || screenshots->empty()) {
        screen_->end_frame();
        return;
    }
    screen_->end_frame(&screenshots->front());
    // Every file asked for at this frame holds the very same picture.
    for (std::size_t i = 1; i < screenshots->size(); ++i)
        std::filesystem::copy_file(screenshots->front(), (*screenshots)[i],
                                   std::filesystem::copy_options::overwrite_existing);
}

void frame_loop::apply(const rt::input_event& e) {
    if (plan_.recorder) plan_.recorder->record(w_.frame() + 1, e);
    w_.in().apply(e);
}

}  // namespace zv
