#include "runtime/sdl/platform.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <SDL.h>

#include "runtime/sdl/assets.hpp"
#include "runtime/sdl/display.hpp"
#include "runtime/sdl/font.hpp"
#include "runtime/sdl/frame_record.hpp"
#include "runtime/sdl/png_file.hpp"
#include "runtime/sdl/sdl_canvas.hpp"
#include "runtime/sdl/sdl_input.hpp"
#include "runtime/sdl/sdl_sound.hpp"
#include "runtime/sdl/step_clock.hpp"

namespace rt::sdl {

namespace {
// A frame that took longer than this counts as this long: beyond it the catch-up cap drops the
// time anyway, and the clamp keeps the arithmetic far from overflow after a long suspend.
constexpr std::uint64_t longest_frame_divisor = 4;  // a quarter of a second

// Paused, the game looks for its window's return about this often.
constexpr auto paused_wait = std::chrono::milliseconds(16);

// Frames that draw nothing before the window has ever been shown, at most (half a second).
constexpr int most_hidden_frames = 30;
}  // namespace

step_clock::step_clock(std::uint64_t ticks_per_second) : freq_(std::max<std::uint64_t>(ticks_per_second, 1)) {}

void step_clock::reset(std::uint64_t now) {
    last_ = now;
    acc_ = freq_;
}

int step_clock::take(std::uint64_t now) {
    // A clock that goes backwards (it should not, but some virtual machines do) adds nothing.
    std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    last_ = std::max(now, last_);
    elapsed = std::min(elapsed, freq_ / longest_frame_divisor);
    acc_ += elapsed * steps_per_second;
    auto due = acc_ / freq_;
    if (due > static_cast<std::uint64_t>(max_steps)) {
        // Keep only the phase within the current step.
        acc_ %= freq_;
        return max_steps;
    }
    acc_ -= due * freq_;
    return static_cast<int>(due);
}

std::uint64_t step_clock::ticks_until_due(std::uint64_t now) const {
    std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    std::uint64_t have = acc_ + std::min(elapsed, freq_ / longest_frame_divisor) * steps_per_second;
    if (have >= freq_) return 0;
    // Round up, so that a sleep of this length never wakes just before the step is due.
    return (freq_ - have + steps_per_second - 1) / steps_per_second;
}

namespace {
// One SDL subsystem for as long as the platform lives.
class subsystem final {
public:
    explicit subsystem(Uint32 flags) : flags_(flags) {
        if (!flags_) return;
#if defined(__linux__) && !defined(__ANDROID__)
        // The game takes no typed text, so X11's table of compose sequences (thousands of lines,
        // parsed when SDL opens the input method) is not worth its start-up time and memory.
        // Only SDL's own start sees the empty table: programs the game opens get the user's.
        bool skip_compose = (flags_ & SDL_INIT_VIDEO) && !std::getenv("XCOMPOSEFILE");
        if (skip_compose) setenv("XCOMPOSEFILE", "/dev/null", 0);
        int failed = SDL_InitSubSystem(flags_);
        if (skip_compose) unsetenv("XCOMPOSEFILE");
#else
        int failed = SDL_InitSubSystem(flags_);
#endif
        if (failed != 0) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    ~subsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    subsystem(const subsystem&) = delete;
    subsystem& operator=(const subsystem&) = delete;

private:
    Uint32 flags_;
};

Uint32 hints_then_flags(bool headless, const std::string& title) {
    // Under test drivers and on a desktop where the game is not in front, no window has the
    // focus, and SDL would drop every gamepad event.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The sound server lists the game's stream under the game's name, not SDL's.
    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    // Headless runs are driven by a harness that may never poll: Ctrl+C must still stop them.
    if (headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return headless ? 0 : SDL_INIT_VIDEO;
}

// The game's icon on its window (the desktop's own icon comes from the installed icon theme).
// A window without one still plays, so a missing icon is only said.
void set_window_icon(SDL_Window* window, const std::filesystem::path& file) {
    std::string why;
    surface_ptr icon = load_png(file, why);
    if (!icon) {
        std::fprintf(stderr, "zarvio: warning: no window icon: %s: %s\n", file.string().c_str(), why.c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon.get());
}
}  // namespace

// Pads that SDL does not know by itself are described in the community's mapping database; SDL
// reads SDL_GAMECONTROLLERCONFIG (and SDL_GAMECONTROLLERCONFIG_FILE) from the environment on its
// own. Mappings added for pads already plugged in make SDL announce them as added.
void add_pad_mappings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    if (SDL_GameControllerAddMappingsFromFile(file.string().c_str()) < 0)
        std::fprintf(stderr, "cannot read the gamepad mappings %s: %s\n", file.string().c_str(), SDL_GetError());
}

struct platform::impl {
    impl(const platform_options& o, const sprite_bank& sprites)
        : options(o),
          font(check_assets(o.data_dir, sprites)),
          sdl(hints_then_flags(o.headless, o.title)),
          screen(o.title, o.headless, renderer_pick_from(std::getenv("ZARVIO_RENDERER"))),
          assets(screen.renderer(), screen.picture_format(), o.data_dir),
          painter(screen.renderer(), assets, font, drawn_by_for(screen.renderer())),
          record(font, screen_width, screen_height),
          clock(SDL_GetPerformanceFrequency()) {
        if (SDL_Window* window = screen.window()) set_window_icon(window, o.data_dir / "icons" / "64x64.png");
        if (o.headless) {
            sound = std::make_unique<headless_sound>();
        } else {
            auto a = std::make_unique<audio_sound>(o.data_dir / "sounds");
            audio = a.get();
            sound = std::move(a);
        }
    }

