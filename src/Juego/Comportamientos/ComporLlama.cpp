// The flame-thrower's flame.
#include "Juego/Comportamientos/ComporLlama.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// The entity's position raised by its volume's height; a character at a window stands at the
// window's point.
PosGuardada PuntoAlcanceLlama(const Bicho* b) {
    PosGuardada r;
    if (b->ventana) {
        r = b->GetPosVentana();
    } else {
        std::memcpy(r.pos, b->pos, sizeof r.pos);
        r.poligono = b->poligono;
    }
    // pos[2] is the height: an entity at 10 with a volume 50 high is tested at 60, one without a
    // volume at 10.
    if (b->volumen) r.pos[2] += b->volumen->GetAltura();
    return r;
}

} // namespace

ComporLlama::~ComporLlama() { DestroyBase(); }

void ComporLlama::Libera() {
    origen = nullptr;
    Compor::Libera();
}

int ComporLlama::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    origen = nullptr;
    if (!parametros) return 0;
    char nombre[kLargoNombre] = {};
    parametros->GetCadenaTag("LANZALLAMAS_DUENO", nombre, kLargoNombre, "");
    // Without a name or a world origen stays null, and Mensaje then ignores each touch.
    if (nombre[0] && g_Mundo) origen = g_Mundo->FindBicho(nombre);
    return 0;
}

int ComporLlama::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    // Written only after the base has accepted the owner, so a refused attach leaves the entity's
    // type alone.
    dueno->tipo = TPB_LLAMA;
    dueno->datosTipo = nullptr;
    return 0;
}

void ComporLlama::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_TOCADO || !parametro || !origen) return;
    Bicho* tocado = reinterpret_cast<Bicho*>(parametro);
    // The carrier may run into his own flame; without this test he would burn himself.
    if (tocado == origen) return;
    const PosGuardada desde = PuntoAlcanceLlama(origen);
    const PosGuardada hasta = PuntoAlcanceLlama(tocado);
    // The line is tested in the sector of the carrier's floor polygon. With no polygon or no
    // sector there is nothing to test against, and the touch counts as a hit.
    Sector* sector = desde.poligono ? desde.poligono->GetSector() : nullptr;
    if (sector && !sector->TestTrayectoria(desde.pos, hasta.pos)) return;
    PlantillaOrden orden;
    orden.Set(kPlantillaFuego);
    // orden and m live on this stack and the message carries only an address, so a receiver must
    // copy what it wants to keep before NotifyEvento returns.
    MensajeImpacto m;
    m.tirador = origen;
    m.plantilla = &orden;
    // The impact reports the carrier's own position and polygon, not the raised or window point
    // used for the line test.
    std::memcpy(m.pos, origen->pos, sizeof m.pos);
    m.poligono = origen->poligono;
    tocado->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
}

int ComporLlama::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { origen = nullptr; })) return r;
    // A bad reference and a stream error share one exit, which also clears origen so that no
    // half-read carrier remains.
    if (SerializaRefBicho(grabar, origen, s) || s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}
