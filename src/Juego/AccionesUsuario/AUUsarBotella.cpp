// Throwing a bottle: the order, the release, the window look and the saved block.
#include "Juego/AccionesUsuario/AUUsarBotella.h"

#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Throws a held bottle at a point and shows the held bottles to the interface. OnEvento picks the
// bottle, marks it in the backpack, starts the animation and the turn, and enters LANZANDO. Update
// then waits for the release moment, lets Suelta put the bottle down at the target, and waits for
// the throw to finish. At a window a MIRANDO phase follows; elsewhere the action ends. The flag
// soltado divides the throw: before it is set the bottle is still in the backpack and Terminar can
// complete the release, afterwards nothing is dropped again.
enum AnimBotella { LANZAR_BOTELLA, LANZAR_EN_TIERRA_BOTELLA, MIRAR_VENTANA_BOTELLA };

// The three ids are looked up once, on the first call, and their order has to match AnimBotella
// because the enum value is the index: MIRAR_VENTANA_BOTELLA is 2 and gives the third name.
int32_t IdAnimBotella(AnimBotella a) {
    static const int32_t ids[3] = {FindIdAnimacion("LANZAR_OBJETO"), FindIdAnimacion("LANZAR_OBJETO_EN_TIERRA"),
                                   FindIdAnimacion("MIRAR_POR_VENTANA")};
    return ids[a];
}

} // namespace

void AUUsarBotella::Limpia() {
    estado = REPOSO;
    reservado = narcotizada = soltado = 0;
    objeto = nullptr;
    posObjetivo = PosMundo{};
}

int AUUsarBotella::Init(NodoMsb* definicion) {
    Limpia();
    // Called for its side effect: the names are looked up here instead of during the first throw.
    IdAnimBotella(LANZAR_BOTELLA);
    return AccionUsuario::Init(definicion);
}

// Any posture other than EL_NORMAL selects the ground throw; a character without a logical state
// counts as standing.
int32_t AUUsarBotella::GetAnimLanzar() const {
    const bool bajo = bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL;
    return IdAnimBotella(bajo ? LANZAR_EN_TIERRA_BOTELLA : LANZAR_BOTELLA);
}

uint32_t AUUsarBotella::TipoObjeto() const { return narcotizada ? TPB_BOTELLA_NARCOTIZADA : TPB_BOTELLA; }

Bicho* AUUsarBotella::GetObjeto() const {
    if (!bicho) return nullptr;
    // The remembered pointer is returned only while the backpack still lists it; otherwise another
    // bottle of the same kind stands in, and null means none is left.
    if (objeto && bicho->contenido && bicho->contenido->FindEntrada(objeto)) return objeto;
    return bicho->FindContenidoTipo(TipoObjeto());
}

// Tries three answers in order: the animation's own event point, an immediate release when the
// model lacks the animation, and frame 0. Without a player it also answers true, so the throw
// cannot wait forever. The caller must have checked compor.
bool AUUsarBotella::EnSuelta(int32_t a) const {
    // Without a release point the bottle goes on the animation's first frame.
    const ReproductorAnim* r = compor->GetReproductorAnim();
    if (r && a >= 0 && r->HasPuntoEvento(a)) return r->IsEnEvento(a, nullptr);
    // A model without the animation plays no frame of it, so the bottle would never go: it goes at once.
    if (bicho && !bicho->HasAnimacion(a)) return true;
    return !r || r->IsEnFrame(a, 0);
}

bool AUUsarBotella::OnEvento(const Orden& o) {
    if (o.tipo == V_DEJA_DE_IR) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    if (o.tipo != V_PON_BOTELLA_EN_POSICION && o.tipo != V_PON_BOTELLA_NARCOTIZADA_EN_POSICION) return false;
    if (!bicho || !compor) return true;
    const bool drogada = o.tipo == V_PON_BOTELLA_NARCOTIZADA_EN_POSICION;
    // The kind comes from the new order, not from narcotizada, which still describes the throw
    // that may be running.
    Bicho* botella = bicho->FindContenidoTipo(drogada ? TPB_BOTELLA_NARCOTIZADA : TPB_BOTELLA);
    PoligonoSuelo* poligono = o.GetRef<PoligonoSuelo>(12);
    // Both the bottle and the ground polygon are needed. If an earlier throw is still running
    // unreleased, Terminar lets that one go before the action ends.
    if (!botella || !poligono) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    // A bottle of a restarted throw not yet released stays in the backpack, unmarked.
    if (!soltado && objeto && objeto != botella) MarcaContenido(bicho, objeto, 0);
    MarcaOrdenAceptada(bicho, 2);
    objeto = botella;
    MarcaContenido(bicho, botella, 1);
    narcotizada = drogada ? 1 : 0;
    soltado = 0;
    // The order carries three floats at offsets 0, 4 and 8, followed by the polygon at 12.
    posObjetivo = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), poligono};
    const int32_t a = GetAnimLanzar();
    compor->StartAnim(a);
    // At a window the dummy plays the throw as well as the character.
    if (bicho->ventana && bicho->dummy) bicho->dummy->SetAnimacion(a, -1.0f);
    LanzamientoGira(compor, bicho, posObjetivo, kToleranciaGiro);
    estado = LANZANDO;
    return true;
}

