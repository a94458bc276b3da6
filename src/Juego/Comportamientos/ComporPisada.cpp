// The footprint's life: registered on its first tick, removed when its ticks run out.
#include "Juego/Comportamientos/ComporPisada.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Keeps one record as the source and copies its owner, ticks and number into the entity's type
// data through Publica, so code that changes the record publishes afterwards. Both Init forms
// clear, run the base Init, fill the record and publish. Update then lists the entity once, counts
// its ticks down and asks the world to remove it.
void ComporPisada::LiberaPropia() {
    registro = RegistroPisada{};
    registrada = 0;
    Publica();
}

void ComporPisada::Publica() {
    datosPisada.propietario = registro.dueno;
    datosPisada.palabras[1] = registro.ticks;
    datosPisada.palabras[2] = registro.numero;
}

int ComporPisada::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (parametros) {
        char nombre[kLargoDueno] = {};
        parametros->GetCadenaTag("DUENOPISADA", nombre, kLargoDueno, "");
        // Without a name or a world the footprint simply has no owner.
        registro.dueno = nombre[0] && g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
        registro.ticks = parametros->GetIntTag("TIEMPOVIDA", 0);
        registro.angulo = parametros->GetFloatTag("ANGULO", 0);
    }
    Publica();
    return 0;
}

int ComporPisada::InitRegistro(const RegistroPisada& r) {
    LiberaPropia();
    if (int e = ComporMarco::Init(nullptr)) return e;
    registro = r;
    Publica();
    return 0;
}

int ComporPisada::SetBicho(Bicho* dueno) {
    ComporMarco::SetBicho(dueno);
    if (!dueno) return 0;
    dueno->tipo = GetTipoDueno();
    dueno->datosTipo = &datosPisada;
    dueno->flagsControl2 |= kBitPisada;
    dueno->tipoMotor = kTipoMotorPisada;
    return 0;
}

void ComporPisada::QuitaBicho() {
    if (bicho) {
        // Type data that no longer points at this record is left alone.
        if (bicho->datosTipo == &datosPisada) {
            bicho->datosTipo = nullptr;
            bicho->tipo = 0;
        }
        bicho->flagsControl2 &= ~kBitPisada;
    }
    registro.dueno = nullptr;
    Publica();
    ComporMarco::QuitaBicho();
}

void ComporPisada::Update() {
    if (!activo || !bicho || !g_Mundo) return;
    if (!registrada) {
        g_Mundo->AddBichoAListas(bicho, LISTA_VISI);
        registrada = 1;
    }
    // A life of 3 asks for removal on the third Update; a life of 0 asks on the first, just after
    // listing.
    if (registro.ticks > 0) registro.ticks--;
    if (registro.ticks <= 0) g_Mundo->AddBichoABorrar(bicho);
    Publica();
}

bool ComporPisada::SerializaItems(int grabar, StreamGrabacion* s) {
    if (SerializaRefBicho(grabar, registro.dueno, s)) return false;
    s->SerializaFloat(grabar, registro.angulo);
    s->SerializaInt32(grabar, registro.ticks);
    s->SerializaInt32(grabar, registro.numero);
    s->SerializaUint8(grabar, registrada);
    // A loaded registered byte above 1 rejects the record before it is published.
    if (s->HayError() || registrada > 1) return false;
    if (!grabar) Publica();
    return true;
}
