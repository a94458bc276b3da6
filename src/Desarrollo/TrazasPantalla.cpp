// Screen pages: the frame rate, the memory counters, the statistics switch, the network frame
// page, the joystick page, the difficulty and the scenarios drawn and loaded.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "Menus/Perfiles.h"
#include "Red/PartidaRed.h"
#include "utils/DispositivoJoystick.h"
#include "utils/Memoria.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/Opciones.h"

#include <cstdio>

namespace {

// Builds the pages of debug text shown at fixed screen positions. The frame rate, memory,
// difficulty and scenario pages work in two steps: a Lineas function turns plain values into
// placed and coloured lines, and its Traza handler collects those values and gives the lines to
// DibujaLineasTraza. The network and joystick pages are drawn by their own objects instead.
// Handlers that only reset a page's text offset write to the shared table PosicionesTextoTrazas,
// indexed by page id. Global objects reached through pointers are tested before use, and a missing
// one gives either no page or a default value.
LineaTraza LineaPagina(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const char* texto) {
    LineaTraza l;
    l.x = x, l.y = y, l.r = r, l.g = g, l.b = b;
    l.texto = texto;
    return l;
}

} // namespace

// The lines are placed up from the bottom edge: for a height of 600 they stand at 580, 565 and,
// with adaptive pacing only, 550.
std::vector<LineaTraza> LineasFps(const DatosFps& d, int32_t alto) {
    std::vector<LineaTraza> l;
    char texto[400];
    std::snprintf(texto, sizeof texto, "FPS: %3.2f ( %3.2f ms) Vuelta: %ld", double(d.fps), double(d.msFrame),
                  long(d.vuelta));
    l.push_back(LineaPagina(10, alto - 20, 0, 255, 0, texto));
    // A null version prints as empty text, since passing null to %s is undefined.
    std::snprintf(texto, sizeof texto, "Version: %s", d.version ? d.version : "");
    l.push_back(LineaPagina(10, alto - 35, 0, 255, 0, texto));
    if (d.adaptativo) {
        std::snprintf(texto, sizeof texto, "     De 25 Run`s Se Pintan %5.3f Draw`s cada %5.3f se salta uno",
                      double(d.dibujosPor25), double(d.intervaloSalto));
        l.push_back(LineaPagina(10, alto - 50, 0, 255, 0, texto));
    }
    return l;
}

std::vector<LineaTraza> LineasMemoria(const EstadisticasMemoria& e, float tiempoFrame, float tiempoDibujo) {
    std::vector<LineaTraza> l;
    char texto[600];
    // The counters are cast to the exact types the format names, because a variadic call does not
    // convert them. Bytes are divided as doubles, so 1536 shows as 1.500 Kb.
    std::snprintf(texto, sizeof texto,
                  "\t090Total de News \t990%ld\n\t090Total de Deletes \t990%ld\n\t090Punteros sin liberar "
                  "\t990%ld\n\t090Maximo punteros pedidos a la vez \t990%ld\n\t090Memoria pedida actualmente "
                  "\t990%5.3f Kb\n\t090Memoria maxima pedida \t990%5.3f Kb \n\n\n\t090Bloques Libres "
                  "\t990%d\n\t090Bloques Liberados \t990%d\n",
                  long(e.bloquesReservados), long(e.bloquesLiberados), long(e.bloquesVivos), long(e.maximoBloques),
                  double(e.bytesVivos) / 1024.0, double(e.maximoBytes) / 1024.0, int(e.bloquesPoolLibres),
                  int(e.bloquesPoolLiberados));
    l.push_back(LineaPagina(10, 80, 255, 0, 0, texto));
    std::snprintf(texto, sizeof texto, "\t090Timer \t990%f %f\n", double(tiempoFrame), double(tiempoDibujo));
    l.push_back(LineaPagina(10, 65, 255, 0, 0, texto));
    return l;
}

std::vector<LineaTraza> LineasDificultad(int32_t dificultad) {
    char texto[128];
    std::snprintf(texto, sizeof texto, "DIFICULTAD: %s", GetNombreDificultad(unsigned(dificultad)));
    return {LineaPagina(10, 50, 255, 255, 255, texto)};
}

void TrazaFps(int32_t, GEAreaDibujo& area, int32_t) {
    if (!g_GestorAplicacion) return;
    DatosFps d;
    d.fps = g_GestorAplicacion->GetFramesPorSegundo();
    d.msFrame = g_GestorAplicacion->GetTiempoFrame();
    // Without the interface the loop count is shown as 0 and the rest of the page still appears.
    d.vuelta = g_SupraInterfaz ? g_SupraInterfaz->GetVueltaPrograma() : 0;
    d.version = g_GestorAplicacion->GetSello();
    // With no options object, adaptive pacing counts as on and the third line is shown.
    d.adaptativo = !g_Opciones || g_Opciones->GetFrameadoAdaptativo();
    d.dibujosPor25 = g_GestorAplicacion->GetTemporizacion().K;
    d.intervaloSalto = g_GestorAplicacion->GetTemporizacion().N;
    DibujaLineasTraza(area, LineasFps(d, area.alto));
}

