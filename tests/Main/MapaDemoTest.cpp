// The demo mission on screen, in-process: the captured frame shows the pre-drawn map at the
// viewer's point, steering the main viewer scrolls it until the map's border and zooms it, and the
// game's pointer is drawn where the mouse is, in the mission and in the main menu.
#include "comun/DemoEnProceso.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "EngineGrafico/GEVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/EstadoAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "Plataforma/Video.h"
#include "comun/Proceso.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/ClaveCuatro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kAnchoMapa = 640, kAltoMapa = 480;

// A 24-bit bottom-up BMP as 0xRRGGBB pixels, top row first; empty when it is not one.
std::vector<uint32_t> LeeBmp24(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(kAnchoMapa) ||
        Le32(22) != uint32_t(kAltoMapa) || b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(kAnchoMapa) * 3;
    if (b.size() < datos + fila * kAltoMapa) return {};
    std::vector<uint32_t> p(size_t(kAnchoMapa) * kAltoMapa);
    for (int32_t y = 0; y < kAltoMapa; y++)
        for (int32_t x = 0; x < kAnchoMapa; x++) {
            const uint8_t* q = &b[datos + size_t(kAltoMapa - 1 - y) * fila + size_t(x) * 3];
            p[size_t(y) * kAnchoMapa + x] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    return p;
}

int32_t Diferencia(uint32_t a, uint32_t b) {
    int32_t d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int32_t((a >> s) & 0xFF) - int32_t((b >> s) & 0xFF));
    return d;
}

// The mean colour difference of picture a at (x + dx, y) against b at (x, y), over the columns both hold.
double DiferenciaMedia(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t dx) {
    int64_t suma = 0, n = 0;
    for (int32_t y = 0; y < kAltoMapa; y += 2)
        for (int32_t x = 0; x + dx < kAnchoMapa; x += 2) {
            suma += Diferencia(a[size_t(y) * kAnchoMapa + x + dx], b[size_t(y) * kAnchoMapa + x]);
            n++;
        }
    return n ? double(suma) / double(n) : 1e9;
}

// The first row of the demo picture's basin.
constexpr int32_t kFilaAguaDemo = 320 + kBajadaMapaDemo;

// The middle of the harbour's own drawing on the picture.
constexpr float kMedioPropioX = float(kAnchoPropioDemo) / 2,
                kMedioPropioY = float(kAltoPropioDemo) / 2 + kBajadaMapaDemo;

// The items panel's windows are hidden: the pictures compared are the map's.
void OcultaPanelMapaDemo() {
    if (Terminal* t = g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz
                          ? g_SupraInterfaz->gestorInterfaz->GetTerminal()
                          : nullptr)
        t->oculto = 1;
}

struct Captura {
    std::vector<uint32_t> pixels;
    float origenX = 0, origenY = 0;
    float escala = 0;
    // Where the characters with a motor stand on the screen at the end.
    std::vector<Vec2> personajes;
    // Where the map's particle emitters stand on the screen.
    std::vector<Vec2> emisores;
};

// Whether the pixel lies where a character of either capture may be drawn: a box over its feet.
bool CercaDePersonaje(const Captura& a, const Captura& b, int32_t x, int32_t y) {
    for (const Captura* c : {&a, &b})
        for (const Vec2& p : c->personajes)
            if (float(x) > p.x - 24 && float(x) < p.x + 24 && float(y) > p.y - 64 && float(y) < p.y + 16) return true;
    return false;
}

// Whether the pixel lies where a map emitter of either capture throws its particles, which, like
// the water, move on with the ticks.
bool CercaDeEmisor(const Captura& a, const Captura& b, int32_t x, int32_t y) {
    for (const Captura* c : {&a, &b})
        for (const Vec2& p : c->emisores)
            if (float(x) > p.x - 40 && float(x) < p.x + 40 && float(y) > p.y - 40 && float(y) < p.y + 100) return true;
    return false;
}

