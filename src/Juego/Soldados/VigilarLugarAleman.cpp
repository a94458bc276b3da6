// The enemy soldier going to watch the spot where he noticed a character: he calls the nearest
// soldier who can cover a spot, walks past the spot, keeps an eye on where the character was last
// remembered and watches for a while.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace vigilar_lugar_aleman {

// IniciaVigilarLugar stores the spot in lugarVigilado and either gives a soldier who cannot move a
// simple action instead, or calls a helper and sends this one walking. ActualizaVigilarLugar then
// runs two phases, the walk and a timed watch, and abandons the action when the time is up.
// SalVigilarLugar uses the phase to know which orders it has to undo. The search for the helper is
// a general one over the world's characters, filtered by a state bit and, if asked, by sector.
constexpr int32_t kAccionVigilarLugar = 7;
constexpr int32_t kAccionEncoger = 42;
constexpr uint32_t kBichoMuerto = 0x1;
constexpr int32_t kFaseAndar = 33;
constexpr int32_t kFaseVigilar = 34;
constexpr int32_t kTicksVigilar = 200;
constexpr int32_t kTiposCadaver[] = {30, 31, 35, 36};
constexpr int32_t kTicksApartado = 3000;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicador = 50;
constexpr int32_t kMensajeCubrirLugar = 207;
constexpr uint32_t kEstadoCubreLugares = 0x10000;
constexpr uint32_t kEstadoCorreLugar = 0x10;
constexpr float kMasAlla = 40.0f;
constexpr float kVelocidadPaso = 3.0f;
constexpr int32_t kPosturaAndar = 5;
constexpr uint32_t kMirarPunto = 73;
constexpr int32_t kMiradaFija = 2;

} // namespace vigilar_lugar_aleman

Bicho* ComporAlemanScript::BuscaTiradorCercano(const PosMundo& pos) {
    return BuscaBichoMasCercano(pos, vigilar_lugar_aleman::kEstadoCubreLugares, false);
}

Bicho* ComporAlemanScript::BuscaBichoMasCercano(const PosMundo& pos, uint32_t flagEstado, bool mismoSector) {
    if (!g_Mundo) return nullptr;
    const Sector* sector = pos.poligono ? pos.poligono->GetSector() : nullptr;
    // A search limited to one sector finds nobody when the position has no polygon or its polygon
    // has no sector.
    if (mismoSector && !sector) return nullptr;
    Bicho* mejor = nullptr;
    float mejorD2 = 0;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || !(b->flagsEstado & flagEstado) || (b->flagsEstado & Bicho::kFueraDeAccion)) continue;
        if (mismoSector && (!b->poligono || b->poligono->GetSector() != sector)) continue;
        const float dx = b->pos[0] - pos.x, dy = b->pos[1] - pos.y, dz = b->pos[2] - pos.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        // The first candidate is taken whatever his distance, so the starting 0 in mejorD2 is not
        // compared. On a tie the earlier one stays: with 100, 64 and 64 the second wins.
        if (!mejor || d2 < mejorD2) mejor = b, mejorD2 = d2;
    }
    return mejor;
}

void ComporAlemanScript::IniciaVigilarLugar(const Objetivo& lugar) {
    using namespace vigilar_lugar_aleman;
    // Copied first because lugar may refer to lugarVigilado itself, which is rewritten below.
    const Objetivo l(lugar);
    if (SalModo(1) == 1) {
        lugarVigilado.SetBichoPos(l.GetBicho(), l.posicion);
        // Written again after SetBichoPos, so the spot kept is the one passed in whatever that
        // call stores.
        lugarVigilado.posicion = l.posicion;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionVigilarLugar;
        PosponCambio(1);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    lugarVigilado.SetBichoPos(l.GetBicho(), l.posicion);
    lugarVigilado.posicion = l.posicion;
    // A soldier who cannot move calls nobody: he ends up in action 42, after putting off the four
    // listed kinds of stimulus for 3000 ticks.
    if (!PuedeMoverse()) {
        if (sentidos) {
            // A dead one is left to others for good.
            if (Bicho* personaje = lugarVigilado.GetBicho(); personaje && (personaje->flagsEstado & kBichoMuerto))
                sentidos->ProcesaAyudas(personaje);
            for (int32_t tipo : kTiposCadaver) sentidos->SetCuentaAtras(tipo, kTicksApartado);
        }
        IniciaAccionSimple(kAccionEncoger);
        return;
    }
    // Help is called only when a character goes with the spot, and the lack of a helper does not
    // stop this soldier.
    if (lugarVigilado.HasBicho())
        if (Bicho* tirador = BuscaTiradorCercano(lugarVigilado.posicion))
            tirador->NotifyEvento(kMensajeCubrirLugar, intptr_t(&lugarVigilado.posicion));
    EntraAccion(kAccionVigilarLugar, 0);
    SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicador);
    SetFase(kFaseAndar);
    Bicho* personaje = lugarVigilado.GetBicho();
    // Without a character no walk or look is ordered. The phase stays at walking, and
    // ActualizaVigilarLugar moves on once the movement manager reports done or failed.
    if (!personaje || !bicho) return;
    const PosMundo aqui{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    const PosMundo punto = ProyectaHaciaPunto(aqui, lugarVigilado.posicion, kMasAlla);
    if (modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorreLugar;
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(punto, kVelocidadPaso, 0, kPosturaAndar, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
    if (!vigilador) return;
    // The eyes go to the character's saved position, which need not be the spot he walks towards.
    // If it lies outside his scenario he sweeps around instead.
    const PosGuardada g = personaje->GetPosicionGuardada();
    const PosMundo guardada{g.pos[0], g.pos[1], g.pos[2], g.poligono};
    if (EnEscenarioPropio(guardada)) {
        vigilador->VigilarPos(guardada, kMirarPunto);
    } else {
        vigilador->ResetVista();
        vigilador->Barrer();
    }
}

void ComporAlemanScript::ActualizaVigilarLugar() {
    using namespace vigilar_lugar_aleman;
    // A reaction may have replaced the action, so the phase is not touched after it.
    if (ReaccionaEstimulo(false)) return;
    if (fase == kFaseAndar) {
        const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        // A failed walk counts as an arrival, and so does having no movement manager: he watches
        // from wherever he is.
        if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) return;
        SetFase(kFaseVigilar);
        if (vigilador) vigilador->MirarFijo(kMiradaFija);
        ticksVigilarLugar = kTicksVigilar;
    } else if (fase == kFaseVigilar) {
        // Tested before it is lowered: 200 updates count down and the next one abandons the
        // action.
        if (ticksVigilarLugar == 0) return AbandonaAccion();
        ticksVigilarLugar--;
    }
}

void ComporAlemanScript::SalVigilarLugar() {
    using namespace vigilar_lugar_aleman;
    // Only the walk has a movement to stop, while both phases may have left a look order.
    if (fase == kFaseAndar && gestorMovimiento) gestorMovimiento->Stop();
    if ((fase == kFaseAndar || fase == kFaseVigilar) && vigilador) vigilador->ResetVista();
}
