// Throwing cigarettes: the order, the release, the window look and the saved block.
#include "Juego/AccionesUsuario/AULanzarTabaco.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs a cigarette throw from the order to the end of the animation. OnEvento stores the target
// and starts the animation, Update waits for the release point and calls Suelta, then waits for
// the animation to finish. A thrower at a window goes on to a look through it before Terminar puts
// everything back to rest. The flag soltado divides the throw in two: while it is 0 the pack is
// still owed, and Terminar can deliver it early. The Lanzamiento functions take the unit and the
// point as arguments and keep no state of their own.
constexpr int32_t kEventoLanzado = 129;
// 5 degrees as a binary angle.
constexpr uint32_t kToleranciaGiro = 59652323;

enum Anim { LANZAR, LANZAR_EN_TIERRA, MIRAR_VENTANA };

// The ids are looked up once, on the first call, and Init makes that call so that no throw has to.
// The table must keep the order of the enum that indexes it.
int32_t IdAnim(Anim a) {
    static const int32_t ids[3] = {FindIdAnimacion("LANZAR_OBJETO"), FindIdAnimacion("LANZAR_OBJETO_EN_TIERRA"),
                                   FindIdAnimacion("MIRAR_POR_VENTANA")};
    return ids[a];
}

} // namespace

bool LanzamientoEnSuelta(ComporUsuario* c, const Bicho* b, int32_t a) {
    const ReproductorAnim* r = c ? c->GetReproductorAnim() : nullptr;
    // Without an event point the release waits for the end of the animation; a model that lacks
    // the animation releases at once, so the throw cannot hang.
    if (r && a >= 0 && r->HasPuntoEvento(a)) return r->IsEnEvento(a, nullptr);
    return LanzamientoAcabado(c, b, a);
}

bool LanzamientoAcabado(ComporUsuario* c, const Bicho* b, int32_t a) {
    return !b || !b->HasAnimacion(a) || (c && c->GetEstadoAnim() == ReproductorAnim::TERMINADA);
}

void LanzamientoGira(ComporUsuario* c, const Bicho* b, const PosMundo& p, uint32_t tolerancia) {
    const float punto[3] = {p.x, p.y, p.z};
    if (c && b && p.poligono && EscenarioDePoligono(p.poligono) == b->escenario &&
        !TestAnguloVentana(b, punto, tolerancia))
        c->GirarHaciaPos(p);
}

void LanzamientoNotifica(Bicho* lanzador, Bicho* objeto, const PosMundo& p) {
    // The record lives on this stack frame, so the address passed with the event is good only
    // during the call.
    RegistroLanzamiento r;
    r.lanzador = lanzador;
    r.objetivo = nullptr;
    r.pos[0] = p.x, r.pos[1] = p.y, r.pos[2] = p.z;
    r.poligono = p.poligono;
    objeto->NotifyEvento(kEventoLanzado, reinterpret_cast<intptr_t>(&r));
}

int AULanzarTabaco::Init(NodoMsb* definicion) {
    estado = REPOSO;
    posObjetivo = PosMundo{};
    soltado = 0;
    IdAnim(LANZAR);
    return AccionUsuario::Init(definicion);
}

int32_t AULanzarTabaco::GetAnimLanzar() const {
    return IdAnim(bicho && bicho->tipoMotor == kFisicoAgachado ? LANZAR_EN_TIERRA : LANZAR);
}

bool AULanzarTabaco::OnEvento(const Orden& o) {
    if (o.tipo != kOrdenLanzar) return false;
    // A second order during a throw is taken but changes nothing: the first target stands and the
    // animation is not restarted.
    if (estado == LANZANDO || !bicho || !compor) return true;
    if (!bicho->HasContenidoTipo(TPB_TABACO)) {
        MarcaOrdenRechazada(bicho, 3);
        return true;
    }
    MarcaOrdenAceptada(bicho, 2);
    FindContenidoMarca(bicho, TPB_TABACO, 1);
    posObjetivo = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    soltado = 0;
    const int32_t a = GetAnimLanzar();
    compor->StartAnim(a);
    // At a window the dummy has to play the throw as well as the character.
    if (bicho->ventana && bicho->dummy) bicho->dummy->SetAnimacion(a, -1.0f);
    LanzamientoGira(compor, bicho, posObjetivo, kToleranciaGiro);
    estado = LANZANDO;
    return true;
}