class MapaDemo : public DemoEnProceso {
protected:
    // Runs the demo mission for the given ticks with the main viewer steered by the action test
    // (none when null) and reads the captured frame and the view's final origin.
    Captura Ejecuta(int32_t ticks, bool (*accion)(int32_t)) {
        Captura c;
        const std::string ruta = dir_.Ruta() + "/c" + std::to_string(n_++) + ".bmp";
        Aplicacion app;
        const std::string linea = "-Invisible -Warp PUERTO -Ticks " + std::to_string(ticks) + " -Captura " + ruta;
        if (!app.Arranca(linea.c_str())) return c;
        app.EjecutaFrames(2);
        OcultaPanelMapaDemo();
        GestorVisores* visores = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        if (!visores || !visores->GetVisorPrincipal() || !visores->GetVisorPrincipal()->vista) return c;
        visores->accionActiva = accion;
        // The run ends by itself once the capture is written.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        if (g_SupraInterfaz && g_SupraInterfaz->GetGestorVisores()) {
            const GEVista* v = g_SupraInterfaz->GetGestorVisores()->GetVisorPrincipal()->vista;
            c.origenX = v->origen.x;
            c.origenY = v->origen.y;
            c.escala = v->escala;
            if (g_Mundo)
                for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
                    const Bicho* b = it.Get();
                    if (!b->motor) continue;
                    Vec2 p;
                    v->MundoAPantalla(p, Vec3{b->pos[0], b->pos[1], b->pos[2]});
                    c.personajes.push_back(p);
                }
            if (g_Mundo && g_Mundo->gestoresMapa && g_Mundo->gestoresMapa->particulas)
                for (int32_t i = 0; i < g_Mundo->gestoresMapa->particulas->GetNumEmisores(); i++) {
                    const EmisorParticulas* e = g_Mundo->gestoresMapa->particulas->GetEmisor(i);
                    Vec2 p;
                    v->MundoAPantalla(p, Vec3{e->pos[0], e->pos[1], e->pos[2]});
                    c.emisores.push_back(p);
                }
        }
        app.Apaga();
        c.pixels = LeeBmp24(ruta);
        return c;
    }

    // Runs the demo mission with the main viewer centred on the map and sends the zoom steps in
    // turn as the window's messages (true: in), each once the one before has settled; reads the
    // captured frame and the view at the end.
    Captura EjecutaZoom(const std::vector<bool>& pasos, bool rueda) {
        Captura c;
        const std::string ruta = dir_.Ruta() + "/z" + std::to_string(n_++) + ".bmp";
        Aplicacion app;
        const std::string linea = "-Invisible -Warp PUERTO -Ticks 600 -Captura " + ruta;
        if (!app.Arranca(linea.c_str())) return c;
        // In the game, with the pictures of the next zoom level out loaded.
        auto Principal = []() -> Visor* {
            GestorVisores* visores = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
            return visores ? visores->GetVisorPrincipal() : nullptr;
        };
        for (int k = 0; k < 3000 && !(g_GestorAplicacion && g_GestorAplicacion->GetNumEstadoActual() == ESTADO_JUEGO &&
                                      Principal() && Principal()->vista && Principal()->vista->IsPreparadaPara(1));
             k++)
            if (!app.EjecutaFrames(1)) return c;
        Visor* p = Principal();
        if (!p || !p->vista || !p->vista->IsPreparadaPara(1)) return c;
        p->CentraEnVista(kMedioPropioX, kMedioPropioY);
        OcultaPanelMapaDemo();
        if (!app.EjecutaFrames(2)) return c;
        for (bool acerca : pasos) {
            const float antes = p->vista->escala;
            if (rueda) {
                const uint64_t cantidad = uint16_t(int16_t(acerca ? 120 : -120));
                PlataformaPostMensaje(app.GetVentana(), WM_MOUSEWHEEL, cantidad << 16,
                                      int64_t(kAltoMapa / 2) << 16 | int64_t(kAnchoMapa / 2));
            } else {
                const uint64_t vk = acerca ? VK_PRIOR : VK_NEXT;
                PlataformaPostMensaje(app.GetVentana(), WM_KEYDOWN, vk, 1);
                PlataformaPostMensaje(app.GetVentana(), WM_KEYUP, vk, int64_t(0xC0000001));
            }
            for (int k = 0; k < 200 && (p->vista->escala == antes || p->transicionFuera || p->transicionDentro); k++)
                if (!app.EjecutaFrames(1)) return c;
        }
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        if (g_SupraInterfaz && g_SupraInterfaz->GetGestorVisores()) {
            const GEVista* v = g_SupraInterfaz->GetGestorVisores()->GetVisorPrincipal()->vista;
            c.origenX = v->origen.x;
            c.origenY = v->origen.y;
            c.escala = v->escala;
            if (g_Mundo)
                for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
                    const Bicho* b = it.Get();
                    if (!b->motor) continue;
                    Vec2 q;
                    v->MundoAPantalla(q, Vec3{b->pos[0], b->pos[1], b->pos[2]});
                    c.personajes.push_back(q);
                }
        }
        app.Apaga();
        c.pixels = LeeBmp24(ruta);
        return c;
    }

    // The frame with the mouse over the window at (x, y): the demo mission's capture after 30
    // ticks, or the main menu's screenshot by Print Screen.
    std::vector<uint32_t> ConPuntero(bool mision, int32_t x, int32_t y) {
        Aplicacion app;
        std::string ruta = dir_.Ruta() + "/p" + std::to_string(n_++) + ".bmp";
        if (mision) {
            if (!app.Arranca(("-Invisible -Warp PUERTO -Ticks 30 -Captura " + ruta).c_str())) return {};
            // The run counts the mouse out unless it is put over the window.
            PlataformaIgnoraRaton(false);
            PlataformaRatonSobreVentana(x, y);
            for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
            }
        } else {
            // Without the intro videos the main menu comes up at once.
            for (const char* v : {"Data01.pop", "Data02.pop", "Datalogo.pop"})
                std::filesystem::remove(dir_ / (std::string("DATA/WOFIP/") + v));
            if (!app.Arranca("")) return {};
            // Past the intro's steps; the menu's keyboard focus hides the pointer until the mouse
            // moves over the menu.
            app.EjecutaFrames(20);
            PlataformaRatonSobreVentana(x - 5, y - 5);
            app.EjecutaFrames(5);
            PlataformaRatonSobreVentana(x, y);
            app.EjecutaFrames(5);
            ruta = dir_ / "OUTPUT/CAPTURAS/CP000001.BMP";
            std::filesystem::remove(ruta);
            PlataformaPostMensaje(app.GetVentana(), WM_KEYDOWN, uint64_t(kTeclaCaptura), 1);
            PlataformaPostMensaje(app.GetVentana(), WM_KEYUP, uint64_t(kTeclaCaptura), int64_t(0xC0000001));
            app.EjecutaFrames(3);
        }
        app.Apaga();
        return LeeBmp24(ruta);
    }

    // The main menu's screenshot by Print Screen after a start with "args" (the intro videos
    // removed) and some frames; whether the menu was the state shown.
    std::vector<uint32_t> CapturaMenu(const char* args, bool& enMenu) {
        for (const char* v : {"Data01.pop", "Data02.pop", "Datalogo.pop"})
            std::filesystem::remove(dir_ / (std::string("DATA/WOFIP/") + v));
        const std::string ruta = dir_ / "OUTPUT/CAPTURAS/CP000001.BMP";
        std::filesystem::remove(ruta);
        Aplicacion app;
        if (!app.Arranca(args)) return {};
        app.EjecutaFrames(20);
        enMenu = g_GestorAplicacion && g_GestorAplicacion->GetNumEstadoActual() == ESTADO_MENU_PRINCIPAL;
        PlataformaPostMensaje(app.GetVentana(), WM_KEYDOWN, uint64_t(kTeclaCaptura), 1);
        PlataformaPostMensaje(app.GetVentana(), WM_KEYUP, uint64_t(kTeclaCaptura), int64_t(0xC0000001));
        app.EjecutaFrames(3);
        app.Apaga();
        return LeeBmp24(ruta);
    }

    int n_ = 0;
};

