// Paths over facades: the follower, the path state and its table.
#include "Juego/Caminos/EstadoAccionCamino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorAccion.h"
#include "Juego/Caminos/TablaVivos.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// One table for the whole program, reached through the static functions below; Serializa also uses
// it to put loaded states back in their slots.
TablaVivos<EstadoAccionCamino> g_tablaCaminos;

// Physical states of a character on a facade: climbing onto it, hanging on it.
constexpr uint32_t kFisicoSubiendoCamino = 36;
constexpr uint32_t kFisicoEnCamino = 37;

// Motor orders take their arguments as four integer slots, so pointers travel through ArgPtrCamino
// and unused slots stay 0.
ArgsMotor ArgsCamino(intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) {
    ArgsMotor r;
    r.v[0] = a, r.v[1] = b, r.v[2] = c, r.v[3] = d;
    return r;
}

template <class T> intptr_t ArgPtrCamino(T* p) { return reinterpret_cast<intptr_t>(p); }

} // namespace

// Clears everything first, even for a null owner, so a route set earlier is lost. SetRuta ignores
// its argument until listo is set here, which is why the owner must come before the route.
int32_t SeguidorFachada::SetBicho(Bicho* b) {
    *this = SeguidorFachada{};
    if (!b) return 1;
    listo = 1;
    dueno = b;
    return 0;
}

// A missing owner or motor reads as a failed order, so Actualiza ends the run instead of waiting
// for it.
int32_t SeguidorFachada::EstadoMotor() const {
    return dueno && dueno->motor ? dueno->motor->GetEstado() : Motor::ESTADO_FALLIDO;
}

// Gives one order per route step and then a last one to the end point: a route of 2 steps makes 3
// orders. paso is the index of the next step to give, not the one being carried out.
void SeguidorFachada::DaOrden() {
    Motor* m = dueno ? dueno->motor : nullptr;
    if (!m || !ruta) {
        // Marking the last order as given ends the loop in Inicia, which would otherwise have
        // nothing to stop it.
        movimientoFinal = 1;
        return;
    }
    if (paso < ruta->GetNumPasos()) {
        PasoFachada* p = ruta->GetPaso(paso++);
        m->MoverEnFachadaB(ArgsCamino(ArgPtrCamino(p->salida), ArgPtrCamino(p->fachada), ArgPtrCamino(p->entrada),
                                      p->esquinaExterior));
        return;
    }
    m->MoverEnFachada(ArgsCamino(ArgPtrCamino(ruta->puntoFin)));
    movimientoFinal = 1;
}

void SeguidorFachada::Inicia() {
    if (!dueno || !dueno->motor || (dueno->motor->flags & Motor::kDesactivado)) return;
    if (enMarcha) {
        enMarcha = movimientoFinal = 0;
        estado = INACTIVO;
    }
    paso = 0;
    if (!movimientoFinal) {
        // An order the motor completes at once is followed by the next in the same call, so no
        // tick is lost on it.
        DaOrden();
        while (!movimientoFinal && EstadoMotor() == HECHO) DaOrden();
    }
    enMarcha = 1;
    estado = EstadoMotor();
}

void SeguidorFachada::Actualiza() {
    if (!enMarcha) return;
    // Loops for the same reason as Inicia: several orders may complete in one tick. The run ends
    // when an order fails or the last one is done, and the motor's state then stays as the
    // follower's result.
    for (int32_t m = EstadoMotor(); enMarcha && (m == HECHO || m == FALLIDO); m = EstadoMotor()) {
        if (m == HECHO && !movimientoFinal) {
            DaOrden();
        } else {
            enMarcha = movimientoFinal = 0;
            break;
        }
    }
    estado = EstadoMotor();
}

// When not running this changes nothing, so a finished or failed result stays readable.
void SeguidorFachada::Para() {
    if (!enMarcha) return;
    enMarcha = movimientoFinal = 0;
    if (dueno && dueno->motor) dueno->motor->Stop();
    estado = INACTIVO;
}

int32_t EstadoAccionCamino::InitTabla(int32_t capacidad) { return g_tablaCaminos.Init(capacidad); }
void EstadoAccionCamino::LiberaTabla() { g_tablaCaminos.Libera(); }

EstadoAccionCamino* EstadoAccionCamino::Crea() {
    EstadoAccionCamino* e = nullptr;
    return g_tablaCaminos.Crea(&e) ? nullptr : e;
}

