/*
 * Turns sixteen-colour pictures into ARGB textures and presents them through an SDL renderer. Open
 * makes the renderer and a texture of the picture's own size, and has to succeed before Show is
 * called; Close, which the destructor also runs, releases everything. For sharp scaling, Show has
 * the whole output composed into a texture of the output's size. Otherwise it refills the picture
 * texture, lets the renderer stretch it into place and copies the boxes over it one by one.
 */
#include "host/sdl_renderer_output.hpp"

#include <SDL.h>

#include <cstddef>

namespace host {

RendererOutput::~RendererOutput() { Close(); }

std::string RendererOutput::Open(SDL_Window* window) {
    // No vsync: presenting must not hold up a drawing.
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ == nullptr) {
        return std::string("cannot draw in the window: ") + SDL_GetError();
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 platform::kScreenWidth, platform::kScreenHeight);
    // The renderer stays set on this failure: Opened() is false because texture_ is null, and
    // Close still destroys the renderer.
    if (texture_ == nullptr) {
        return std::string("cannot make the picture: ") + SDL_GetError();
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // Presenting black at once gives the window defined contents until the first Show.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return {};
}

void RendererOutput::Close() {
    // Textures go before their renderer, since SDL frees a renderer's remaining textures with it
    // and the pointers would dangle. The nulls set afterwards make a second Close do nothing.
    if (composed_ != nullptr) SDL_DestroyTexture(composed_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    composed_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
}

void RendererOutput::DrawBox(const OutputBox& box, const Colours& colours) {
    // The place is in output pixels while box.pixels holds one entry per scale x scale block: a
    // place 160 wide at scale 2 gives 80 texels, which is also the row stride used below.
    const int width = box.place.width / box.scale;
    const int height = box.place.height / box.scale;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return;  // the picture is still right without it
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < height; ++y) {
            // The pitch counts bytes and may exceed width * 4, so rows are stepped in bytes and
            // not in words.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < width; ++x) {
                row[x] = colours[box.pixels[static_cast<std::size_t>(y) * width + x] & 0x0F];
            }
        }
        SDL_UnlockTexture(texture);
        const SDL_Rect where{box.place.x, box.place.y, box.place.width, box.place.height};
        SDL_RenderCopy(renderer_, texture, nullptr, &where);
    }
    SDL_DestroyTexture(texture);
}

// Sharp scaling is composed here, as on the window surface, and shown whole.
bool RendererOutput::ShowComposed(const platform::Image& image, const PicturePlace& place,
                                  const std::vector<OutputBox>& boxes, const Colours& colours) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The texture is kept between calls and remade only when the output's size changes. If making
    // it fails, the null pointer makes the next call try again.
    if (composed_ == nullptr || composedWidth_ != width || composedHeight_ != height) {
        if (composed_ != nullptr) SDL_DestroyTexture(composed_);
        composed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
        composedWidth_ = width;
        composedHeight_ = height;
        if (composed_ == nullptr) return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(composed_, nullptr, &pixels, &pitch) != 0) return false;
    // ComposeOutput takes its stride in 32-bit words, hence the pitch in bytes divided by 4.
    ComposeOutput(image, place, PictureScaling::Sharp, boxes, colours,
                  static_cast<std::uint32_t*>(pixels), pitch / 4, width, height);
    SDL_UnlockTexture(composed_);
    SDL_RenderCopy(renderer_, composed_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

bool RendererOutput::Show(const platform::Image& image, const PicturePlace& place,
                          PictureScaling scaling, const std::vector<OutputBox>& boxes,
                          const Colours& colours) {
    if (scaling == PictureScaling::Sharp) return ShowComposed(image, place, boxes, colours);
    void* pixels = nullptr;
    int pitch = 0;
    // When the lock fails the frame is still drawn, with what the texture already holds, and the
    // caller gets false.
    const bool locked = SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0;
    if (locked) {
        auto rowAt = [&](int y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        };
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            std::uint32_t* row = rowAt(y);
            const std::uint8_t* source = image.data() + y * platform::kScreenWidth;
            for (int x = 0; x < platform::kScreenWidth; ++x) row[x] = colours[source[x] & 0x0F];
        }
        SDL_UnlockTexture(texture_);
    }
    const SDL_Rect picture{place.x, place.y, place.width, place.height};

    // Clearing on every frame blackens the borders around the picture, as the back buffer's
    // contents are undefined after a present.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    for (const OutputBox& box : boxes) DrawBox(box, colours);
    SDL_RenderPresent(renderer_);
    return locked;
}

}  // namespace host
