// The decoy's noise switched on and off, and the remote that passes the switch on.
#include "Juego/Comportamientos/ComporSenuelo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// One key serves the preload, the continuous noise and the loop, including the loop restarted
// after a load.
constexpr int32_t kClaveSenuelo = IdCuatroLetras("DECO");

} // namespace

int ComporSenuelo::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    PrecargaSonido(kClaveSenuelo);
    return 0;
}

void ComporSenuelo::LiberaPropia() {
    // The noise belongs to the world's noise list, which drops it with the world.
    ruido = nullptr;
    // The loop is only forgotten here, not stopped; stopping noise and loop together is the work
    // of CallaRuido.
    loop = 0;
    datosSenuelo.SetFlagA(0);
    datosSenuelo.SetFlagB(0);
    estado = CALLADO;
}

void ComporSenuelo::QuitaBicho() {
    // The type is cleared only while the entity's type data is still this object's, so a type set
    // along with other data is left alone.
    if (bicho && bicho->datosTipo == &datosSenuelo) bicho->tipo = 0;
    ComporMarco::QuitaBicho();
}

void ComporSenuelo::CallaRuido() {
    // Does nothing without a noise, which lets kCogido and kImpacto call it from any state.
    if (ruido) QuitaRuidoContinuoYLoop(ruido, loop);
    ruido = nullptr;
    loop = 0;
}

void ComporSenuelo::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case kEnciende:
            // Only a silent decoy starts, so a second kEnciende does not add another noise, and a
            // broken one stays silent.
            if (estado != CALLADO || !bicho) return;
            datosSenuelo.SetFlagB(1);
            estado = SONANDO;
            AddRuidoContinuoYLoop(kClaveSenuelo, ruido, loop, bicho->pos, bicho->poligono, bicho, kVolumen);
            return;
        case kApaga:
            if (estado != SONANDO) return;
            estado = CALLADO;
            datosSenuelo.SetFlagB(0);
            CallaRuido();
            return;
        case kCogido:
            // Picking the decoy up resets it from any state, broken included: flagA is cleared
            // too, and kEnciende works again.
            estado = CALLADO;
            datosSenuelo.SetFlagB(0);
            datosSenuelo.SetFlagA(0);
            CallaRuido();
            return;
        case kImpacto:
            if (IsRoto()) return;
            estado = ROTO;
            datosSenuelo.SetFlagA(1);
            datosSenuelo.SetFlagB(0);
            CallaRuido();
            return;
        default: ComporMarco::Mensaje(evento, parametro); return;
    }
}

bool ComporSenuelo::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, datosSenuelo.flagA);
    s->SerializaUint8(grabar, datosSenuelo.flagB);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, loop);
    if (s->HayError() || SerializaIndiceMundo(grabar, ruido, s)) return false;
    // A state out of range, or bytes that say otherwise, do not hold.
    if (estado < SONANDO || estado > ROTO || datosSenuelo.flagA > 1 || datosSenuelo.flagB > 1) return false;
    if (!grabar) {
        // The restored sounds hold the saved loop; a sounding decoy without it starts one.
        if (!ExisteSonidoLoop(loop)) loop = 0;
        // A loop that no longer exists was set to 0 just above, so this one test covers both a
        // lost loop and one that was not saved. Without a restored noise nothing is started.
        if (!loop && ruido && IsSonando() && bicho)
            loop = PlaySonidoLoopEnPosSimple(kClaveSenuelo, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]},
                                             bicho->escenario, kVolumen);
    }
    return true;
}

int ComporActivador::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (parametros)
        parametros->GetCadenaTag("TOKEN_SENUELO", tokenSenuelo, kLargoToken, "SENUELO");
    else
        std::strcpy(tokenSenuelo, "SENUELO");
    return 0;
}

// Keeps the pointer and its copy in datosActivador equal; changing senuelo directly would leave
// the copy behind.
void ComporActivador::SetSenuelo(Bicho* b) {
    senuelo = b;
    datosActivador.objeto = b;
}

void ComporActivador::PostInit() {
    // The decoy is found by name. With no world or an empty name it is null, and the switch events
    // then do nothing.
    SetSenuelo(g_Mundo && tokenSenuelo[0] ? g_Mundo->FindBicho(tokenSenuelo) : nullptr);
}

void ComporActivador::LiberaPropia() {
    SetSenuelo(nullptr);
    std::memset(tokenSenuelo, 0, sizeof tokenSenuelo);
}

void ComporActivador::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento == ComporSenuelo::kEnciende || evento == ComporSenuelo::kApaga) {
        // The switch events end here even without a decoy and do not reach the base. The decoy
        // gets 0 as its argument, not the sender's.
        if (senuelo) senuelo->NotifyEvento(evento, 0);
        return;
    }
    ComporMarco::Mensaje(evento, parametro);
}

bool ComporActivador::SerializaItems(int grabar, StreamGrabacion* s) {
    // Reading goes into a local, so senuelo and its copy change together, and only once the whole
    // read has succeeded.
    Bicho* b = senuelo;
    if (SerializaRefBicho(grabar, b, s)) return false;
    s->Serializa(grabar, tokenSenuelo, kLargoToken);
    if (s->HayError()) return false;
    if (!grabar) {
        tokenSenuelo[kLargoToken - 1] = 0;
        SetSenuelo(b);
    }
    return true;
}
