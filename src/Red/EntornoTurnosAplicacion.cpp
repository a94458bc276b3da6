// The turn engine over the running program.
#include "Red/EntornoTurnosAplicacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Main/EstadoBriefingRed.h"
#include "Main/GestorAplicacion.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Red/ModoJuegoRed.h"
#include "utils/GestorFicheros.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

DespachadorOrdenes* Despachador() { return g_SupraInterfaz ? g_SupraInterfaz->GetDespachadorOrdenes() : nullptr; }

// Characters left out of the positions checksum.
constexpr uint32_t kFlagFueraCrc = 0x20;

Mision* MisionActual() { return g_Mundo ? g_Mundo->mision : nullptr; }

// The network quick-save file's name; empty without the application.
std::string NombreCargaRapida() {
    char nombre[260] = {};
    if (g_GestorAplicacion) g_GestorAplicacion->partidaRed.GetNombreCargaRapida(nombre, sizeof nombre);
    return nombre;
}

} // namespace

bool PuedeOrdenarRed(const char* nombre, int32_t jugador) {
    if (!g_ModoJuegoRed || !g_ModoJuegoRed->ControlPorPersonaje) return true;
    int32_t i = GetIndicePersonajeRed(nombre);
    return i < 0 || g_ModoJuegoRed->Controladores[i] == jugador;
}

bool EntornoTurnosAplicacion::HayMision() { return g_SupraInterfaz && g_Mundo; }

// The tick itself is counted when the world plays it (SupraInterfaz::Update): a turn spent in the
// briefing without a world tick takes none of a "-Ticks" run's.
bool EntornoTurnosAplicacion::ConsumeTick() { return g_GestorAplicacion && g_GestorAplicacion->HayTicks(); }

EstadoBriefingRed* EntornoTurnosAplicacion::GetBriefingRed() {
    if (!g_GestorAplicacion) return nullptr;
    EstadoAplicacion* e = g_GestorAplicacion->GetEstadoActual();
    return e && e == g_GestorAplicacion->GetEstadoMensajeRed() ? static_cast<EstadoBriefingRed*>(e) : nullptr;
}

bool EntornoTurnosAplicacion::IsBriefingRed() { return GetBriefingRed() != nullptr; }

bool EntornoTurnosAplicacion::IsVentanaLista() {
    EstadoBriefingRed* b = GetBriefingRed();
    return !b || b->IsVentanaLista();
}

void EntornoTurnosAplicacion::UpdateBriefing() {
    if (EstadoBriefingRed* b = GetBriefingRed()) b->UpdateBriefing();
}

void EntornoTurnosAplicacion::UpdateMundo(bool puedeTick) {
    if (g_SupraInterfaz) g_SupraInterfaz->Update(puedeTick ? 1 : 0);
}

int32_t EntornoTurnosAplicacion::GetTotalOrdenes() {
    DespachadorOrdenes* d = Despachador();
    return d ? d->GetTotalPendiente() : 0;
}

int32_t EntornoTurnosAplicacion::GetNumOrdenes() {
    DespachadorOrdenes* d = Despachador();
    return d ? d->GetNumPendientes() : 0;
}

int32_t EntornoTurnosAplicacion::VuelcaOrdenes(BufferMemoria& salida) {
    DespachadorOrdenes* d = Despachador();
    return d ? d->VuelcaOrdenes(salida) : 0;
}

int EntornoTurnosAplicacion::RecibeOrden(BufferMemoria& mensaje, int32_t jugador) {
    DespachadorOrdenes* d = Despachador();
    if (!d) return 1;
    Bicho* bicho = nullptr;
    Orden orden;
    if (d->DesempaquetaOrden(mensaje, bicho, orden)) return 1;
    if (!bicho || orden.jugador != jugador || !PuedeOrdenarRed(bicho->GetNombreToken(), jugador)) return 0;
    if (DespachadorOrdenes::s_Entregada) DespachadorOrdenes::s_Entregada(bicho, orden);
    bicho->NotifyEvento(DespachadorOrdenes::kEventoOrden, reinterpret_cast<intptr_t>(&orden));
    return 0;
}

void EntornoTurnosAplicacion::LimpiaDesarrollo() {
    if (g_GestorAplicacion) g_GestorAplicacion->modoDesarrollo = false;
}

void EntornoTurnosAplicacion::FinBriefing() {
    if (EstadoBriefingRed* b = GetBriefingRed()) b->FinBriefing();
}

void EntornoTurnosAplicacion::MarcaVentana() {
    if (EstadoBriefingRed* b = GetBriefingRed()) b->MarcaVentana();
}