int AULanzarTabaco::Update() {
    LimpiaMarca();
    if (!bicho || !compor) return 0;
    if (estado == MIRANDO) {
        if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
        return 0;
    }
    if (estado != LANZANDO) return 0;
    const int32_t a = GetAnimLanzar();
    if (!soltado) {
        if (!LanzamientoEnSuelta(compor, bicho, a)) return 0;
        // The cigarettes may have left the backpack since the order was accepted; the action then
        // ends with nothing thrown.
        if (bicho->HasContenidoTipo(TPB_TABACO))
            Suelta();
        else
            Terminar(TERMINA_PROPIA);
        return 0;
    }
    // Reached one tick after the release at the earliest, because the branch above returns. The
    // action stays in LANZANDO until the arm movement is over.
    if (!LanzamientoAcabado(compor, bicho, a)) return 0;
    MarcaObjetivo(bicho, 4);
    if (!bicho->ventana || !bicho->dummy) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    bicho->dummy->SetAnimacion(IdAnim(MIRAR_VENTANA), -1.0f);
    estado = MIRANDO;
    return 0;
}

void AULanzarTabaco::Suelta() {
    Bicho* p = bicho ? bicho->FindContenidoTipo(TPB_TABACO) : nullptr;
    if (compor) compor->SetAccionEnCurso(1);
    if (!p) return;
    Bicho* paquete = p;
    // From a stack of 5 one pack is split off and 4 stay; a stack of 1, or one with no type data,
    // is thrown as it is.
    if (p->datosTipo && p->datosTipo->palabras[1] > 1) {
        // One pack off the stack goes into the backpack and is thrown from there.
        Bicho* separado = SeparaTabaco(p);
        if (separado && bicho->AddContenido(separado, 1, -1, -1) == 0) paquete = separado;
    }
    FindContenidoMarca(bicho, TPB_TABACO, 0);
    const float pos[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
    bicho->DropContenidoEn(paquete, pos, posObjetivo.poligono, EscenarioDePoligono(posObjetivo.poligono));
    paquete->SetVisible(false);
    LanzamientoNotifica(bicho, paquete, posObjetivo);
    // From here on neither Update nor Terminar will release a second pack.
    soltado = 1;
}

// Ends the throw from any state. The state and the target are cleared last, because the late
// release tests estado and Suelta reads posObjetivo.
void AULanzarTabaco::Terminar(int32_t razon) {
    if (compor) compor->StopAnim();
    // A throw ended before its release still goes.
    if (bicho && compor && !soltado && posObjetivo.poligono && estado == LANZANDO &&
        bicho->HasContenidoTipo(TPB_TABACO)) {
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimLanzar());
        Suelta();
    }
    // A crouched character does not get its action in course set back to 0 here.
    if (bicho && compor && bicho->tipoMotor != kFisicoAgachado) compor->SetAccionEnCurso(0);
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    estado = REPOSO;
    posObjetivo = PosMundo{};
    soltado = 0;
}

void AULanzarTabaco::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    Bicho* p = bicho ? bicho->FindContenidoTipo(TPB_TABACO) : nullptr;
    // With no cigarettes held, both words stay as the base call left them.
    if (!p) return;
    e.SetPalabra(kPalabraCuenta, p->datosTipo ? uint32_t(p->datosTipo->palabras[1]) : 0u);
    e.SetPalabra(kPalabraBit, e.GetPalabra(kPalabraBit) | kBitTabaco);
}

int AULanzarTabaco::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = REPOSO;
        posObjetivo = PosMundo{};
        soltado = 0;
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    int32_t e = estado;
    PosMundo pos = posObjetivo;
    uint8_t suelto = soltado;
    s->SerializaInt32(grabar, e);
    int fallo = SerializaPosMundo(grabar, pos, s);
    // The released byte is read only after a good point; any failure leads to the same clean-up
    // below.
    if (!fallo) s->SerializaUint8(grabar, suelto);
    if (fallo || s->HayError() || (e != REPOSO && e != LANZANDO && e != MIRANDO) || suelto > 1) {
        if (!grabar) {
            Release();
            estado = REPOSO;
            posObjetivo = PosMundo{};
            soltado = 0;
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    posObjetivo = pos;
    soltado = suelto;
    return 0;
}
