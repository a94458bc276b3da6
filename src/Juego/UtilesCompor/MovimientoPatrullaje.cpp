// The patrol route mode: its per-tick states, the route steps it turns into orders, suspending
// and resuming, and its saved block.
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace patrullaje {

constexpr char kEtiqueta[4] = {'P', 'A', 'T', 'R'};
constexpr float kDistanciaPuntoAlcanzado = 10.0f;
constexpr double kGradosEncarado = 5.0;
constexpr int32_t kEventoGiroInicio = 100;
constexpr int32_t kEventoGiroFin = 101;
constexpr int32_t kTipoMovimientoBuceando = 8;
constexpr int32_t kFlagModo3d = 0x2000;

// Ground kinds: 2..4 water, 4 deep enough to dive.
int32_t TipoSuelo(const PoligonoSuelo* p) { return p ? int32_t(p->tipoSuelo) : 0; }

// The caller must pass a go-to-point or a go-to-transfer step: any other kind would be cast to
// PasoIrATransfer and read as the wrong type.
float Velocidad(const PasoRuta* p) {
    if (p->tipo == PR_IR_A_PUNTO) return static_cast<const PasoIrAPunto*>(p)->velocidad;
    return static_cast<const PasoIrATransfer*>(p)->velocidad;
}

} // namespace patrullaje

using namespace patrullaje;

// Only EN_CURSO counts as running. Done, idle, failed and waiting all read as over, so a state
// that cares about failure has to ask GetEstado itself.
bool MovimientoPatrullaje::OrdenEnCurso() const { return gestor && gestor->GetEstado() == GestorMovimiento::EN_CURSO; }

// Each state waits for what EjecutaPaso or IrA started, undoes what the step had switched on, then
// lets SiguientePaso choose the next one. At most one step is started per tick. States without a
// case, such as SUSPENDIDA or TERMINADA, do nothing here until another method changes them.
void MovimientoPatrullaje::Step() {
    if (!gestor || !bicho) return;
    switch (estado) {
        case YENDO:
        case PASANDO:
            if (OrdenEnCurso()) return;
            // A blocked way turns the patrol back.
            if (gestor->GetEstado() == GestorMovimiento::FALLIDO && banco) banco->InvierteCursor(cursor);
            // Runs after a failure too: the cursor has just been reversed, so the advance goes the
            // other way along the route.
            SiguientePaso();
            return;
        case ESPERANDO:
            if (OrdenEnCurso()) return;
            bicho->ResetOpcionModelo();
            SiguientePaso();
            return;
        case GIRANDO:
            if (OrdenEnCurso()) return;
            bicho->NotifyEvento(kEventoGiroFin, 0);
            SiguientePaso();
            return;
        case CAMBIANDO_POSTURA:
        case BUCEANDO:
        case EMERGIENDO:
        case TRAS_EVENTO:
        case TRAS_ENLACE:
            if (OrdenEnCurso()) return;
            SiguientePaso();
            return;
        case POSE:
            // The pose has no order to wait for, so its end is read from the animation: with 20
            // frames it waits for frame 19. With 0 or 1 frames the test is skipped, which also
            // avoids asking for frame -1.
            if (frames > 1 && !bicho->TestAnimacionUnica(animacion, frames - 1)) return;
            // A count of 0 or less ends like 1: the pose is never played without end.
            if (repeticiones <= 1) {
                repeticiones = 0;
                bicho->ResetAnimacion();
                bicho->ResetOpcionModelo();
                SiguientePaso();
            } else {
                // EjecutaPaso has already played the pose once, so the count is the total number
                // of plays: 3 goes to 2 and replays, then to 1 and replays, then ends.
                repeticiones--;
                bicho->SetAnimacion(animacion, -1.0f, 1.0f);
                frames = bicho->GetFramesAnimacion(animacion);
            }
            return;
        case VOLVIENDO:
            if (OrdenEnCurso()) return;
            // Back where it stopped: the step it was doing is carried out again.
            if (gestor->GetEstado() == GestorMovimiento::FALLIDO || !EjecutaPaso()) SiguientePaso();
            return;
        default: return;
    }
}

