#pragma once
// The window drawn through an SDL renderer, where the user asks for one or
// the window has no surface of its own: the picture as a texture, nearest
// pixels, the text boxes over it; sharply scaled output composed as on the
// window surface and shown whole.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/window_frame.hpp"
#include "host/window_picture.hpp"
#include "platform/display_adapter.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class RendererOutput {
public:
    using Colours = std::array<std::uint32_t, 16>;  // 0xAARRGGBB

    RendererOutput() = default;
    ~RendererOutput();
    RendererOutput(const RendererOutput&) = delete;
    RendererOutput& operator=(const RendererOutput&) = delete;

    // Empty when the window can be drawn through it, else why not.
    std::string Open(SDL_Window* window);
    void Close();
    bool Opened() const { return texture_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }

    // False when the picture could not be drawn.
    bool Show(const platform::Image& image, const PicturePlace& place, PictureScaling scaling,
              const std::vector<OutputBox>& boxes, const Colours& colours);

private:
    void DrawBox(const OutputBox& box, const Colours& colours);
    bool ShowComposed(const platform::Image& image, const PicturePlace& place,
                      const std::vector<OutputBox>& boxes, const Colours& colours);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* composed_ = nullptr;  // the whole output, sharply scaled
    int composedWidth_ = 0, composedHeight_ = 0;
};

}  // namespace host
