// Knife throwing: the order, the release frame, the strike and the landing, and the saved block.
#include "Juego/AccionesUsuario/AULanzarCuchillo.h"

#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Carries a knife throw from its order to its end. OnEvento stores the target through
// SetObjetivos, turns the character and starts the animation. Update polls that animation and
// calls Lanzar at the release, which hands a character or a dummy's owner to Golpea and puts the
// knife down itself for a point. The action then waits for animation and movement to finish before
// Terminar. The state tells whether the release has already run, so Terminar knows if it still has
// to do it.
int32_t IdAnim(bool enTierra) {
    static const int32_t ids[2] = {FindIdAnimacion("LANZAR_CUCHILLO"), FindIdAnimacion("LANZAR_CUCHILLO_EN_TIERRA")};
    return ids[enTierra ? 1 : 0];
}

} // namespace

AULanzarCuchillo::~AULanzarCuchillo() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&objetivoBicho);
    RefSegura::Reset(&objetivoDummy);
}

// Both old links are dropped before new ones are made, so two nulls and an empty position clear
// the target.
void AULanzarCuchillo::SetObjetivos(Bicho* b, Dummy* d, const PosMundo& p) {
    RefSegura::Reset(&objetivoBicho);
    RefSegura::Reset(&objetivoDummy);
    if (b) RefSegura::Link(&objetivoBicho, b, b->GetAncla());
    if (d) RefSegura::Link(&objetivoDummy, d, &d->ancla);
    posObjetivo = p;
}

int AULanzarCuchillo::Init(NodoMsb* definicion) {
    estado = REPOSO;
    SetObjetivos(nullptr, nullptr, PosMundo{});
    // The result is ignored: the call fills the static id table, so the names are looked up here
    // at the latest and not at the first throw.
    IdAnim(false);
    AccionUsuario::Init(definicion);
    return 0;
}

// The ground variant depends on tipoMotor, whereas Terminar tests the logical state. Without a
// character the standing variant is returned.
int32_t AULanzarCuchillo::GetAnimLanzar() const { return IdAnim(bicho && bicho->tipoMotor == kFisicoAgachado); }

bool AULanzarCuchillo::OnEvento(const Orden& o) {
    if (o.tipo != V_LANZA_CUCHILLO_A_BICHO && o.tipo != V_LANZA_CUCHILLO_A_DUMMY && o.tipo != V_LANZA_CUCHILLO_A_POS)
        return false;
    if (!bicho || !compor) return true;
    compor->SetAccionEnCurso(1);
    // An order arriving during LANZANDO or LANZADO is rejected before SetObjetivos runs, so the
    // throw under way keeps its target.
    if (estado != REPOSO || !bicho->HasContenidoTipo(TPB_CUCHILLO)) {
        MarcaOrdenRechazada(bicho, 3);
        return true;
    }
    Bicho* b = o.tipo == V_LANZA_CUCHILLO_A_BICHO ? o.GetRef<Bicho>(0) : nullptr;
    Dummy* d = o.tipo == V_LANZA_CUCHILLO_A_DUMMY ? o.GetRef<Dummy>(0) : nullptr;
    PosMundo p;
    // A point order carries x, y and z at offsets 0, 4 and 8 and the floor polygon at 12.
    if (o.tipo == V_LANZA_CUCHILLO_A_POS)
        p = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    SetObjetivos(b, d, p);
    compor->StartAnim(GetAnimLanzar());
    if (b)
        compor->GirarHaciaPos(PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono});
    else if (d)
        compor->GirarHaciaPos(PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono});
    else if (p.poligono)
        compor->GirarHaciaPos(p);
    MarcaOrdenAceptada(bicho, 2);
    estado = LANZANDO;
    return true;
}

int AULanzarCuchillo::Update() {
    if (compor && estado == LANZANDO) {
        const int32_t a = GetAnimLanzar();
        const ReproductorAnim* r = compor->GetReproductorAnim();
        // With its release point the throw waits for that frame; without, for the animation's end.
        const bool tiene = r && a >= 0 && r->HasPuntoEvento(a);
        // Without a release point, a character lacking the animation releases at the first Update,
        // as there is no end to wait for.
        const bool suelta = tiene ? r->IsEnEvento(a, nullptr)
                                  : !bicho->HasAnimacion(a) || compor->GetEstadoAnim() == ReproductorAnim::TERMINADA;
        if (suelta) {
            Lanzar();
            estado = LANZADO;
        }
    } else if (compor && estado == LANZADO) {
        // Both must be finished: an animation that ends while the movement is still going keeps
        // the action active.
        if (compor->GetEstadoAnim() == ReproductorAnim::TERMINADA &&
            compor->GetEstadoMovimiento() == GestorMovimiento::HECHO)
            Terminar(TERMINA_PROPIA);
    }
    LimpiaMarca();
    return 0;
}

