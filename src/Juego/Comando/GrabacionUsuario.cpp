// The player unit's saved form: its own fields, the interface record, the components with the
// records the unit keeps for the weapon in hand, the script executor and the parachute, the pending
// order, the actions by code and the current action.
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Bounds of the saved counts: a character reference takes at least its 4-byte length, an action
// its code and its loaded byte.
constexpr int32_t kMaxObjetosTrampa = 1 << 16;
constexpr int32_t kMaxAcciones = 1 << 16;
constexpr int32_t kBytesRefMinimos = 4;
constexpr int32_t kBytesAccionMinimos = 5;

// The write half of a pair told apart by argument count. Both copy four bytes with memcpy, so the
// offset needs no alignment and the bytes keep the machine's own order.
void Palabra(unsigned char* b, int32_t desplazamiento, int32_t v) { std::memcpy(b + desplazamiento, &v, 4); }
int32_t Palabra(const unsigned char* b, int32_t desplazamiento) {
    int32_t v = 0;
    std::memcpy(&v, b + desplazamiento, 4);
    return v;
}

// A presence word; on load a non-zero one creates the object with its constructor only.
template <class T> bool Presencia(int grabar, T*& objeto, StreamGrabacion* s) {
    // A zero word on load leaves objeto as it was, so an old object has to be gone before the
    // call. The result tells just whether the stream is sound; callers test the pointer afterwards
    // to know if there is content to save or load.
    uint32_t hay = grabar && objeto ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return false;
    if (!grabar && hay) {
        // An object already there is replaced, so it does not leak; deleting null does nothing.
        delete objeto;
        objeto = new T;
    }
    return true;
}

// Writes the count and then one reference per node, in list order. A load empties the list after
// the count has been accepted, so a refused count leaves the old entries in place.
int SerializaListaBichos(int grabar, ListaEnlazada<Bicho*>& lista, StreamGrabacion* s) {
    int32_t n = lista.GetNumElementos();
    if (!SerializaCuenta(grabar, s, n, kBytesRefMinimos, kMaxObjetosTrampa)) {
        // A count out of range is not itself a read error, so the stream is marked here unless it
        // already carries one.
        if (!s->HayError()) s->MarcaError("player unit: character list count out of range");
        return 1;
    }
    if (grabar) {
        for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            if (SerializaRefBicho(grabar, b, s)) return 1;
        }
        return 0;
    }
    lista.Vacia();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        // References that load as null are left out, so the list can end up shorter than the saved
        // count.
        if (b) lista.Add(b);
    }
    return 0;
}

// The executor's fields, then its instance. The unit is not saved: the load hands it back.
int SerializaEjecutor(int grabar, EjecutorScript& e, StreamGrabacion* s) {
    s->SerializaUint8(grabar, e.iniciado);
    s->SerializaInt32(grabar, e.estado);
    s->SerializaInt32(grabar, e.estadoSiguiente);
    s->SerializaInt32(grabar, e.estadoLogico);
    s->SerializaUint8(grabar, e.correr);
    s->SerializaInt32(grabar, e.ticksEspera);
    // The executor keeps its destination as three numbers and a polygon; they are gathered here so
    // that the shared position routine can handle them, and spread out again below.
    PosMundo destino{e.destino[0], e.destino[1], e.destino[2], e.poligonoDestino};
    if (s->HayError() || SerializaPosMundo(grabar, destino, s) || SerializaRefNombreLista(grabar, e.posPredef, s))
        return 1;
    e.destino[0] = destino.x, e.destino[1] = destino.y, e.destino[2] = destino.z;
    e.poligonoDestino = destino.poligono;
    s->SerializaUint32(grabar, e.angulo);
    if (SerializaPasoScript(e.resultado, grabar, s)) return 1;
    s->SerializaInt32(grabar, e.animacion);
    s->SerializaUint8(grabar, e.mantenerAnimacion);
    s->SerializaInt32(grabar, e.ticksAnimacion);
    s->SerializaUint8(grabar, e.esperaInfinita);
    // The route by its name in the mission's routes.
    char ruta[32] = {};
    // Copies at most 31 bytes, so the last byte of the zeroed buffer still ends the name.
    if (grabar && e.ruta) std::memcpy(ruta, e.ruta->nombre, sizeof(ruta) - 1);
    if (s->HayError() || SerializaNombre(grabar, ruta, s)) return 1;
    // An empty name, or a world without a mission, gives no route. The mission's routes have to be
    // in place before this load for the name to be found.
    if (!grabar) e.ruta = ruta[0] && g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(ruta) : nullptr;
    // The pole ENGANCHA_POSTE named, by its token.
    if (SerializaRefBicho(grabar, e.poste, s)) return 1;
    if (SerializaRefBicho(grabar, e.bicho, s)) return 1;
    s->SerializaUint8(grabar, e.hecho);
    s->SerializaUint8(grabar, e.controlableGuardado);
    // Eight bytes with the active flag in byte 0 and the flags in bytes 2 and 3; the others are
    // written as zero.
    unsigned char fantasma[8] = {};
    if (grabar) {
        fantasma[0] = e.fantasmaActivo;
        std::memcpy(fantasma + 2, &e.flagsFantasma, 2);
    }
    s->Serializa(grabar, fantasma, sizeof(fantasma));
    if (s->HayError()) return 1;
    if (!grabar) {
        e.fantasmaActivo = fantasma[0];
        std::memcpy(&e.flagsFantasma, fantasma + 2, 2);
    }
    return e.Serializa(grabar, s);
}

} // namespace