bool Nada(int32_t) { return false; }
bool Derecha(int32_t a) { return a == ACC_SCROLL_RIGHT; }
bool Acerca(int32_t a) { return a == ACC_ZOOM_IN; }
bool Aleja(int32_t a) { return a == ACC_ZOOM_OUT; }

TEST_F(MapaDemo, LaCapturaMuestraElMapaEnElPuntoDelVisor) {
    const Captura c = Ejecuta(50, Nada);
    ASSERT_EQ(c.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    // Not a uniform (black) frame.
    size_t distintos = 0;
    for (uint32_t p : c.pixels) distintos += p != c.pixels[0];
    EXPECT_GT(distintos, c.pixels.size() / 2);
    // The quay's dynamically drawn cable, in white.
    EXPECT_GE(std::count(c.pixels.begin(), c.pixels.end(), 0xFFFFFFu), 30);

    // The map's pixels at the view's origin, within the tiles' colour coding.
    const FicheroTilesEscrito f = FicheroTilesDemo(2);
    const std::vector<uint32_t>& mapa = f.puntosVista[0][0].rgb;
    const int32_t ox = int32_t(c.origenX), oy = int32_t(c.origenY);
    ASSERT_GE(ox, 0);
    ASSERT_GE(oy, 0);
    ASSERT_LE(ox + kAnchoMapa, int32_t(kAnchoMapaDemo));
    ASSERT_LE(oy + kAltoMapa, int32_t(kAltoMapaDemo));
    int64_t suma = 0, n = 0;
    for (int32_t y = 0; y < kAltoMapa; y += 3)
        for (int32_t x = 0; x < kAnchoMapa; x += 3) {
            suma += Diferencia(c.pixels[size_t(y) * kAnchoMapa + x],
                               mapa[size_t(oy + y) * kAnchoMapaDemo + size_t(ox + x)]);
            n++;
        }
    EXPECT_LT(double(suma) / double(n), 30.0);
}

TEST_F(MapaDemo, MantenerDerechaDesplazaLaVistaHastaElBordeDelMapa) {
    const Captura quieta = Ejecuta(30, Nada);
    const Captura movida = Ejecuta(30, Derecha);
    ASSERT_EQ(quieta.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_EQ(movida.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    const int32_t d = int32_t(movida.origenX - quieta.origenX);
    ASSERT_GT(d, 0);
    ASSERT_LT(d, kAnchoMapa / 2);
    // The new picture is the old one shifted left by the scroll.
    EXPECT_LT(DiferenciaMedia(quieta.pixels, movida.pixels, d), 12.0);
    EXPECT_GT(DiferenciaMedia(quieta.pixels, movida.pixels, 0), DiferenciaMedia(quieta.pixels, movida.pixels, d));

    // Long enough to reach the right border: holding on moves nothing more.
    const Captura borde = Ejecuta(400, Derecha);
    const Captura masAlla = Ejecuta(500, Derecha);
    ASSERT_EQ(borde.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    EXPECT_EQ(borde.origenX, masAlla.origenX);
    EXPECT_LE(borde.origenX + float(kAnchoMapa), float(kAnchoMapaDemo));
    // Above the basin, whose water moves on with the ticks, the frames are the same away from the
    // characters, who walk on.
    const int32_t filasTierra = std::clamp(kFilaAguaDemo - int32_t(borde.origenY), 0, kAltoMapa);
    ASSERT_GT(filasTierra, 0);
    size_t distintos = 0, comparados = 0;
    for (int32_t y = 0; y < filasTierra; y++)
        for (int32_t x = 0; x < kAnchoMapa; x++) {
            if (CercaDePersonaje(borde, masAlla, x, y) || CercaDeEmisor(borde, masAlla, x, y)) continue;
            comparados++;
            distintos +=
                borde.pixels[size_t(y) * kAnchoMapa + size_t(x)] != masAlla.pixels[size_t(y) * kAnchoMapa + size_t(x)];
        }
    EXPECT_GT(comparados, size_t(filasTierra) * kAnchoMapa / 2);
    EXPECT_EQ(distintos, 0u);
}

// The harbour's water ripples with the ticks: two captures 25 ticks apart differ over the basin;
// above it, away from the characters walking on and the emitters' particles, hardly anything moves.
TEST_F(MapaDemo, ElAguaDeLaDarsenaSeMueve) {
    const Captura a = Ejecuta(50, Nada), b = Ejecuta(75, Nada);
    ASSERT_EQ(a.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_EQ(b.pixels.size(), a.pixels.size());
    ASSERT_EQ(a.origenY, b.origenY);
    size_t distintos = 0, fuera = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) {
        if (a.pixels[i] == b.pixels[i]) continue;
        distintos++;
        const int32_t x = int32_t(i % kAnchoMapa), y = int32_t(i / kAnchoMapa);
        fuera += y + int32_t(a.origenY) < kFilaAguaDemo && !CercaDePersonaje(a, b, x, y) && !CercaDeEmisor(a, b, x, y);
    }
    EXPECT_GE(distintos, 2000u);
    EXPECT_LT(fuera, distintos / 10) << "what moves is the water";
}

// It rains on the harbour: with the weather on, the drops and their splashes change the picture,
// and, seeded by name, they fall the same way on every run.
TEST_F(MapaDemo, LaLluviaDelPuertoSeVeConLosEfectosAtmosfericos) {
    const Captura seca = Ejecuta(50, Nada);
    ASSERT_EQ(seca.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_TRUE(
        EscribeFichero(dir_.Ruta() + "/OUTPUT/KSTV2.CFG", "[ .TIPOCPU 2 .QUARN [ .EFECTOS_ATMOSFERICOS 1 ] ]\r\n"));
    const Captura lluvia = Ejecuta(50, Nada), otra = Ejecuta(50, Nada);
    ASSERT_EQ(lluvia.pixels.size(), seca.pixels.size());
    ASSERT_EQ(otra.pixels.size(), seca.pixels.size());
    size_t mojados = 0, distintos = 0;
    for (size_t i = 0; i < seca.pixels.size(); i++) {
        mojados += seca.pixels[i] != lluvia.pixels[i];
        distintos += otra.pixels[i] != lluvia.pixels[i];
    }
    EXPECT_GE(mojados, 500u);
    EXPECT_EQ(distintos, 0u);
}

// In developer mode the sound painter shows a noise made in the view as a disc around its place,
// the same on every run; with the option off, or to a player who is not in developer mode, nothing
// of it shows.
TEST_F(MapaDemo, ElPintorDeSonidosDibujaUnRuidoEnLaVista) {
    const std::string cfg = dir_.Ruta() + "/OUTPUT/KSTV2.CFG";
    auto Foto = [&](bool pintar, bool desarrollo, Vec2& centro, float& escala) {
        EscribeFichero(cfg, std::string("[ .TIPOCPU 2 .PINTARSONIDOS ") + (pintar ? "1" : "0") +
                                " .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] ]\r\n");
        const std::string ruta = dir_.Ruta() + "/r" + std::to_string(n_++) + ".bmp";
        Aplicacion app;
        if (!app.Arranca(("-Invisible -Warp PUERTO -Ticks 50 -Captura " + ruta).c_str()))
            return std::vector<uint32_t>{};
        app.EjecutaFrames(2);
        if (g_GestorAplicacion) g_GestorAplicacion->modoDesarrollo = desarrollo;
        OcultaPanelMapaDemo();
        // A rat's noise where the soldier stands, a few ticks into the run.
        Bicho* s = g_Mundo ? g_Mundo->FindBicho("SOLDADO1") : nullptr;
        GestorRuidos* g = g_Mundo ? g_Mundo->GetGestorRuidos() : nullptr;
        if (!s || !g || !g->AddRuidoContinuo(ClaveCuatro("RATA"), s->pos, s->poligono, nullptr))
            return std::vector<uint32_t>{};
        const Vec3 donde{s->pos[0], s->pos[1], s->pos[2]};
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        if (g_SupraInterfaz && g_SupraInterfaz->GetGestorVisores()) {
            const GEVista* v = g_SupraInterfaz->GetGestorVisores()->GetVisorPrincipal()->vista;
            v->MundoAPantalla(centro, donde);
            escala = v->escala;
        }
        app.Apaga();
        return LeeBmp24(ruta);
    };
    Vec2 centro;
    float escala = 0;
    const std::vector<uint32_t> sin = Foto(false, true, centro, escala);
    const std::vector<uint32_t> con = Foto(true, true, centro, escala), otra = Foto(true, true, centro, escala);
    ASSERT_EQ(sin.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_EQ(con.size(), sin.size());
    ASSERT_EQ(otra, con);
    EXPECT_TRUE(Foto(true, false, centro, escala) == sin) << "a player sees no noise";
    ASSERT_GT(escala, 0.0f);
    // The disc never grows past the rat's radius (250).
    const float alcance = 250.0f * escala + 4.0f;
    size_t distintos = 0, lejos = 0;
    for (int32_t y = 0; y < kAltoMapa; y++)
        for (int32_t x = 0; x < kAnchoMapa; x++) {
            if (sin[size_t(y) * kAnchoMapa + x] == con[size_t(y) * kAnchoMapa + x]) continue;
            distintos++;
            if (std::hypot(float(x) - centro.x, float(y) - centro.y) > alcance) lejos++;
        }
    EXPECT_GE(distintos, 2000u);
    EXPECT_EQ(lejos, 0u) << "around (" << centro.x << ", " << centro.y << ")";
}

// A run of ticks draws from its ticks alone: the same run gives the same picture, the basin and
// the characters included, whether its frames follow each other on a processor kept busy or come
// with a pause between them that lets every background job finish.
TEST_F(MapaDemo, LaMismaEjecucionDaLaMismaCapturaConCualquierCarga) {
    auto Foto = [&](bool cargada) {
        Aplicacion app;
        const std::string ruta = dir_.Ruta() + "/d" + std::to_string(n_++) + ".bmp";
        if (!app.Arranca(("-Invisible -Warp PUERTO -Ticks 200 -Captura " + ruta).c_str()))
            return std::vector<uint32_t>{};
        std::atomic<bool> parar{false};
        std::vector<std::thread> ocupados;
        if (cargada)
            for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); i++)
                ocupados.emplace_back([&parar] {
                    while (!parar.load(std::memory_order_relaxed)) {
                    }
                });
        for (int k = 0; k < 20000 && app.EjecutaFrames(1); k++)
            if (!cargada) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        parar = true;
        for (std::thread& t : ocupados) t.join();
        app.Apaga();
        return LeeBmp24(ruta);
    };
    const std::vector<uint32_t> pausada = Foto(false), cargada = Foto(true);
    ASSERT_EQ(pausada.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_EQ(cargada.size(), pausada.size());
    size_t distintos = 0;
    int32_t x0 = kAnchoMapa, y0 = kAltoMapa, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < kAltoMapa; y++)
        for (int32_t x = 0; x < kAnchoMapa; x++) {
            if (pausada[size_t(y) * kAnchoMapa + x] == cargada[size_t(y) * kAnchoMapa + x]) continue;
            distintos++;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    EXPECT_EQ(distintos, 0u) << "within (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
}

// Without -Ticks the mouse counts: held at an edge of the window it scrolls the view that way, and
// in the middle it leaves the view where it came to rest.
TEST_F(MapaDemo, ElRatonEnElBordeDeLaVentanaDesplazaLaVista) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Invisible -Warp PUERTO"));
    // The clock runs the initial briefing to its end.
    for (int k = 0; k < 3000 && !(g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_GestorAplicacion &&
                                  g_GestorAplicacion->GetNumEstadoActual() == ESTADO_JUEGO);
         k++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app.EjecutaFrames(1));
    }
    ASSERT_TRUE(g_SupraInterfaz && g_SupraInterfaz->IsInicializado());
    GestorVisores* visores = g_SupraInterfaz->GetGestorVisores();
    ASSERT_TRUE(visores && visores->GetVisorPrincipal() && visores->GetVisorPrincipal()->vista);
    // The dummy driver gives the window no keyboard focus: no key is held, the viewer is steered.
    visores->accionActiva = Nada;
    const GEVista* v = visores->GetVisorPrincipal()->vista;

    struct Caso {
        const char* nombre;
        int32_t x, y;
        int signoX, signoY;
    };
    const Caso casos[] = {
        {"right edge", kAnchoMapa - 1, kAltoMapa / 2, 1, 0},  {"left edge", 0, kAltoMapa / 2, -1, 0},
        {"bottom edge", kAnchoMapa / 2, kAltoMapa - 1, 0, 1}, {"top edge", kAnchoMapa / 2, 0, 0, -1},
        {"middle", kAnchoMapa / 2, kAltoMapa / 2, 0, 0},
    };
    auto Signo = [](float d) { return d > 0.5f ? 1 : d < -0.5f ? -1 : 0; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PlataformaRatonSobreVentana(c.x, c.y);
        // Let the scroll left from the case before come to rest, then measure.
        ASSERT_TRUE(app.EjecutaFrames(c.signoX || c.signoY ? 2 : 20));
        const Vec2 antes = v->origen;
        ASSERT_TRUE(app.EjecutaFrames(10));
        EXPECT_EQ(Signo(v->origen.x - antes.x), c.signoX) << antes.x << " -> " << v->origen.x;
        EXPECT_EQ(Signo(v->origen.y - antes.y), c.signoY) << antes.y << " -> " << v->origen.y;
    }
    app.Apaga();
}

// Page Up and Page Down step the zoom; zooming out stops where the map fills the window.
TEST_F(MapaDemo, ElZoomSubeYBajaSinSalirDelMapa) {
    const Captura normal = Ejecuta(20, Nada);
    const Captura cerca = Ejecuta(20, Acerca);
    const Captura lejos = Ejecuta(60, Aleja);
    ASSERT_GT(normal.escala, 0.0f);
    EXPECT_GT(cerca.escala, normal.escala);
    EXPECT_LT(lejos.escala, normal.escala);
    EXPECT_GE(lejos.escala * float(kAnchoMapaDemo), float(kAnchoMapa) - 1.0f);
    EXPECT_GE(lejos.escala * float(kAltoMapaDemo), float(kAltoMapa) - 1.0f);
    for (const Captura* c : {&cerca, &lejos}) {
        ASSERT_EQ(c->pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
        size_t distintos = 0;
        for (uint32_t p : c->pixels) distintos += p != normal.pixels[0];
        EXPECT_GT(distintos, c->pixels.size() / 4);
    }
}

// Two frames alike but for the mouse's place differ only by the pointer at each place, and the
// pointer's image is the same at both.
TEST_F(MapaDemo, ElPunteroSeDibujaDondeEstaElRaton) {
    // Within this box from a point (the hot spot may lie inside the image).
    constexpr int32_t kAntes = 16, kDespues = 40;
    // The whole frames are compared: a run of ticks draws the same however loaded the machine.
    const struct {
        const char* nombre;
        bool mision;
        int32_t x1, y1, x2, y2;
    } casos[] = {
        {"main menu", false, 60, 60, 560, 100},
        {"mission", true, 450, 150, 540, 260},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<uint32_t> a = ConPuntero(c.mision, c.x1, c.y1), b = ConPuntero(c.mision, c.x2, c.y2);
        ASSERT_EQ(a.size(), size_t(kAnchoMapa) * kAltoMapa);
        ASSERT_EQ(b.size(), a.size());
        auto Cerca = [&](int32_t x, int32_t y, int32_t px, int32_t py) {
            return x >= px - kAntes && x < px + kDespues && y >= py - kAntes && y < py + kDespues;
        };
        size_t primero = 0, segundo = 0, fuera = 0;
        int32_t fx0 = kAnchoMapa, fy0 = kAltoMapa, fx1 = -1, fy1 = -1;
        for (int32_t y = 0; y < kAltoMapa; y++)
            for (int32_t x = 0; x < kAnchoMapa; x++) {
                if (a[size_t(y) * kAnchoMapa + x] == b[size_t(y) * kAnchoMapa + x]) continue;
                if (Cerca(x, y, c.x1, c.y1))
                    primero++;
                else if (Cerca(x, y, c.x2, c.y2))
                    segundo++;
                else {
                    fuera++;
                    fx0 = std::min(fx0, x), fy0 = std::min(fy0, y), fx1 = std::max(fx1, x), fy1 = std::max(fy1, y);
                }
            }
        EXPECT_EQ(fuera, 0u) << "elsewhere within (" << fx0 << "," << fy0 << ")-(" << fx1 << "," << fy1 << ")";
        EXPECT_GT(primero, 20u);
        EXPECT_GT(segundo, 20u);
        // What the first frame shows over its background by the first point, the second shows by the second.
        size_t iguales = 0, distintos = 0;
        for (int32_t dy = -kAntes; dy < kDespues; dy++)
            for (int32_t dx = -kAntes; dx < kDespues; dx++) {
                const size_t p1 = size_t(c.y1 + dy) * kAnchoMapa + size_t(c.x1 + dx);
                const size_t p2 = size_t(c.y2 + dy) * kAnchoMapa + size_t(c.x2 + dx);
                if (a[p1] == b[p1]) continue;
                (a[p1] == b[p2] ? iguales : distintos)++;
            }
        EXPECT_EQ(distintos, 0u);
        EXPECT_GT(iguales, 20u);
    }
}

// Page Down (or the wheel turned back) steps the zoom out and the picture shows more of the map;
// Page Up (or the wheel turned forward) steps it back, and the picture is the one before.
TEST_F(MapaDemo, LasTeclasYLaRuedaCambianElZoomYLoDevuelven) {
    for (const bool rueda : {false, true}) {
        SCOPED_TRACE(rueda ? "wheel" : "keys");
        const Captura quieta = EjecutaZoom({}, rueda);
        const Captura fuera = EjecutaZoom({false}, rueda);
        const Captura vuelta = EjecutaZoom({false, true}, rueda);
        for (const Captura* c : {&quieta, &fuera, &vuelta}) ASSERT_EQ(c->pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
        // The view stands in the middle of the harbour's own drawing, where zooming out needs no move.
        EXPECT_EQ(quieta.origenX, kMedioPropioX - float(kAnchoMapa) / 2);
        EXPECT_EQ(quieta.origenY, kMedioPropioY - float(kAltoMapa) / 2);
        EXPECT_LT(fuera.escala, quieta.escala);
        EXPECT_EQ(vuelta.escala, quieta.escala);
        // Back at the same place, but for the rounding of a pixel.
        const int32_t dx = int32_t(std::lround(vuelta.origenX - quieta.origenX));
        const int32_t dy = int32_t(std::lround(vuelta.origenY - quieta.origenY));
        EXPECT_LE(std::abs(dx), 1);
        EXPECT_LE(std::abs(dy), 1);
        // Above the basin and away from the characters, who walk on.
        const int32_t filasTierra = std::clamp(kFilaAguaDemo - int32_t(quieta.origenY), 0, kAltoMapa);
        ASSERT_GT(filasTierra, kAltoMapa / 8);
        size_t comparados = 0, cambiados = 0, devueltos = 0;
        for (int32_t y = 1; y + 1 < filasTierra; y++)
            for (int32_t x = 1; x + 1 < kAnchoMapa; x++) {
                if (CercaDePersonaje(quieta, vuelta, x, y) || CercaDePersonaje(quieta, fuera, x, y)) continue;
                const size_t i = size_t(y) * kAnchoMapa + size_t(x);
                comparados++;
                cambiados += fuera.pixels[i] != quieta.pixels[i];
                devueltos += vuelta.pixels[i - size_t(dy * kAnchoMapa + dx)] == quieta.pixels[i];
            }
        ASSERT_GT(comparados, size_t(filasTierra) * kAnchoMapa / 2);
        EXPECT_GT(cambiados, comparados / 4);
        EXPECT_EQ(devueltos, comparados);
    }
}

// A capture of the demo mission with these options, "args" before the warp, and developer mode
// on or off once the game runs, the first character selected (its key, 1) when asked; with the
// position on screen of the active panel's character.
struct FotoJugador {
    std::vector<uint32_t> pixels;
    bool conSeleccion = false;
    Vec2 pies;
};

FotoJugador FotoDemo(const std::string& dir, int32_t n, const std::string& opciones, const char* args, int32_t ticks,
                     bool desarrollo, bool selecciona = false) {
    FotoJugador f;
    if (!EscribeFichero(dir + "/OUTPUT/KSTV2.CFG", "[ .TIPOCPU 2 " + opciones + " ]\r\n")) return f;
    const std::string ruta = dir + "/j" + std::to_string(n) + ".bmp";
    Aplicacion app;
    if (!app.Arranca(
            (std::string(args) + "-Warp PUERTO -Ticks " + std::to_string(ticks) + " -Captura " + ruta).c_str()))
        return f;
    app.EjecutaFrames(2);
    if (g_GestorAplicacion) g_GestorAplicacion->modoDesarrollo = desarrollo;
    if (selecciona && g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz)
        g_SupraInterfaz->gestorInterfaz->SeleccionaPorTecla('1', false);
    OcultaPanelMapaDemo();
    for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
    }
    const SubInterfaz* panel = g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz
                                   ? g_SupraInterfaz->gestorInterfaz->GetPanelActivo()
                                   : nullptr;
    const Bicho* b = panel ? panel->GetBicho() : nullptr;
    GestorVisores* visores = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (b && visores && visores->GetVisorPrincipal() && visores->GetVisorPrincipal()->vista) {
        visores->GetVisorPrincipal()->vista->MundoAPantalla(f.pies, Vec3{b->pos[0], b->pos[1], b->pos[2]});
        f.conSeleccion = true;
    }
    app.Apaga();
    f.pixels = LeeBmp24(ruta);
    return f;
}

// Pixels changed from a to b that stand in a 5 x 5 block of changed pixels: what a flat box
// drawn over the picture leaves, and neither a drop's streak nor a splash's thin ring does.
size_t PixelesEnBloque(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (int32_t y = 2; y < kAltoMapa - 2; y++)
        for (int32_t x = 2; x < kAnchoMapa - 2; x++) {
            bool bloque = true;
            for (int32_t dy = -2; dy <= 2 && bloque; dy++)
                for (int32_t dx = -2; dx <= 2 && bloque; dx++) {
                    const size_t i = size_t(y + dy) * kAnchoMapa + size_t(x + dx);
                    bloque = a[i] != b[i];
                }
            n += bloque;
        }
    return n;
}

// What a player sees of the demo a little before the squad is lost, with the options as they come:
// the rain falls as drops and splashes, never as boxes over the quay; the developers' noise
// drawing shows nothing, whatever its option says, until the developers' mode is on.
TEST_F(MapaDemo, ElJugadorVeLaLluviaSinCajasNiTrazasDeDesarrollo) {
    constexpr int32_t kTicksFoto = 280; // the squad falls at 291
    const std::string seco = ".QUARN [ .EFECTOS_ATMOSFERICOS 0 ]";
    const FotoJugador normal = FotoDemo(dir_.Ruta(), n_++, "", "", kTicksFoto, false);
    const FotoJugador sinLluvia = FotoDemo(dir_.Ruta(), n_++, seco, "", kTicksFoto, false);
    const FotoJugador sinRuidos = FotoDemo(dir_.Ruta(), n_++, ".PINTARSONIDOS 0 " + seco, "", kTicksFoto, false);
    const FotoJugador desarrollo = FotoDemo(dir_.Ruta(), n_++, seco, "", kTicksFoto, true);
    for (const FotoJugador* f : {&normal, &sinLluvia, &sinRuidos, &desarrollo})
        ASSERT_EQ(f->pixels.size(), size_t(kAnchoMapa) * kAltoMapa);

    size_t mojados = 0;
    for (size_t i = 0; i < normal.pixels.size(); i++) mojados += normal.pixels[i] != sinLluvia.pixels[i];
    EXPECT_GE(mojados, 500u) << "it rains";
    EXPECT_EQ(PixelesEnBloque(normal.pixels, sinLluvia.pixels), 0u) << "the rain draws no box";

    EXPECT_TRUE(sinLluvia.pixels == sinRuidos.pixels) << "no noise drawing for a player";
    size_t ruidos = 0;
    for (size_t i = 0; i < sinLluvia.pixels.size(); i++) ruidos += desarrollo.pixels[i] != sinLluvia.pixels[i];
    EXPECT_GE(ruidos, 200u) << "the noises and the loops' marks in developer mode";
}

// The character of the active panel stands on its selection circle: with the option on, the
// picture differs from the one without it only at that character's feet.
TEST_F(MapaDemo, ElCirculoDeSeleccionSeVeBajoElSeleccionado) {
    const std::string seco = " .QUARN [ .EFECTOS_ATMOSFERICOS 0 ]";
    const FotoJugador con = FotoDemo(dir_.Ruta(), n_++, ".CIRCULOSSELECCION 1" + seco, "-Invisible ", 50, false, true);
    const FotoJugador sin = FotoDemo(dir_.Ruta(), n_++, ".CIRCULOSSELECCION 0" + seco, "-Invisible ", 50, false, true);
    ASSERT_EQ(con.pixels.size(), size_t(kAnchoMapa) * kAltoMapa);
    ASSERT_EQ(sin.pixels.size(), con.pixels.size());
    ASSERT_TRUE(con.conSeleccion) << "the first character is selected";
    size_t cerca = 0, lejos = 0;
    for (int32_t y = 0; y < kAltoMapa; y++)
        for (int32_t x = 0; x < kAnchoMapa; x++) {
            const size_t i = size_t(y) * kAnchoMapa + size_t(x);
            if (con.pixels[i] == sin.pixels[i]) continue;
            const bool pies = std::fabs(float(x) - con.pies.x) < 48 && std::fabs(float(y) - con.pies.y) < 32;
            (pies ? cerca : lejos)++;
        }
    EXPECT_GE(cerca, 40u) << "at (" << con.pies.x << ", " << con.pies.y << ")";
    EXPECT_EQ(lejos, 0u);
}

} // namespace

// A mission that cannot be found is named at the foot of the main menu, whatever the notice option
// says; the menu shows under it, its first choice lit. A plain start writes nothing there.
TEST_F(MapaDemo, UnaMisionQueNoExisteSeNombraBajoElMenu) {
    const struct {
        const char* args;
        bool aviso;
    } casos[] = {{"-Warp NOEXISTE", true}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args);
        bool enMenu = false;
        const std::vector<uint32_t> p = CapturaMenu(c.args, enMenu);
        EXPECT_TRUE(enMenu);
        ASSERT_EQ(p.size(), size_t(kAnchoMapa) * kAltoMapa);
        // The notice's white ink in its line, 40 rows above the bottom.
        int32_t blancos = 0;
        for (int32_t y = kAltoMapa - 40; y < kAltoMapa - 24; y++)
            for (int32_t x = 0; x < kAnchoMapa; x++) blancos += p[size_t(y) * kAnchoMapa + size_t(x)] == 0xFFFFFF;
        if (c.aviso)
            EXPECT_GT(blancos, 100);
        else
            EXPECT_EQ(blancos, 0);
        // The first choice's lit border.
        const uint32_t borde = p[size_t(184 + 10) * kAnchoMapa + 206];
        EXPECT_GT(borde >> 16 & 0xFF, 200u) << std::hex << borde;
    }
}