// The caller passes the sound's place because a dummy can stand elsewhere than its owner; the
// landing place is worked out from the owner.
void AULanzarCuchillo::Golpea(Bicho* v, const float (&sonido)[3], int32_t escenarioSonido, Bicho* cuchillo) {
    SuenaCuchillo(sonido, escenarioSonido, bicho);
    EnviaImpactoCuerpo(bicho, v, AUAcuchillar::kPlantillaCostado);
    // The knife lies at the entity, or at its occupant place inside a vehicle.
    float x[3] = {v->pos[0], v->pos[1], v->pos[2]};
    PoligonoSuelo* pol = v->poligono;
    if (v->dentroDe && v->dentroDe->habitaculo) {
        if (const OcupanteHabitaculo* o = v->dentroDe->habitaculo->FindOcupante(v)) {
            for (int k = 0; k < 3; k++) x[k] = o->posA[k];
            pol = o->poligonoA;
        }
    }
    // The thrower's own place is the fallback. The victim's exact spot replaces it if that polygon
    // admits the thrower, otherwise an adjusted spot if one is found; both tests use the thrower's
    // movement mode and capabilities.
    float destino[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PoligonoSuelo* polDestino = bicho->poligono;
    if (pol) {
        const int32_t modo = compor ? compor->GetModoMovimientoB() : 0;
        const uint32_t opciones = compor ? compor->GetCapacidadesB(true) : 0;
        float fuera[3];
        PoligonoSuelo* ajustado = nullptr;
        if (PoligonoSuelo::AdmiteBicho(pol, bicho, modo, opciones)) {
            for (int k = 0; k < 3; k++) destino[k] = x[k];
            polDestino = pol;
        } else if (PoligonoSuelo::AjustaPosicionBicho(x, pol, bicho, &ajustado, fuera, modo, opciones) && ajustado) {
            for (int k = 0; k < 3; k++) destino[k] = fuera[k];
            polDestino = ajustado;
        }
    }
    // The height is taken again from the floor plane at the final x and y, so a raised victim or
    // vehicle seat does not leave the knife in the air.
    if (polDestino) destino[2] = GetAlturaPlano(polDestino, destino[0], destino[1]);
    bicho->DropContenidoEn(cuchillo, destino, polDestino, v->escenario);
}

void AULanzarCuchillo::Lanzar() {
    Bicho* cuchillo = bicho ? bicho->FindContenidoTipo(TPB_CUCHILLO) : nullptr;
    if (!cuchillo) return;
    // The dummy is tried first, then the character, then the point. A dummy without an owner
    // returns before the knife leaves the inventory.
    if (Dummy* d = GetObjetivoDummy()) {
        if (!d->bicho) return;
        const int32_t escenario = EscenarioDePoligono(d->poligono);
        Golpea(d->bicho, d->pos, escenario, cuchillo);
    } else if (Bicho* b = GetObjetivoBicho()) {
        Golpea(b, b->pos, b->escenario, cuchillo);
    } else if (posObjetivo.poligono) {
        const float p[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
        const int32_t escenario = EscenarioDePoligono(posObjetivo.poligono);
        SuenaCuchillo(p, escenario, bicho);
        bicho->DropContenidoEn(cuchillo, p, posObjetivo.poligono, escenario);
    }
}

void AULanzarCuchillo::Terminar(int32_t razon) {
    // A throw ended before its release frame still strikes.
    if (estado == LANZANDO) Lanzar();
    // On death the animation is left alone, so this does not cut off whatever is playing then.
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    estado = REPOSO;
    const bool agachado = bicho && bicho->estadoLogico && bicho->estadoLogico->actual == EL_AGACHADO;
    // A crouched character keeps the action-in-course mark; in other postures it is cleared.
    if (compor && !agachado) compor->SetAccionEnCurso(0);
}

void AULanzarCuchillo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    const int32_t n = bicho ? bicho->CountContenidoTipo(TPB_CUCHILLO) : 0;
    e.SetPalabra(kPalabraCuchillos, uint32_t(n));
    // The word is read and combined so that bits already set by others survive: 0x3 becomes 0x83.
    if (n) e.SetPalabra(kPalabraBit, e.GetPalabra(kPalabraBit) | kBitCuchillo);
}

int AULanzarCuchillo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = REPOSO;
        SetObjetivos(nullptr, nullptr, PosMundo{});
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // State, point and references go through locals, so a load commits them only after the whole
    // block has passed the checks.
    int32_t e = estado;
    s->SerializaInt32(grabar, e);
    PosMundo pos = posObjetivo;
    int fallo = SerializaPosMundo(grabar, pos, s);
    Bicho* objetivo = grabar ? GetObjetivoBicho() : nullptr;
    if (!fallo) fallo = SerializaRefBichoExistente(grabar, objetivo, s);
    Dummy* dummy = grabar ? GetObjetivoDummy() : nullptr;
    if (!fallo) fallo = SerializaRefDummy(grabar, dummy, s);
    // States 0 to 2 are accepted, so a stored 3 fails. A failed save also returns 1 but leaves the
    // running action untouched.
    if (fallo || s->HayError() || e < REPOSO || e > LANZADO) {
        if (!grabar) {
            Release();
            estado = REPOSO;
            SetObjetivos(nullptr, nullptr, PosMundo{});
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    SetObjetivos(objetivo, dummy, pos);
    return 0;
}