// Loading first strips the unit down, then reads the fields in the order a save writes them. Each
// group is followed by an error check, so a broken stream ends in falla before the next group is
// used. An inactive unit consists of its first record alone and returns 0 early.
int ComporUsuario::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // The character may still point at the record inside this unit. The link is cut while
        // bicho is still known, before ClearBicho, and a link to some other record is left alone.
        if (bicho && bicho->interfaz == &estadoInterfaz) bicho->interfaz = nullptr;
        LiberaComponentes();
        objetosTrampa.Vacia();
        ClearCampos();
        ClearBicho();
    }
    if (SerializaActivoYDueno(grabar, activo, bicho, s)) return 1;
    if (!activo) return 0;
    // Common exit for failures past the active check. A load may already have linked the character
    // to estadoInterfaz and created components, so both are undone; on a save it just returns 1.
    auto falla = [&] {
        if (!grabar) {
            if (bicho && bicho->interfaz == &estadoInterfaz) bicho->interfaz = nullptr;
            LiberaComponentes();
            Compor::Libera();
        }
        return 1;
    };
    s->SerializaUint32(grabar, flagsUnidad);
    s->SerializaInt32(grabar, estadoImpacto);
    s->SerializaFloat(grabar, alturaOjos);
    if (s->HayError() || estadoInterfaz.Serializa(grabar, s) || aleatorio.Serializa(grabar, s) ||
        SerializaListaBichos(grabar, objetosTrampa, s) || SerializaRefBicho(grabar, objetoUnico, s) ||
        SerializaComponentes(grabar, s))
        return falla();

    // The run from the idle interval to the ready weapon, with its padding zeroed.
    unsigned char bloque[50] = {};
    // Words sit at offsets 0, 4, 12, 16, 20, 24, 28 and 36, single bytes at 8 and 32, and ten
    // flags at 40 to 49. The load below must use the same offsets.
    if (grabar) {
        Palabra(bloque, 0, intervaloInquieto);
        Palabra(bloque, 4, contadorInquieto);
        bloque[8] = animInquieta;
        Palabra(bloque, 12, int32_t(eventoAlInteractuar));
        Palabra(bloque, 16, int32_t(eventoManejable));
        Palabra(bloque, 20, int32_t(eventoActivaRata));
        Palabra(bloque, 24, parpadeoTicks);
        Palabra(bloque, 28, parpadeoPasos);
        bloque[32] = parpadeoActivo;
        Palabra(bloque, 36, parpadeoAnim);
    }
    // The position in this array is the position in the save: saltaVallas is byte 40, rataActiva
    // byte 48, armaPreparada byte 49. Reordering it would mix up the flags of existing saves, and
    // a new flag needs a larger block and loop count.
    uint8_t* banderas[] = {&saltaVallas,      &saltaAcantilados, &esperaMotor,           &opcionModelo,
                           &empiezaTorturado, &empiezaAtado,     &empiezaNoSeleccionado, &empiezaInteractuable,
                           &rataActiva,       &armaPreparada};
    for (int i = 0; i < 10; i++)
        if (grabar) bloque[40 + i] = *banderas[i];
    s->Serializa(grabar, bloque, sizeof(bloque));
    if (s->HayError()) return falla();
    // The fields are assigned after the whole block has been read without error, so a short stream
    // does not leave zeros from the buffer in them.
    if (!grabar) {
        intervaloInquieto = Palabra(bloque, 0);
        contadorInquieto = Palabra(bloque, 4);
        animInquieta = bloque[8];
        eventoAlInteractuar = uint32_t(Palabra(bloque, 12));
        eventoManejable = uint32_t(Palabra(bloque, 16));
        eventoActivaRata = uint32_t(Palabra(bloque, 20));
        parpadeoTicks = Palabra(bloque, 24);
        parpadeoPasos = Palabra(bloque, 28);
        parpadeoActivo = bloque[32];
        parpadeoAnim = Palabra(bloque, 36);
        for (int i = 0; i < 10; i++) *banderas[i] = bloque[40 + i];
    }

    for (float* f : {&aire, &agarre, &agarreMax, &frio, &frioMax}) s->SerializaFloat(grabar, *f);
    s->SerializaInt32(grabar, contadorAgarre);
    if (s->HayError() || SerializaRefBicho(grabar, trajeActual, s) || SerializaRefBicho(grabar, soldadoDistraido, s) ||
        SerializaRefBicho(grabar, interrogado, s))
        return falla();
    s->SerializaInt32(grabar, estado);
    s->SerializaUint32(grabar, peso);
    s->SerializaInt32(grabar, zonaTraje);
    s->SerializaUint8(grabar, vestidoAlInicio);
    s->SerializaUint8(grabar, dramaActivo);
    s->SerializaInt32(grabar, dramaTicks);
    s->SerializaInt32(grabar, dramaEvento);
    // The parachute's content follows its presence word directly. With no parachute the pointer is
    // null and nothing more is read or written for it.
    if (s->HayError() || SerializaRefBicho(grabar, controlador, s) || !Presencia(grabar, paracaidas, s) ||
        (paracaidas && paracaidas->Serializa(grabar, s)))
        return falla();
    s->SerializaUint8(grabar, paracaidasActivo);
    s->SerializaInt32(grabar, animTraje);
    s->SerializaUint8(grabar, impactoEsteTick);
    s->SerializaInt32(grabar, codigoUltimaOrden);
    s->SerializaInt32(grabar, esperaImpacto);
    return s->HayError() ? falla() : 0;
}

