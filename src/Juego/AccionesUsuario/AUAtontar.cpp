// The stun: approach, turn, the blow animation, the noise, the stun event and the used bottle.
#include "Juego/AccionesUsuario/AUAtontar.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/StreamGrabacion.h"

namespace {

constexpr int32_t kOrdenAtontar = 213;
constexpr int32_t kRuidoAtontar = ClaveSonido("ATNT");
constexpr int32_t kAproxAtontar = 2;
constexpr uint32_t kSituacionApuntandoAtontar = 0x20000000;

// Returns the whole set of four by reference for AnimPorPosturas to choose from. Both sets must
// list the posture variants in the same order. The first call looks up both, whichever one is
// asked for.
const int32_t (&AnimsAtontar(bool empuja))[4] {
    static const int32_t golpe[4] = {FindIdAnimacion("ATONTAR"), FindIdAnimacion("ATONTAR_ENEMIGO_EN_TIERRA"),
                                     FindIdAnimacion("ATONTAR_EN_TIERRA"),
                                     FindIdAnimacion("ATONTAR_EN_TIERRA_A_EN_TIERRA")};
    static const int32_t empujon[4] = {FindIdAnimacion("EMPUJAR"), FindIdAnimacion("EMPUJAR_ENEMIGO_EN_TIERRA"),
                                       FindIdAnimacion("EMPUJAR_EN_TIERRA"),
                                       FindIdAnimacion("EMPUJAR_EN_TIERRA_A_EN_TIERRA")};
    return empuja ? empujon : golpe;
}

} // namespace

// Leaves empuja and usandoBotellas alone: they come from the definition and must outlast each
// blow.
void AUAtontar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    golpeDado = enCurso = 0;
    tipoObjeto = 0;
}

int AUAtontar::Init(NodoMsb* definicion) {
    const int r = AccionCuerpoACuerpo::Init(definicion);
    empuja = definicion && definicion->GetBoolTag("EMPUJA", false) ? 1 : 0;
    usandoBotellas = definicion && definicion->GetBoolTag("USANDO_BOTELLAS", false) ? 1 : 0;
    return r;
}

// A missing victim, or one without a logical state, counts as standing. The postures are read on
// each call, so the id can change between ticks.
int32_t AUAtontar::GetAnimacion() const {
    const Bicho* v = GetVictima();
    const int32_t pv = v && v->estadoLogico ? v->estadoLogico->actual : EL_NORMAL;
    return AnimPorPosturas(AnimsAtontar(empuja), bicho && bicho->tipoMotor == kEstadoAgachado,
                           pv == EL_TUMBADO || pv == EL_AGACHADO);
}

// A tipoObjeto of 0 means nothing is needed. The test can change the field: with no plain bottle
// and one drugged bottle, it switches to the drugged type, which Golpea then looks for.
bool AUAtontar::TieneObjeto() {
    if (!tipoObjeto) return true;
    if (!bicho) return false;
    if (bicho->HasContenidoTipo(uint32_t(tipoObjeto))) return true;
    if (tipoObjeto != int32_t(TPB_BOTELLA) || !bicho->HasContenidoTipo(TPB_BOTELLA_NARCOTIZADA)) return false;
    tipoObjeto = TPB_BOTELLA_NARCOTIZADA;
    return true;
}

bool AUAtontar::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenAtontar) {
        // Set before Inicia, which checks for the item through TieneObjeto.
        tipoObjeto = usandoBotellas ? int32_t(TPB_BOTELLA) : 0;
        Inicia(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // The order to stop matters only during the approach; in other states it is accepted without
    // effect. A unit whose logical state is not normal ends at once, while a normal one waits in
    // PARANDO for its movement to stop.
    if (estado == APROXIMANDO) {
        if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
            Terminar(TERMINA_PROPIA);
        } else {
            if (compor) compor->AbortaMovimiento();
            estado = PARANDO;
        }
    }
    return true;
}

// Delivers a blow whose animation was cut before its moment came. The checks on estado and
// golpeDado keep it from striking twice or outside the blow.
void AUAtontar::CierraGolpe() {
    if (estado != GOLPEANDO || golpeDado || !GetVictima() || !compor) return;
    if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimacion());
    Golpea();
}

