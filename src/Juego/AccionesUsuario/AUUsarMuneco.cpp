// Setting a wind-up dummy down and sending it on its way.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace {

// Puts a carried dummy down beside the character and sends it off to the ordered position.
// OnEvento finds a free spot and starts a turn towards it, Update plays the putting-down
// animation, and Suelta drops the dummy and tells it where to go. posiciones[0] holds the spot and
// posiciones[1] the destination. colocado records that the drop was tried, so that Update and
// Terminar do not both do it.
constexpr int32_t kSitioMuneco = 4;

} // namespace

int AUUsarMuneco::Init(NodoMsb* definicion) {
    LimpiaPropios();
    return AccionUsuario::Init(definicion);
}

int AUUsarMuneco::SetBicho(Bicho* b, ComporUsuario* c) {
    LimpiaPropios();
    return AccionUsuario::SetBicho(b, c);
}

int32_t AUUsarMuneco::GetAnimSoltar() const { return GetAnimSoltarPostura(bicho); }

bool AUUsarMuneco::Montado() const { return bicho && bicho->dentroDe; }

// Asks the dummy who contains it, so one that has already left the character is not dropped again.
bool AUUsarMuneco::EnMano() const { return muneco && bicho && muneco->contenedor == bicho; }

bool AUUsarMuneco::OnEvento(const Orden& o) {
    if (o.tipo != V_USA_MUNECO) return false;
    if (!bicho || !compor) return true;
    posiciones[1] = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    muneco = bicho->contenido ? bicho->contenido->FindTipo(TPB_MUNECO) : nullptr;
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    // A mounted character, a missing dummy or no free spot with a ground polygon refuses the
    // order.
    if (!Montado() && muneco && FindPosicionLibreCerca(bicho, muneco, p, &pol, kSitioMuneco, nullptr, true, 0) && pol) {
        posiciones[0] = PosMundo{p[0], p[1], p[2], pol};
        compor->GirarHaciaPos(posiciones[0]);
        estado = GIRANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

int AUUsarMuneco::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor || !bicho) return 0;
    if (estado == GIRANDO) {
        const int32_t m = compor->GetEstadoMovimiento();
        if (!muneco || m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        } else if (m == GestorMovimiento::HECHO) {
            compor->SetAccionEnCurso(1);
            // Terminar sets this motor flag back to 1, so SOLTANDO must be left through it.
            bicho->SetMotorFlag(0);
            compor->StartAnim(GetAnimSoltar());
            estado = SOLTANDO;
        }
        return 0;
    }
    if (Montado() || !muneco) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const ReproductorAnim* r = compor->GetReproductorAnim();
    const int32_t anim = GetAnimSoltar();
    if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) {
        // colocado is set even if Suelta finds the spot taken: the drop is tried once per
        // animation.
        if (!colocado && r && r->IsEnEvento(anim, nullptr)) {
            Suelta();
            colocado = 1;
        }
        return 0;
    }
    // An animation without an event point drops the dummy when it ends. If it has a point that was
    // not caught, Terminar makes the drop, since estado is still SOLTANDO.
    if (!colocado && !(r && anim >= 0 && r->HasPuntoEvento(anim))) {
        Suelta();
        colocado = 1;
    }
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUUsarMuneco::Suelta() {
    if (!EnMano() || !posiciones[0].poligono) return;
    const float p[3] = {posiciones[0].x, posiciones[0].y, posiciones[0].z};
    // The spot was free when the order came, but may have been occupied during the turn and the
    // animation. If so, the dummy stays with the character.
    if (!TestPosicionLibre(bicho, muneco, p, posiciones[0].poligono, bicho->angulo, kSitioMuneco, nullptr, true))
        return;
    compor->SetAccionEnCurso(1);
    bicho->DropContenidoEn(muneco, p, posiciones[0].poligono, bicho->escenario);
    // The destination goes by address, and the next order overwrites that field.
    muneco->NotifyEvento(kEventoAndar, reinterpret_cast<intptr_t>(&posiciones[1]));
}

void AUUsarMuneco::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        // This must run before LimpiaPropios, as it needs the state, the dummy and both positions.
        if (!colocado && estado == SOLTANDO && EnMano()) {
            if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimSoltar());
            Suelta();
        }
    }
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    LimpiaPropios();
}

void AUUsarMuneco::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->contenido && bicho->contenido->FindTipo(TPB_MUNECO)) e.p.flagsObjetos2 |= 0x40000;
}