// Advances the cursor until a step really starts something, passing over those for which
// EjecutaPaso returns false. It leaves with the state of the started step, SALIDA at an exit,
// TRAS_ENLACE when the iterations are complete, or TERMINADA when nothing can be started.
void MovimientoPatrullaje::SiguientePaso() {
    if (bicho) bicho->ResetAnimacion();
    const int32_t iteraciones = cursor.iteraciones;
    const int32_t paso = cursor.paso;
    // A loop that starts nothing comes back to where it began within a turn and a half; past
    // that the route holds no step that does anything.
    const int64_t limite = cursor.ruta ? 2 * int64_t(cursor.ruta->numPasos) + 2 : 1;
    for (int64_t n = 0; n < limite; n++) {
        int r = banco ? banco->AvanzaCursor(cursor) : AVANCE_PARADO;
        if (r == AVANCE_MOVIDO) {
            if (EjecutaPaso()) return;
            // A step with nothing to do is handled like a jump to the start, so it goes through
            // the same full-circle test below.
            r = AVANCE_SALTO_AL_INICIO;
        }
        if (r == AVANCE_SALTO_AL_INICIO) {
            if (cursor.iteraciones == iteraciones && cursor.paso == paso) break;
            continue;
        }
        if (r == AVANCE_FIN_EXIT) {
            estado = SALIDA;
            return;
        }
        if (r == AVANCE_ITERACIONES_COMPLETAS) {
            // The bank exists here, since without one the result is AVANCE_PARADO. The empty wait
            // puts the continuation off to a later Step, so routes that follow one another cannot
            // loop within a single call.
            banco->SigueRutaAlFinal(cursor);
            if (gestor) gestor->Esperar(0);
            estado = TRAS_ENLACE;
            return;
        }
        break;
    }
    estado = TERMINADA;
}

// Starts the step under the cursor and sets the state in which Step will wait for it. False means
// that nothing was started and the caller must look for another step.
bool MovimientoPatrullaje::EjecutaPaso() {
    RefPaso* ref = cursor.ruta ? cursor.ruta->GetPaso(cursor) : nullptr;
    PasoRuta* p = ref ? ref->paso : nullptr;
    if (!p || p->tipo == PR_NINGUNO || !gestor || !bicho) return false;
    switch (p->tipo) {
        case PR_IR_A_PUNTO: {
            const auto* s = static_cast<const PasoIrAPunto*>(p);
            const float dx = s->pos.x - bicho->pos[0], dy = s->pos.y - bicho->pos[1], dz = s->pos.z - bicho->pos[2];
            // Both conditions are needed: a point 3 units away on another polygon is still walked
            // to. On the same polygon, offsets of 6, 0 and 7 give about 9.2, so the step is
            // skipped.
            if (s->pos.poligono == bicho->poligono && std::sqrt(dx * dx + dy * dy + dz * dz) < kDistanciaPuntoAlcanzado)
                return false;
            // Pace and posture are stored in the object because IrA reads them from there, and
            // Reanuda's walk back uses them again.
            velocidad = Velocidad(p);
            corriendo = s->modo == MODO_CORRIENDO ? 1 : 0;
            estadoLogico = s->modo == MODO_AGACHADO ? 5 : 0;
            IrA(s->pos, true);
            estado = YENDO;
            return true;
        }
        case PR_AGACHARSE:
        case PR_LEVANTARSE:
        case PR_ARRODILLARSE: {
            const int32_t e = p->tipo == PR_AGACHARSE ? 5 : p->tipo == PR_LEVANTARSE ? 0 : 1;
            gestor->CambiarPostura(e, nullptr);
            estado = CAMBIANDO_POSTURA;
            return true;
        }
        case PR_ESPERAR:
            gestor->Esperar(static_cast<const PasoEsperar*>(p)->tiempo);
            bicho->ApplyOpcionModelo();
            bicho->SetMotorFlag(0);
            estado = ESPERANDO;
            return true;
        case PR_ENCARARSE: {
            const uint32_t a = static_cast<const PasoEncararse*>(p)->angulo;
            // A full turn is 2^32 units. The wrapped difference read as signed gives the shorter
            // way round: facing 359 degrees with 1 wanted comes out as 2, not 358, and is skipped.
            // Converting to double before taking the absolute value keeps an exact half turn from
            // overflowing.
            const double grados = std::abs(double(int32_t(bicho->angulo - a))) * 360.0 / 4294967296.0;
            if (grados < kGradosEncarado) return false;
            // Sent only after the test above, so a skipped turn raises no start event. Step sends
            // the end event once the order is over.
            bicho->NotifyEvento(kEventoGiroInicio, 0);
            gestor->GirarA(a, 1);
            estado = GIRANDO;
            return true;
        }
        case PR_IR_A_TRANSFER: {
            const auto* s = static_cast<const PasoIrATransfer*>(p);
            velocidad = s->velocidad;
            corriendo = s->modo == MODO_CORRIENDO ? 1 : 0;
            estadoLogico = s->modo == MODO_AGACHADO ? 5 : 0;
            gestor->SeguirRuta(s->actual, velocidad, corriendo, estadoLogico, 1, tipoMovimiento, flagsMovimiento);
            estado = PASANDO;
            return true;
        }
        case PR_BUCEAR:
            gestor->Sumergirse();
            estado = BUCEANDO;
            return true;
        case PR_EMERGER:
            gestor->Emerger();
            estado = EMERGIENDO;
            return true;
        case PR_LANZAR_TRIGGER:
            if (g_Mundo && g_Mundo->mision)
                g_Mundo->mision->LanzaEvento(static_cast<const PasoLanzarTrigger*>(p)->codigo);
            // The empty wait gives TRAS_EVENTO an order to watch, so the route continues from Step
            // and not inside this call.
            gestor->Esperar(0);
            estado = TRAS_EVENTO;
            return true;
        case PR_ENLAZAR_CON_RUTA:
            // The search works on the patrol's own cursor, so the SiguientePaso that follows
            // TRAS_ENLACE advances from wherever the cursor then stands.
            if (banco) banco->FindRuta(static_cast<const PasoEnlazarRuta*>(p)->ruta, cursor);
            gestor->Esperar(0);
            estado = TRAS_ENLACE;
            return true;
        case PR_POSE_REPETIDA: {
            const auto* s = static_cast<const PasoPoseRepetida*>(p);
            animacion = s->animacion;
            repeticiones = s->repeticiones;
            // No order goes to the manager for a pose; Step uses this frame count to tell when one
            // play is over.
            frames = bicho->GetFramesAnimacion(animacion);
            bicho->SetAnimacion(animacion, -1.0f, 1.0f);
            bicho->SetMotorFlag(0);
            estado = POSE;
            bicho->ApplyOpcionModelo();
            return true;
        }
        default: return true;
    }
}

