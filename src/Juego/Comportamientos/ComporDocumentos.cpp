// Documents and mission objects: their type codes and item data, the radio codes' event, the
// prison papers' kind, and carrying the treasures.
#include "Juego/Comportamientos/ComporDocumentos.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Looked up with the others at start-up; the carrying action plays the last two.
const int32_t kAnimBaseTesoro = FindIdAnimacion("BASE");
[[maybe_unused]] const int32_t kAnimLlevadoTesoro = FindIdAnimacion("LLEV_POR_COMANDO");
[[maybe_unused]] const int32_t kAnimLlevadoQuietoTesoro = FindIdAnimacion("LLEV_POR_COMANDO_QUIETO");

// A four-character id given as text in the description; 0 (none) when absent.
int32_t LeeIdDocumento(const NodoMsb* p, const char* tag, int32_t largo) {
    // The buffer holds kLargoEvento characters, 128, so largo must not be larger; the callers pass
    // 32 and 128.
    char texto[ComporDocsZezidiv::kLargoEvento] = {};
    if (p) p->GetCadenaTag(tag, texto, largo, "");
    return IdCuatroLetras(texto);
}

} // namespace

int ComporMapaInv::SetBicho(Bicho* dueno) {
    // Read before the base attaches and put back after it, so whatever type and item data the base
    // writes, the owner ends with those it came with. A refused attach returns before anything is
    // put back.
    const uint32_t tipo = dueno ? dueno->tipo : 0;
    DatosEspecificos* datos = dueno ? dueno->datosTipo : nullptr;
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (dueno) dueno->tipo = tipo, dueno->datosTipo = datos;
    return 0;
}

int ComporCodigosRadio::Init(NodoMsb* parametros) {
    // Cleared before the base runs, so an Init that fails leaves neither an old event nor a spent
    // lanzado behind.
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    evento = LeeIdDocumento(parametros, "EVENTO_CODIGOS", 32);
    return 0;
}

void ComporCodigosRadio::LiberaPropia() {
    lanzado = 0;
    evento = 0;
}

void ComporCodigosRadio::Mensaje(int32_t e, intptr_t parametro) {
    if (e != MSG_DESPUES_CAMBIO_MANOS) {
        ComporMarco::Mensaje(e, parametro);
        return;
    }
    if (lanzado || !bicho) return;
    // The new holder is read from the entity's container, not from the message, so the container
    // must be set before the message is sent. A change of hands to nobody or to another side
    // returns without using up the single launch.
    const Bicho* poseedor = bicho->contenedor;
    if (!poseedor || poseedor->bando != BANDO_ALIADO) return;
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
    // Set even when there is no mission to take the event, so it is not tried again at the next
    // change of hands.
    lanzado = 1;
}

bool ComporCodigosRadio::SerializaItems(int grabar, StreamGrabacion* s) {
    // A spare byte, the fired byte, two spare bytes, the event.
    uint8_t bytes[4] = {0, lanzado, 0, 0};
    s->Serializa(grabar, bytes, 4);
    s->SerializaInt32(grabar, evento);
    // Only byte 1 means anything on a load: the other three are written as 0 and ignored when
    // read. A fired byte above 1 then makes the load fail.
    if (!grabar) lanzado = bytes[1];
    return !s->HayError() && lanzado <= 1;
}

int32_t ComporDocsZezidiv::ClaseDeNombre(const char* nombre) {
    if (!nombre) return 0;
    if (std::strcmp(nombre, "CODEBOOK") == 0) return 1;
    if (std::strcmp(nombre, "DOCREF") == 0) return 2;
    if (std::strcmp(nombre, "DOCMAP") == 0) return 4;
    return 0;
}

const char* ComporDocsZezidiv::SecuenciaDeClase(int32_t clase) {
    switch (clase) {
        case 1: return "CODEBOOK";
        case 2: return "DOCREF";
        case 4: return "DOCMAP";
        default: return "";
    }
}

int ComporDocsZezidiv::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    char tipo[kLargoTipoDoc] = {};
    if (parametros) parametros->GetCadenaTag("TIPODOC", tipo, kLargoTipoDoc, "");
    // The text must match a known name exactly: "DOCREF" gives 2, while "docref" or a missing tag
    // gives 0.
    datosDoc.palabras[0] = ClaseDeNombre(tipo);
    datosDoc.palabras[1] = LeeIdDocumento(parametros, "EVENTO_A_LANZAR", kLargoEvento);
    return 0;
}

void ComporDocsZezidiv::LiberaPropia() { datosDoc.palabras[0] = datosDoc.palabras[1] = 0; }

int ComporDocsZezidiv::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    // The sequence follows the kind as it stands at this moment, so Init has to run before the
    // attach. An entity without a 2D animator is attached all the same.
    if (dueno && dueno->animador2d) dueno->animador2d->SetSecuencia(SecuenciaDeClase(GetClase()), 0);
    return 0;
}

bool ComporDocsZezidiv::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosDoc.palabras[0]);
    s->SerializaInt32(grabar, datosDoc.palabras[1]);
    const int32_t clase = datosDoc.palabras[0];
    // The kinds are not a plain range: 3 lies between valid values and is refused.
    return !s->HayError() && (clase == 0 || clase == 1 || clase == 2 || clase == 4);
}

int ComporChichinabo::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    // A missing description gives 0, which differs from the -1 of a trinket that has not been read
    // yet.
    datosChichinabo.palabras[0] = parametros ? parametros->GetIntTag("ID_CHICHINABO", 0) : 0;
    return 0;
}

bool ComporChichinabo::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosChichinabo.palabras[0]);
    return !s->HayError();
}

int ComporEspejo::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    // The duration comes from the global parameters and not from the entity's description; 100 is
    // used when there are none.
    datosEspejo.palabras[0] = g_ParametrosGlobales
                                  ? g_ParametrosGlobales->GetParametroInt("TICKS_DESLUMBRADO", kTicksPorDefecto)
                                  : kTicksPorDefecto;
    return 0;
}

bool ComporEspejo::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosEspejo.palabras[0]);
    return !s->HayError() && datosEspejo.palabras[0] >= 0;
}

void ComporTesoro::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    if (evento == MSG_CARGA_COGIDA) {
        // A second pick-up is ignored while someone carries the treasure, so the first carrier
        // keeps it until it is put down.
        if (portador) return;
        // The message carries the carrier's pointer as an integer. The treasure does not own the
        // carrier; it only remembers him to know that it is being carried.
        portador = reinterpret_cast<Bicho*>(parametro);
        bicho->SetPartesVisibles(false);
        bicho->SetRemolcador(portador);
    } else if (evento == MSG_CARGA_DEJADA) {
        // Without a carrier there is nothing to undo, so a stray message does not restart the base
        // pose.
        if (!portador) return;
        portador = nullptr;
        // The treasure is untied from the carrier and put in its base pose before its parts are
        // shown, so it does not appear in the pose it had before.
        bicho->SetRemolcador(nullptr);
        bicho->SetAnimacion(kAnimBaseTesoro, -1.0f, 1.0f);
        bicho->SetPartesVisibles(true);
    } else {
        ComporMarco::Mensaje(evento, parametro);
    }
}

bool ComporTesoro::SerializaItems(int grabar, StreamGrabacion* s) {
    return SerializaRefBicho(grabar, portador, s) == 0 && !s->HayError();
}

int ComporCajaDelOro::SetBicho(Bicho* dueno) {
    if (int r = ComporTesoro::SetBicho(dueno)) return r;
    if (dueno) dueno->SetPartesVisibles(true);
    return 0;
}
