// Vertical aim and the character's operations that start, move and end it.
#include "Juego/Bichos/ApuntadoVertical.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

namespace {

// Blends an aiming animation with its up or down variant, according to how high the target stands
// from the owner's aiming height. Start records the owner, the target and the animations, and
// Update then picks the side and starts or adjusts the mix on the owner's animator. The Bicho
// methods own the object: they pause the ordinary animation when they create it, and resume it
// when the aim is ended or cannot start.
constexpr double kPi = 3.14159265358979323846;

float AlturaDe(const Bicho* b) { return b && b->volumen ? b->volumen->GetAltura() : 0.0f; }

} // namespace

// Either kind of a pair gives the same triple: 353 and 355 both yield 355, with 356 up and 357
// down. Other kinds leave the outputs untouched.
bool ApuntadoVertical::GetAnimaciones(int32_t tipo, int32_t& apuntar, int32_t& arriba, int32_t& abajo) {
    switch (tipo) {
        case 353:
        case 355: apuntar = 355; break;
        case 370:
        case 373: apuntar = 373; break;
        case 385:
        case 387: apuntar = 387; break;
        default: return false;
    }
    arriba = apuntar + 1;
    abajo = apuntar + 2;
    return true;
}

// Fields are filled before the checks, so a refused start leaves them set; both callers destroy
// the object on a nonzero result. The zero counter makes the next Update start a new mix.
int ApuntadoVertical::Start(Bicho* b, const float punto[3], int32_t tipo, bool esDirecto) {
    dueno = b;
    SetObjetivo(punto);
    directo = esDirecto ? 1 : 0;
    animApuntar = tipo;
    contador = 0;
    valido = 1;
    if (!b || !b->HasAnimacion(tipo)) return 1;
    if (!GetAnimaciones(tipo, animApuntar, animArriba, animAbajo)) return 1;
    return b->HasAnimacion(animArriba) && b->HasAnimacion(animAbajo) ? 0 : 1;
}

void ApuntadoVertical::SetObjetivo(const float punto[3]) {
    if (punto) objetivo[0] = punto[0], objetivo[1] = punto[1], objetivo[2] = punto[2];
}

// Measures from 82% of the owner's height and drops the sign, since Update chooses the side. The
// factors reach 1 at 60, 85 and 75 degrees: for 355, a 45 degree elevation gives 0.5 * 1.5 = 0.75.
float ApuntadoVertical::GetFraccionElevacion() const {
    if (!dueno) return 0;
    const double dz = (double(objetivo[2]) - dueno->pos[2]) - 0.82 * AlturaDe(dueno);
    const double dx = double(objetivo[0]) - dueno->pos[0], dy = double(objetivo[1]) - dueno->pos[1];
    // The added 0.1 keeps the division defined for a target straight above or below.
    const double d = std::sqrt(dx * dx + dy * dy) + 0.1;
    const double a = std::atan(std::fabs(dz) / d);
    // Through a binary angle, as the rest of the angles go.
    const int64_t binario = int64_t(a * 2147483648.0 / kPi);
    const float f = float(double(binario) * 180.0 / 2147483648.0 / 90.0);
    switch (animApuntar) {
        case 355: return std::min(f * 1.5f, 1.0f);
        case 373: return std::min(f * 1.0588236f, 1.0f);
        case 387: return std::min(f * 1.2f, 1.0f);
        default: return f;
    }
}

bool ApuntadoVertical::Update() {
    if (!dueno) return false;
    Animador* a = dueno->animador;
    const float f = GetFraccionElevacion();
    const int32_t n = a ? a->GetNumFramesActual() : 1;
    if (contador >= n) {
        contador = 0;
        ultimaFraccion = f;
    }
    const bool abajo = double(objetivo[2]) - dueno->pos[2] - 0.82 * AlturaDe(dueno) < 0;
    const int32_t lado = abajo ? animAbajo : animArriba;
    if (a && contador != 0 && a->GetEstadoActual() == lado) {
        a->SetValorSecuencia(f);
        // Frame 5 of 11 gives 5 / 10 = 0.5; a single frame would divide by zero.
        a->SetFraccion(n > 1 ? float(contador) / float(n - 1) : 0.0f);
    } else if (a) {
        // First frame, or the target crossed the aiming height: the mix starts again.
        const int32_t inicio = directo ? a->GetNumFrames(animApuntar) - 1 : contador;
        a->PlayMezcla(lado, animApuntar, f, float(inicio), true);
    }
    // A direct aim leaves its counter at 0, so each call replays the mix at the last frame until
    // EndApuntadoVertical.
    if (directo) return true;
    contador++;
    return contador < n;
}

int ApuntadoVertical::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Init();
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) return 1;
    if (!valido) return 0;
    if (SerializaRefBicho(grabar, dueno, s) || (!grabar && !dueno)) {
        valido = 0;
        return 1;
    }
    // Each flag here is followed by three padding bytes; sizes and order are the save layout and
    // must be the same for writing and reading.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, valido);
    s->Serializa(grabar, relleno, 3);
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    s->SerializaUint8(grabar, directo);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, animApuntar);
    s->SerializaInt32(grabar, animArriba);
    s->SerializaInt32(grabar, animAbajo);
    s->SerializaFloat(grabar, ultimaFraccion);
    s->SerializaInt32(grabar, contador);
    return s->HayError() ? 1 : 0;
}

void Bicho::StartApuntadoVertical(const float punto[3], int32_t clase) {
    EndApuntadoVertical();
    if (animador) animador->PausaAnimacion();
    apuntadoVertical = CreaObjeto<ApuntadoVertical>();
    if (!apuntadoVertical || apuntadoVertical->Start(this, punto, clase, false) != 0) EndApuntadoVertical();
}

// Reuses an existing object, so repeated calls move the held aim, whereas StartApuntadoVertical
// begins with a new one.
void Bicho::SetApuntadoVerticalDirecto(const float punto[3], int32_t clase) {
    if (!apuntadoVertical) apuntadoVertical = CreaObjeto<ApuntadoVertical>();
    if (animador) animador->PausaAnimacion();
    if (!apuntadoVertical || apuntadoVertical->Start(this, punto, clase, true) != 0) EndApuntadoVertical();
}

void Bicho::SetPuntoApuntadoVertical(const float punto[3]) {
    if (apuntadoVertical) apuntadoVertical->SetObjetivo(punto);
}

// Resumes the animator even without an aim, which covers a creation that failed after the pause.
void Bicho::EndApuntadoVertical() {
    if (apuntadoVertical) DestruyeObjeto(apuntadoVertical);
    if (animador) animador->ReanudaAnimacion();
}
