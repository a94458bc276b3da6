// The fire bottle's burning area.
#include "Juego/Comportamientos/ComporExplosionMolotov.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

// Keeps a burning area alive with two counters that run down together: the volume ticks decide how
// long a touch burns, and the longer of the two decides when the owner is removed. Init reads
// both, SetBicho marks the owner and starts the visible explosion, and Update ends it all. Libera
// zeroes the counters, so a released area burns nobody.
ComporExplosionMolotov::~ComporExplosionMolotov() { DestroyBase(); }

void ComporExplosionMolotov::Libera() {
    ticksVolumen = ticksAnimacion = 0;
    Compor::Libera();
}

int ComporExplosionMolotov::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    const ParametrosGlobales* p = g_ParametrosGlobales;
    ticksVolumen = p ? p->GetParametroInt("TICKS_EXPLOSION_MOLOTOV_VOLUMEN", 0) : 0;
    ticksAnimacion = p ? p->GetParametroInt("TICKS_EXPLOSION_MOLOTOV_ANIMACION", 0) : 0;
    return 0;
}

int ComporExplosionMolotov::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (r == 0 && dueno) {
        dueno->tipo = TPB_EXPLOSION_MOLOTOV;
        dueno->datosTipo = nullptr;
        dueno->flagsExtra |= kBitFuego;
    }
    // The effect goes at the entity passed in, or at the current owner when the argument is null.
    Bicho* b = dueno ? dueno : bicho;
    if (b && g_Mundo) g_Mundo->AddEfectoExplosion(b->pos, b->poligono, kTamanoEfecto);
    return r;
}

void ComporExplosionMolotov::QuitaBicho() {
    if (bicho) bicho->flagsExtra &= ~kBitFuego;
    Compor::QuitaBicho();
}

void ComporExplosionMolotov::Update() {
    if (ticksVolumen > 0) ticksVolumen--;
    if (ticksAnimacion > 0) ticksAnimacion--;
    // With 50 volume and 80 animation ticks, touches burn until update 50, while the fire bit and
    // the entity stay until update 80.
    if (ticksVolumen > 0 || ticksAnimacion > 0 || !bicho) return;
    bicho->flagsExtra &= ~kBitFuego;
    if (g_Mundo) g_Mundo->AddBichoABorrar(bicho);
}

void ComporExplosionMolotov::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_TOCADO || !parametro || ticksVolumen <= 0 || !bicho) return;
    // The order and the message live on this stack frame, so their pointers are good only during
    // the NotifyEvento call.
    PlantillaOrden orden;
    orden.Set(kPlantillaFuego);
    MensajeImpacto m;
    m.plantilla = &orden;
    std::memcpy(m.pos, bicho->pos, sizeof m.pos);
    m.poligono = bicho->poligono;
    reinterpret_cast<Bicho*>(parametro)->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
}

int ComporExplosionMolotov::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { ticksVolumen = ticksAnimacion = 0; })) return r;
    s->SerializaInt32(grabar, ticksVolumen);
    s->SerializaInt32(grabar, ticksAnimacion);
    if (s->HayError()) {
        // A failed stream leaves both counters at zero rather than half read.
        Libera();
        return 1;
    }
    if (!grabar && bicho) bicho->tipo = TPB_EXPLOSION_MOLOTOV;
    return 0;
}
