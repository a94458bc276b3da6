// The developer window: SDL window, renderer, ImGui context and its two backends.
#include "Plataforma/VentanaDesarrollo.h"

#include "Plataforma/RenderImGuiSdl.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

namespace {

// Keeps a second SDL window with its own renderer and ImGui context, all in file globals that
// opening fills and closing resets. A frame is begun, filled by the caller with ImGui calls, then
// ended, which draws and presents it. Window events go through a filter that notes the pointer
// here and hands the event to ImGui's SDL backend; the next frame start copies that pointer into
// ImGui's input. ImGui's current context is a library global, so the functions set it again before
// they work with ImGui.
SDL_Window* g_desVentana = nullptr;
SDL_Renderer* g_desRender = nullptr;
ImGuiContext* g_desContexto = nullptr;
uint32_t g_desId = 0;
// True from ImGui::NewFrame until Render or EndFrame. ImGui does not accept a second NewFrame
// before the first is ended, so both starting a frame and closing look at it.
bool g_desEnFrame = false;
// Set only when opening had to start SDL's video itself; closing then stops it, and otherwise
// leaves it running for whoever started it.
bool g_desVideoPropio = false;
// The pointer as the window's own events left it: the backend reads SDL's global state, which
// events pushed from the program (tests, replayed input) do not change.
bool g_desHayRaton = false;
float g_desRatonX = 0, g_desRatonY = 0;
bool g_desBotones[3] = {};

} // namespace

bool PlataformaAbreDesarrollo(int w, int h, bool visible) {
    if (g_desVentana) return true;
    if (w <= 0 || h <= 0) return false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        g_desVideoPropio = true;
    }
    const uint32_t banderas = SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    g_desVentana = SDL_CreateWindow("Developer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, banderas);
    if (g_desVentana) {
        g_desRender = SDL_CreateRenderer(g_desVentana, -1, 0);
        // The software renderer stands in where no driver of the machine can draw.
        if (!g_desRender) g_desRender = SDL_CreateRenderer(g_desVentana, -1, SDL_RENDERER_SOFTWARE);
    }
    // Each step needs the one before. Whichever fails, control reaches the common close below,
    // which copes with a half-made window.
    if (g_desRender) {
        IMGUI_CHECKVERSION();
        g_desContexto = ImGui::CreateContext();
        ImGui::SetCurrentContext(g_desContexto);
        // Null names keep ImGui from writing its settings and log files to disk.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().LogFilename = nullptr;
        // The game draws its own cursor: ImGui leaves the system's alone.
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        ImGui::StyleColorsDark();
        if (ImGui_ImplSDL2_InitForSDLRenderer(g_desVentana)) {
            if (RenderImGuiSdlInicia(g_desRender)) {
                g_desId = SDL_GetWindowID(g_desVentana);
                return true;
            }
            ImGui_ImplSDL2_Shutdown();
        }
    }
    PlataformaCierraDesarrollo();
    return false;
}

// Takes things down in reverse order of their making: open frame, backends, context, renderer,
// window, video. Every handle is tested, so it also serves as the failure path of opening and may
// be called twice.
void PlataformaCierraDesarrollo() {
    if (g_desContexto) {
        ImGui::SetCurrentContext(g_desContexto);
        if (g_desEnFrame) ImGui::EndFrame();
        RenderImGuiSdlTermina();
        // The SDL backend keeps this pointer set while it is running, so one that never started,
        // or that opening already shut down, is skipped.
        if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(g_desContexto);
    }
    g_desContexto = nullptr;
    g_desEnFrame = false;
    if (g_desRender) SDL_DestroyRenderer(g_desRender);
    g_desRender = nullptr;
    if (g_desVentana) SDL_DestroyWindow(g_desVentana);
    g_desVentana = nullptr;
    g_desId = 0;
    g_desHayRaton = false;
    for (bool& b : g_desBotones) b = false;
    if (g_desVideoPropio) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_desVideoPropio = false;
}

bool PlataformaIsDesarrolloAbierta() { return g_desVentana != nullptr && g_desContexto != nullptr; }

void PlataformaTamanoDesarrollo(int& w, int& h) {
    w = h = 0;
    if (g_desRender) SDL_GetRendererOutputSize(g_desRender, &w, &h);
}

