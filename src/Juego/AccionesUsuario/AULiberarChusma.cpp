// Freeing a captive: approach, turn, event 205 and the animation.
#include "Juego/AccionesUsuario/AULiberarChusma.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Frees a captive in three legs: walk up, turn, then notify and animate. Inicia checks the captive
// and starts the walk, and Update moves to the next leg when the movement manager reports the
// current one done. A failed movement or a captive that can no longer be freed leads to Terminar,
// which stops the unit and forgets the captive.
constexpr int32_t kOrdenLiberarChusma = 273;
constexpr int32_t kAproxLiberar = 2;

} // namespace

int32_t AULiberarChusma::IdAnim() {
    static const int32_t id = FindIdAnimacion("LIBERAR");
    return id;
}

void AULiberarChusma::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
}

// Asked again at the end of the walk and of the turn, since the captive may be gone or have lost
// the flag by then.
bool AULiberarChusma::Liberable() const {
    const Bicho* v = GetVictima();
    return v && (v->flagsControl & kLiberable);
}

bool AULiberarChusma::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenLiberarChusma) {
        Inicia(o);
        return true;
    }
    // The stop order is taken in every state, even at rest.
    if (o.tipo != kOrdenDejaDeIr) return false;
    Terminar(TERMINA_PROPIA);
    return true;
}

void AULiberarChusma::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    // Read before SetVictima replaces it, so that the new target can be compared with the old one
    // below.
    Bicho* anterior = GetVictima();
    Bicho* v = o.GetRef<Bicho>(0);
    // An order aimed at the unit itself becomes an order with no captive, which Liberable then
    // refuses.
    SetVictima(v == bicho ? nullptr : v);
    if (!Liberable()) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (estado == LIBERANDO && anterior) {
        // Repeating the order on the captive being freed lets the animation run on; another
        // captive cuts it short and starts a new walk.
        if (anterior == v) return;
        compor->StopAnim();
    }
    if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxLiberar) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    estado = APROXIMANDO;
    MarcaOrdenAceptada(bicho, 2);
}

int AULiberarChusma::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case APROXIMANDO:
            if (fallido || (hecho && !Liberable())) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                GirarHaciaVictima();
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (fallido || (hecho && !Liberable())) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                // The event goes out as the animation starts, so stopping during LIBERANDO does
                // not take it back.
                AvisaYAnima(kEventoLiberado, IdAnim());
                estado = LIBERANDO;
            }
            break;
        case LIBERANDO: TerminaAlAcabarAnim(); break;
        default: break;
    }
    return 0;
}

void AULiberarChusma::Terminar(int32_t razon) {
    ParaUnidad(razon != TERMINA_MUERTE);
    Limpia();
}

void AULiberarChusma::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.SetPalabra(22, e.GetPalabra(22) | 0x1);
}

int AULiberarChusma::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        // A true result means failure. LIBERANDO is the upper bound, so a state added after it
        // would need this test changed.
        return SerializaVictima(grabar, s) || estado < REPOSO || estado > LIBERANDO;
    });
}