// Handles each component as a presence word followed by its content, then the pending order and
// the actions. Pointers between these objects are not saved; they are joined at the end, once all
// of them exist.
int ComporUsuario::SerializaComponentes(int grabar, StreamGrabacion* s) {
    if (!Presencia(grabar, muerte, s) || (muerte && muerte->Serializa(grabar, s))) return 1;
    if (!Presencia(grabar, gestorMovimiento, s) || (gestorMovimiento && gestorMovimiento->Serializa(grabar, s)))
        return 1;
    if (!Presencia(grabar, reproductorAnim, s) || (reproductorAnim && reproductorAnim->Serializa(grabar, s))) return 1;
    if (!Presencia(grabar, armaEnMano, s) || (armaEnMano && armaEnMano->Serializa(grabar, s))) return 1;
    if (!Presencia(grabar, ejecutorScript, s) || (ejecutorScript && SerializaEjecutor(grabar, *ejecutorScript, s)))
        return 1;

    // The pending order: its type, then its parameters when the type has a layout (the layout's
    // own result does not count; a load it fails leaves no pending order).
    int32_t tipo = ordenPendiente.tipo;
    s->SerializaInt32(grabar, tipo);
    if (s->HayError()) return 1;
    SerializadorOrden f = nullptr;
    if (GetSerializadorOrden(tipo, f)) {
        // The order starts from its defaults with just the type set, so a parameter its layout
        // does not fill keeps its default value.
        if (!grabar) ordenPendiente = Orden{}, ordenPendiente.tipo = tipo;
        if (f(grabar, s, ordenPendiente) && !grabar) ordenPendiente = Orden{};
    } else if (!grabar) {
        // A type without a layout is saved as the type alone, so after a load such an order is
        // gone and the unit has none pending.
        ordenPendiente = Orden{};
    }
    // A layout's failure is tolerated, but a stream error is not: the reads that follow would
    // start at the wrong place.
    if (s->HayError()) return 1;

    int32_t n = acciones.GetNumElementos();
    if (!SerializaCuenta(grabar, s, n, kBytesAccionMinimos, kMaxAcciones)) {
        if (!s->HayError()) s->MarcaError("player unit: action count out of range");
        return 1;
    }
    if (grabar) {
        for (NodoLista* nodo = acciones.GetPrimerNodo(); nodo; nodo = acciones.GetSiguiente(nodo)) {
            AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(nodo);
            int32_t codigo = a->GetCodigo();
            s->SerializaInt32(grabar, codigo);
            if (s->HayError() || a->Serializa(grabar, s, this)) return 1;
        }
        // The current action is saved as a presence word and a code, not as a second copy, because
        // the object itself is already among the actions above.
        uint32_t hay = accionActual ? 1 : 0;
        s->SerializaUint32(grabar, hay);
        if (accionActual) {
            int32_t codigo = accionActual->GetCodigo();
            s->SerializaInt32(grabar, codigo);
        }
        if (s->HayError()) return 1;
    } else {
        for (int32_t i = 0; i < n; i++) {
            int32_t codigo = 0;
            s->SerializaInt32(grabar, codigo);
            if (s->HayError()) return 1;
            const char* nombre = GetNombreAccion(codigo);
            // The code leads to a name and the name to a new object from the registry. An unknown
            // code has to stop the load, since without the object there is no way to tell how many
            // bytes to skip.
            AccionUsuario* a = nombre && nombre[0] ? RegistroAU::Create(nombre) : nullptr;
            if (!a) {
                s->MarcaError("player unit: unknown action code");
                return 1;
            }
            // Until AddAccion accepts the action this loop is its owner, so it is destroyed here
            // on either failure.
            if (a->Serializa(grabar, s, this) || !AddAccion(a)) {
                RegistroAU::Destruye(a);
                return 1;
            }
        }
        uint32_t hay = 0;
        int32_t codigo = 0;
        s->SerializaUint32(grabar, hay);
        if (hay) s->SerializaInt32(grabar, codigo);
        if (s->HayError()) return 1;
        // Looks the code up among the actions just loaded, so accionActual points into the list
        // and owns nothing. Without a saved current action codigo stays 0 and the pointer becomes
        // null.
        accionActual = codigo ? FindAccion(codigo) : nullptr;
        // Muerte is loaded before the movement manager exists, so it can't receive the pointer
        // until both have been read.
        if (muerte) muerte->SetGestorMovimiento(gestorMovimiento);
        if (bicho) {
            // Gives the character back the links to the record and to personaje held in this unit;
            // falla cuts the interface link again if a later group fails.
            bicho->interfaz = &estadoInterfaz;
            bicho->personaje = &personaje;
        }
    }

    // The executor's content does not include the unit, so it is set from here; this also runs on
    // a save. A non-zero result from SetBicho makes the whole call fail.
    if (ejecutorScript) ejecutorScript->SetUnidad(this);
    if (ejecutorScript && ejecutorScript->SetBicho(bicho)) return 1;
    // Comes last so that the weapon finds the unit with its components, actions and character
    // links already in place.
    if (armaEnMano && !grabar) armaEnMano->PostLoad(this);
    return 0;
}
