// The seats inside a crewed tank: linking, taking and leaving the seat, the common saved fields.
#include "Juego/Comportamientos/ComporAsientoInterior.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

// Runs the common life of a seat that belongs to a tank found by token. Update drives the state:
// SIN_ENLAZAR until the tank is linked, LIBRE while on offer, SENTANDOSE during the approach and
// the animation, OCUPADO once seated. Mensaje starts the boarding and frees the seat. Derived
// seats supply the key, type, offer bit, animation and character reference through virtuals, and
// add their own work in hooks called at the changes of state. After a load, PostCargaPartida must
// restore the pointers that are not in the stream.
ComporAsientoInterior::~ComporAsientoInterior() { DestroyBase(); }

void ComporAsientoInterior::Limpia() {
    tanque = sentado = nullptr;
    std::memset(token, 0, sizeof token);
    estado = SIN_ENLAZAR, aproximando = sacadoDeLista = 0, cuenta = 0;
    datos = nullptr;
}

int ComporAsientoInterior::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (int r = Compor::Init(p)) return r;
    if (p) p->GetCadenaTag(GetClaveToken(), token, kLongToken, "");
    // A token of 32 characters or more is cut to 31 plus the terminator. With a null description
    // it stays empty, and Enlaza then ends in SIN_TANQUE.
    token[kLongToken - 1] = 0;
    return 0;
}

void ComporAsientoInterior::Enlaza() {
    // No world, an empty token and an unknown name all give null. Update does nothing in
    // SIN_TANQUE, so the search is not repeated.
    tanque = g_Mundo && token[0] ? g_Mundo->FindBicho(token) : nullptr;
    if (!tanque) {
        estado = SIN_TANQUE;
        return;
    }
    // The tank publishes its record on its first tick: until then the seat waits.
    if (tanque->tipo != ComporInteriorVehiculo::kTipo || !tanque->datosTipo) return;
    datos = static_cast<DatosInteriorVehiculo*>(tanque->datosTipo);
    // The hook runs once datos is set, because derived seats copy from it, and before the seat is
    // offered.
    Enlazado();
    estado = LIBRE;
    bicho->flagsA |= GetBitOferta();
    bicho->tipo = GetTipo(), bicho->datosTipo = nullptr;
}

// Works in two phases: while aproximando is set it waits for the character's motor, afterwards it
// counts down the frames of the sitting animation.
void ComporAsientoInterior::Sentandose() {
    Bicho* b = sentado;
    if (!b) {
        estado = LIBRE;
        return;
    }
    if (aproximando) {
        // A character without a motor counts as arrived; states other than 2 and 3 keep it
        // waiting.
        const int32_t e = b->motor ? b->motor->GetEstado() : 2;
        if (e != 2 && e != 3) return;
        cuenta = 0;
        const int32_t anim = FindIdAnimacion(GetAnimSentar());
        if (anim >= 0 && b->HasAnimacion(anim)) {
            cuenta = b->GetFramesAnimacion(anim);
            b->SetAnimacion(anim, -1.0f, 1.0f);
            aproximando = 0;
            return;
        }
        // Without a usable animation there is nothing to count, so the character sits down in this
        // same tick.
        aproximando = 0;
        Sienta();
        return;
    }
    // With 3 frames the next three updates take cuenta from 3 to 0, and the fourth seats the
    // character.
    if (cuenta < 1) Sienta();
    cuenta--;
}

void ComporAsientoInterior::Sienta() {
    Bicho* b = sentado;
    b->NotifyEvento(EV_SENTADO, 0);
    b->Teleporta(bicho->pos, bicho->angulo, bicho->escenario, bicho->poligono, 0);
    estado = OCUPADO;
    bicho->flagsA &= ~GetBitOferta();
    // The derived seat chooses which member of Bicho is written, through a pointer to member.
    // Sentado comes last and finds state, position and reference already set.
    b->*GetRefAsiento() = bicho;
    Sentado();
}

void ComporAsientoInterior::Update() {
    if (!activo || !bicho) return;
    switch (estado) {
        case SIN_ENLAZAR: Enlaza(); return;
        case SENTANDOSE: Sentandose(); return;
        case OCUPADO: Ocupado(); return;
        default: return;
    }
}

void ComporAsientoInterior::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    if (evento == EV_SIENTA) {
        auto* pet = reinterpret_cast<PeticionInterior*>(parametro);
        if (!pet) return;
        // A request before the seat has linked to its tank is refused: nothing to drive yet.
        if (sentado || estado != LIBRE || !pet->bicho) {
            pet->respuesta = 1;
            return;
        }
        Bicho* b = pet->bicho;
        estado = SENTANDOSE;
        sentado = b;
        sacadoDeLista = 0;
        // sacadoDeLista records that this seat took the character out, as opposed to one that was
        // not in the list.
        if (g_Mundo && (b->listasMundo & kListaPersonajes)) {
            g_Mundo->QuitaBichoDeListas(b, kListaPersonajes);
            sacadoDeLista = 1;
        }
        aproximando = 1;
        OrientaMotorHacia(b, bicho);
        pet->respuesta = 0;
        return;
    }
    if (!tanque || !datos) return;
    if (evento == EV_LEVANTA) {
        // sentado is set as soon as boarding starts, so this also cancels an approach under way.
        if (!sentado) return;
        if (tanque->motor) tanque->motor->Stop();
        // Called while sentado and tanque are still set, so the derived seat can use both.
        Levantado();
        bicho->flagsA |= GetBitOferta();
        // Cleared only if it still names this seat, so a reference to another one survives.
        if (sentado->*GetRefAsiento() == bicho) sentado->*GetRefAsiento() = nullptr;
        sentado = nullptr;
        estado = LIBRE;
        return;
    }
    MensajePropio(evento, parametro);
}

void ComporAsientoInterior::PostCargaPartida() {
    // The record's address cannot be saved, so it is taken again from the tank; the type is
    // checked before the cast.
    datos = tanque && tanque->tipo == ComporInteriorVehiculo::kTipo
                ? static_cast<DatosInteriorVehiculo*>(tanque->datosTipo)
                : nullptr;
    if (datos) Enlazado();
    if (sentado && estado == OCUPADO) sentado->*GetRefAsiento() = bicho;
}

bool ComporAsientoInterior::SerializaComun(int grabar, StreamGrabacion* s) {
    bool ok = SerializaRefBicho(grabar, tanque, s) == 0 && SerializaRefBicho(grabar, sentado, s) == 0;
    if (!ok) return false;
    s->Serializa(grabar, token, kLongToken);
    token[kLongToken - 1] = 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, aproximando);
    s->SerializaUint8(grabar, sacadoDeLista);
    s->SerializaInt32(grabar, cuenta);
    // The two boarding states need a character: estado 4 with a null sentado is refused, estado 1
    // passes without one.
    return !s->HayError() && estado >= LIBRE && estado <= OCUPADO && (estado < SENTANDOSE || sentado);
}

int ComporAsientoInterior::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), LimpiaPropio(); })) return resultado;
    // Common fields come first, then the derived seat's; changing that order would break the
    // reading of existing saves.
    if (!SerializaComun(grabar, s) || !SerializaPropio(grabar, s)) {
        Libera();
        ClearBicho();
        return 1;
    }
    return 0;
}
