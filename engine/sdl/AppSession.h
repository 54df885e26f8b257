// The engine, its services and the renderer on one SDL renderer, wired as the application
// runs them; the window loop, the offscreen run and the benchmarks share it.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlMixer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine::sdl {

// Real time per display frame given to making the textures of pictures a new scene announced:
// with the frame's own drawing it stays well within the frame, while the fade hides the scene.
inline constexpr double kUploadSliceMs = 2;

// The game's renderer for a window: accelerated with vsync where there is one, else
// SDL's software renderer.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window);

struct AppSession {
    AppSession(SDL_Renderer* sdlRenderer, const AppOptions& opt, const EngineConfig& config,
               bool withAudio);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    static std::filesystem::path ResourceDir(const AppOptions& opt);

    // After the engine frames of one turn of the loop: a slice of the waiting pictures.
    void afterFrames();
    // Clears the target and draws the stage at the output size (the present is the caller's).
    void drawFrame(int outW, int outH);
    // After a frame is on the screen. The first frame shows the whole of the first scene,
    // waiting for its pictures; later ones leave a picture still decoding for a later frame,
    // unless the run saves a screenshot.
    void presented();

    SDL_Renderer* sdl;
    Fonts fonts;
    SdlTextMeasurer text;
    std::unique_ptr<SdlMixer> mixer;
    NullMixer silent;
    SdlDevice device;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<void> game;
    std::vector<DrawItem> items;

  private:
    bool keepWaiting_;
};

}  // namespace engine::sdl
