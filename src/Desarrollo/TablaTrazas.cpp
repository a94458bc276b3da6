// The developer overlays' table, help texts and passes.
#include "Desarrollo/TablaTrazas.h"

#include "Desarrollo/CachePoligonosTraza.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Desarrollo/TeclasDesarrollo.h"
#include "Desarrollo/TrazasBichos.h"
#include "Desarrollo/TrazasParedes.h"
#include "Desarrollo/VentanaTrazas.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Entrada.h"
#include "Sonido/MapeadorInput.h"

namespace {

// Fills only the viewer slot of a table row and leaves the screen slot null, so a row can be drawn
// by one kind of pass only; S does the reverse.
EntradaTablaTrazas V(ManejadorTrazaVisor m) { return EntradaTablaTrazas{m, nullptr}; }
EntradaTablaTrazas S(ManejadorTrazaPantalla m) { return EntradaTablaTrazas{nullptr, m}; }

// Screen overlay 7 is the developer switches page.
void TrazaPaginaTeclas(int32_t valor, GEAreaDibujo& area, int32_t id) { PaginaTeclasDesarrollo(valor, area, id); }

// The screen's height as the last screen pass saw it.
int32_t g_AltoPantallaTrazas = 480;

// The scroll hook is given a step but no drawing area, so the height comes from the value
// PaseTrazasPantallaDesarrollo stored on its last run, or 480 before the first.
void DesplazaPaginaTeclasTraza(int32_t paso) { DesplazaPaginaTeclas(paso, g_AltoPantallaTrazas); }

// Reports a key as up when there is no application or it has no input mapper, so the passes still
// draw and just leave out the help text.
bool TeclaPulsada(uint32_t vk) {
    const MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr;
    return m && m->IsTeclaPulsada(vk);
}

// Adapts the pass to the hook's signature: the keyboard is read here (VK_MENU is Alt) and handed
// on as plain flags, so the pass itself never asks for key state.
void PaseVisor(GEAreaDibujo& area, Visor& visor) {
    PaseTrazasVisorDesarrollo(area, visor, TeclaPulsada(VK_MENU), TeclaPulsada(VK_SHIFT));
}

void PasePantalla(GEAreaDibujo& area, SupraInterfaz& pantalla) {
    PaseTrazasPantallaDesarrollo(area, pantalla, TeclaPulsada(VK_MENU));
}

// Drops only the sector polygons; the rail cache, the projection list and the overlay stack stay
// until LiberaTablaTrazas.
void LiberaCacheTrazas() { g_CachePoligonosSector.Libera(); }

void DibujaAyuda(GEAreaDibujo& area, int32_t x, const char* texto) {
    // Most overlays have no help text, and their null entry ends here.
    if (!texto) return;
    // The text goes in as an argument of "%s", so a percent sign in it is printed as it stands.
    // The line sits 20 pixels above the bottom edge: at a height of 480, y is 460.
    area.PrintfSistema(x, area.alto - 20, area.GetColor(255, 255, 255), 0, "%s", texto);
}

} // namespace