// Chooses the order from the ground kinds at both ends, a missing polygon counting as 0. From 3 to
// 1 it climbs out, from 0 to 2 it dives in, and from 4 to 4 it uses the diving movement kind with
// the 3D flag added. The land test must come first, or leaving kind 4 for land would be taken as a
// dive. Reanuda turns the diving case off and keeps the patrol's own movement kind.
void MovimientoPatrullaje::IrA(const PosMundo& p, bool ajusteBuceo) {
    const int32_t w = TipoSuelo(bicho->poligono), t = TipoSuelo(p.poligono);
    if (w >= 2 && w <= 4 && (t == 0 || t == 1)) {
        gestor->GoToPosSaliendoDelAgua(p, velocidad, corriendo, estadoLogico, 1, tipoMovimiento, flagsMovimiento);
    } else if ((w == 0 || w == 1 || w == 3) && t == 2) {
        gestor->GoToPosEntrandoEnAgua(p, velocidad, corriendo, estadoLogico, 1, tipoMovimiento, flagsMovimiento);
    } else if (ajusteBuceo && w == 4) {
        gestor->GoToPos(p, velocidad, corriendo, estadoLogico, 1, kTipoMovimientoBuceando,
                        flagsMovimiento | kFlagModo3d);
    } else {
        gestor->GoToPos(p, velocidad, corriendo, estadoLogico, 1, tipoMovimiento, flagsMovimiento);
    }
    bicho->ResetOpcionModelo();
}

// Stops the owner and records its place as the return point. Without an owner only the state
// changes and the earlier return point stays.
void MovimientoPatrullaje::Suspende() {
    if (!bicho) {
        estado = SUSPENDIDA;
        return;
    }
    bicho->SetMotorFlag(1);
    estado = SUSPENDIDA;
    bicho->ResetOpcionModelo();
    bicho->ResetAnimacion();
    if (gestor) gestor->Stop();
    puntoRetorno = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
}

void MovimientoPatrullaje::Reanuda() {
    if (!gestor || !bicho) return;
    // A null polygon marks the absence of a return point, as after Init or EventoRuta. The route
    // then starts with the next step instead of a walk back.
    if (puntoRetorno.poligono) {
        gestor->Stop();
        IrA(puntoRetorno, false);
        estado = VOLVIENDO;
    } else {
        SiguientePaso();
    }
}

int MovimientoPatrullaje::SetRuta(Ruta* ruta) {
    // The cursor is replaced before the check, so a refused route is still the one it holds. On
    // success the state is left as it was.
    if (banco) banco->SetCursor(ruta, cursor);
    if (!ruta || !ruta->TienePasoMarcado()) {
        estado = SIN_RUTA;
        return 1;
    }
    return 0;
}

int MovimientoPatrullaje::SetRutaDe(const Bicho* b) {
    // The order of the tests matters: cursor.ruta is read only after the search has succeeded.
    if (!banco || banco->FindRutaDe(b, cursor) || !cursor.ruta->TienePasoMarcado()) {
        estado = SIN_RUTA;
        return 1;
    }
    return 0;
}

