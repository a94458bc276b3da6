// The enemy soldier's search of points: he runs to the nearest point of his list, looks round there
// for 100 ticks and goes on to the next, until none is left within a path of 600. The list is his
// scenario's search points (after coming to himself) or a point he was given.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace buscar_puntos_aleman {

// Works through puntosZona in action 31, alternating a run to a point with a look round it.
// IniciaBuscarPuntosZona fills the list and IniciaBuscarPuntos enters the action, or parks it
// while the list stays in its field. FaseBuscarPuntos takes points out of the list until one has a
// short enough route, and ends the action when none has.
constexpr int32_t kAccionBuscarPuntos = 31;
constexpr int32_t kFaseCorrer = 103;
constexpr int32_t kFaseMirar = 104;
constexpr int32_t kTicksMirar = 100;
constexpr float kCercaFuera2 = 160000.0f; // 400 units
constexpr float kRutaMaxima = 600.0f;
// Stands in for the distance of points outside his sector, so that nearer points in his own sector
// are chosen first.
constexpr float kLejos2 = 999999995904.0f;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr float kVelocidadCarrera = 5.5f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsCamino = 0x40;

float Distancia2(const PosMundo& p, const Bicho& b) {
    const float dx = p.x - b.pos[0], dy = p.y - b.pos[1], dz = p.z - b.pos[2];
    return dx * dx + dy * dy + dz * dz;
}

// The entity a door's or window's record refers to: the same passage seen from the other side.
const Bicho* OtroLado(const Bicho& x) {
    // The cast gives null for an entity of another kind, so this also sorts out the doors and
    // windows from the rest.
    if (const auto* v = dynamic_cast<const DatosVentana*>(x.datosTipo)) return v->gemela;
    if (const auto* p = dynamic_cast<const DatosPuerta*>(x.datosTipo)) return p->gemela;
    return nullptr;
}

} // namespace buscar_puntos_aleman

// Adds to the list without emptying it and returns true if at least one point was added. The limit
// kMaxPuntosZona counts what was in the list before.
bool ComporAlemanScript::ListaPuntosZona(const Bicho& b, std::vector<PosMundo>& lista) {
    using namespace buscar_puntos_aleman;
    const int32_t i = EscenarioDePoligono(b.poligono);
    const Escenario* e = g_Mundo && i >= 0 ? g_Mundo->GetEscenario(i) : nullptr;
    if (!e) return false;
    const bool todos = e->tipo == Escenario::TIPO_3D;
    const size_t antes = lista.size();
    for (const PosMundo& p : e->puntosInteresantes) {
        if (lista.size() >= size_t(kMaxPuntosZona)) break;
        // Outside a TIPO_3D scenario the points must lie within 400 units. At equal height, an
        // offset of (300, 200) gives 130000 and is taken, while (300, 300) gives 180000 and is
        // left out.
        if (todos || Distancia2(p, b) < kCercaFuera2) lista.push_back(p);
    }
    // Indoors, the doors and windows of the scenario add where their other sides stand.
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); todos && !it.IsFin(); it.Next()) {
        if (lista.size() >= size_t(kMaxPuntosZona)) break;
        const Bicho* x = it.Get();
        const Bicho* otro = x && x->escenario == i ? OtroLado(*x) : nullptr;
        // A passage whose other side has no ground polygon is skipped, as it could not serve as a
        // target.
        if (otro && otro->poligono) lista.push_back(PosMundo{otro->pos[0], otro->pos[1], otro->pos[2], otro->poligono});
    }
    return lista.size() != antes;
}

// Takes the chosen point out of the list, so it is tried once. Points without a ground polygon are
// dropped first, since their sector is asked for below.
PosMundo ComporAlemanScript::SiguientePuntoBusqueda(std::vector<PosMundo>& lista, const Bicho& b) {
    using namespace buscar_puntos_aleman;
    std::erase_if(lista, [](const PosMundo& p) { return !p.poligono; });
    if (lista.empty()) return PosMundo{};
    const Sector* propio = b.poligono ? b.poligono->GetSector() : nullptr;
    size_t mejor = 0;
    float mejorD2 = 0;
    for (size_t k = 0; k < lista.size(); ++k) {
        // Other sectors all get the same distance, so if no point lies in his own sector the first
        // in the list wins.
        const float d2 = lista[k].poligono->GetSector() == propio ? Distancia2(lista[k], b) : kLejos2;
        if (k == 0 || d2 < mejorD2) mejor = k, mejorD2 = d2;
    }
    const PosMundo r = lista[mejor];
    lista.erase(lista.begin() + std::ptrdiff_t(mejor));
    return r;
}

