// The crewed tank's hatch: linking to the tank, putting a character out beside the tank's handling
// point with the climbing-out animation and the lid, and the saved block.
#include "Juego/Comportamientos/ComporEscotilla.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Moves a character from inside a vehicle to a point on its outside and follows the climb until it
// ends. Init stores the vehicle's name, the first active Update turns it into a pointer, and from
// then on an exit request runs Sal, which places the character and starts the animation and the
// lid ramp. Update then counts the frames down and Fin tells the character it is out. The state
// field gates each step, so only one character can be climbing out at a time. The animation id is
// looked up once and kept for the whole run.
int32_t AnimSalirES() {
    static const int32_t id = FindIdAnimacion("SALIR_DE_TANKE");
    return id;
}

} // namespace

ComporEscotilla::~ComporEscotilla() { DestroyBase(); }

void ComporEscotilla::Libera() { Compor::Libera(); }

void ComporEscotilla::Limpia() {
    std::memset(token, 0, sizeof token);
    tanque = saliendo = nullptr;
    estado = SIN_TANQUE, cuenta = 0;
    rampa = RampaTapa{};
}

int ComporEscotilla::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (int r = Compor::Init(p)) return r;
    if (p) p->GetCadenaTag("VEHICULO_DUENO", token, kLongToken, "");
    token[kLongToken - 1] = 0;
    // Only the name is kept here; the search waits for Update. Without a name the hatch has no
    // vehicle and refuses exit requests.
    estado = token[0] ? SIN_ENLAZAR : SIN_TANQUE;
    return 0;
}

int ComporEscotilla::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo, dueno->datosTipo = nullptr;
    dueno->flagsA |= kBitEscotilla;
    return 0;
}

void ComporEscotilla::QuitaBicho() { Compor::QuitaBicho(); }

// Needs a linked tank, which Mensaje checks before calling.
int32_t ComporEscotilla::Sal(Bicho* b) {
    estado = SALIENDO;
    saliendo = b;
    cuenta = 0;
    // The tank's first handling point, turned by its heading.
    float local[3] = {};
    // Without a valid handling point the offset stays zero, and the character is placed at the
    // tank's own position.
    if (const TipoAproximacion* a = tanque->aproximacion; a && a->valido && !a->puntos.empty())
        std::memcpy(local, a->puntos.front().pos, sizeof local);
    // Half a turn is 2^31, so a heading of 0x40000000 is 90 degrees and turns a local point (100,
    // 0) into (0, 100).
    const double rad = double(tanque->angulo) * M_PI / 2147483648.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const float p[3] = {float(local[0] * c - local[1] * s) + tanque->pos[0],
                        float(local[0] * s + local[1] * c) + tanque->pos[1], local[2] + tanque->pos[2]};
    // Facing the tank's centre.
    const double hacia = std::atan2(double(tanque->pos[1]) - p[1], double(tanque->pos[0]) - p[0]);
    // The signed 64-bit step lets negative angles wrap into the unsigned range.
    const uint32_t angulo = uint32_t(int64_t(hacia * 2147483648.0 / M_PI));
    Sector* sec = g_Mundo && tanque->escenario >= 0 ? g_Mundo->GetSector(uint32_t(tanque->escenario)) : nullptr;
    PoligonoSuelo* pol = sec ? sec->FindPoligono(p[0], p[1]) : nullptr;
    if (!b->Teleporta(p, angulo, tanque->escenario, pol, 0)) return 1;
    EnfocaBichoVista(b);
    const int32_t anim = AnimSalirES();
    // Without the animation the count stays 0, and the next Update finishes the exit at once.
    if (anim >= 0 && b->HasAnimacion(anim)) {
        cuenta = b->GetFramesAnimacion(anim);
        b->SetAnimacion(anim, -1.0f, 1.0f);
        rampa.Prepara(b, anim);
    }
    return 0;
}

void ComporEscotilla::Fin() {
    rampa.Para(tanque);
    if (saliendo) {
        saliendo->ResetAnimacion();
        // The state is still SALIENDO during this call, so an exit request sent from its handler
        // is refused.
        saliendo->NotifyEvento(EV_FUERA, 0);
    }
    saliendo = nullptr;
    estado = LISTO;
}

void ComporEscotilla::Update() {
    if (!activo || !bicho) return;
    if (estado == SIN_ENLAZAR) {
        tanque = g_Mundo ? g_Mundo->FindBicho(token) : nullptr;
        // The search is made once: if the name is not found, the state becomes SIN_TANQUE and
        // Update does not try again.
        estado = tanque ? LISTO : SIN_TANQUE;
        return;
    }
    if (estado != SALIENDO) return;
    // The test comes before the decrement, so a 3-frame animation counts down over three updates
    // and ends on the fourth.
    if (cuenta <= 0) Fin();
    cuenta--;
    if (rampa.activa) rampa.Paso(tanque);
}

void ComporEscotilla::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho || evento != EV_SAL) return;
    auto* pet = reinterpret_cast<PeticionInterior*>(parametro);
    if (!pet) return;
    // The answer is 0 only when Sal placed the character; a busy or unlinked hatch, or a request
    // without a character, gets 1.
    pet->respuesta = estado == LISTO && tanque && pet->bicho ? Sal(pet->bicho) : 1;
}

int ComporEscotilla::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    s->Serializa(grabar, token, kLongToken);
    // The name is later searched as a C string, so a terminator is forced whatever the stream
    // held.
    token[kLongToken - 1] = 0;
    bool ok = SerializaRefBicho(grabar, tanque, s) == 0 && SerializaRefBicho(grabar, saliendo, s) == 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaUint8(grabar, rampa.activa);
    s->SerializaFloat(grabar, rampa.valor);
    s->SerializaInt32(grabar, rampa.contador);
    for (int32_t* f : {&rampa.finAbre, &rampa.finAbierta, &rampa.finCierra}) s->SerializaInt32(grabar, *f);
    s->SerializaFloat(grabar, rampa.pasoAbre);
    s->SerializaFloat(grabar, rampa.pasoCierra);
    // The state drives Update and Mensaje, so a value outside 0 to 3 rejects the block.
    ok = ok && !s->HayError() && estado >= LISTO && estado <= SALIENDO;
    // Linked states need their tank.
    ok = ok && (estado == SIN_ENLAZAR || estado == SIN_TANQUE || tanque);
    if (!ok) {
        Libera();
        ClearBicho();
        return 1;
    }
    return 0;
}