void TrazaMemoria(int32_t, GEAreaDibujo& area, int32_t) {
    // Zeroed first, so that no counter can be printed uninitialised.
    EstadisticasMemoria e{};
    GetEstadisticasMemoria(e);
    const float frame = g_GestorAplicacion ? g_GestorAplicacion->GetTiempoFrame() : 0.0f;
    // The main loop keeps the average of draw and present together.
    const float dibujo = g_GestorAplicacion ? g_GestorAplicacion->GetTemporizacion().D : 0.0f;
    DibujaLineasTraza(area, LineasMemoria(e, frame, dibujo));
}

void TrazaFpsRed(int32_t, GEAreaDibujo& area, int32_t id) {
    if (PartidaRed* red = g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr)
        red->DrawFps(area, OpcionesTrazasPantalla[id] & 1);
    // The offset goes back to its default whether or not there is a network game. The id indexes
    // the tables directly, so it must be a valid page number.
    PosicionesTextoTrazas[id] = PosicionTextoTraza{};
}

void TrazaJoystick(int32_t, GEAreaDibujo& area, int32_t) {
    // The joystick page draws on the surface itself, so an area without one is skipped.
    if (g_DispositivoJoystick && area.superficie) g_DispositivoJoystick->DrawTrazas(area.superficie);
}

// Lays out two lists: the scenarios being drawn run down a single column at x 15, while the loaded
// ones start at x 200 and wrap into further columns.
std::vector<LineaTraza> LineasEscenariosTraza(const std::vector<std::string>& pintandose,
                                              const std::vector<std::pair<std::string, int32_t>>& cargados) {
    std::vector<LineaTraza> l;
    l.push_back(LineaPagina(15, 40, 255, 0, 0, "Pintandose:"));
    int32_t y = 60;
    for (const std::string& n : pintandose) {
        l.push_back(LineaPagina(15, y, 255, 0, 0, n.c_str()));
        y += 20;
    }
    l.push_back(LineaPagina(200, 20, 255, 0, 0, "Cargados en memoria:"));
    int32_t x = 200;
    y = 40;
    for (const auto& c : cargados) {
        // Rows run from 40 to 400 in steps of 20, 19 to a column, so the twentieth name goes to x
        // 300, y 40. The comma keeps both assignments under the if.
        if (y > 400) x += 100, y = 40;
        char texto[300];
        // A name too long for the buffer is cut by snprintf, not written past its end.
        std::snprintf(texto, sizeof texto, "%s %d", c.first.c_str(), int(c.second));
        l.push_back(LineaPagina(x, y, 255, 0, 0, texto));
        y += 20;
    }
    return l;
}

void TrazaEscenarios(int32_t, GEAreaDibujo& area, int32_t) {
    const GestorEscenarios* g = g_Mundo ? g_Mundo->gestorEscenarios : nullptr;
    if (!g) return;
    std::vector<std::string> pintandose;
    // Stops at whichever is lower, the visible count or the array's size, so that a larger count
    // cannot read past the array.
    for (int32_t i = 0; i < g->numVisibles && i < int32_t(g->visibles.size()); i++)
        if (const Escenario* e = g->visibles[size_t(i)].escenario) pintandose.push_back(e->nombre);
    std::vector<std::pair<std::string, int32_t>> cargados;
    // Only scenarios with their graphics loaded are listed; the number beside each name is its
    // retention counter.
    for (int32_t i = 0; i < g->GetNumEscenarios(); i++)
        if (const Escenario* e = g->GetEscenario(i); e && e->estadoGraficos[Escenario::GR_CARGADO])
            cargados.emplace_back(e->nombre, e->contadorRetencion);
    DibujaLineasTraza(area, LineasEscenariosTraza(pintandose, cargados));
}

// The special-events and game-screen hooks draw nothing: only the text offset goes back.
void TrazaGanchoPantalla(int32_t, GEAreaDibujo&, int32_t id) {
    // The id is used as an index, so anything outside the table is ignored.
    if (id >= 0 && id < kNumTrazasPantalla) PosicionesTextoTrazas[id] = PosicionTextoTraza{};
}

void TrazaEstadisticaTiempos(int32_t, GEAreaDibujo&, int32_t id) {
    if (id >= 0 && id < kNumTrazasPantalla) PosicionesTextoTrazas[id] = PosicionTextoTraza{};
}

void TrazaNada(int32_t, GEAreaDibujo&, int32_t) {}

void TrazaDificultad(int32_t, GEAreaDibujo& area, int32_t) {
    // The difficulty is read on each draw, so a change shows the next time the page is drawn.
    DibujaLineasTraza(area, LineasDificultad(Perfiles::GetDificultadActual()));
}