void ComporAlemanScript::IniciaBuscarPuntosZona() {
    puntosZona.clear();
    // Nothing to search: the end of the action takes him back to his duties.
    if (!bicho || !ListaPuntosZona(*bicho, puntosZona)) return VuelveANormalidad();
    flags &= ~FL_TROPEZADO;
    bicho->estadoAtontado = 2;
    if (sentidos) sentidos->percibe = 1;
    if (vigilador) vigilador->ActivaVista();
    // Must be set before the action starts, because the run phase reads it when it picks the route
    // options.
    puntosDeZona = 1;
    IniciaBuscarPuntos();
}

void ComporAlemanScript::IniciaBuscarPuntos() {
    using namespace buscar_puntos_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionBuscarPuntos;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionBuscarPuntos, 0);
    // Nothing of this action is open yet, so there is no phase to close.
    FaseBuscarPuntos(kFaseCorrer, false);
}

void ComporAlemanScript::CierraFaseBuscarPuntos() {
    using namespace buscar_puntos_aleman;
    // Goes by the phase being left and therefore has to run before SetFase.
    if (fase == kFaseCorrer && gestorMovimiento) gestorMovimiento->Stop();
    if ((fase == kFaseCorrer || fase == kFaseMirar) && vigilador) vigilador->ResetVista();
}

void ComporAlemanScript::FaseBuscarPuntos(int32_t nuevaFase, bool cerrar) {
    using namespace buscar_puntos_aleman;
    if (cerrar) CierraFaseBuscarPuntos();
    SetFase(nuevaFase);
    if (nuevaFase == kFaseMirar) {
        if (vigilador) vigilador->Alertar();
        ticksBusqueda = kTicksMirar;
        return;
    }
    if (vigilador) vigilador->Barrer();
    // Each pass removes a point, so the loop ends. A point is passed over when GoToPos answers 1
    // or when its route measures 600 or more, in which case the movement already begun is stopped.
    // An accepted point leaves the method with the run under way.
    while (bicho && gestorMovimiento && !puntosZona.empty()) {
        const PosMundo p = SiguientePuntoBusqueda(puntosZona, *bicho);
        if (!p.poligono) break;
        if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
        // The lowest bit is added for a target outside his scenario, and for any point of a list
        // that was given to him.
        const int32_t opciones = kFlagsCamino | (!EnEscenarioPropio(p) || !puntosDeZona ? 1 : 0);
        if (gestorMovimiento->GoToPos(p, kVelocidadCarrera, 1, 0, 0, kTipoMovimiento, opciones) == 1) continue;
        if (gestorMovimiento->GetDistanciaRuta() < kRutaMaxima) return;
        gestorMovimiento->Stop();
    }
    AbandonaAccion();
}

void ComporAlemanScript::ActualizaBuscarPuntos() {
    using namespace buscar_puntos_aleman;
    if (ReaccionaEstimulo(true)) return;
    if (fase == kFaseCorrer) {
        const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        // He also looks round when the run fails, from wherever he has got to.
        if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) FaseBuscarPuntos(kFaseMirar, true);
        return;
    }
    if (fase != kFaseMirar) return;
    // Starting from 100, the hundredth update brings the counter to 0 and moves on in that same
    // update.
    if (ticksBusqueda > 0) --ticksBusqueda;
    if (ticksBusqueda != 0) return;
    if (!puntosZona.empty())
        FaseBuscarPuntos(kFaseCorrer, true);
    else
        AbandonaAccion();
}

void ComporAlemanScript::SalBuscarPuntos() {
    puntosDeZona = 0;
    // Stops a run still in progress and resets the view, as a change of phase would.
    CierraFaseBuscarPuntos();
}