int AUUsarBotella::Update() {
    if (bicho && compor) {
        if (estado == MIRANDO) {
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
        } else if (estado == LANZANDO) {
            const int32_t a = GetAnimLanzar();
            if (!soltado) {
                if (EnSuelta(a)) {
                    // The bottle can leave the backpack between the order and this frame; with
                    // none of its kind left the throw ends without a drop.
                    if (GetObjeto())
                        Suelta();
                    else
                        Terminar(TERMINA_PROPIA);
                }
            } else if (LanzamientoAcabado(compor, bicho, a)) {
                MarcaObjetivo(bicho, 4);
                if (bicho->ventana && bicho->dummy) {
                    bicho->dummy->SetAnimacion(IdAnimBotella(MIRAR_VENTANA_BOTELLA), -1.0f);
                    estado = MIRANDO;
                } else {
                    // soltado is already 1 here, so Terminar only cleans up and does not drop a
                    // second bottle.
                    Terminar(TERMINA_PROPIA);
                }
            }
        }
    }
    // The mark is lowered after the step.
    LimpiaMarca();
    return 0;
}

// Needs posObjetivo and narcotizada intact, so it has to run before Limpia. soltado is set last
// and only when a bottle was really dropped.
void AUUsarBotella::Suelta() {
    Bicho* botella = GetObjeto();
    compor->SetAccionEnCurso(1);
    if (!botella) return;
    // The mark is taken off while the bottle is still an entry of the backpack.
    MarcaContenido(bicho, botella, 0);
    const float pos[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
    bicho->DropContenidoEn(botella, pos, posObjetivo.poligono, EscenarioDePoligono(posObjetivo.poligono));
    botella->SetVisible(false);
    LanzamientoNotifica(bicho, botella, posObjetivo);
    soltado = 1;
}

void AUUsarBotella::Terminar(int32_t razon) {
    // Applies for every reason, death included: a throw in LANZANDO with a target polygon and a
    // bottle still held is released here. Terminar clears the fields only afterwards because
    // Suelta reads them.
    if (bicho && compor && !soltado && posObjetivo.poligono && estado == LANZANDO && GetObjeto()) {
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimLanzar());
        Suelta();
    }
    if (compor) {
        // Has to follow Suelta, which sets this to 1.
        compor->SetAccionEnCurso(0);
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    Limpia();
}

void AUUsarBotella::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho) return;
    const int32_t botellas = bicho->CountContenidoTipo(TPB_BOTELLA);
    const int32_t drogadas = bicho->CountContenidoTipo(TPB_BOTELLA_NARCOTIZADA);
    uint32_t bits = 0;
    if (bicho->HasContenidoTipo(TPB_BOTELLA)) bits |= kBitBotella;
    if (bicho->HasContenidoTipo(TPB_BOTELLA_NARCOTIZADA)) bits |= kBitBotellaNarcotizada;
    // The bits are added to what other actions wrote in the word, whereas the two counts below
    // replace their words.
    if (bits) e.SetPalabra(kPalabraBits, e.GetPalabra(kPalabraBits) | bits);
    e.SetPalabra(kPalabraBotellas, uint32_t(botellas));
    e.SetPalabra(kPalabraDrogadas, uint32_t(drogadas));
}

int AUUsarBotella::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // The fields go through local copies, so a load that fails halfway never leaves half a throw
    // in the members; they are assigned only after all checks.
    int32_t e = estado;
    Bicho* botella = objeto;
    uint8_t reserva = reservado, drogada = narcotizada, suelto = soltado;
    PosMundo pos = posObjetivo;
    s->SerializaInt32(grabar, e);
    int fallo = SerializaRefBichoExistente(grabar, botella, s);
    if (!fallo) {
        s->SerializaUint8(grabar, reserva);
        s->SerializaUint8(grabar, drogada);
        s->SerializaUint8(grabar, suelto);
        fallo = SerializaPosMundo(grabar, pos, s);
    }
    // The valid states are 0, 4 and 5, so a plain range test would let 1, 2 and 3 through.
    if (fallo || s->HayError() || (e != REPOSO && e != LANZANDO && e != MIRANDO) || reserva > 1 || drogada > 1 ||
        suelto > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    objeto = botella;
    reservado = reserva;
    narcotizada = drogada;
    soltado = suelto;
    posObjetivo = pos;
    return 0;
}
