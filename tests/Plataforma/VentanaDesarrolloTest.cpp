// The developer window under the dummy video driver: ImGui draws into it and its events never
// reach the game's queue.
#include "Plataforma/Mensajes.h"
#include "Plataforma/VentanaDesarrollo.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

namespace {

constexpr HVentana kJuego = 9;

class VentanaDesarrollo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(PlataformaInicia(), 0);
        PlataformaRegistraVentana(kJuego, [](HVentana, uint32_t, uint64_t, int64_t) -> int64_t { return 0; });
        ASSERT_TRUE(PlataformaAbreDesarrollo(320, 240, false)) << SDL_GetError();
        Vacia();
    }
    void TearDown() override {
        PlataformaOlvidaVentana(kJuego);
        PlataformaTermina();
        EXPECT_FALSE(PlataformaIsDesarrolloAbierta());
    }
    static int Vacia() {
        int n = 0;
        MensajeVentana m;
        while (PlataformaSacaMensaje(m)) n++;
        return n;
    }
    static uint32_t IdDesarrollo() {
        // The developer window is the only one these tests make.
        for (uint32_t id = 1; id < 64; id++)
            if (SDL_Window* w = SDL_GetWindowFromID(id); w && SDL_GetWindowTitle(w) == std::string("Developer"))
                return id;
        return 0;
    }
};

TEST_F(VentanaDesarrollo, DibujaUnaVentanaDeImGuiRecortada) {
    int w = 0, h = 0;
    PlataformaTamanoDesarrollo(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // Two frames: the first lays the window out, the second draws it where it was put.
    int triangulos = 0;
    for (int f = 0; f < 2; f++) {
        ASSERT_TRUE(PlataformaEmpiezaFrameDesarrollo());
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(100, 60));
        ImGui::Begin("Prueba", nullptr, ImGuiWindowFlags_NoTitleBar);
        ImGui::TextUnformatted("texto");
        // A bar much wider than the window: only the clip rectangle cuts it.
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(10, 40), ImVec2(300, 50), IM_COL32(255, 255, 255, 255));
        ImGui::End();
        triangulos = PlataformaTerminaFrameDesarrollo();
    }
    EXPECT_GT(triangulos, 0);
    const int64_t fondo = PlataformaPixelDesarrollo(300, 220);
    const int64_t dentro = PlataformaPixelDesarrollo(20, 20);
    ASSERT_NE(fondo, -1);
    EXPECT_EQ(fondo, 0x181820);
    EXPECT_NE(dentro, fondo);
    // The bar is cut at the window's right edge: past it only the background shows.
    EXPECT_EQ(PlataformaPixelDesarrollo(60, 45), 0xFFFFFF);
    for (int x = 112; x < 300; x += 5) EXPECT_EQ(PlataformaPixelDesarrollo(x, 45), fondo) << x;
    EXPECT_EQ(PlataformaPixelDesarrollo(-1, 0), -1);
    EXPECT_EQ(PlataformaPixelDesarrollo(0, 240), -1);
}

TEST_F(VentanaDesarrollo, SusEventosVanAImGuiYLosDemasAlJuego) {
    const uint32_t id = IdDesarrollo();
    ASSERT_NE(id, 0u);
    struct Caso {
        uint32_t ventana;
        bool alJuego;
    };
    for (const Caso c : {Caso{id, false}, Caso{id + 100, true}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = c.ventana;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = 30;
        e.button.y = 30;
        SDL_PushEvent(&e);
        SDL_Event t{};
        t.type = SDL_KEYDOWN;
        t.key.windowID = c.ventana;
        t.key.state = SDL_PRESSED;
        t.key.keysym.scancode = SDL_SCANCODE_A;
        t.key.keysym.sym = SDLK_a;
        SDL_PushEvent(&t);
        const int n = Vacia();
        if (c.alJuego)
            EXPECT_GT(n, 0);
        else
            EXPECT_EQ(n, 0);
    }
    // The click reached ImGui.
    ASSERT_TRUE(PlataformaEmpiezaFrameDesarrollo());
    EXPECT_TRUE(ImGui::GetIO().MouseDown[0]);
    PlataformaTerminaFrameDesarrollo();
    // Closing the developer window hides it and the game keeps running.
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.windowID = id;
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&c);
    EXPECT_EQ(Vacia(), 0);
    EXPECT_TRUE(PlataformaIsDesarrolloAbierta());
}

TEST_F(VentanaDesarrollo, SinVentanaNoHayFrame) {
    PlataformaCierraDesarrollo();
    EXPECT_FALSE(PlataformaEmpiezaFrameDesarrollo());
    EXPECT_EQ(PlataformaTerminaFrameDesarrollo(), 0);
    EXPECT_EQ(PlataformaPixelDesarrollo(0, 0), -1);
    EXPECT_FALSE(PlataformaAbreDesarrollo(0, 240));
    EXPECT_FALSE(PlataformaIsDesarrolloAbierta());
}

} // namespace