void EstadoAccionCamino::Destruye(EstadoAccionCamino*& e) { g_tablaCaminos.Destruye(&e); }
int32_t EstadoAccionCamino::GetNumVivos() { return g_tablaCaminos.GetNumVivos(); }
EstadoAccionCamino* EstadoAccionCamino::GetVivo(int32_t indice) { return g_tablaCaminos.GetVivo(indice); }

// Route and follower go together because the follower keeps a bare pointer to the route. Clearing
// listo makes Serializa write an empty record.
void EstadoAccionCamino::LiberaPartes() {
    ruta.reset();
    seguidor.reset();
    listo = 0;
}

// Leaves registrado, indiceTabla and indiceCargado alone: emptying a state does not take it out of
// the table.
void EstadoAccionCamino::Limpia() {
    LiberaPartes();
    duenoPuesto = 0;
    estado = 0;
    iniciado = salidaEnCurso = 0;
    tipoSalida = SALIDA_NINGUNA;
    vallaSalida = nullptr;
    cableSalida = nullptr;
}

int32_t EstadoAccionCamino::Init() {
    Limpia();
    ruta.reset(new (std::nothrow) RutaFachada);
    seguidor.reset(new (std::nothrow) SeguidorFachada);
    if (!ruta || !seguidor) {
        LiberaPartes();
        return 1;
    }
    ruta->Reset();
    listo = 1;
    return 0;
}

// The follower forgets its route here; Arranca hands it over again at each start. A null owner
// leaves duenoPuesto at 0.
int32_t EstadoAccionCamino::SetBicho(Bicho* b) {
    duenoPuesto = 0;
    if (!seguidor || seguidor->SetBicho(b)) return 1;
    duenoPuesto = 1;
    return 0;
}

// Runs ahead of the checks in both start methods, so they read the owner after its transition has
// ended. It therefore takes effect even when the start is then refused.
void EstadoAccionCamino::CompletaTransicion() const {
    Bicho* b = GetBicho();
    if (!b || !b->motor || !b->motor->IsEstadoFlag7(ArgsMotor{})) return;
    if (auto* m = dynamic_cast<MotorPeaton*>(b->motor)) m->TerminaTransicion();
}

// The route must be set before Inicia, since without one the first order already counts as the
// last. The follower's state is copied at once so that callers can read it before the next tick.
int32_t EstadoAccionCamino::Arranca(float velocidad) {
    seguidor->velocidad = velocidad;
    seguidor->caminoNuevo = 1;
    seguidor->SetRuta(ruta.get());
    seguidor->Inicia();
    iniciado = 1;
    estado = seguidor->estado;
    return 0;
}

int32_t EstadoAccionCamino::IniciaEnFachadaPunto(const float* elemento, DescFachada* destino, float velocidad) {
    CompletaTransicion();
    Bicho* b = GetBicho();
    if (!elemento || !destino || !seguidor || !ruta || !b || !b->fachada || !(velocidad > 0) ||
        b->tipoMotor != kFisicoEnCamino)
        return 1;
    float punto[3] = {};
    int32_t tipo = SALIDA_NINGUNA;
    Bicho* valla = nullptr;
    Cable* cable = nullptr;
    destino->CalculaSalida(b, elemento, punto, &tipo, &valla, &cable, false);
    // A destination without an action is refused here; plain points go through IniciaEnFachada.
    if (tipo != SALIDA_ARRIBA && !valla && !cable) return 1;
    ruta->Reset();
    // A non-zero result means failure in both calls, and the corner points are worked out only
    // once a chain of facades has been found.
    if (BuscadorAccion::Busca(b->pos, b->fachada, punto, destino, ruta.get()) || ruta->CalculaPuntos()) return 1;
    // Kept for Actualiza, which starts the action when the follower arrives.
    tipoSalida = tipo;
    vallaSalida = valla;
    cableSalida = cable;
    return Arranca(velocidad);
}

