// Putting a decoy down at a chosen point.
#include "Juego/AccionesUsuario/AUPonerSenuelo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Walks a character to a free spot near a chosen point and has it put down a decoy it carries.
// Empieza picks the decoy, gets the stand point and the resting place from FindSitioSoltar and
// starts the walk; Update turns the arrival into the drop animation and calls Suelta at the right
// moment. EnMano tells whether the drop is still due. An interruption during the animation
// completes it through SueltaSiEnMano, which has to run before Limpia forgets the decoy and its
// place.
constexpr int32_t kSitioSenuelo = 4;
constexpr float kSeparacionSenuelo = 0.1f;

int32_t IdAnimPonerSenuelo(bool enTierra) {
    static const int32_t ids[2] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA")};
    return ids[enTierra ? 1 : 0];
}

} // namespace

// Gives two places: parada, where the character stands, and lugar, where the object will lie. They
// and the angle are written only on success, so after a false result the caller's values are
// unchanged.
bool FindSitioSoltar(Bicho* b, ComporUsuario* c, Bicho* objeto, const PosMundo& punto, bool corriendo, PosMundo& parada,
                     PosMundo& lugar, uint32_t* angulo) {
    if (!b || !c || !punto.poligono) return false;
    const int32_t modo = c->GetModoMovimientoB();
    PosMundo pie;
    // The chosen point is first turned into one this character can occupy with its movement mode
    // and capacities; the search for free space starts from that point, not from the original.
    if (!GetPosicionAdmisibleOpciones(punto, b, modo, c->GetCapacidadesB(corriendo), pie)) return false;
    const float p[3] = {pie.x, pie.y, pie.z};
    float aproximacion[3] = {}, sitio[3] = {};
    PoligonoSuelo* polAproximacion = nullptr;
    PoligonoSuelo* polSitio = nullptr;
    uint32_t rumbo = 0;
    FindPosicionLibreVolumen(b, objeto, modo, p, pie.poligono, kSitioSenuelo, aproximacion, &polAproximacion, &rumbo,
                             sitio, &polSitio, kSeparacionSenuelo);
    // The outcome of the search is read from the polygons: if either is missing, there is no
    // usable pair of places.
    if (!polAproximacion || !polSitio) return false;
    if (angulo) *angulo = rumbo;
    parada = PosMundo{aproximacion[0], aproximacion[1], aproximacion[2], polAproximacion};
    lugar = PosMundo{sitio[0], sitio[1], sitio[2], polSitio};
    return true;
}

AUPonerSenuelo::~AUPonerSenuelo() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&senuelo);
}

void AUPonerSenuelo::SetSenuelo(Bicho* b) {
    // The old link is undone before a new one is made, and a null argument leaves the reference
    // empty.
    RefSegura::Reset(&senuelo);
    if (b) RefSegura::Link(&senuelo, b, b->GetAncla());
}

void AUPonerSenuelo::Limpia() {
    SetSenuelo(nullptr);
    estado = REPOSO;
    posSenuelo = PosMundo{};
    soltado = 0;
}

int AUPonerSenuelo::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUPonerSenuelo::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Worked out from the posture at each call. Update asks again while the animation plays, so the
// posture has to stay the same from StartAnim until the drop for both to mean the same animation.
int32_t AUPonerSenuelo::GetAnimSoltar() const {
    const bool normal = !bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
    return IdAnimPonerSenuelo(!normal);
}

bool AUPonerSenuelo::EnMano() const {
    const Bicho* s = GetSenuelo();
    // The container doubles as the test for not dropped yet: once the decoy has left the
    // character, further calls do nothing.
    return s && bicho && s->contenedor == bicho;
}

void AUPonerSenuelo::SueltaSiEnMano() {
    // Only the drop animation commits the character; an order interrupted during the walk leaves
    // the decoy in the backpack.
    if (estado == SOLTANDO && EnMano()) Suelta();
}

