// The syringe: approach, turn, the injection by posture and the dose taken from the syringe.
#include "Juego/AccionesUsuario/AUUsarJeringuilla.h"

#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a character to a victim, turns it, plays an injection and spends one dose of the syringe
// it carries. Inicia checks the order and starts the walk; Update then moves estado from walking
// to turning to injecting as each movement ends. Inyecta sends the event and takes the dose, and
// golpeDado, shared by Update, Inicia and Terminar, keeps one injection from giving two. Update
// leaves through Terminar, which gives a dose still owed before Limpia forgets the victim.
constexpr int32_t kOrdenJeringuilla = 192;
constexpr int32_t kAproxJeringuilla = 2;
// The pit trap's second type-data byte: it takes no dose event.
constexpr int32_t kByteTrampaSinDosis = 1;

// The ids are looked up by name once, at the first call, and kept. The reference keeps the length
// of 4 in the type, and AnimPorPosturas picks from the entries by position, so their order
// matters.
const int32_t (&AnimsJeringuilla())[4] {
    static const int32_t ids[4] = {FindIdAnimacion("INYECTAR"), FindIdAnimacion("INYECTAR_ENEMIGO_EN_TIERRA"),
                                   FindIdAnimacion("INYECTAR_EN_TIERRA"),
                                   FindIdAnimacion("INYECTAR_EN_TIERRA_A_EN_TIERRA")};
    return ids;
}

} // namespace

void AUUsarJeringuilla::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    golpeDado = 0;
}

int32_t AUUsarJeringuilla::GetAnimacion() const {
    return AnimPorPosturas(AnimsJeringuilla(), bicho && bicho->tipoMotor == kEstadoAgachado,
                           AUAcuchillar::VictimaEnSuelo(GetVictima()));
}

int32_t AUUsarJeringuilla::GetDosis() const {
    const Bicho* j = bicho ? bicho->FindContenidoTipo(TPB_JERINGUILLA) : nullptr;
    return j && j->datosTipo ? j->datosTipo->palabras[0] : 0;
}

bool AUUsarJeringuilla::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == kMensajeJeringuilla) return true;
    return AccionUsuario::OnMensaje(codigo, parametro);
}

bool AUUsarJeringuilla::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenJeringuilla) {
        Inicia(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // Outside the normal logical state the action ends at once; otherwise the walk is aborted and
    // PARANDO waits until the movement is no longer in progress.
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
        Terminar(TERMINA_PROPIA);
    } else {
        if (compor) compor->AbortaMovimiento();
        estado = PARANDO;
    }
    return true;
}

void AUUsarJeringuilla::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    // A new order in mid-injection first gives the old victim its dose, so this must come before
    // SetVictima replaces that victim.
    if (estado == INYECTANDO && !golpeDado && GetVictima()) Inyecta();
    golpeDado = 0;
    if (estado != REPOSO) compor->StopAnim();
    // The pending dose is given: a refusal below must not give the new victim another.
    estado = REPOSO;
    Bicho* v = o.GetRef<Bicho>(0);
    // An order aimed at the character itself is handled as one without a victim.
    SetVictima(v == bicho ? nullptr : v);
    if (!VictimaValida(GetVictima()) || !bicho->contenido) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    FindContenidoMarca(bicho, TPB_JERINGUILLA, 1);
    if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxJeringuilla) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    compor->SetAccionEnCurso(1);
    estado = APROXIMANDO;
}

int AUUsarJeringuilla::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    const bool valida = VictimaValida(GetVictima());
    switch (estado) {
        case APROXIMANDO:
            if (fallido || !valida) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                GirarHaciaVictima();
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            // Doses are checked only once the turn is done. With 1 left the injection goes ahead
            // and Inyecta leaves 0; the next order still walks and turns, then ends here because 0
            // < 1.
            if (fallido || (hecho && (!valida || GetDosis() < 1))) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                compor->StartAnim(GetAnimacion());
                estado = INYECTANDO;
            }
            break;
        case INYECTANDO: {
            if (!AnimandoUnidad() || !valida) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            const int32_t anim = GetAnimacion();
            // The dose is tied to the animation's event point, not to its end. If the animation
            // stops before the point was caught, Terminar gives the dose instead.
            if (!golpeDado && bicho->TestAnimacionUnica(anim, bicho->FindPuntoAnimacion(anim, nullptr))) Inyecta();
            break;
        }
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUUsarJeringuilla::Inyecta() {
    Bicho* v = GetVictima();
    golpeDado = 1;
    if (!v || !bicho) return;
    // A pit trap gets its own event, or none when its data byte is set; the syringe loses a dose
    // in either case.
    if (v->tipo == TPB_TRAMPA_FOSO) {
        if (!ByteDatosTipo(v, kByteTrampaSinDosis)) v->NotifyEvento(kEventoTrampa, 0);
    } else {
        v->NotifyEvento(kEventoDosis, reinterpret_cast<intptr_t>(bicho));
    }
    Bicho* j = bicho->FindContenidoTipo(TPB_JERINGUILLA);
    if (j && j->datosTipo) j->datosTipo->palabras[0]--;
}

void AUUsarJeringuilla::Terminar(int32_t razon) {
    // Cutting the injection short does not save the victim: an outstanding dose is given here,
    // while estado and the victim are still set. The base animation is chosen from the same
    // postures.
    if (estado == INYECTANDO && !golpeDado && GetVictima()) {
        Inyecta();
        if (bicho) bicho->SetAnimacionBase(GetAnimacion());
    }
    if (Bicho* j = bicho ? FindContenidoMarca(bicho, TPB_JERINGUILLA, 1) : nullptr)
        bicho->contenido->SetEnUso(j, false); // it follows its holder, no longer in use
    ParaUnidad(razon != TERMINA_MUERTE);
    Limpia();
}

void AUUsarJeringuilla::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho || !bicho->HasContenidoTipo(TPB_JERINGUILLA)) return;
    // The bit is OR-ed in so that the others in word 11 survive. Words 44 and 43 carry the doses
    // left and the number of ampoules.
    e.SetPalabra(11, e.GetPalabra(11) | 0x80000000u);
    e.SetPalabra(44, uint32_t(GetDosis()));
    e.SetPalabra(43, uint32_t(bicho->CountContenidoTipo(TPB_AMPOLLA)));
}

int AUUsarJeringuilla::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, golpeDado);
        return fallo || estado < REPOSO || estado > PARANDO;
    });
}