int32_t EstadoAccionCamino::IniciaEnFachada(const float* punto, DescFachada* destino, float velocidad, uint32_t flags) {
    Sector* s = destino && g_Mundo ? g_Mundo->GetSector(uint32_t(destino->GetEscenario())) : nullptr;
    // The point must have a floor polygon in the target's sector. suelo also implies that destino
    // and punto are not null, so the code below uses them without another test.
    const bool suelo = s && punto && s->FindPoligonoZ(punto[0], punto[1], punto[2]);
    CompletaTransicion();
    Bicho* b = GetBicho();
    if (!suelo || !seguidor || !ruta || !b || !(velocidad > 0) ||
        (b->tipoMotor != kFisicoEnCamino && b->tipoMotor != kFisicoSubiendoCamino))
        return 1;
    if (b->motor) {
        // Settles a corner move before the search reads the owner's position and facade: it is
        // cancelled when the target is the facade the owner is on, and completed otherwise.
        if (destino == b->fachada)
            b->motor->AnulaEsquinaFachada(ArgsMotor{});
        else
            b->motor->CompletaEsquinaFachada(ArgsMotor{});
    }
    float meta[3] = {};
    int32_t tipo = SALIDA_NINGUNA;
    Bicho* valla = nullptr;
    Cable* cable = nullptr;
    destino->CalculaSalida(b, punto, meta, &tipo, &valla, &cable, (flags & 0x1) != 0);
    // A fence or cable at the point counts as a failure, because this start leads to plain points.
    // The order matters: the route is emptied, then filled by the search, then given its corner
    // points.
    if (valla || cable || ruta->Reset() || BuscadorAccion::Busca(b->pos, b->fachada, meta, destino, ruta.get()) ||
        ruta->CalculaPuntos()) {
        // Para comes first because it sets a running follower to INACTIVO, which would overwrite
        // the failure.
        seguidor->Para();
        seguidor->estado = SeguidorFachada::FALLIDO;
        estado = SeguidorFachada::FALLIDO;
        return 1;
    }
    // Drops the exit of an earlier start, so that arriving does not set off its action.
    tipoSalida = SALIDA_NINGUNA;
    vallaSalida = nullptr;
    cableSalida = nullptr;
    return Arranca(velocidad);
}

// Works in two phases: the follower runs the route, then the motor carries out the exit action.
// While the exit runs, the follower is not ticked and its state stays HECHO; salidaEnCurso tells
// that the action is still under way.
int32_t EstadoAccionCamino::Actualiza() {
    if (!seguidor) return estado;
    Bicho* b = GetBicho();
    if (salidaEnCurso) {
        const int32_t m = b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO;
        if (m == Motor::ESTADO_HECHO || m == Motor::ESTADO_FALLIDO) {
            // The motor's outcome replaces the arrival, so a failed exit turns the whole path into
            // a failure. Clearing the exit keeps the next tick from starting it again.
            seguidor->estado = m;
            salidaEnCurso = 0;
            tipoSalida = SALIDA_NINGUNA;
            vallaSalida = nullptr;
            cableSalida = nullptr;
        }
        estado = seguidor->estado;
        return estado;
    }
    seguidor->Actualiza();
    estado = seguidor->estado;
    if (estado == SeguidorFachada::EN_CURSO) return estado;
    iniciado = 0;
    if (estado == SeguidorFachada::HECHO && (tipoSalida == SALIDA_ARRIBA || vallaSalida || cableSalida) && b &&
        b->motor) {
        salidaEnCurso = 1;
        if (tipoSalida == SALIDA_VALLA)
            b->motor->VallaDesdeFachada(ArgsCamino(ArgPtrCamino(vallaSalida)));
        else if (tipoSalida == SALIDA_CABLE)
            b->motor->CableDesdeFachada(ArgsCamino(ArgPtrCamino(cableSalida)));
        else
            b->motor->SalirFachadaPorArriba(ArgsMotor{});
    } else if (estado == SeguidorFachada::FALLIDO) {
        vallaSalida = nullptr;
        cableSalida = nullptr;
    }
    return estado;
}

// The route is emptied but not deleted, so the follower's pointer to it stays valid. A follower
// that was not running keeps its last state, which is copied here.
void EstadoAccionCamino::Para() {
    if (seguidor) {
        seguidor->Para();
        estado = seguidor->estado;
    }
    iniciado = 0;
    if (ruta) ruta->Libera();
    tipoSalida = SALIDA_NINGUNA;
    vallaSalida = nullptr;
    cableSalida = nullptr;
}