void AUPonerSenuelo::Suelta() {
    Bicho* s = GetSenuelo();
    if (!s || !bicho) return;
    // The decoy goes to the place computed when the order began, not to where the character
    // stands.
    const float p[3] = {posSenuelo.x, posSenuelo.y, posSenuelo.z};
    bicho->DropContenidoEn(s, p, posSenuelo.poligono, bicho->escenario);
    soltado = 1;
}

void AUPonerSenuelo::Empieza(const Orden& o) {
    // Completes an earlier drop before the search below, so the decoy just put down is not picked
    // again for the new order.
    SueltaSiEnMano();
    compor->StopAnim();
    Limpia();
    Bicho* s = bicho->FindContenidoTipo(TPB_SENUELO);
    if (!s) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    SetSenuelo(s);
    const bool corriendo = o.valor == 1;
    compor->SetAccionEnCurso(1);
    const PosMundo destino{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    PosMundo parada;
    uint32_t angulo = 0;
    // No stand point ends the action like the other failures, so the action-in-progress byte
    // does not stay set.
    if (!FindSitioSoltar(bicho, compor, s, destino, corriendo, parada, posSenuelo, &angulo)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Zero means the walk has started. Any other result refuses the order, and Terminar clears the
    // action-in-progress mark set above.
    if (compor->IrAPosDirecto(parada, angulo, corriendo, compor->TestGestorPostura()) == 0) {
        estado = ANDANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

bool AUPonerSenuelo::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_PON_SENUELO) {
        Empieza(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // Must come before Limpia, which resets the state and the reference this call depends on.
    SueltaSiEnMano();
    compor->StopAnim();
    Limpia();
    Terminar(TERMINA_PROPIA);
    return true;
}

int AUPonerSenuelo::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor || !bicho) return 0;
    if (estado == ANDANDO) {
        const int32_t m = compor->GetEstadoMovimiento();
        if (m == GestorMovimiento::HECHO) {
            bicho->SetMotorFlag(0);
            compor->StartAnim(GetAnimSoltar());
            estado = SOLTANDO;
        } else if (m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        }
        return 0;
    }
    const ReproductorAnim* r = compor->GetReproductorAnim();
    const int32_t anim = GetAnimSoltar();
    const bool conEvento = r && r->HasPuntoEvento(anim);
    // The drop falls on the animation's event point or, if it has none, on frame 0.
    const bool enPunto = r && (conEvento ? r->IsEnEvento(anim, nullptr) : r->IsEnFrame(anim, 0));
    // The moment may hold for several ticks; EnMano lets only the first one drop the decoy.
    if (enPunto && EnMano()) Suelta();
    const int32_t a = compor->GetEstadoAnim();
    // If the animation ended without the drop moment being seen, Terminar still puts the decoy
    // down, since estado is SOLTANDO and it is in hand.
    if (a == ReproductorAnim::TERMINADA || a == ReproductorAnim::PARADA) {
        MarcaObjetivo(bicho, 4);
        Terminar(TERMINA_PROPIA);
    }
    return 0;
}

void AUPonerSenuelo::Terminar(int32_t razon) {
    // Applies on death too: a character that dies during the drop animation still leaves the decoy
    // at its place. Only StopAnim is skipped in that case.
    SueltaSiEnMano();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    Limpia();
}

void AUPonerSenuelo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->contenido && bicho->contenido->FindTipo(TPB_SENUELO)) e.p.flagsObjetos |= 0x10;
}

int AUPonerSenuelo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // A load reads into this plain pointer and links it through SetSenuelo only once every check
    // has passed, so a failed load leaves no link behind.
    Bicho* d = grabar ? GetSenuelo() : nullptr;
    int fallo = SerializaRefBicho(grabar, d, s);
    s->SerializaUint8(grabar, soltado);
    // Failures are gathered rather than returned at once, so the position is read even when the
    // reference fails, and the single check below handles them all.
    fallo |= SerializaPosMundo(grabar, posSenuelo, s);
    if (fallo || s->HayError() || estado < REPOSO || estado > SOLTANDO || soltado > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) SetSenuelo(d);
    return 0;
}
