// Boxes and safes: their records on the owner, their events and their saved blocks.
#include "Juego/Comportamientos/ComporCaja.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Keeps a carried box and a one-time safe in step with the records and flag bits on their
// entities. Init prepares the record, SetBicho marks the owner, and later events change record and
// flags together. The box finishes its work inside Mensaje. The safe marks itself open there,
// joins LISTA_EJEC and leaves the door animation to its next Update, which takes it off that list
// again.
ID_ANIMACION(BASE);
ID_ANIMACION(ABRIR_PUERTA);
// Looked up with the others at start-up; the carrier's actions play them.
[[maybe_unused]] ID_ANIMACION(LLEV_POR_COMANDO);
[[maybe_unused]] ID_ANIMACION(LLEV_POR_COMANDO_QUIETO);

} // namespace

void ComporCaja::LiberaPropia() {
    datosCaja = DatosCaja{};
    portador = nullptr;
}

int ComporCaja::Init(NodoMsb* p) {
    LiberaPropia();
    if (int r = ComporMarco::Init(p)) return r;
    // Set before the null test, so a box made without a description starts shut.
    datosCaja.cerrada = 1;
    if (!p) return 0;
    datosCaja.cerrada = p->GetBoolTag("CERRADA", true) ? 1 : 0;
    char evento[32] = {};
    p->GetCadenaTag("EVENTO_SELECCIONABLE", evento, sizeof evento, "");
    datosCaja.eventoSeleccionable = uint32_t(IdCuatroLetras(evento));
    return 0;
}

int ComporCaja::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->flagsB |= kCaja;
    if (!datosCaja.cerrada) dueno->flagsA |= kConContenido;
    dueno->SetPartesVisibles(true);
    return 0;
}

void ComporCaja::QuitaBicho() {
    if (bicho) {
        if (bicho->datosTipo == &datosCaja) bicho->tipo = 0;
        bicho->flagsB &= ~kCaja;
    }
    ComporMarco::QuitaBicho();
}

void ComporCaja::PostInit() {
    // Without a selectable event the box keeps the lists it is already in. With one, it leaves the
    // selection list here and MSG_EVENTO_MISION puts it back.
    if (!activo || !bicho || !datosCaja.eventoSeleccionable || !g_Mundo) return;
    if (g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(int32_t(datosCaja.eventoSeleccionable), bicho);
    g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
}

void ComporCaja::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case MSG_EVENTO_MISION:
            if (datosCaja.eventoSeleccionable && int32_t(parametro) == int32_t(datosCaja.eventoSeleccionable) &&
                g_Mundo)
                g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
            break;
        case MSG_CAJA_ABIERTA:
            datosCaja.cerrada = 0;
            bicho->flagsA |= kConContenido;
            break;
        case MSG_CARGA_COGIDA:
            // A second carrier is ignored until the box is put down, so portador keeps naming the
            // entity that the box was attached to.
            if (portador) break;
            portador = reinterpret_cast<Bicho*>(parametro);
            bicho->SetPartesVisibles(false);
            bicho->SetRemolcador(portador);
            break;
        case MSG_CARGA_DEJADA:
            if (!portador) break;
            portador = nullptr;
            bicho->SetRemolcador(nullptr);
            bicho->SetAnimacion(BASE, -1.0f, 1.0f);
            bicho->SetPartesVisibles(true);
            break;
        default: ComporMarco::Mensaje(evento, parametro);
    }
}

// The carrier travels as an entity reference because a raw pointer would mean nothing after a
// load. Saving and loading share these calls, so their order is the stored format.
bool ComporCaja::SerializaItems(int grabar, StreamGrabacion* s) {
    if (SerializaRefBicho(grabar, portador, s)) return false;
    s->SerializaUint8(grabar, datosCaja.cerrada);
    s->SerializaUint32(grabar, datosCaja.eventoSeleccionable);
    return !s->HayError();
}

void ComporCajaFuerte::LiberaPropia() {
    datosCajaFuerte = DatosCajaFuerte{};
    abriendo = 0;
}

int ComporCajaFuerte::Init(NodoMsb* p) {
    LiberaPropia();
    return ComporMarco::Init(p);
}

int ComporCajaFuerte::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datosCajaFuerte;
    dueno->flagsB |= kCerrada;
    dueno->SetPartesVisibles(true);
    return 0;
}

void ComporCajaFuerte::QuitaBicho() {
    if (bicho) {
        // The type is cleared only while datosTipo still points at this safe's record; a record
        // published by another behaviour stays in place.
        if (bicho->datosTipo == &datosCajaFuerte) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kCerrada;
    }
    ComporMarco::QuitaBicho();
}

void ComporCajaFuerte::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_USADO) return ComporMarco::Mensaje(evento, parametro);
    // An open safe ignores further use, which keeps the door animation to one play.
    if (!bicho || datosCajaFuerte.abierta) return;
    datosCajaFuerte.abierta = 1;
    abriendo = 1;
    bicho->flagsA |= kConContenido;
    bicho->flagsB &= ~kCerrada;
    // Its door swings on the next update, which only the per-tick list gives.
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
}

void ComporCajaFuerte::Update() {
    if (!bicho || !abriendo) return;
    bicho->SetPartesVisibles(false);
    bicho->SetAnimacion(ABRIR_PUERTA, -1.0f, 1.0f);
    bicho->flagsB &= ~kCerrada;
    abriendo = 0;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
}

bool ComporCajaFuerte::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, datosCajaFuerte.abierta);
    // Saved as well, so that an opening ordered but not yet played is kept across a load.
    s->SerializaUint8(grabar, abriendo);
    return !s->HayError();
}
