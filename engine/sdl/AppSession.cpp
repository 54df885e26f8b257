// The application's wiring of the engine on SDL and its per-frame drawing.
#include "engine/sdl/AppSession.h"

#include <SDL.h>

#include "engine/sdl/Viewport.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

fs::path SdlPath(char* p, const fs::path& fallback) {
    if (p == nullptr) return fallback;
    fs::path out(p);
    SDL_free(p);
    return out;
}

// SDL's own folder for the app's files, created by SDL; empty when there is none. Never a
// shared folder instead: the gallery would show and delete files that are not the game's.
fs::path DocumentsDir(std::string& why) {
    char* p = SDL_GetPrefPath("", "medplay");
    if (p == nullptr) {
        why = SDL_GetError();
        return {};
    }
    return SdlPath(p, {});
}

fs::path AlbumDir() {
    const fs::path pictures = PicturesDir();
    return pictures.empty() ? fs::path() : pictures / "medplay";
}

}  // namespace

SDL_Renderer* MakeWindowRenderer(SDL_Window* window) {
    const Uint32 flags = SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

AppSession::AppSession(SDL_Renderer* sdlRenderer, const AppOptions& opt, const EngineConfig& config,
                       bool withAudio)
    : sdl(sdlRenderer), fonts(ResourceDir(opt)), text(fonts), device(AlbumDir()) {
    if (withAudio) mixer = std::make_unique<SdlMixer>();
    Platform p;
    p.mixer = mixer ? static_cast<Mixer*>(mixer.get()) : &silent;
    p.device = &device;
    p.text = &text;
    p.resourceDir = ResourceDir(opt);
    std::string why;
    p.documentsDir = DocumentsDir(why);
    engine = std::make_unique<Engine>(p, config);
    engine->random().seed(opt.launchClock);
    // The game says once that saving is off; why it is, only here.
    if (p.documentsDir.empty()) engine->log().info("no documents folder: " + why);
    if (mixer) mixer->setLog(&engine->log());
    renderer = std::make_unique<Renderer>(sdlRenderer, engine->files(), engine->log(), &fonts);
    renderer->setContentArea(engine->contentWidth(), engine->contentHeight());
    engine->setPictureLoader(renderer.get());
    device.attach(*renderer, *engine);
}

AppSession::~AppSession() {
    // The game goes first, then scenes, then the services their destroy handlers use.
    game.reset();
    engine->setPictureLoader(nullptr);
    renderer.reset();
    engine.reset();
}

fs::path AppSession::ResourceDir(const AppOptions& opt) {
    if (!opt.assetsDir.empty()) return fs::absolute(opt.assetsDir);
    return SdlPath(SDL_GetBasePath(), fs::current_path());
}

void AppSession::afterFrames() {
    // Pictures stay across scenes within the renderer's budget; a new scene's wait here
    // until they are decoded, a slice a frame, or until a draw needs them.
    renderer->decodeQueued(kPreloadSliceMs);
}

void AppSession::drawFrame(int outW, int outH) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    engine->buildDrawList(items);
    const Viewport out{static_cast<double>(outW), static_cast<double>(outH), engine->contentWidth(),
                       engine->contentHeight()};
    const Affine view = out.contentToWindow();
    renderer->prepare(items, view);
    renderer->draw(items, view);
}

}  // namespace engine::sdl