bool PlataformaEmpiezaFrameDesarrollo() {
    if (!PlataformaIsDesarrolloAbierta()) return false;
    ImGui::SetCurrentContext(g_desContexto);
    // A frame the caller never ended is dropped undrawn, which keeps NewFrame and its end paired.
    if (g_desEnFrame) ImGui::EndFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Must stand between the backend's NewFrame, which writes its own mouse state, and
    // ImGui::NewFrame, which consumes it.
    if (g_desHayRaton) io.MousePos = ImVec2(g_desRatonX, g_desRatonY);
    for (int b = 0; b < 3; b++) io.MouseDown[b] = io.MouseDown[b] || g_desBotones[b];
    ImGui::NewFrame();
    g_desEnFrame = true;
    return true;
}

int PlataformaTerminaFrameDesarrollo() {
    if (!PlataformaIsDesarrolloAbierta() || !g_desEnFrame) return 0;
    ImGui::SetCurrentContext(g_desContexto);
    ImGui::Render();
    g_desEnFrame = false;
    SDL_SetRenderDrawColor(g_desRender, 24, 24, 32, 255);
    SDL_RenderClear(g_desRender);
    const int triangulos = RenderImGuiSdlDibuja(ImGui::GetDrawData());
    SDL_RenderPresent(g_desRender);
    return triangulos;
}

// RGB888 takes four bytes with the top one unused, hence the pitch of 4 and the mask. The bare
// background (24, 24, 32) reads as 0x181820; a colour is never negative, so -1 stays free for
// failure.
int64_t PlataformaPixelDesarrollo(int x, int y) {
    if (!g_desRender) return -1;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_desRender, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    uint32_t p = 0;
    const SDL_Rect r = {x, y, 1, 1};
    if (SDL_RenderReadPixels(g_desRender, &r, SDL_PIXELFORMAT_RGB888, &p, 4) != 0) return -1;
    return int64_t(p & 0xFFFFFFu);
}

bool PlataformaFiltraEventoDesarrollo(const void* eventoSdl) {
    if (!PlataformaIsDesarrolloAbierta()) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(eventoSdl);
    uint32_t id = 0;
    switch (e.type) {
        case SDL_WINDOWEVENT: id = e.window.windowID; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: id = e.key.windowID; break;
        case SDL_TEXTINPUT: id = e.text.windowID; break;
        case SDL_TEXTEDITING: id = e.edit.windowID; break;
        case SDL_MOUSEMOTION: id = e.motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: id = e.button.windowID; break;
        case SDL_MOUSEWHEEL: id = e.wheel.windowID; break;
        default: return false;
    }
    // Events of other windows, like the kinds without a window id above, are left to the caller.
    if (id != g_desId) return false;
    // Closing the developer window hides it; the dialogs stay open as objects.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_HideWindow(g_desVentana);
        return true;
    }
    switch (e.type) {
        case SDL_MOUSEMOTION:
            g_desHayRaton = true;
            g_desRatonX = float(e.motion.x);
            g_desRatonY = float(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            g_desHayRaton = true;
            g_desRatonX = float(e.button.x);
            g_desRatonY = float(e.button.y);
            // Keeps the table index within 0 to 2; the extra side buttons only move the pointer.
            if (e.button.button >= SDL_BUTTON_LEFT && e.button.button <= SDL_BUTTON_RIGHT) {
                // SDL numbers left, middle, right; ImGui left, right, middle.
                static constexpr int kBoton[] = {0, 2, 1};
                // The right button is 3 in SDL: 3 - 1 = 2, and kBoton[2] gives ImGui's button 1.
                g_desBotones[kBoton[e.button.button - SDL_BUTTON_LEFT]] = e.type == SDL_MOUSEBUTTONDOWN;
            }
            break;
        case SDL_WINDOWEVENT:
            // From here on frames stop forcing the stored position, until the next motion or
            // button event.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) g_desHayRaton = false;
            break;
        default: break;
    }
    ImGui::SetCurrentContext(g_desContexto);
    ImGui_ImplSDL2_ProcessEvent(&e);
    return true;
}
