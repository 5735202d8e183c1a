#include "graphics/sdl_window_display.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "base/cp866.hpp"
#include "graphics/palette.hpp"
#include "graphics/window_display_entry.hpp"
#include "graphics/x11_connection_watch.hpp"

namespace filtr {

namespace {

bool ConnectionLost() {
  return X11ConnectionState() == X11Connection::Lost;
}

// The largest whole factor that leaves a tenth of the screen free.
int ScaleFor(const SDL_DisplayMode& screen) {
  // On a 1920 × 1080 screen, 1728 / 640 and 972 / 480 both give 2, so the window is 1280 × 960. A
  // screen too small for factor 1 still gets 1.
  const int byWidth = screen.w * 9 / 10 / Framebuffer::kWidth;
  const int byHeight = screen.h * 9 / 10 / Framebuffer::kHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

struct KeyOfSym {
  SDL_Keycode sym;
  Key key;
};

constexpr KeyOfSym kSpecialKeys[] = {
    {.sym = SDLK_RETURN, .key = Key::Of(Key::Kind::Enter)},
    {.sym = SDLK_KP_ENTER, .key = Key::Of(Key::Kind::Enter)},
    {.sym = SDLK_ESCAPE, .key = Key::Of(Key::Kind::Escape)},
    {.sym = SDLK_TAB, .key = Key::Of(Key::Kind::Tab)},
    {.sym = SDLK_BACKSPACE, .key = Key::Of(Key::Kind::Backspace)},
    {.sym = SDLK_DELETE, .key = Key::Of(Key::Kind::Delete)},
    {.sym = SDLK_INSERT, .key = Key::Of(Key::Kind::Insert)},
    {.sym = SDLK_UP, .key = Key::Of(Key::Kind::Up)},
    {.sym = SDLK_DOWN, .key = Key::Of(Key::Kind::Down)},
    {.sym = SDLK_LEFT, .key = Key::Of(Key::Kind::Left)},
    {.sym = SDLK_RIGHT, .key = Key::Of(Key::Kind::Right)},
    {.sym = SDLK_HOME, .key = Key::Of(Key::Kind::Home)},
    {.sym = SDLK_END, .key = Key::Of(Key::Kind::End)},
    {.sym = SDLK_PAGEUP, .key = Key::Of(Key::Kind::PageUp)},
    {.sym = SDLK_PAGEDOWN, .key = Key::Of(Key::Kind::PageDown)},
};

std::optional<Key> KeyOfPress(const SDL_KeyboardEvent& event) {
  const SDL_Keycode sym = event.keysym.sym;
  for (const KeyOfSym& k : kSpecialKeys) {
    if (k.sym == sym)
      return k.key;
  }
  // SDL numbers F1 to F12 consecutively, so the difference plus one is the key's number: F3 gives
  // 3.
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return Key{Key::Kind::Function, static_cast<unsigned char>(sym - SDLK_F1 + 1)};
  if ((event.keysym.mod & KMOD_CTRL) && sym >= SDLK_a && sym <= SDLK_z)
    return Key::Ctrl(static_cast<char>('A' + (sym - SDLK_a)));
  return std::nullopt;  // printable keys arrive as text
}

// The first character of the text, when every character of it is in code
// page 866 (an input method may send several at once). Only base's header
// functions: the module holds none of the program's compiled code.
std::optional<Key> KeyOfText(std::string_view utf8) {
  std::optional<unsigned char> first;
  std::size_t pos = 0;
  // Goes on after the first character, because one later character outside the code page rejects
  // the whole text. The loop relies on DecodeUtf8 moving pos forward.
  while (pos < utf8.size()) {
    const auto c = DecodeUtf8(utf8, pos);
    const auto byte = c ? Cp866FromUnicode(*c) : std::nullopt;
    if (!byte)
      return std::nullopt;
    if (!first)
      first = byte;
  }
  if (!first)
    return std::nullopt;
  return Key::Char(*first);
}

}  // namespace

std::unique_ptr<SdlWindowDisplay> SdlWindowDisplay::Open(const std::string& title,
                                                         const std::string& system) {
  if (ConnectionLost())
    return nullptr;
  // The program handles its own signals (Ctrl-C is the kit's Break).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, system.c_str());
  // The window's surface as the window system's own image (XShm under X11),
  // not an OpenGL texture: a 640 x 480 picture needs no GL context, and
  // without one no renderer (Mesa's llvmpipe starts a thread per core) runs
  // threads beside the program that outlive the window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return nullptr;
  SDL_DisplayMode screen{};
  const int scale = SDL_GetDesktopDisplayMode(0, &screen) == 0 ? ScaleFor(screen) : 1;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       Framebuffer::kWidth * scale, Framebuffer::kHeight * scale, SDL_WINDOW_SHOWN);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  WatchX11Connection(window);
  return std::unique_ptr<SdlWindowDisplay>(new SdlWindowDisplay(window, scale));
}

SdlWindowDisplay::~SdlWindowDisplay() {
  // The window and the video subsystem are not released in this case, since that would use the
  // lost connection.
  if (ConnectionLost())
    return;
  StopWatchingX11Connection();
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Nothing else of SDL is in use: release what it keeps between windows.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
    SDL_Quit();
}

void SdlWindowDisplay::Show(const Framebuffer& frame) {
  // Only the address is kept, so the frame must stay alive while TakeKey may still repaint from
  // it.
  shown_ = &frame;
  Redraw();
}

void SdlWindowDisplay::Redraw() {
  if (ConnectionLost())
    return;
  // Fetched on each redraw, because SDL invalidates the window surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !shown_)
    return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    return;
  // The palette is converted to the surface's pixel format once per redraw, leaving a lookup for
  // each pixel.
  std::array<Uint32, kPaletteSize> mapped{};
  for (int c = 0; c < kPaletteSize; ++c)
    mapped[c] = SDL_MapRGB(surface->format, kDefaultPalette[c].red, kDefaultPalette[c].green,
                           kDefaultPalette[c].blue);
  const int bytesPerPixel = surface->format->BytesPerPixel;
  // The surface may be smaller than the enlarged picture, so the loops stop at whichever ends
  // first.
  const int rows = std::min(surface->h, Framebuffer::kHeight * scale_);
  const int columns = std::min(surface->w, Framebuffer::kWidth * scale_);
  for (int y = 0; y < rows; ++y) {
    // Division repeats each source row and column: at factor 2, window rows 0 and 1 both show
    // frame row 0.
    const auto source = shown_->Row(y / scale_);
    // Rows are stepped by pitch, in bytes, as a surface row may be padded beyond its pixels.
    auto* line =
        static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < columns; ++x) {
      const Uint32 pixel = mapped[source[static_cast<std::size_t>(x / scale_)]];
      SDL_memcpy(line + static_cast<std::ptrdiff_t>(x) * bytesPerPixel, &pixel,
                 static_cast<std::size_t>(bytesPerPixel));
    }
  }
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

std::optional<Key> SdlWindowDisplay::TakeKey() {
  SDL_Event event;
  // Events that give no key are consumed and the loop goes on; the first key returns at once,
  // leaving later events queued for the next call.
  while (!ConnectionLost() && SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        return Key::Of(Key::Kind::Escape);
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          return Key::Of(Key::Kind::Escape);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Redraw();
        break;
      case SDL_KEYDOWN:
        if (const auto key = KeyOfPress(event.key))
          return key;
        break;
      case SDL_TEXTINPUT:
        if (const auto key = KeyOfText(event.text.text))
          return key;
        break;
      default:
        break;
    }
  }
  // Asked again because the loss may come during polling. Every later call gives Escape too, so a
  // reader waiting for a key is not left hanging.
  if (ConnectionLost())
    return Key::Of(Key::Kind::Escape);
  return std::nullopt;
}

DisplayState SdlWindowDisplay::State() const {
  return ConnectionLost() ? DisplayState::Lost : DisplayState::Open;
}

}  // namespace filtr

// The caller takes ownership of the raw pointer, which is null when opening failed, and must
// delete the display before the module holding its code is closed. Both strings must be non-null,
// since they become std::string.
extern "C" filtr::Display* filtr_open_window_display(const char* title, const char* windowSystem) {
  return filtr::SdlWindowDisplay::Open(title, windowSystem).release();
}