int MovimientoPatrullaje::EventoRuta(int32_t codigo) {
    // The search fills a separate cursor, so an unknown or unusable route leaves the current
    // patrol untouched.
    EstadoRuta nuevo;
    if (!banco || banco->FindRutaPorCodigo(codigo, nuevo) || !nuevo.ruta || !nuevo.ruta->TienePasoMarcado()) return 1;
    cursor = nuevo;
    // The old return point belongs to the former route. With it cleared, Reanuda goes straight
    // into the new one.
    puntoRetorno = PosMundo{};
    if (estado == SIN_RUTA || estado == TERMINADA) estado = SUSPENDIDA;
    return 0;
}

// Restores the defaults but leaves gestor, bicho and cargado alone; Load and Serializa set cargado
// themselves.
void MovimientoPatrullaje::Init() {
    banco.reset();
    estado = SIN_RUTA;
    flagsMovimiento = 75;
    tipoMovimiento = 7;
    cursor = EstadoRuta{};
    repeticiones = frames = animacion = 0;
    puntoRetorno = PosMundo{};
    velocidad = 4.0f;
    corriendo = 0;
    estadoLogico = 0;
}

int MovimientoPatrullaje::Load(const NodoMsb* nodo) {
    Init();
    banco = std::unique_ptr<BancoRutas>(new (std::nothrow) BancoRutas);
    if (!banco) return 1;
    // A bank that cannot be read is not a failure: the record counts as loaded, without a route.
    // Only a lack of memory returns 1.
    const bool leido = banco->Load(nodo ? nodo->FindTag("RECPATRULLA") : nullptr, cursor) == 0;
    cargado = 1;
    estado = leido ? SUSPENDIDA : SIN_RUTA;
    return 0;
}

void MovimientoPatrullaje::Release() {
    if (!cargado) return;
    banco.reset();
    cargado = 0;
}

// One sequence serves saving and loading, so the order of the calls is the saved layout and must
// stay the same for both. Returns 0 on success and 1 on failure.
int MovimientoPatrullaje::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Init();
        cargado = 0;
    }
    // A failed load drops the bank and the cursor together, since the cursor may point to one of
    // its routes. A failed save leaves the patrol unchanged. An error already on the stream keeps
    // its own reason.
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (motivo && !s->HayError()) s->MarcaError(motivo);
            banco.reset();
            cursor = EstadoRuta{};
            cargado = 0;
        }
        return 1;
    };
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) cargado = cargado ? 1 : 0;
    // A record that is not loaded consists of this byte alone.
    if (!cargado) return 0;
    char etiqueta[4];
    std::copy(patrullaje::kEtiqueta, patrullaje::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    uint32_t hayBanco = banco ? 1u : 0u;
    s->SerializaUint32(grabar, hayBanco);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && hayBanco > 1) return falla("saved route bank presence word is not 0 or 1");
    if (hayBanco) {
        if (!grabar && !(banco = std::unique_ptr<BancoRutas>(new (std::nothrow) BancoRutas)))
            return falla("no memory for a saved route bank");
        // The routes go before the cursor, whose route has to be found again in the bank when
        // loading.
        if (banco->SerializaRutas(grabar, s)) return falla(nullptr);
    }
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, flagsMovimiento);
    s->SerializaInt32(grabar, tipoMovimiento);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (estado < 0 || estado >= kNumEstados)) return falla("saved patrol state out of range");
    if (SerializaRefBicho(grabar, bicho, s)) return falla(nullptr);
    s->SerializaInt32(grabar, cursor.paso);
    s->SerializaInt32(grabar, cursor.sentido);
    s->SerializaInt32(grabar, cursor.iteraciones);
    s->SerializaInt32(grabar, repeticiones);
    s->SerializaInt32(grabar, frames);
    s->SerializaInt32(grabar, animacion);
    if (SerializaPosMundo(grabar, puntoRetorno, s)) return falla(nullptr);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaInt32(grabar, estadoLogico);
    if (s->HayError()) return falla(nullptr);
    if (banco) {
        if (banco->SerializaCursor(grabar, s, cursor)) return falla(nullptr);
    } else {
        // Without a bank the cursor's route name is still there; it names nothing.
        char nombre[32] = {};
        if (SerializaNombreFijo(grabar, nombre, s)) return falla(nullptr);
        if (!grabar) cursor.ruta = nullptr;
    }
    // Filled again because a load has written into the array.
    std::copy(patrullaje::kEtiqueta, patrullaje::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        const int64_t ultimo = cursor.ruta ? int64_t(cursor.ruta->numPasos) : 0;
        if (cursor.sentido != 1 && cursor.sentido != -1) return falla("saved patrol cursor direction is not 1 or -1");
        // The cursor may stand one place outside either end: with 4 steps, -1 to 4 is accepted and
        // 5 refused. Without a route only -1 and 0 pass.
        if (cursor.paso < -1 || cursor.paso > ultimo || cursor.iteraciones < 0)
            return falla("saved patrol cursor outside its route");
    }
    return 0;
}
