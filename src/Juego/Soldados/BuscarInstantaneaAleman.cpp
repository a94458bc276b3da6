// The enemy soldier searching where a character was last seen: he runs to a point a little ahead
// of where it stood, looks round alerted, turns the way it was heading and plays the search.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>

namespace buscar_instantanea {

// Takes the soldier through action 15 in four phases: run, alert, turn and animation.
// IniciaBuscarInstantanea stores the snapshot and the character, or parks them when SalModo
// answers 1, and ActualizaBuscarInstantanea moves on as the mover, the watcher and the animation
// player report their ends. CierraFaseBuscar undoes the phase named by fase, so it has to be
// called before SetFase.
constexpr int32_t kAccionBuscar = 15;
constexpr int32_t kFaseCarrera = 57;
constexpr int32_t kFaseAlerta = 58;
constexpr int32_t kFaseGiro = 59;
constexpr int32_t kFaseAnimacion = 60;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 15;
constexpr int32_t kIndicadorBusqueda = 22;
constexpr float kDistanciaDelante = 10.0f;
constexpr float kLimiteAltura = 10.0f;
constexpr float kVelocidadCarrera = 5.5f;
constexpr uint32_t kControlOcupado = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;

// Brings the heading into one turn before the conversion: 450 degrees become 90, and -90 stays -90
// because fmod keeps the sign. An infinite or undefined heading is read as 0.
uint32_t AnguloRumbo(float grados) {
    return GradosAAnguloMotor(std::isfinite(grados) ? std::fmod(grados, 360.0f) : 0.0);
}

} // namespace buscar_instantanea

// Puts the target 10 units ahead of the snapshot along its heading and shortens that when the way
// is blocked. With no sector to test in, the unshortened point is returned.
PosMundo ComporAlemanScript::DestinoBuscarInstantanea() const {
    using namespace buscar_instantanea;
    const PosMundo& o = instantaneaBuscada.pos;
    const float desde[3] = {o.x, o.y, o.z};
    float xy[2];
    PuntoEnDireccion(desde, kDistanciaDelante, AnguloRumbo(instantaneaBuscada.rumbo), 0, xy);
    PosMundo d{xy[0], xy[1], o.z, o.poligono};
    Sector* sector = o.poligono ? o.poligono->GetSector() : nullptr;
    if (!sector) return d;
    const float hasta[3] = {d.x, d.y, d.z};
    ResultadoSegmento r;
    if (sector->TestSegmento(desde, hasta, o.poligono, kLimiteAltura, kLimiteAltura, &r)) return d;
    // Blocked: the blocking point, one unit further along the line from the snapshot.
    const float dx = r.punto[0] - o.x, dy = r.punto[1] - o.y;
    const float largo = std::sqrt(dx * dx + dy * dy);
    d.x = r.punto[0], d.y = r.punto[1];
    // For a snapshot at (0, 0) blocked at (0, 6), the target is (0, 7). A block at the snapshot
    // itself gives no direction and is used unmoved.
    if (largo > 0) d.x += dx / largo, d.y += dy / largo;
    // If the trace names no polygon, the snapshot's own one stays in the target.
    if (r.poligono) d.poligono = r.poligono;
    return d;
}

void ComporAlemanScript::IniciaBuscarInstantanea(const InstantaneaBuscada& instantanea, Bicho* personaje) {
    using namespace buscar_instantanea;
    // The snapshot may be the parked one itself.
    const InstantaneaBuscada copia = instantanea;
    // Done before SalModo, so the character is recorded for the parked start as well as for the
    // immediate one.
    if (personaje != GetObjetivo<Bicho>(personajeInstantanea)) RefSegura::Set(&personajeInstantanea, personaje);
    if (SalModo(0) == 1) {
        instantaneaBuscada = copia;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionBuscar;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionBuscar, 0);
    // The snapshot has to be stored before the run phase starts, since the target is computed from
    // it there.
    instantaneaBuscada = copia;
    // The senses hold this key for as long as the action lasts; SalBuscarInstantanea puts it back
    // to 0.
    if (sentidos) sentidos->instantanea.SetClave(copia.clave);
    SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
    EntraFaseBuscarCarrera();
}

void ComporAlemanScript::EntraFaseBuscarCarrera() {
    using namespace buscar_instantanea;
    CierraFaseBuscar();
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseCarrera);
    Bicho* personaje = GetObjetivo<Bicho>(personajeInstantanea);
    if (personaje != GetObjetivo<Bicho>(bichoBuscado)) RefSegura::Set(&bichoBuscado, personaje);
    // Taken back by QuitaApuntado when CierraFaseBuscar finds the run phase, so leaving the run by
    // another way needs that call too.
    RegistraApuntado(personaje, -1);
    const PosMundo destino = DestinoBuscarInstantanea();
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(destino, kVelocidadCarrera, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
}

void ComporAlemanScript::CierraFaseBuscar() {
    using namespace buscar_instantanea;
    if (bicho) bicho->flagsControl &= ~kControlOcupado;
    if (fase == kFaseCarrera) QuitaApuntado();
    if (fase == kFaseAnimacion) {
        QuitaIndicador();
        ParaAnimAccionSiHay();
    }
}

void ComporAlemanScript::ActualizaBuscarInstantanea() {
    using namespace buscar_instantanea;
    // A true answer means the stimulus was acted on, and the phase must not go on in this update.
    if (ReaccionaEstimulo(true)) return;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    switch (fase) {
        case kFaseCarrera:
            if (e == GestorMovimiento::HECHO) {
                CierraFaseBuscar();
                if (gestorMovimiento) gestorMovimiento->Stop();
                SetFase(kFaseAlerta);
                if (vigilador) vigilador->Alertar();
            } else if (e == GestorMovimiento::FALLIDO) {
                // A target he cannot reach ends the whole search, without the look round.
                AbandonaAccion();
            }
            break;
        case kFaseAlerta: {
            // With no watcher the class counts as 1, so the alert ends at once instead of waiting
            // for ever.
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase == 1 || clase == 2) {
                // Takes away the alert mark set at the start, in case its ticks have not run out
                // yet.
                QuitaIndicador();
                CierraFaseBuscar();
                if (gestorMovimiento) {
                    gestorMovimiento->Stop();
                    SetFase(kFaseGiro);
                    gestorMovimiento->GirarA(AnguloRumbo(instantaneaBuscada.rumbo));
                } else {
                    SetFase(kFaseGiro);
                }
            }
            break;
        }
        case kFaseGiro:
            // A failed turn does not stop the search: the animation is then played in the
            // direction he happens to face.
            if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) {
                CierraFaseBuscar();
                SetFase(kFaseAnimacion);
                // Given no tick count, so it stays until CierraFaseBuscar removes it on leaving
                // the animation phase.
                SetIndicadorSoldado(kIndicadorBusqueda, -1);
                const int32_t id = FindIdAnimacion("BUSCAR");
                IniciaAnimAccion(id, 1);
            }
            break;
        case kFaseAnimacion:
            // An animation that never started, or was stopped, ends the search as a finished one.
            if (animAccion != -1 && reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO)
                break;
            AbandonaAccion();
            break;
        default: break;
    }
}

void ComporAlemanScript::SalBuscarInstantanea() {
    // Goes first because it reads fase. The second removal covers the phases in which it leaves
    // the mark alone, such as a run broken off while the alert mark is still up.
    CierraFaseBuscar();
    QuitaIndicador();
    if (sentidos) sentidos->instantanea.SetClave(0);
}