void AUAtontar::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    Bicho* v = o.GetRef<Bicho>(0);
    // Repeating the order on the same victim during the blow would restart it, so it is ignored.
    if (estado == GOLPEANDO && v && v == GetVictima()) return;
    compor->StopAnim();
    // Must run before SetVictima, because the pending blow belongs to the old victim. The REPOSO
    // that follows keeps a Terminar further down from striking the new one.
    CierraGolpe();
    estado = REPOSO;
    // A unit ordered to stun itself gets a null victim and is turned away just below.
    SetVictima(v == bicho ? nullptr : v);
    if (!GetVictima() || !TieneObjeto()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // A nonzero result means the approach could not start, so the order is marked as rejected.
    if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxAtontar) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (tipoObjeto) FindContenidoMarca(bicho, uint32_t(tipoObjeto), 1);
    compor->SetAccionEnCurso(1);
    golpeDado = 0;
    estado = APROXIMANDO;
    MarcaOrdenAceptada(bicho, 2);
    enCurso = 1;
}

int AUAtontar::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case APROXIMANDO:
            // The item is checked again on arrival, and once more after the turn, because it may
            // be gone by then.
            if (fallido || (hecho && !TieneObjeto())) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                GirarHaciaVictima();
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (fallido || (hecho && (!GetVictima() || !TieneObjeto()))) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                compor->StartAnim(GetAnimacion());
                estado = GOLPEANDO;
            }
            break;
        case GOLPEANDO: {
            const int32_t anim = GetAnimacion();
            ReproductorAnim* r = compor->GetReproductorAnim();
            const int32_t reproduccion = compor->GetEstadoAnim();
            if (!golpeDado) {
                // An animation with an event point strikes at that point. One without strikes when
                // it finishes, or at once if the unit lacks the animation.
                if (r && r->HasPuntoEvento(anim)) {
                    if (r->IsEnEvento(anim, nullptr)) Golpea();
                } else if (!bicho->HasAnimacion(anim) || reproduccion == ReproductorAnim::TERMINADA) {
                    Golpea();
                }
            }
            // If playback ends with golpeDado still 0, Terminar delivers the blow through
            // CierraGolpe.
            if (!bicho->HasAnimacion(anim) || reproduccion != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUAtontar::Golpea() {
    Bicho* v = GetVictima();
    if (!v || !bicho) return;
    // Set before the noise and the event go out, so a call that comes back to CierraGolpe finds
    // the blow already given.
    golpeDado = 1;
    AddRuido(kRuidoAtontar, v->pos, bicho->poligono, bicho);
    v->NotifyEvento(kEventoAturdido, intptr_t(GetDatoComandoAturdir(bicho)));
    const EstadoPartida& partida = GetEstadoPartida();
    // With either invulnerability setting on, the stun still happens but the bottle is kept.
    if (!usandoBotellas || !tipoObjeto || partida.invulnerable || partida.invulnerableProtas) return;
    Bicho* botella = bicho->FindContenidoTipo(uint32_t(tipoObjeto));
    // The used-up bottle leaves the backpack and the world disposes of it.
    if (botella && bicho->DropContenidoOculto(botella) == 0 && g_Mundo) g_Mundo->AddBichoABorrar(botella);
}

// The order matters: CierraGolpe needs the victim and the state that Limpia erases. Ending the
// action in the middle of a blow therefore still stuns the victim.
void AUAtontar::Terminar(int32_t) {
    if (compor) compor->StopAnim();
    CierraGolpe();
    if (bicho && tipoObjeto && !usandoBotellas) FindContenidoMarca(bicho, uint32_t(tipoObjeto), 0);
    ParaUnidad(false);
    Limpia();
}

void AUAtontar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Starts from the current word so that bits set earlier survive the write below.
    uint32_t palabra = e.GetPalabra(22) | 0x1;
    if (usandoBotellas && bicho) {
        palabra |= 0x10000;
        e.SetPalabra(46, uint32_t(bicho->CountContenidoTipo(TPB_BOTELLA)));
        e.SetPalabra(47, uint32_t(bicho->CountContenidoTipo(TPB_BOTELLA_NARCOTIZADA)));
    }
    e.SetPalabra(22, palabra);
    if (enCurso) e.p.flagsSituacion |= kSituacionApuntandoAtontar;
}

int AUAtontar::SerializaDatos(int grabar, StreamGrabacion* s) {
    // Limpia does not touch these two, so a load clears them here before reading.
    if (!grabar) empuja = usandoBotellas = 0;
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        s->SerializaUint8(grabar, golpeDado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaInt32(grabar, tipoObjeto);
        s->SerializaUint8(grabar, empuja);
        s->SerializaUint8(grabar, usandoBotellas);
        s->SerializaUint8(grabar, enCurso);
        // A true result reports failure, either from the victim reference or from a state out of
        // range. The victim sits between golpeDado and tipoObjeto in the stream, and that order
        // must hold.
        return fallo || estado < REPOSO || estado > PARANDO;
    });
}
