/*
 * Answers the manual window's questions from the game screen and the loaded world, and moves the
 * viewers on its behalf. GuardaVisores takes a snapshot of the viewers, SetLayoutVisores and
 * AbreVisor rearrange them, and RestauraVisores puts the snapshot back. Where the viewer manager,
 * the world or the mission's string table is absent, lookups fall back to false, null, 0 or -1 and
 * viewer calls do nothing.
 */
#include "Pantalla/SupraInterfaz/ServiciosManualJuego.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

namespace {

// A scenario's scene, when the scenario is pre-drawn.
const GEEscena* EscenaPreDibujada(int32_t escenario) {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
    // A 3D scenario answers like a missing one, so GetNumDirecciones gives 0 and GetDireccion
    // false for it.
    if (!e || e->tipo == Escenario::TIPO_3D) return nullptr;
    return e->escena.get();
}

} // namespace

bool ServiciosManualJuego::HayVisores() const { return supra.gestorVisores != nullptr; }

// There is a single snapshot: saving again replaces the earlier one.
void ServiciosManualJuego::GuardaVisores() {
    if (!supra.gestorVisores) return;
    guardados = std::make_unique<EstadoVisores>();
    supra.gestorVisores->GetEstado(*guardados);
}

// The snapshot is kept after use, so restoring twice applies the same state again; without an
// earlier save nothing happens.
void ServiciosManualJuego::RestauraVisores() {
    if (supra.gestorVisores && guardados) supra.gestorVisores->SetEstado(*guardados);
}

void ServiciosManualJuego::SetLayoutVisores(int32_t layout) {
    if (supra.gestorVisores) supra.gestorVisores->SetLayout(layout, true, nullptr);
}

void ServiciosManualJuego::AbreVisor(int32_t visor, const PeticionVisor& p) {
    Visor* v = supra.gestorVisores ? supra.gestorVisores->GetVisor(visor) : nullptr;
    if (!v || !p.valida) return;
    // An index already set wins; the name is looked up only when the index is negative. If neither
    // gives a scenario, the viewer is left as it was.
    const int32_t escenario = p.indiceEscenario >= 0 ? p.indiceEscenario : FindEscenario(p.escenario.c_str());
    if (escenario < 0) return;
    v->Open(escenario, p.pos, p.camara, p.inclinacion, p.giro, p.zoom, nullptr, 1);
}

int32_t ServiciosManualJuego::GetDireccionVisorPrincipal() const {
    const Visor* v = supra.gestorVisores ? supra.gestorVisores->GetVisorPrincipal() : nullptr;
    // The view point counts as a direction only in a 2D scenario; otherwise the answer is 0.
    return v && v->IsEscenario2d() ? v->puntoVista : 0;
}

bool ServiciosManualJuego::HayPartida() const { return supra.IsInicializado(); }

const char* ServiciosManualJuego::GetDirectorioMision() const { return supra.GetDirectorioMision(); }

const char* ServiciosManualJuego::GetNombreMision() const { return supra.GetNombreMisionFichero(); }

// An empty name becomes null, so callers need to test only the pointer.
const char* ServiciosManualJuego::GetFicheroLibreta() const {
    return supra.manualLibreta[0] ? supra.manualLibreta : nullptr;
}

// The three outputs are written only when the entry is found; on false they keep the caller's
// values.
bool ServiciosManualJuego::GetInfoJugador(const char* nombre, int32_t& grupo, bool& visible, bool& conseguido) const {
    const InfoJugador* info = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetInfoJugador() : nullptr;
    const int32_t i = info && nombre ? info->GetIndice(nombre) : -1;
    if (i < 0 || size_t(i) >= info->entradas.size()) return false;
    const InfoJugador::Entrada& e = info->entradas[size_t(i)];
    grupo = e.tipo;
    visible = e.visible != 0;
    conseguido = e.conseguido != 0;
    return true;
}

const char* ServiciosManualJuego::GetTextoMision(const char* id) const {
    if (!g_TablaCadenasMision || !id) return nullptr;
    uint32_t falta = 0;
    const char* t = g_TablaCadenasMision->GetCadenaNombre(id, &falta);
    // A missing id is told by the flag and not by the returned text, so whatever the lookup gave
    // is replaced with null.
    return falta ? nullptr : t;
}

// Counts the members that share at least one bit with the mask, so a mask of several bits does not
// demand them all.
int32_t ServiciosManualJuego::CuentaPersonajesFlag(uint32_t bit) const {
    if (!g_Mundo) return 0;
    int32_t n = 0;
    const ListaEnlazada<Bicho*>& miembros = g_Mundo->bichos.miembros;
    for (NodoLista* m = miembros.GetPrimerNodo(); m; m = miembros.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        if (b && (b->flagsA & bit)) n++;
    }
    return n;
}

int32_t ServiciosManualJuego::FindEscenario(const char* nombre) const {
    return g_Mundo && nombre ? g_Mundo->FindIndiceEscenario(nombre) : -1;
}

int32_t ServiciosManualJuego::GetNumDirecciones(int32_t escenario) const {
    const GEEscena* e = EscenaPreDibujada(escenario);
    return e ? int32_t(e->numPuntosVista) : 0;
}

// Fills the outputs only on success. A full turn spans 32 bits, so a quarter is 0x40000000; adding
// half of that before keeping the top two bits rounds to the nearest quarter. A giro of 0x30000000
// becomes 0x50000000 and gives 1, while 0xF0000000 wraps to 0x10000000 and gives 0.
bool ServiciosManualJuego::GetDireccion(int32_t escenario, int32_t i, uint32_t& giro, uint32_t& inclinacion, float& ox,
                                        float& oy, int32_t& tipo) const {
    const GEEscena* e = EscenaPreDibujada(escenario);
    const GEPuntoVista* p = e ? e->GetPuntoVista(i) : nullptr;
    if (!p) return false;
    giro = p->giro;
    inclinacion = p->inclinacion;
    ox = p->offsetX;
    oy = p->offsetY;
    // The quarter turn the direction looks along: 0 to 3.
    tipo = int32_t((p->giro + 0x20000000u) >> 30);
    return true;
}

bool ServiciosManualJuego::IsNoVioletas() const { return g_Opciones && g_Opciones->noVioletas; }