// Handlers not built yet are null and draw nothing.
EntradaTablaTrazas TablaTrazas[kNumTablaTrazas] = {
    V(TrazaSectores),               // 0
    V(TrazaSectoresId),             // 1
    V(TrazaSectores3D),             // 2
    V(TrazaSectores3D),             // 3
    V(TrazaOclusores),              // 4
    V(TrazaObjetosEscena),          // 5
    V(TrazaZonasSectores),          // 6
    V(TrazaZonas3D),                // 7
    V(TrazaZonasSeleccion),         // 8
    V(TrazaVentanasPuertas),        // 9
    V(TrazaBichosGeneral),          // 10
    V(TrazaListaBichos),            // 11
    V(TrazaListaBichos),            // 12
    V(TrazaListaBichos),            // 13
    V(TrazaListaBichos),            // 14
    V(TrazaListaBichos),            // 15
    V(TrazaListaBichos),            // 16
    V(TrazaListaBichos),            // 17
    V(TrazaVistas),                 // 18
    V(TrazaVolumenesEscenario),     // 19
    V(TrazaVolumenesDinamicos),     // 20
    V(TrazaMascaras),               // 21
    V(TrazaTokensBichos),           // 22
    V(TrazaSonidosLogicos),         // 23
    V(TrazaSonidosFisicosBuclados), // 24
    V(TrazaBuscadorCaminos),        // 25
    V(TrazaRejillaBichos),          // 26
    V(TrazaRejillaBichos),          // 27
    V(TrazaFisica),                 // 28
    V(TrazaFachadas),               // 29
    V(TrazaPanelFachada),           // 30
    V(TrazaRejillaHash),            // 31
    V(TrazaExplosionesLogicas),     // 32
    V(TrazaQuesitosVista),          // 33
    V(TrazaRailes),                 // 34
    V(TrazaMapaInvasion),           // 35
    V(TrazaTramosParedes),          // 36
    V(TrazaCoordenadas),            // 37
    V(TrazaCamaraEscenario),        // 38
    V(TrazaDummys),                 // 39
    V(TrazaCables),                 // 40
    V(TrazaPosiciones),             // 41
    V(TrazaSonidosTardones),        // 42
    V(TrazaZonasAvisoAtropello),    // 43
    V(TrazaZonasChoquePeatones),    // 44
    V(TrazaZonasLuz),               // 45
    V(TrazaHuesos),                 // 46
    V(TrazaConectividad),           // 47
    V(TrazaInteresantes),           // 48
    V(TrazaInteresantes),           // 49
    V(TrazaPuntosSalida),           // 50
    V(TrazaMarcaPortapapeles),      // 51
    V(TrazaLineasColision),         // 52
    V(TrazaLineasRoce),             // 53
    V(TrazaRadiosChocables),        // 54
    V(TrazaCacheBuscador),          // 55
    V(TrazaDetectoresExplosion),    // 56
    S(TrazaFps),                    // S0
    S(TrazaInfoCursorMundo),        // S1
    S(TrazaMemoria),                // S2
    S(TrazaEstadisticaTiempos),     // S3
    S(TrazaSonidosFisicos),         // S4
    S(TrazaNada),                   // S5
    S(TrazaFpsRed),                 // S6
    S(TrazaPaginaTeclas),           // S7
    S(TrazaNada),                   // S8
    S(TrazaDirectInput),            // S9
    S(TrazaNada),                   // S10
    S(TrazaJoystick),               // S11
    S(TrazaDificultad),             // S12
    S(TrazaGanchoPantalla),         // S13
    S(TrazaGanchoPantalla),         // S14
    S(TrazaEscenarios),             // S15
};

namespace {
// Shared by viewer overlays 2 and 3, which also share their handler.
constexpr const char* kTextoSectores3D =
    "1->Solo Resaltados 2->Vallas 3->Huellas 4->Agachado 5->Enterrable 6->Escaleras";
}

// Indexed by viewer overlay id, in step with the first 57 rows of TablaTrazas: a row added or
// moved there needs the same change here, or the help shown belongs to another overlay. Null means
// no help.
const char* const TextosTrazasVisor[57] = {
    nullptr,
    nullptr,
    kTextoSectores3D,
    kTextoSectores3D,
    nullptr,
    nullptr,
    "1->Avanzar  2->Intendencia/fisicas  3->Ver una/ver seis",
    nullptr,
    "1->Ocluidas   2->Esferas  3->Interes.",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1->Solo visibles   2->Flags que ejecutan vistas",
    nullptr,
    nullptr,
    nullptr,
    "1->Vivos, 2->Vallas, 3->Puertas&ventanas, 4->Otros, 5->Contenidos ON/OFF",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1->IdGrupo OnOff,  2->Lineas OnOFF",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1->Info adicional 2->Info Super adicional",
    nullptr,
    nullptr,
    "1->Nombres   2->Zonas",
    nullptr,
    nullptr,
    nullptr,
    "1->Afecta sombra 2->Tokens",
    nullptr,
    "1->Conectividad, 2->Valla",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Indexed by the screen overlay's own id, from 0, not by its row in TablaTrazas: entry 7 belongs
// to the row marked S7.
const char* const TextosTrazasPantalla[16] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1->Stream,  2->GestorDatos",
    nullptr,
    "1->Info adicional 2->Historial Simplificado",
    "1->Alfabetico",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "1->info 2d",
};

// An id out of range or a row with a null handler draws nothing. The id is passed on to the
// handler because one handler can serve several rows, as TrazaListaBichos does for 11 to 17.
void DibujaTrazasVisor(GEAreaDibujo& area, Visor& visor, int32_t id, int32_t valor) {
    if (id < 0 || id >= kNumTrazasVisor) return;
    if (ManejadorTrazaVisor m = TablaTrazas[id].visor) m(valor, area, visor, id);
}