// The same calls write and read, so their order is the record's format and must not differ between
// the two directions. The range checks apply on load only.
int32_t EstadoAccionCamino::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A null message is for errors already marked on the stream. Failing while saving frees the
    // parts as well.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        LiberaPartes();
        return 1;
    };
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && listo > 1) return falla("saved facade path state: ready byte neither 0 nor 1");
    if (!listo) return 0;
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, duenoPuesto);
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, estado);
    // The registration and slot go through copies: on load the object keeps its own place in the
    // table until the whole record has been accepted.
    uint8_t registro = registrado;
    s->SerializaUint8(grabar, registro);
    s->Serializa(grabar, relleno, 3);
    int32_t indice = indiceTabla;
    s->SerializaInt32(grabar, indice);
    s->SerializaUint8(grabar, iniciado);
    s->SerializaUint8(grabar, salidaEnCurso);
    s->SerializaInt32(grabar, tipoSalida);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (duenoPuesto > 1 || registro > 1 || iniciado > 1 || salidaEnCurso > 1 || estado < 0 || estado > 3 ||
                    tipoSalida < SALIDA_NINGUNA || tipoSalida > SALIDA_ARRIBA))
        return falla("saved facade path state out of range");

    uint32_t hayRuta = ruta ? 1 : 0;
    // A word tells whether the part follows. On load the old part is replaced, or dropped when the
    // word is 0.
    s->SerializaUint32(grabar, hayRuta);
    if (s->HayError() || (!grabar && hayRuta > 1)) return falla("saved facade path state: bad route word");
    if (!grabar) ruta.reset(hayRuta ? new (std::nothrow) RutaFachada : nullptr);
    if (hayRuta && (!ruta || ruta->Serializa(grabar, s))) return falla(nullptr);

    uint32_t haySeguidor = seguidor ? 1 : 0;
    s->SerializaUint32(grabar, haySeguidor);
    if (s->HayError() || (!grabar && haySeguidor > 1)) return falla("saved facade path state: bad follower word");
    if (!grabar) seguidor.reset(haySeguidor ? new (std::nothrow) SeguidorFachada : nullptr);
    if (haySeguidor) {
        if (!seguidor) return falla("saved facade path state: no memory");
        SeguidorFachada& f = *seguidor;
        s->SerializaUint8(grabar, f.listo);
        if (s->HayError() || (!grabar && f.listo > 1)) return falla("saved facade follower: bad ready byte");
        if (f.listo) {
            s->SerializaInt32(grabar, f.estado);
            s->SerializaUint8(grabar, f.enMarcha);
            s->SerializaUint8(grabar, f.caminoNuevo);
            if (SerializaRefBichoExistente(grabar, f.dueno, s)) return falla("saved facade follower: owner not found");
            s->SerializaFloat(grabar, f.velocidad);
            s->SerializaInt32(grabar, f.reservado);
            s->SerializaInt32(grabar, f.paso);
            s->SerializaUint8(grabar, f.movimientoFinal);
            if (s->HayError()) return falla(nullptr);
            // paso may equal the number of steps, which means that only the order to the end point
            // is left. The check needs the route, so the route has to be read before the follower.
            if (!grabar && (f.estado < 0 || f.estado > 3 || f.enMarcha > 1 || f.caminoNuevo > 1 ||
                            f.movimientoFinal > 1 || f.paso < 0 || f.paso > (ruta ? ruta->GetNumPasos() : 0)))
                return falla("saved facade follower out of range");
        }
    }

    // These references are present only for their exit type, which was read above. A cable that
    // loads as null is refused too.
    if (tipoSalida == SALIDA_VALLA && SerializaRefBichoExistente(grabar, vallaSalida, s))
        return falla("saved facade path state: fence not found");
    if (tipoSalida == SALIDA_CABLE && (SerializaRefCable(grabar, cableSalida, s) || (!grabar && !cableSalida)))
        return falla("saved facade path state: cable not found");
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    // The route pointer is not in the record, so it is tied again to the route just loaded.
    if (seguidor) seguidor->SetRuta(ruta.get());
    if (registro && registrado) {
        if (indice < 0 || indice >= g_tablaCaminos.GetCapacidad())
            return falla("saved facade path state: table slot outside the table");
        // Slots of states not loaded yet do not count as taken: their indiceCargado is -1, which
        // cannot equal a valid slot. Marking indiceCargado after the move lets later loads detect
        // a repeated slot.
        for (int32_t i = 0; i < g_tablaCaminos.GetNumVivos(); i++) {
            const EstadoAccionCamino* otro = g_tablaCaminos.GetVivo(i);
            if (otro && otro != this && otro->indiceCargado == indice)
                return falla("saved facade path state: table slot taken");
        }
        g_tablaCaminos.Recoloca(this, indice);
        indiceCargado = indice;
    }
    return 0;
}
