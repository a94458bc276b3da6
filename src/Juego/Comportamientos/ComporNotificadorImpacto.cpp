// The impact notifier.
#include "Juego/Comportamientos/ComporNotificadorImpacto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Relays an impact or use message to another entity found by name. Init turns the parameters into
// a target name and option bits, and SetBicho turns those bits into entity flags, so the options
// must be filled before the attach. Mensaje then needs just the name.
constexpr uint32_t kBitObjetivo = 0x2;
constexpr uint32_t kBitAcuchillable = 0x4;
constexpr uint32_t kBitAtenazable = 0x4000;

} // namespace

ComporNotificadorImpacto::~ComporNotificadorImpacto() { DestroyBase(); }

void ComporNotificadorImpacto::Limpia() {
    std::memset(nombre, 0, sizeof nombre);
    opciones = 0;
}

void ComporNotificadorImpacto::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporNotificadorImpacto::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    if (!parametros) return 0;
    parametros->GetCadenaTag("BICHO_A_NOTIFICAR", nombre, kLargoNombre, "");
    // The options add up as bits: BAJITO with ATENAZABLE gives 1 | 4 = 5, from which SetBicho sets
    // flagsA bits 0x2 and 0x4000 and motor type 11.
    if (parametros->GetBoolTag("BAJITO", false)) opciones |= kBajito;
    if (parametros->GetBoolTag("ACUCHILLABLE", false)) opciones |= kAcuchillable;
    if (parametros->GetBoolTag("ATENAZABLE", false)) opciones |= kAtenazable;
    return 0;
}

int ComporNotificadorImpacto::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_NOTIFICADOR_IMPACTO;
    dueno->flagsA |= kBitObjetivo;
    if (opciones & kBajito) dueno->tipoMotor = kTipoAgachado;
    if (opciones & kAcuchillable) dueno->flagsA |= kBitAcuchillable;
    if (opciones & kAtenazable) dueno->flagsA |= kBitAtenazable;
    return 0;
}

void ComporNotificadorImpacto::QuitaBicho() {
    // Clears the three bits whatever the options were, and before the base call, while the owner
    // pointer is still at hand.
    if (bicho) bicho->flagsA &= ~(kBitObjetivo | kBitAcuchillable | kBitAtenazable);
    Compor::QuitaBicho();
}

void ComporNotificadorImpacto::Mensaje(int32_t evento, intptr_t) {
    if (evento != MSG_IMPACTO && evento != MSG_USADO) return;
    if (!nombre[0] || !g_Mundo) return;
    // Looked up at each message, so no pointer to the target is kept; a name that finds nobody
    // drops the message.
    if (Bicho* b = g_Mundo->FindBicho(nombre)) b->NotifyEvento(kEventoNotificado, 0);
}

int ComporNotificadorImpacto::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->Serializa(grabar, nombre, kLargoNombre);
    s->SerializaInt32(grabar, opciones);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    // A loaded name may fill all 32 bytes, and the lookup needs a terminated string.
    nombre[kLargoNombre - 1] = 0;
    if (!grabar && bicho) bicho->tipo = TPB_NOTIFICADOR_IMPACTO;
    return 0;
}
