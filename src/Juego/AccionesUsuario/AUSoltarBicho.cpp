// Setting a held item down beside the character.
#include "Juego/AccionesUsuario/AUSoltarBicho.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Order 46 looks for a free spot and starts a turn towards it; Update then starts the animation
// and lets the item go at its event. The item reference, the spot and the soltado flag carry the
// drop from tick to tick. The item and the spot are tested again on the way, since either can
// change while the character moves. Terminar completes a drop whose animation has begun and only
// then clears those fields.
constexpr uint32_t kHabitaculoBote = 0x20;
constexpr uint32_t kClaseObjetoBote = 0x8;
constexpr uint32_t kPeatonNadando = 6;

// The names are looked up once, on the first call. The index must be 0 to 2, as it is not checked.
int32_t IdAnimSoltar(int i) {
    static const int32_t ids[3] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA"),
                                   FindIdAnimacion("TIRAR_ZODIAK")};
    return ids[i];
}

bool EsBote(const Bicho* o) {
    return o->tipo == TPB_VEHICULO && o->habitaculo && (o->habitaculo->capacidades & kHabitaculoBote);
}

} // namespace

AUSoltarBicho::~AUSoltarBicho() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&objeto);
}

void AUSoltarBicho::SetObjeto(Bicho* b) {
    // The old link is cut before a new one is made, so null simply leaves the action without an
    // item.
    RefSegura::Reset(&objeto);
    if (b) RefSegura::Link(&objeto, b, b->GetAncla());
}

void AUSoltarBicho::Limpia() {
    SetObjeto(nullptr);
    estado = REPOSO;
    posSoltar = PosMundo{};
    soltado = 0;
}

int AUSoltarBicho::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUSoltarBicho::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

int32_t AUSoltarBicho::GetTipoSitio() const {
    const Bicho* o = GetObjeto();
    // The boat test comes first: a swimmer holding a boat gets kSitioBote, not kSitioAgua.
    if (o && EsBote(o)) return kSitioBote;
    return bicho && bicho->tipoMotor == kPeatonNadando ? kSitioAgua : kSitioTierra;
}

int32_t AUSoltarBicho::GetAnimSoltar() const {
    const Bicho* o = GetObjeto();
    const bool bote = o && (o->flagsExtra & kClaseObjetoBote);
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : EL_NORMAL;
    // Standing gives animation 2 for a boat and 0 for other items; crouched gives 1, or -1 for a
    // boat. Other postures give -1 as well.
    if (postura == EL_NORMAL) return IdAnimSoltar(bote ? 2 : 0);
    if (postura == EL_AGACHADO && !bote) return IdAnimSoltar(1);
    return -1;
}

// An item that another action has in hand stays where it is; this action never marks nor clears
// that mark, so a refused order leaves the other action's item in use.
bool AUSoltarBicho::PuedeSoltar() const {
    const Bicho* o = GetObjeto();
    return bicho && !bicho->dentroDe && o && bicho->contenido && bicho->contenido->FindEntrada(o) &&
           !bicho->contenido->IsEnUso(o);
}

bool AUSoltarBicho::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_SOLTAR) {
        Empieza(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // Only the turn can be called off. Once the animation runs the order is taken but the drop
    // goes on.
    if (estado == GIRANDO) Terminar(TERMINA_PROPIA);
    return true;
}

void AUSoltarBicho::Empieza(const Orden& o) {
    Bicho* item = o.GetRef<Bicho>(4);
    // Repeating the order for the same item must not restart a drop under way.
    if (estado != REPOSO && item && item == GetObjeto()) return;
    compor->StopMovimiento();
    SetObjeto(item);
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    // PuedeSoltar has to come first: it rejects a null item before the search uses it. A spot
    // without a polygon is refused because Suelta needs one.
    if (!PuedeSoltar() || !FindPosicionLibreCerca(bicho, item, p, &pol, GetTipoSitio(), nullptr, true, 0) || !pol) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    posSoltar = PosMundo{p[0], p[1], p[2], pol};
    compor->GirarHaciaPos(posSoltar);
    soltado = 0;
    estado = GIRANDO;
}

int AUSoltarBicho::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor) return 0;
    if (estado == GIRANDO) {
        const int32_t m = compor->GetEstadoMovimiento();
        if (!GetObjeto() || m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        } else if (m == GestorMovimiento::HECHO) {
            compor->SetAccionEnCurso(1);
            // Terminar sets this flag back to 1 at every end.
            bicho->SetMotorFlag(0);
            compor->StartAnim(GetAnimSoltar());
            estado = SOLTANDO;
        }
        return 0;
    }
    if (!PuedeSoltar()) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const ReproductorAnim* r = compor->GetReproductorAnim();
    const int32_t anim = GetAnimSoltar();
    if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) {
        if (!soltado && r && r->IsEnEvento(anim, nullptr)) {
            Suelta();
            // Set even if Suelta found the spot taken, so the drop is tried only once and Terminar
            // does not try again.
            soltado = 1;
            MarcaObjetivo(bicho, 4);
        }
        return 0;
    }
    // Over: an animation without an event point puts the item down at its end.
    if (!soltado && !(r && anim >= 0 && r->HasPuntoEvento(anim))) {
        Suelta();
        soltado = 1;
    }
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUSoltarBicho::Suelta() {
    Bicho* o = GetObjeto();
    if (!o || !bicho || !compor || !posSoltar.poligono) return;
    const float p[3] = {posSoltar.x, posSoltar.y, posSoltar.z};
    // The spot was free when the order came, but something may have moved there since. If so, the
    // item stays in the backpack.
    if (!TestPosicionLibre(bicho, o, p, posSoltar.poligono, bicho->angulo, GetTipoSitio(), nullptr, true)) return;
    compor->SetAccionEnCurso(1);
    // Done before the drop, while the item still points to its container.
    if (o->contenedor && o->contenedor->contenido) o->contenedor->contenido->SetOculto(o, false);
    bicho->DropContenidoEn(o, p, posSoltar.poligono, bicho->escenario);
}

void AUSoltarBicho::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        // This must run before Limpia, which forgets the item and the spot. It applies on death
        // too; only StopAnim is skipped then.
        if (!soltado && estado == SOLTANDO && PuedeSoltar()) {
            if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimSoltar());
            Suelta();
        }
    }
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) compor->StopMovimiento();
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

int AUSoltarBicho::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The item is read into a local and linked only after every check has passed, so a failed load
    // leaves no link.
    Bicho* o = grabar ? GetObjeto() : nullptr;
    int fallo = SerializaRefBichoExistente(grabar, o, s);
    fallo |= SerializaPosMundo(grabar, posSoltar, s);
    s->SerializaUint8(grabar, soltado);
    // The states are compared one by one because 2 lies inside the range but is not valid.
    if (fallo || s->HayError() || (estado != REPOSO && estado != GIRANDO && estado != SOLTANDO) || soltado > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) SetObjeto(o);
    return 0;
}