    void resume_if_back() {
        bool now_paused = !quitting && (!focused || minimized);
        if (was_paused && !now_paused) clock.reset(SDL_GetPerformanceCounter());
        if (audio) audio->hold(now_paused);
        was_paused = now_paused;
    }

    void window_event(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
        default: break;
        }
    }

    platform_options options;
    font_data font;
    subsystem sdl;
    std::unique_ptr<subsystem> pads;  // before the devices, which close their pads first
    display screen;
    asset_store assets;
    sdl_canvas painter;
    // Drawn by the processor straight into the window, a frame paints only what changed.
    frame_record record;
    bool recording = false;
    device_events devices;
    std::unique_ptr<sound_device> sound;
    audio_sound* audio = nullptr;
    step_clock clock;
    bool clock_started = false;
    bool focused = true, minimized = false, was_paused = false, quitting = false;
    bool shown = false;
    int hidden_frames = 0;
};

platform::platform(const platform_options& options, const sprite_bank& sprites)
    : p_(std::make_unique<impl>(options, sprites)) {}

platform::~platform() = default;

void platform::poll(const std::function<void(const input_event&)>& sink) {
    if (p_->options.headless) return;
    double w = 0, h = 0;
    p_->screen.window_size(w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_WINDOWEVENT:
            p_->window_event(e.window);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) p_->screen.window_size(w, h);
            // A new window surface starts empty, and an uncovered window may have lost its pixels.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                p_->record.invalidate();
            continue;
        case SDL_APP_WILLENTERBACKGROUND: p_->minimized = true; continue;
        case SDL_APP_DIDENTERFOREGROUND: p_->minimized = false; continue;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // A game waiting for its window to come back must still be able to end: the loop
            // only hands events to the game in a frame that runs.
            p_->quitting = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The graphics context was lost (a phone putting the game away): every texture is
            // gone, and each is made again the next time it is drawn.
            p_->assets.forget_textures();
            p_->painter.forget_textures();
            p_->screen.forget_textures();
            p_->record.invalidate();
            continue;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                   (e.key.keysym.mod & KMOD_ALT)))) {
                p_->screen.toggle_fullscreen();
                p_->screen.window_size(w, h);
            }
            break;
        default: break;
        }
        p_->devices.translate(e, w, h, sink);
    }
    p_->resume_if_back();
    // Frames that stand still (under an advert) tick no sound, and the music must not run dry.
    if (p_->audio) p_->audio->feed();
}

bool platform::paused() const { return !p_->quitting && (!p_->focused || p_->minimized); }

int platform::due_steps() {
    if (paused()) {
        std::this_thread::sleep_for(paused_wait);
        return 0;
    }
    if (!p_->shown && !p_->options.headless) {
        // Frames before the window appears draw nothing anyone sees (start-up, a first scene
        // being set up): they run back to back, so the first picture is not kept waiting.
        p_->clock_started = false;
        return 1;
    }
    auto& clock = p_->clock;
    if (!p_->clock_started) {
        clock.reset(SDL_GetPerformanceCounter());
        p_->clock_started = true;
    }
    for (;;) {
        auto now = SDL_GetPerformanceCounter();
        if (int n = clock.take(now); n > 0) return n;
        // No vsync holds the loop back (the software renderer has none): sleep, never spin.
        auto ticks = clock.ticks_until_due(now);
        auto ns = ticks * 1'000'000'000ull / clock.ticks_per_second();
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    }
}

canvas& platform::begin_frame() {
    p_->screen.begin();
    p_->painter.draw_into(p_->screen.picture_surface());
    p_->recording = p_->screen.direct();
    if (!p_->recording) {
        p_->record.invalidate();  // whatever the window holds now is not the last frame
        return p_->painter;
    }
    p_->record.begin_frame();
    return p_->record;
}

void platform::end_frame(const std::filesystem::path* screenshot) {
    auto& screen = p_->screen;
    // The game's first frames may draw nothing (start-up runs before the first scene is shown):
    // the window appears with the first frame that has something in it, or after half a second.
    auto& painter = p_->painter;
    const std::vector<pixel_rect>* changed = nullptr;
    bool drew = false;
    if (p_->recording) {
        drew = p_->record.drew_since_asked();
        changed = &p_->record.paint_changes(
            painter, [&](const pixel_rect* r) { painter.clip(r); }, [&] { painter.finish(); });
        painter.drew_since_asked();  // the replay is not news
    } else {
        drew = painter.drew_since_asked();
    }
    painter.finish();
    // A picture that a frame only recorded, and did not repaint, is still on screen.
    if (p_->recording && p_->assets.sweep_due())
        p_->record.each_sprite([&](const sprite_info& s) { p_->assets.keep(s); });
    p_->assets.sweep();
    if (screenshot) screen.save(*screenshot);
    screen.present(drew || ++p_->hidden_frames > most_hidden_frames, changed);
    if (!p_->shown && screen.shown() && !p_->options.headless) {
        // What the first frame does not need starts once it is on screen. Pads plugged in already
        // are announced as added when the subsystem starts.
        p_->shown = true;
        p_->pads = std::make_unique<subsystem>(SDL_INIT_GAMECONTROLLER);
        add_pad_mappings(p_->options.data_dir / pad_mappings_file);
        p_->audio->allow_open();
    }
}

sound_device& platform::sound() { return *p_->sound; }

void platform::set_volumes(float music, float effects) {
    if (p_->audio) p_->audio->set_volumes(music, effects);
}

}  // namespace rt::sdl
