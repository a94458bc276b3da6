// The gunner and the static-weapon operator: the gunner runs to his gun, takes it, turns it to its
// rest angle and waits at it for a lookout's orders; the operator turns his weapon toward what he
// sees or hears, fires at enemies far enough and inside its zone, leaves it for close ones and
// brings it back to rest.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Estimulo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>

namespace arma_estatica_aleman {

constexpr int32_t kAccionArtillero = 28;
constexpr int32_t kAccionOcuparArma = 29;
constexpr int32_t kAccionArmaEstatica = 30;
constexpr int32_t kAccionEsperaVista = 33;
enum : int32_t { FASE_CORRER_CANON = 92, FASE_GIRAR_A_REPOSO = 93, FASE_SENTARSE = 94 };
enum : int32_t {
    FASE_IR_AL_ARMA = 95,
    FASE_OCIOSA = 96,
    FASE_APUNTAR = 97,
    FASE_DISPARAR = 98,
    FASE_TRAS_DISPARO = 99,
    FASE_ESPERA = 100,
    FASE_A_REPOSO = 101,
    FASE_GIRAR_A_PUNTO = 102,
};
// The messages to the weapon: fire at a position, turn to an angle, the soldier leaves it.
constexpr int32_t kMsjDisparaA = 24;
constexpr int32_t kMsjEncara = 25;
constexpr int32_t kMsjDejaArma = 26;
constexpr float kValorEncara = 2000.0f;
// 5 degrees as a binary angle.
constexpr uint32_t kToleranciaApuntado = 59652323u;
// Nearer than 150 units an enemy is fought on foot.
constexpr float kDistanciaArma2 = 22500.0f;
constexpr int32_t kTicksTrasDisparo = 40;
constexpr int32_t kTicksEsperaArma = 50;
constexpr int32_t kSentidosDisparando = 0x2;
constexpr uint32_t kMirarArma = 146;
constexpr uint32_t kVigilarArma = 73;
constexpr uint32_t kAnguloCambiado = 0x4000;
constexpr float kVelocidadCarreraArma = 5.5f;
constexpr int32_t kTipoMovimientoArma = 7;
constexpr int32_t kFlagsCaminoArma = 1;
constexpr int32_t kModoAPie = 1;

// The angle and the value message 25 carries.
struct OrdenEncara {
    uint32_t rumbo;
    float valor;
};

// The binary heading from the entity toward a point.
uint32_t RumboArmaEstatica(const Bicho& b, const PosMundo& p) {
    const double a = std::atan2(double(p.y) - double(b.pos[1]), double(p.x) - double(b.pos[0]));
    // Half a turn is 2^31: a point at -45 degrees gives about -536870912, which becomes 3758096384
    // once it wraps to unsigned.
    return uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
}

PosMundo PosArmaDe(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

void EncaraArma(Bicho* arma, uint32_t rumbo) {
    if (!arma) return;
    // The order lives on the stack, so its address is good only while NotifyEvento runs.
    OrdenEncara orden{rumbo, kValorEncara};
    arma->NotifyEvento(kMsjEncara, reinterpret_cast<intptr_t>(&orden));
}

// The phases in which an enemy stimulus starts the aiming. While aiming, firing or pausing after a
// shot the cycle is already running and picks the target up by itself, and on the way to the
// weapon there is nothing yet to aim.
bool FaseAcogeObjetivo(int32_t fase) {
    return fase == FASE_OCIOSA || fase == FASE_ESPERA || fase == FASE_A_REPOSO || fase == FASE_GIRAR_A_PUNTO;
}

} // namespace arma_estatica_aleman

// Makes the object in use his weapon and keeps its angle of that moment as the rest angle, to
// which FASE_GIRAR_A_REPOSO and FASE_A_REPOSO later turn it back. With no object in use the
// reference is set from null, the angle is 0 and the result is false.
bool ComporAlemanScript::TomaPuestoArma() {
    Bicho* arma = ObjetoUsado();
    RefSegura::Set(&armaEstatica, arma);
    anguloReposoArma = arma ? arma->angulo : 0;
    return arma != nullptr;
}

// Sorts an enemy for the weapon: 0 without enemy or weapon, 1 to fire, 2 too close, 3 outside the
// weapon's zone. Distance is tested first, so a close enemy outside the zone gives 2.
// ActualizaArmaEstatica keeps him at the weapon only for 1.
int32_t ComporAlemanScript::TestObjetivoArma(const Bicho* objetivo) const {
    using namespace arma_estatica_aleman;
    const Bicho* arma = GetObjetivo<Bicho>(armaEstatica);
    // Without a weapon there is nothing to fire: the enemy is fought on foot.
    if (!objetivo || !arma) return 0;
    // Squares are compared: an offset of 90 and 120 gives 8100 + 14400 = 22500, which is not below
    // the limit, so at exactly 150 units the weapon is still used if the zone allows.
    if (Distancia2Posiciones(PosArmaDe(*arma), PosArmaDe(*objetivo)) < kDistanciaArma2) return 2;
    if (arma->datosTipo && !arma->datosTipo->zona.ContienePunto(arma, objetivo->pos)) return 3;
    return 1;
}

// True means a turn was called for and the weapon is not yet on the point. False means he already
// faces it within five degrees, the limit included, or there is no soldier.
bool ComporAlemanScript::GiraArmaHacia(const PosMundo& pos) {
    using namespace arma_estatica_aleman;
    if (!bicho) return false;
    const uint32_t rumbo = RumboArmaEstatica(*bicho, pos);
    // He sits at the weapon: his own facing follows it.
    if (DiferenciaAngulo(bicho->angulo, rumbo) <= kToleranciaApuntado) return false;
    EncaraArma(GetObjetivo<Bicho>(armaEstatica), rumbo);
    return true;
}

// The mark is set only when no turn was needed. An enemy 30 degrees off therefore orders a turn
// and leaves 0, ActualizaArmaEstatica goes to FASE_ESPERA, and a later sighting aims again and
// finds 1 once he has come round.
void ComporAlemanScript::ApuntaArmaA(const PosMundo& pos) { armaApuntada = GiraArmaHacia(pos) ? 0 : 1; }

// Puts him on foot, but only if he is using an object; angulo counts only with conPunto.
void ComporAlemanScript::PonModoPuesto(bool conPunto, uint32_t angulo) {
    using namespace arma_estatica_aleman;
    if (!bicho || !bicho->interaccion || !ObjetoUsado()) return;
    if (conPunto)
        bicho->interaccion->SetModo2(kModoAPie, angulo, true);
    else
        bicho->interaccion->SetModo(kModoAPie, true);
}

void ComporAlemanScript::IniciaArtillero() {
    using namespace arma_estatica_aleman;
    if (SalModo(0x4) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionArtillero;
        PosponCambio(1);
        return;
    }
    // Without the weapon he goes to take it first. ActualizaOcuparArma ends by calling this method
    // again, so if he did not get the seat, the run to the weapon starts over.
    if (!ObjetoUsado()) return IniciaOcuparArma();
    if (gestorMovimiento) gestorMovimiento->Stop();
    EntraAccion(kAccionArtillero, 0);
}

void ComporAlemanScript::ActualizaArtillero() { ReaccionaEstimulo(true); }

void ComporAlemanScript::SalArtillero() {
    if (!bicho) return;
    PonModoPuesto(hayPuntoInteres != 0,
                  hayPuntoInteres ? arma_estatica_aleman::RumboArmaEstatica(*bicho, puntoInteres) : 0u);
}

void ComporAlemanScript::IniciaOcuparArma() {
    using namespace arma_estatica_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionOcuparArma;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionOcuparArma, 0);
    // Already at the weapon, he skips the run and the seat and only turns it to rest.
    if (ObjetoUsado()) {
        SetFase(FASE_GIRAR_A_REPOSO);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(FASE_CORRER_CANON);
    if (gestorMovimiento && bicho) {
        const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
        gestorMovimiento->GoToBicho(GetObjetivo<Bicho>(armaEstatica), kVelocidadCarreraArma, 1, postura, 0,
                                    kTipoMovimientoArma, kFlagsCaminoArma);
    }
}

void ComporAlemanScript::ActualizaOcuparArma() {
    using namespace arma_estatica_aleman;
    if (ReaccionaEstimulo(true)) return;
    switch (fase) {
        case FASE_CORRER_CANON: {
            const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            // A weapon he cannot reach ends the attempt with a look around, whereas in
            // FASE_IR_AL_ARMA the seat is tried even after a failed move.
            if (mov == GestorMovimiento::FALLIDO) return IniciaMirarAlrededor();
            if (mov != GestorMovimiento::HECHO) return;
            if (gestorMovimiento) gestorMovimiento->Stop();
            SetFase(FASE_SENTARSE);
            if (bicho && bicho->interaccion) bicho->interaccion->Start(GetObjetivo<Bicho>(armaEstatica), false);
            return;
        }
        // Leaves one update between Start and the order to turn. Whether he got the seat is
        // checked by IniciaArtillero through ObjetoUsado.
        case FASE_SENTARSE: SetFase(FASE_GIRAR_A_REPOSO); return;
        case FASE_GIRAR_A_REPOSO:
            EncaraArma(GetObjetivo<Bicho>(armaEstatica), anguloReposoArma);
            IniciaArtillero();
            return;
        default: return;
    }
}

// An empty position has no polygon, so a soldier already seated starts with FASE_A_REPOSO instead
// of a turn to a point.
void ComporAlemanScript::IniciaArmaEstatica() { IniciaArmaEstaticaPos(PosMundo{}); }

void ComporAlemanScript::IniciaArmaEstaticaPos(const PosMundo& pos) {
    using namespace arma_estatica_aleman;
    // A copy, kept after leaving the current action: that may clear the field it came from.
    const PosMundo punto(pos);
    const int resultado = SalModo(0);
    // Set after SalModo, because SalArmaEstatica clears this field, and before the test, so a
    // postponed start keeps the point too.
    posArmaEstatica = punto;
    if (resultado == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionArmaEstatica;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionArmaEstatica, 0);
    if (!ObjetoUsado())
        CambiaFaseArma(FASE_IR_AL_ARMA);
    else if (posArmaEstatica.poligono)
        CambiaFaseArma(FASE_GIRAR_A_PUNTO, &posArmaEstatica);
    else
        CambiaFaseArma(FASE_A_REPOSO);
}

// Leaves the old phase and does the entry work of the new one, calling itself when that phase has
// to give way at once to another. The firing mark has to be dropped before SetFase, since the test
// reads the old fase.
void ComporAlemanScript::CambiaFaseArma(int32_t nuevaFase, const PosMundo* punto) {
    using namespace arma_estatica_aleman;
    // The point may be a field the phase change leaves alone, but not one it clears.
    const PosMundo destino = punto ? *punto : PosMundo{};
    if (fase == FASE_DISPARAR && sentidos) sentidos->opciones &= ~kSentidosDisparando;
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(nuevaFase);
    Bicho* arma = GetObjetivo<Bicho>(armaEstatica);
    switch (nuevaFase) {
        case FASE_IR_AL_ARMA:
            if (PuedeMoverse()) {
                if (gestorMovimiento && bicho) {
                    const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
                    gestorMovimiento->GoToBicho(arma, kVelocidadCarreraArma, 1, postura, 0, kTipoMovimientoArma,
                                                kFlagsCaminoArma);
                }
                return;
            }
            // He cannot walk, so the seat is taken at once; otherwise ActualizaArmaEstatica does
            // it when the movement ends.
            if (bicho && bicho->interaccion) bicho->interaccion->Start(arma, false);
            if (posArmaEstatica.poligono)
                CambiaFaseArma(FASE_GIRAR_A_PUNTO, &posArmaEstatica);
            else
                CambiaFaseArma(FASE_A_REPOSO);
            return;
        case FASE_APUNTAR: ApuntaArmaA(objetivoArma.GetPosicion()); return;
        case FASE_DISPARAR:
            if (sentidos) sentidos->opciones |= kSentidosDisparando;
            // The mark was just set, but fase is already FASE_DISPARAR, so the nested change takes
            // it off again before waiting.
            if (objetivoArma.IsVacio()) return CambiaFaseArma(FASE_ESPERA);
            if (arma) {
                PosMundo p = objetivoArma.GetPosicion();
                arma->NotifyEvento(kMsjDisparaA, reinterpret_cast<intptr_t>(&p));
            }
            return;
        case FASE_TRAS_DISPARO: ticksArma = kTicksTrasDisparo; return;
        case FASE_ESPERA: ticksArma = kTicksEsperaArma; return;
        case FASE_A_REPOSO: EncaraArma(arma, anguloReposoArma); return;
        case FASE_GIRAR_A_PUNTO:
            GiraArmaHacia(destino);
            ticksArma = kTicksEsperaArma;
            return;
        default: return;
    }
}

void ComporAlemanScript::ActualizaArmaEstatica() {
    using namespace arma_estatica_aleman;
    // The enemy aimed at is the one this tick's stimulus names; kind 1 compares with last tick's.
    Bicho* anterior = objetivoArma.GetBicho();
    // Emptied every tick, so conObjetivo holds only in a tick whose stimulus names an enemy;
    // objetivoArmaVisto is what outlasts it.
    objetivoArma.Clear();
    bool tomado = false;
    if (sentidos && (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) &&
        !sentidos->pendientes.IsVacia()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        // Read once: it is taken again only when the senses hand it anew.
        sentidos->nuevoEstimulo = sentidos->releer = 0;
        Bicho* otro = e.objetivo.GetBicho();
        switch (e.tipo) {
            case 1:
                if (otro && otro == anterior) {
                    QuitaIndicador();
                    AbandonaAccion();
                    return;
                }
                break;
            case 4:
            case 7:
            case 8: {
                // An enemy out of action, or DisparoOcupado, leaves objetivoArma empty, so this
                // tick counts as one without a target.
                if ((otro && (otro->flagsEstado & Bicho::kFueraDeAccion)) || DisparoOcupado()) break;
                objetivoArma = e.objetivo;
                objetivoArmaVisto = e.objetivo;
                if (TestObjetivoArma(otro) == 1) {
                    // The switch below runs the new phase in the same tick, so an enemy the weapon
                    // already faces is fired at without delay.
                    if (FaseAcogeObjetivo(fase)) {
                        CambiaFaseArma(FASE_APUNTAR);
                        if (vigilador) vigilador->MirarBicho(objetivoArma, kMirarArma);
                    }
                    break;
                }
                // While still running to the weapon he has no seat to leave, so the message is
                // left out.
                if (fase != FASE_IR_AL_ARMA)
                    if (Bicho* arma = GetObjetivo<Bicho>(armaEstatica)) arma->NotifyEvento(kMsjDejaArma, 0);
                // The copy keeps the enemy for the facing below, whatever the new action does to
                // objetivoArma.
                const Objetivo enemigo(objetivoArma);
                IniciaReaccionEnemigo(enemigo);
                if (vigilador) vigilador->ResetVista();
                if (bicho) {
                    bicho->angulo = RumboArmaEstatica(*bicho, enemigo.GetPosicion());
                    bicho->flagsEstado |= kAnguloCambiado;
                }
                tomado = true;
                break;
            }
            case 10:
            case 11:
                PreparaAccion();
                IniciaEsperaVista(e.objetivo);
                tomado = true;
                break;
            case 25:
            case 27:
            case 28:
                // CambiaFaseArma copies the point, so passing the address of the local stimulus is
                // enough. With no further stimulus the weapon is held 50 updates, then 50 more in
                // FASE_ESPERA, and is sent to rest on the 100th, counting this one.
                if (escuchaSonidos && fase != FASE_IR_AL_ARMA) CambiaFaseArma(FASE_GIRAR_A_PUNTO, &e.pos);
                break;
            case 26:
                // The place of the noise itself is preferred; the stimulus position serves when
                // the noise has no polygon.
                if (escuchaSonidos) CambiaFaseArma(FASE_GIRAR_A_PUNTO, e.ruido.pos.poligono ? &e.ruido.pos : &e.pos);
                break;
            default: break;
        }
    }
    // Another action took over: its ticks are its own.
    if (tomado) {
        if (!objetivoArma.IsVacio() && ObjetoUsado()) ApuntaArmaA(objetivoArma.GetPosicion());
        return;
    }
    const bool conObjetivo = !objetivoArma.IsVacio();
    switch (fase) {
        case FASE_IR_AL_ARMA: {
            const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (mov != GestorMovimiento::HECHO && mov != GestorMovimiento::FALLIDO) return;
            if (bicho && bicho->interaccion) bicho->interaccion->Start(GetObjetivo<Bicho>(armaEstatica), false);
            if (posArmaEstatica.poligono)
                CambiaFaseArma(FASE_GIRAR_A_PUNTO, &posArmaEstatica);
            else
                CambiaFaseArma(FASE_A_REPOSO);
            return;
        }
        case FASE_APUNTAR:
            if (conObjetivo && vigilador) vigilador->VigilarPos(objetivoArma.GetPosicion(), kVigilarArma);
            // FASE_DISPARAR sends the fire message on entry, so the shot is ordered here and that
            // phase itself lasts one update.
            CambiaFaseArma(armaApuntada ? FASE_DISPARAR : FASE_ESPERA);
            return;
        case FASE_DISPARAR:
            if (conObjetivo && vigilador) vigilador->VigilarPos(objetivoArma.GetPosicion(), kVigilarArma);
            CambiaFaseArma(FASE_TRAS_DISPARO);
            return;
        case FASE_TRAS_DISPARO:
            if (conObjetivo && vigilador) vigilador->VigilarPos(objetivoArma.GetPosicion(), kVigilarArma);
            if (ticksArma > 0) --ticksArma;
            // After 40 updates the cycle goes back to aiming only if this very tick names an
            // enemy; if not, FASE_ESPERA adds up to 50 more.
            if (ticksArma <= 0) CambiaFaseArma(conObjetivo ? FASE_APUNTAR : FASE_ESPERA);
            return;
        case FASE_ESPERA:
            if (ticksArma > 0) --ticksArma;
            if (ticksArma > 0) return;
            // An enemy the weapon gave up, with none after him, is reported once.
            if (!conObjetivo && !objetivoArmaVisto.IsVacio()) {
                if (Bicho* visto = objetivoArmaVisto.GetBicho())
                    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
                        const PosMundo p = PosArmaDe(*visto);
                        m->OnBichoDetectado(visto, &p);
                    }
                // Cleared even when the enemy or the mission is gone, so no later wait tries the
                // report again.
                objetivoArmaVisto.Clear();
            }
            CambiaFaseArma(FASE_A_REPOSO);
            return;
        case FASE_A_REPOSO: CambiaFaseArma(FASE_OCIOSA); return;
        case FASE_GIRAR_A_PUNTO:
            if (ticksArma > 0) --ticksArma;
            if (ticksArma <= 0) CambiaFaseArma(FASE_ESPERA);
            return;
        default: return;
    }
}

// Left seated, he gets off facing his point of interest; the firing mark goes with phase 98.
void ComporAlemanScript::SalArmaEstatica() {
    using namespace arma_estatica_aleman;
    posArmaEstatica = PosMundo{};
    // With fase 0 or still on the way he has not been seated, so there is nothing to get off.
    if (fase != 0 && fase != FASE_IR_AL_ARMA && bicho && bicho->interaccion) {
        if (hayPuntoInteres)
            bicho->interaccion->SetModo2(kModoAPie, RumboArmaEstatica(*bicho, puntoInteres), true);
        else
            bicho->interaccion->SetModo(kModoAPie, true);
    }
    if (fase == FASE_DISPARAR && sentidos) sentidos->opciones &= ~kSentidosDisparando;
}