void EntornoTurnosAplicacion::GetPosicionesCrc(std::vector<PosicionCrc>& registros) {
    registros.clear();
    if (!g_Mundo) return;
    // The patrols first, each by its leading soldier (zeros without one), then the characters. A
    // patrol's words are rotated one bit: equal to its leader's own record, the two would cancel in
    // the XOR fold and a leader out of step would never show.
    const ListaEnlazada<Ente*>& entes = g_Mundo->entes;
    for (NodoLista* n = entes.GetPrimerNodo(); n; n = entes.GetSiguiente(n)) {
        const auto* patrulla = dynamic_cast<const EntePatrulla*>(ListaEnlazada<Ente*>::GetElemento(n));
        if (!patrulla) continue;
        PosicionCrc r;
        if (const PosMundo* pos = patrulla->GetPosCabeza()) {
            std::memcpy(&r.X, &pos->x, 4);
            std::memcpy(&r.Y, &pos->y, 4);
            std::memcpy(&r.Z, &pos->z, 4);
            uint32_t angulo = patrulla->GetAnguloCabeza();
            std::memcpy(&r.Angulo, &angulo, 4);
        }
        for (int32_t* w : {&r.X, &r.Y, &r.Z, &r.Angulo}) *w = int32_t(std::rotl(uint32_t(*w), 1));
        registros.push_back(r);
    }
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!b || (b->flagsEstado & kFlagFueraCrc)) continue;
        Bicho::PosAngulo p;
        b->GetPosAngulo(p);
        PosicionCrc r;
        std::memcpy(&r.X, &p.pos[0], 4);
        std::memcpy(&r.Y, &p.pos[1], 4);
        std::memcpy(&r.Z, &p.pos[2], 4);
        std::memcpy(&r.Angulo, &p.angulo, 4);
        registros.push_back(r);
    }
}

void EntornoTurnosAplicacion::GetCrcDatos(int32_t& crc1, int32_t& crc2) {
    crc1 = g_GestorFicheros ? g_GestorFicheros->checksumA : 0;
    crc2 = g_GestorFicheros ? g_GestorFicheros->checksumB : 0;
}

void EntornoTurnosAplicacion::SetCheats(bool invisible, bool controlTodos) {
    if (!g_GestorAplicacion) return;
    g_GestorAplicacion->invisible = invisible;
    g_GestorAplicacion->controlables = controlTodos;
}

void EntornoTurnosAplicacion::CambiaCheat(int32_t tipo) {
    if (!g_GestorAplicacion) return;
    if (tipo == 2) g_GestorAplicacion->invisible = !g_GestorAplicacion->invisible;
    if (tipo == 3) g_GestorAplicacion->controlables = !g_GestorAplicacion->controlables;
}

void EntornoTurnosAplicacion::LanzaEvento(int32_t evento) {
    if (Mision* m = MisionActual()) m->LanzaEvento(evento);
}

void EntornoTurnosAplicacion::MarcaChichinabos() {
    Mision* m = MisionActual();
    if (GestorChichinabos* c = m ? m->GetGestorChichinabos() : nullptr) c->MarcaTodos();
}

void EntornoTurnosAplicacion::GrabaPartida(const std::string& clave, const std::string& mision) {
    std::string nombre = NombreCargaRapida();
    if (!g_GestorAplicacion || nombre.empty()) return;
    // A save that failed has told the player why; the profile keeps naming the last good one.
    if (!g_GestorAplicacion->GrabaPartidaRapida(nombre.c_str())) {
        std::fprintf(stderr, "network: the quick save %s was not written\n", nombre.c_str());
        return;
    }
    Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    if (!p) return;
    p->SetClavePartidaRed(clave.c_str());
    p->SetMisionPartidaRed(mision.c_str());
    if (g_Perfiles) g_Perfiles->Save();
}

void EntornoTurnosAplicacion::CargaPartida() {
    std::string nombre = NombreCargaRapida();
    if (g_GestorAplicacion && !nombre.empty()) g_GestorAplicacion->CargaPartida(nombre.c_str());
    DejaRedSinMision();
}

void EntornoTurnosAplicacion::ReiniciaMision() {
    if (g_GestorAplicacion && g_SesionJuego && g_SesionJuego->GetNombreMision())
        g_GestorAplicacion->ReiniciaMision(g_SesionJuego->GetDirMision(), g_SesionJuego->GetNombreMision());
    DejaRedSinMision();
}

void EntornoTurnosAplicacion::DejaRedSinMision() {
    // A machine whose load or restart failed is back in the menus: it leaves the session rather
    // than tell the host it is ready and keep the others waiting for its turns.
    if (g_GestorAplicacion && !HayMision()) g_GestorAplicacion->partidaRed.Abandona();
}
