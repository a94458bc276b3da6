// The gag: a stunned victim, the approach, the turn, event 147 and the animation.
#include "Juego/AccionesUsuario/AUAmordazar.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Reaches Inicia through OnEvento, which compares it with the order's tipo.
constexpr int32_t kOrdenAmordazar = 246;
constexpr int32_t kAproxAmordazar = 2;
constexpr uint32_t kSituacionApuntandoAmordazar = 0x20000000;

} // namespace

// The table is searched by name on the first call only; the static keeps the id for later calls.
int32_t AUAmordazar::IdAnim() {
    static const int32_t id = FindIdAnimacion("AMORDAZAR");
    return id;
}

void AUAmordazar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    enCurso = 0;
}

// An empty victim reference also gives false, so one test covers both a missing victim and one who
// has come round.
bool AUAmordazar::VictimaAturdida() const {
    const Bicho* v = GetVictima();
    return v && (v->flagsVisibilidad & kVisAturdido);
}

bool AUAmordazar::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenAmordazar) {
        Inicia(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    Terminar(TERMINA_PROPIA);
    return true;
}

void AUAmordazar::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    // A repeated order in the middle of the gag animation stops it, restores the base animation
    // and returns to rest before the new approach is judged.
    if (estado == AMORDAZANDO) {
        compor->StopAnim();
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(IdAnim());
        estado = REPOSO;
    }
    Bicho* v = o.GetRef<Bicho>(0);
    // A character ordered to gag itself gets an empty victim, which the next test refuses.
    SetVictima(v == bicho ? nullptr : v);
    // The approach is requested only for a stunned victim; any result but 0 from it refuses the
    // order.
    if (!VictimaAturdida() || IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxAmordazar) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    estado = APROXIMANDO;
    enCurso = 1;
}

// The movement state is read once, before the switch, so a call advances one stage at most: a turn
// started here is judged on the next call.
int AUAmordazar::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case APROXIMANDO:
            if (fallido || (hecho && !VictimaAturdida())) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                GirarHaciaVictima();
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho && !VictimaAturdida()) {
                // The victim can come round during the turn, so it is tested again before the
                // event is sent. Unlike the same outcome after the approach, this one marks the
                // order as refused.
                MarcaOrdenRechazada(bicho, 3);
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                AvisaYAnima(kEventoAmordazado, IdAnim());
                estado = AMORDAZANDO;
            }
            break;
        case AMORDAZANDO: TerminaAlAcabarAnim(); break;
        default: break;
    }
    return 0;
}

// Every reason except death passes true to ParaUnidad. The victim and the state are cleared after
// the unit has been stopped.
void AUAmordazar::Terminar(int32_t razon) {
    ParaUnidad(razon != TERMINA_MUERTE);
    Limpia();
}

void AUAmordazar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // This bit is set whether or not a gag is under way; only the situation flag below depends on
    // enCurso.
    e.SetPalabra(22, e.GetPalabra(22) | 0x40000);
    if (enCurso) e.p.flagsSituacion |= kSituacionApuntandoAmordazar;
}

int AUAmordazar::SerializaDatos(int grabar, StreamGrabacion* s) {
    // The order of these calls is the saved layout, for writing and reading alike. A nonzero
    // result from the lambda reports failure, here a bad victim or a state outside the enum.
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        s->SerializaUint8(grabar, enCurso);
        const int fallo = SerializaVictima(grabar, s);
        return fallo || estado < REPOSO || estado > AMORDAZANDO;
    });
}