void DibujaTrazasPantalla(GEAreaDibujo& area, int32_t id, int32_t valor) {
    if (id < 0 || id >= kNumTrazasPantalla) return;
    // Screen ids start again at 0 but their rows follow the viewer's, hence the offset: with 57
    // viewer rows ahead, screen overlay 7 is row 64, TrazaPaginaTeclas.
    if (ManejadorTrazaPantalla m = TablaTrazas[kPrimeraTrazaPantalla + id].pantalla) m(valor, area, id);
}

void DibujaTextoDepuracion2(GEAreaDibujo& area, int32_t id) {
    if (id >= 0 && id < kNumTrazasVisor) DibujaAyuda(area, 50, TextosTrazasVisor[id]);
}

void DibujaTextoDepuracion(GEAreaDibujo& area, int32_t id) {
    if (id >= 0 && id < kNumTrazasPantalla) DibujaAyuda(area, 130, TextosTrazasPantalla[id]);
}

// Draws the viewer's overlays in list order, then the help of the last one, then the window's
// traces.
void PaseTrazasVisorDesarrollo(GEAreaDibujo& area, Visor& visor, bool alt, bool shift) {
    for (IteradorLista<ElementoOverlay> it(visor.overlays); !it.IsFin(); it.Next())
        DibujaTrazasVisor(area, visor, it.Get().id, it.Get().valor);
    // The empty check must come first, since GetUltimo needs an element. The stack last used
    // decides whose help shows: Alt is also held for the screen's help, and without this test both
    // lines could appear together.
    if (!visor.overlays.IsVacia() && GetUltimaPilaTrazas() == kTrazaDeVisor && alt && shift)
        DibujaTextoDepuracion2(area, visor.overlays.GetUltimo().id);
    // Runs even when the viewer has no overlays, and last, so its drawing lands on top of theirs.
    DibujaTrazasVentana(area, visor);
}

void PaseTrazasPantallaDesarrollo(GEAreaDibujo& area, SupraInterfaz& pantalla, bool alt) {
    // Stored before any overlay draws and even with an empty list, so that scrolling the switches
    // page works with the current height.
    g_AltoPantallaTrazas = area.alto;
    for (IteradorLista<ElementoOverlay> it(pantalla.overlays); !it.IsFin(); it.Next())
        DibujaTrazasPantalla(area, it.Get().id, it.Get().valor);
    // Alt alone is enough here, while the viewer's help also asks for Shift.
    if (!pantalla.overlays.IsVacia() && GetUltimaPilaTrazas() == kTrazaDePantalla && alt)
        DibujaTextoDepuracion(area, pantalla.overlays.GetUltimo().id);
}

// Points the four hooks at this file's functions; LiberaTablaTrazas sets the same four back to
// null, so a hook added here must be cleared there too.
void InstalaTablaTrazas() {
    g_PaseTrazasVisor = PaseVisor;
    g_PaseTrazasPantalla = PasePantalla;
    g_DesplazaTrazaPantalla7 = DesplazaPaginaTeclasTraza;
    g_LiberaCacheTrazas = LiberaCacheTrazas;
}

void ReiniciaTrazas() { ReiniciaTrazasPantalla(); }

// Undoes InstalaTablaTrazas and also empties the caches, the projection list and the overlay
// stack. Overlays are not drawn through the hooks again until the table is installed once more.
void LiberaTablaTrazas() {
    g_CachePoligonosSector.Libera();
    g_CacheRailesTraza.Libera();
    LiberaListaProyeccionesTrazas();
    PilaTrazas.Vacia();
    g_PaseTrazasVisor = nullptr;
    g_PaseTrazasPantalla = nullptr;
    g_DesplazaTrazaPantalla7 = nullptr;
    g_LiberaCacheTrazas = nullptr;
}

// Each line carries its own position and colour, and its text is printed through "%s" so percent
// signs in it are harmless. An empty list draws nothing.
void DibujaLineasTraza(GEAreaDibujo& area, const std::vector<LineaTraza>& lineas) {
    for (const LineaTraza& l : lineas)
        area.PrintfSistema(l.x, l.y, area.GetColor(l.r, l.g, l.b), 0, "%s", l.texto.c_str());
}
