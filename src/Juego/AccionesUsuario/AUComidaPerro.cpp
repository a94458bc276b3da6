// Throwing dog food: the order, the release and the saved block.
#include "Juego/AccionesUsuario/AUComidaPerro.h"

#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs a throw of dog food as a small state machine. OnEvento finds the item, stores the point and
// starts the animation and the turn. Update then waits for the release moment, when Suelta puts
// the item down, and afterwards for the end of the animation. Terminar closes the throw and may
// still do the drop itself before Limpia resets the fields. The soltado byte ties these steps
// together: it tells Update which of the two waits it is in and keeps Terminar from dropping
// twice.
constexpr uint32_t kFisicoAgachadoComida = 11;

int32_t IdAnimComida(bool enTierra) {
    static const int32_t ids[2] = {FindIdAnimacion("LANZAR_OBJETO"), FindIdAnimacion("LANZAR_OBJETO_EN_TIERRA")};
    return ids[enTierra ? 1 : 0];
}

} // namespace

void AUComidaPerro::Limpia() {
    estado = REPOSO;
    posObjetivo = PosMundo{};
    soltado = narcotizada = 0;
    objetoNarcotizado = nullptr;
}

int AUComidaPerro::Init(NodoMsb* definicion) {
    Limpia();
    // The result is unused; the call makes the static id table fill here instead of during the
    // first throw.
    IdAnimComida(false);
    return AccionUsuario::Init(definicion);
}

int32_t AUComidaPerro::GetAnimLanzar() const {
    return IdAnimComida(bicho && bicho->tipoMotor == kFisicoAgachadoComida);
}

Bicho* AUComidaPerro::GetObjeto() const {
    if (!bicho) return nullptr;
    // Plain food is looked up again by type, so whichever plain item is held will do. The drugged
    // item was fixed by the order, so its pointer counts only while the contents still list it.
    if (!narcotizada) return bicho->FindContenidoTipo(TPB_COMIDA_PERRO);
    return objetoNarcotizado && bicho->contenido && bicho->contenido->FindEntrada(objetoNarcotizado) ? objetoNarcotizado
                                                                                                     : nullptr;
}

bool AUComidaPerro::OnEvento(const Orden& o) {
    if (o.tipo != V_LANZARCOMIDAPERRO && o.tipo != V_LANZARCOMIDAPERRO_NARCOTIZADA) return false;
    if (estado == LANZANDO || !bicho || !compor) return true;
    const bool drogada = o.tipo == V_LANZARCOMIDAPERRO_NARCOTIZADA;
    Bicho* objeto = bicho->FindContenidoTipo(drogada ? TPB_COMIDA_PERRO_NARCOTIZADA : TPB_COMIDA_PERRO);
    if (!objeto) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return true;
    }
    MarcaOrdenAceptada(bicho, 2);
    narcotizada = drogada ? 1 : 0;
    objetoNarcotizado = drogada ? objeto : nullptr;
    MarcaContenido(bicho, objeto, 1);
    posObjetivo = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    soltado = 0;
    const int32_t a = GetAnimLanzar();
    compor->StartAnim(a);
    if (bicho->ventana && bicho->dummy) bicho->dummy->SetAnimacion(a, -1.0f);
    LanzamientoGira(compor, bicho, posObjetivo, kToleranciaGiro);
    estado = LANZANDO;
    return true;
}

int AUComidaPerro::Update() {
    LimpiaMarca();
    if (!bicho || !compor || estado != LANZANDO) return 0;
    const int32_t a = GetAnimLanzar();
    if (!soltado) {
        if (!LanzamientoEnSuelta(compor, bicho, a)) return 0;
        // The item can be lost between the order and the release; the throw then ends with nothing
        // dropped.
        if (GetObjeto())
            Suelta();
        else
            Terminar(TERMINA_PROPIA);
        return 0;
    }
    if (!LanzamientoAcabado(compor, bicho, a)) return 0;
    MarcaObjetivo(bicho, 4);
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUComidaPerro::Suelta() {
    Bicho* objeto = GetObjeto();
    if (!objeto) return;
    MarcaContenido(bicho, objeto, 0);
    const float pos[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
    bicho->DropContenidoEn(objeto, pos, posObjetivo.poligono, bicho->escenario);
    LanzamientoNotifica(bicho, objeto, posObjetivo);
    soltado = 1;
}

void AUComidaPerro::Terminar(int32_t) {
    if (compor) compor->StopAnim();
    // Only a throw interrupted before its release gets through. A refused order arrives in REPOSO,
    // a finished throw has soltado at 1, and a lost item makes GetObjeto null.
    if (bicho && compor && !soltado && posObjetivo.poligono && estado == LANZANDO && GetObjeto()) {
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimLanzar());
        Suelta();
    }
    if (bicho && compor && bicho->tipoMotor != kFisicoAgachadoComida) compor->SetAccionEnCurso(0);
    // Comes last, because the drop above still reads the state, the point and the item.
    Limpia();
}

void AUComidaPerro::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho) return;
    uint32_t bits = 0;
    if (bicho->HasContenidoTipo(TPB_COMIDA_PERRO)) bits |= kBitComida;
    if (bicho->HasContenidoTipo(TPB_COMIDA_PERRO_NARCOTIZADA)) bits |= kBitComidaNarcotizada;
    if (bits) e.SetPalabra(kPalabraBits, e.GetPalabra(kPalabraBits) | bits);
}

int AUComidaPerro::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has only its base fields in the stream, so saving and loading
    // both stop here.
    if (!cargada) return 0;
    // Values pass through locals, so a load changes the members only after every check has passed.
    int32_t e = estado;
    PosMundo pos = posObjetivo;
    uint8_t suelto = soltado, drogada = narcotizada;
    Bicho* objeto = objetoNarcotizado;
    s->SerializaInt32(grabar, e);
    int fallo = SerializaPosMundo(grabar, pos, s);
    if (!fallo) {
        s->SerializaUint8(grabar, suelto);
        s->SerializaUint8(grabar, drogada);
        fallo = SerializaRefBichoExistente(grabar, objeto, s);
    }
    // The states are 0 and 2, so a 1 read from the stream is refused too. A failed save also
    // returns 1 but leaves the running throw alone.
    if (fallo || s->HayError() || (e != REPOSO && e != LANZANDO) || suelto > 1 || drogada > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    posObjetivo = pos;
    soltado = suelto;
    narcotizada = drogada;
    objetoNarcotizado = objeto;
    return 0;
}
