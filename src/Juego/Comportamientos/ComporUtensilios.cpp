// The tools' counts and owner, and the leg-hold trap's catch.
#include "Juego/Comportamientos/ComporUtensilios.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the small state of the tools and gear: counts, a rag's rank, a backpack's owner and
// whether a trap is open. Init reads the map node, with defaults where a node or tag is absent,
// and SerializaItems refuses values out of range. The backpack resolves its owner later, in
// SetBicho, from the name Init kept. The trap is driven by messages instead: one opens it, a touch
// closes it and sends the hit.
constexpr int32_t kClaveCepo = IdCuatroLetras("CEPO");

} // namespace

int ComporPala::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    datosPala.palabras[0] = parametros ? parametros->GetIntTag("NUMDEUSOS", 3) : 3;
    return 0;
}

bool ComporPala::GetTextoInfo(char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return false;
    const int n = std::snprintf(texto, size_t(tamano), "%s%d", kColorInfo, datosPala.palabras[0]);
    // snprintf returns the length it wanted to write, so n equal to tamano already means the last
    // character was cut off.
    return n >= 0 && n < tamano;
}

bool ComporPala::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosPala.palabras[0]);
    return !s->HayError() && datosPala.palabras[0] >= 0;
}

int ComporTrapo::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    // Zeroed so that GetRango gets a terminated string even without a node.
    char tipo[kLargoTipo] = {};
    if (parametros) parametros->GetCadenaTag("TIPO_TRAPOS", tipo, kLargoTipo, "");
    datosTrapo.palabras[0] = parametros ? parametros->GetIntTag("NUMRETALES", 1000) : 1000;
    datosTrapo.palabras[1] = ComporTraje::GetRango(tipo);
    return 0;
}

bool ComporTrapo::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosTrapo.palabras[0]);
    s->SerializaInt32(grabar, datosTrapo.palabras[1]);
    return !s->HayError() && datosTrapo.palabras[0] >= 0 && datosTrapo.palabras[1] >= 0;
}

void ComporMochila::LiberaPropia() {
    datosMochila.palabras[0] = 0;
    std::memset(nombre, 0, sizeof nombre);
}

int ComporMochila::Init(NodoMsb* parametros) {
    // Runs before the base Init, so a failure there leaves no owner or name from an earlier use.
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (parametros)
        parametros->GetCadenaTag("PROPIETARIO", nombre, kLargoNombre, kSinPropietario);
    else
        std::snprintf(nombre, sizeof nombre, "%s", kSinPropietario);
    return 0;
}

int ComporMochila::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    const bool sinDueno = !nombre[0] || IgualTextoSinCaso(nombre, kSinPropietario);
    datosMochila.palabras[0] = sinDueno ? 0 : GetIndiceComandoToken(nombre);
    // A name the lookup answers with a negative index counts as nobody's, which also keeps the
    // value within what SerializaItems accepts.
    if (datosMochila.palabras[0] < 0) datosMochila.palabras[0] = 0;
    return 0;
}

void ComporMochila::QuitaBicho() {
    // The name stays, so a later SetBicho can resolve the owner again.
    datosMochila.palabras[0] = 0;
    ComporMarco::QuitaBicho();
}

bool ComporMochila::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosMochila.palabras[0]);
    s->Serializa(grabar, nombre, kLargoNombre);
    // A stored name may fill all 100 bytes; the last one is forced to zero so that
    // GetNombrePropietario returns a terminated string.
    if (!grabar) nombre[kLargoNombre - 1] = 0;
    return !s->HayError() && datosMochila.palabras[0] >= 0 && datosMochila.palabras[0] <= 11;
}

int ComporCepo::Init(NodoMsb* parametros) {
    // The trap starts shut and ignores touches until kArmar arrives.
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    PrecargaSonido(kClaveCepo);
    return 0;
}

void ComporCepo::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case kArmar:
            abierto = 1;
            if (bicho && bicho->animador2d) bicho->animador2d->SetSecuencia("ABIERTO", 0);
            return;
        case kTocado: {
            auto* quien = reinterpret_cast<Bicho*>(parametro);
            if (!abierto || !quien || !bicho || (quien->tipo != TPB_SOLDADO && quien->tipo != TPB_PATRULLERO)) return;
            // Shut before the victim is notified, so a further touch raised during the hit stops
            // at the test above.
            abierto = 0;
            if (bicho->animador2d) bicho->animador2d->SetSecuencia("CERRADO", 0);
            // Template and message live on this stack frame; the receiver must not keep pointers
            // to them.
            PlantillaOrden plantilla;
            plantilla.Set(kPlantillaCepo);
            MensajeImpacto m;
            m.tirador = bicho;
            m.plantilla = &plantilla;
            quien->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
            PlaySonidoEnPos(kClaveCepo, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario, nullptr,
                            kVolumen);
            return;
        }
        default: ComporMarco::Mensaje(evento, parametro); return;
    }
}

bool ComporCepo::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, abierto);
    return !s->HayError() && abierto <= 1;
}
