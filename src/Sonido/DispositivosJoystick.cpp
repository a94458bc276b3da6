// The PC joystick and the console pad.
#include "Sonido/DispositivosJoystick.h"

#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <algorithm>

namespace {

// Turns raw joystick readings into key codes and controller states, and posts the differences
// between two successive readings as events. Each Update reads the raw state through
// g_GestorDirectInput, converts it, compares it with the saved state and then saves the new one,
// from which IsBoton and GetEstado answer. Init clears hayAnterior_, so the first Update after it
// posts nothing and only sets the base for comparison. The PC device scales its axes with ranges
// from the mapping file, while the pad device chooses its buttons and direction sources by pad
// kind.
enum : uint32_t { DIR_ARRIBA = 1, DIR_DERECHA = 2, DIR_ABAJO = 4, DIR_IZQUIERDA = 8 };

// Only the eight exact multiples of 4500 give a direction: 4500 yields 1 | 2 = 3, and a value such
// as 4600 yields 0, the same as no direction.
uint32_t DireccionesHat(uint32_t centigrados) {
    switch (centigrados) {
        case 0: return DIR_ARRIBA;
        case 4500: return DIR_ARRIBA | DIR_DERECHA;
        case 9000: return DIR_DERECHA;
        case 13500: return DIR_DERECHA | DIR_ABAJO;
        case 18000: return DIR_ABAJO;
        case 22500: return DIR_ABAJO | DIR_IZQUIERDA;
        case 27000: return DIR_IZQUIERDA;
        case 31500: return DIR_IZQUIERDA | DIR_ARRIBA;
        default: return 0;
    }
}

// The key code of axis j's "up" (j 0-5 the axes, 6-7 the sliders; RY and RZ share the sliders').
uint32_t CodigoEje(int j) { return j < 6 ? JOY_EJE_0 + 2u * uint32_t(j) : JOY_SLIDER_0 + 2u * uint32_t(j - 6); }

// Posts only on a change, so a held button gives one event. Without an event manager the change is
// dropped for good, because the callers save the new state anyway.
void Posta(bool antes, bool ahora, uint32_t codigo) {
    if (antes == ahora || !g_GestorEventosInput) return;
    if (ahora)
        g_GestorEventosInput->AddEventoUsuario1(int32_t(codigo));
    else
        g_GestorEventosInput->AddEventoUsuario2(int32_t(codigo));
}

bool Boton(const EstadoJoystickCrudo& c, int n) { return c.botones[n] != 0; }

// The analog stick: below the centre scaled to 127, above it to 128.
int32_t EjeAnalogico(int32_t crudo, int32_t centro, float bajo, float alto) {
    int32_t d = crudo - centro;
    // Each side has its own scale because the centre need not lie halfway. With centre 32511 and
    // 29311 below it, raw 0 gives about -140.9, which the clamp brings to -127.
    float v = d < 0 ? float(d) * (127.0f / bajo) : float(d) * (128.0f / alto);
    v = std::clamp(v, -127.0f, 128.0f);
    return int32_t(v);
}

// Exact match against the listed angles, so a hat value between two sectors belongs to none.
bool EnSector(uint32_t hat, std::initializer_list<uint32_t> valores) {
    for (uint32_t v : valores)
        if (hat == v) return true;
    return false;
}

} // namespace

int CargaRangosJoystick(RangosJoystick& rangos) {
    // Reset first, so that every early or failed return leaves the defaults in place.
    rangos = RangosJoystick();
    // Always the default mapping of the data folder: the player's copy does not change them.
    DocumentoMsb* doc = g_ParserMsb ? g_ParserMsb->LoadFichero("DATA\\INTERFAZ\\MapeadoInput.msb", nullptr) : nullptr;
    if (!doc) return 1;
    const NodoMsb* raiz = doc->GetRaiz();
    const NodoMsb* r = raiz ? raiz->FindTag("RANGOS_JOYSTICK") : nullptr;
    int resultado = 1;
    // The values are positional: minimum, centre, maximum. Any other count leaves the defaults
    // untouched.
    if (r && r->GetNumElementos() == 3) {
        rangos.minimo = r->GetElemento(0)->GetInt();
        rangos.centro = r->GetElemento(1)->GetInt();
        rangos.maximo = r->GetElemento(2)->GetInt();
        resultado = 0;
    }
    // The integers are already copied out, so the document goes back whether or not the section
    // was good. A document can only have come from a live parser, hence no second null test.
    g_ParserMsb->FreeDocumento(doc);
    return resultado;
}

int DispositivoJoystickPC::Init() {
    hayAnterior_ = false;
    // Without the ranges of the mapping file the device works on the default ones.
    listo_ = CargaRangosJoystick(rangos_) == 0;
    iniciado_ = true;
    return 0;
}

EstadoJoystickPC DispositivoJoystickPC::Convierte(const EstadoJoystickCrudo* crudo) const {
    EstadoJoystickPC e;
    // The cleared state has no direction bits, whereas a real reading with an axis at 0 sets bit
    // 1. A failed read must therefore not go through the scaling below.
    if (!crudo) return e;
    for (int i = 0; i < 32; ++i) e.botones[i] = crudo->botones[i] ? 1 : 0;
    for (int i = 0; i < 4; ++i) e.hats[i] = DireccionesHat(crudo->hats[i]);
    double rango = double(rangos_.maximo) - double(rangos_.minimo);
    for (int i = 0; i < 8; ++i) {
        // A zero or reversed range gives 0 instead of dividing by it. Doubles keep the subtraction
        // from overflowing.
        double v = rango > 0.0 ? (double(crudo->ejes[i]) - double(rangos_.minimo)) / rango * 65535.0 : 0.0;
        e.ejes[i] = int32_t(std::clamp(v, 0.0, 65535.0));
        // Directions start in the outer quarters. With the default range, raw 32767 sets neither
        // bit and raw 60000 sets bit 4.
        if (e.ejes[i] < 0x3FFF) e.direcciones[i] |= 1;
        if (e.ejes[i] > 0xBFFF) e.direcciones[i] |= 4;
    }
    return e;
}

void DispositivoJoystickPC::PostCambios(const EstadoJoystickPC& antes, const EstadoJoystickPC& ahora) {
    for (int i = 0; i < 32; ++i) Posta(antes.botones[i] != 0, ahora.botones[i] != 0, JOY_BOTON_0 + uint32_t(i));
    // Hats: up, right, down, left.
    static constexpr struct {
        uint32_t bit;
        uint32_t desplazamiento;
    } kDirecciones[4] = {{DIR_ARRIBA, 0}, {DIR_DERECHA, 2}, {DIR_ABAJO, 1}, {DIR_IZQUIERDA, 3}};
    // The code offsets run up, down, right, left, unlike the order of the bits, which is why the
    // table pairs them. Right on hat 1 posts 65568 + 4 + 2 = 65574.
    for (int n = 0; n < 4; ++n)
        for (const auto& d : kDirecciones)
            Posta((antes.hats[n] & d.bit) != 0, (ahora.hats[n] & d.bit) != 0,
                  JOY_HAT_0 + 4u * uint32_t(n) + d.desplazamiento);
    // The low end of an axis posts its even code and the high end the next one: axis 1 past 0xBFFF
    // posts 65584 + 2 + 1 = 65587.
    for (int j = 0; j < 8; ++j) {
        Posta((antes.direcciones[j] & 1) != 0, (ahora.direcciones[j] & 1) != 0, CodigoEje(j));
        Posta((antes.direcciones[j] & 4) != 0, (ahora.direcciones[j] & 4) != 0, CodigoEje(j) + 1);
    }
}

void DispositivoJoystickPC::Update() {
    EstadoJoystickCrudo crudo;
    bool leido = g_GestorDirectInput && g_GestorDirectInput->LeeJoystick(crudo) == 0;
    EstadoJoystickPC nuevo = Convierte(leido ? &crudo : nullptr);
    // A failed read posts nothing, but its cleared state is still saved below, so IsBoton reports
    // everything released until a read succeeds again.
    if (leido && hayAnterior_) PostCambios(estadoAnterior_, nuevo);
    hayAnterior_ = true;
    estadoAnterior_ = nuevo;
}

bool DispositivoJoystickPC::IsBoton(uint32_t clave) const {
    const EstadoJoystickPC& e = estadoAnterior_;
    // The code ranges are consecutive and ascending, so after this check each test needs only the
    // upper limit of its range.
    if (clave < JOY_BOTON_0 || clave > JOY_ULTIMA) return false;
    if (clave < JOY_HAT_0) return e.botones[clave - JOY_BOTON_0] != 0;
    if (clave < JOY_EJE_0) {
        // Ordered by code offset, not by bit value. Code 65574 is 6 past JOY_HAT_0: hat 1, entry
        // 2, right.
        static constexpr uint32_t kBits[4] = {DIR_ARRIBA, DIR_ABAJO, DIR_DERECHA, DIR_IZQUIERDA};
        uint32_t n = (clave - JOY_HAT_0) / 4;
        return (e.hats[n] & kBits[(clave - JOY_HAT_0) % 4]) != 0;
    }
    // The parity also holds for the slider codes, since JOY_SLIDER_0 lies an even 8 codes after
    // JOY_EJE_0.
    uint32_t bit = (clave - JOY_EJE_0) % 2 == 0 ? 1u : 4u;
    if (clave < JOY_SLIDER_0) return (e.direcciones[(clave - JOY_EJE_0) / 2] & bit) != 0;
    // The slider codes are posted by a slider and by RY or RZ: held while either is.
    uint32_t n = (clave - JOY_SLIDER_0) / 2;
    // n is 0 or 1: slider 0 pairs with RY (entries 6 and 4), slider 1 with RZ (entries 7 and 5).
    return (e.direcciones[6 + n] & bit) != 0 || (e.direcciones[4 + n] & bit) != 0;
}

int DispositivoJoystickGamepad::Init() {
    hayAnterior_ = false;
    estadoAnterior_.Init();
    listo_ = true;
    iniciado_ = true;
    return 0;
}

// Null means no joystick is present; a pad that is present but failed its last read still gives a
// state, the default one. The pointer is to the member that the next Update overwrites.
const EstadoMando* DispositivoJoystickGamepad::GetEstado() const {
    bool hayJoystick = g_GestorDirectInput && g_GestorDirectInput->GetTipoJoystick() >= 0;
    return hayJoystick ? &estadoAnterior_ : nullptr;
}

EstadoMando DispositivoJoystickGamepad::Convierte(int tipo, const EstadoJoystickCrudo& c) {
    EstadoMando m;
    struct Tabla {
        int caras[4];
        int extra8a, extra8b, extra9, extra10;
    };
    // Indexed by pad kind; each number is a raw button. For kind 0, controller button 0 is raw
    // button 2. Either extra8 button sets controller button 8, so a pad with one such button
    // repeats its number.
    static constexpr Tabla kTablas[4] = {
        {{2, 1, 0, 3}, 8, 9, 4, 6},
        {{0, 3, 1, 2}, 8, 9, 5, 4},
        {{3, 1, 0, 2}, 8, 9, 5, 4},
        {{3, 0, 2, 1}, 8, 8, 5, 4},
    };
    // Must come before the table is indexed; an unknown kind gives the default state.
    if (tipo < 0 || tipo > 3) return m;
    const Tabla& t = kTablas[tipo];
    for (int i = 0; i < 4; ++i) m.botones[i] = Boton(c, t.caras[i]);
    m.botones[8] = Boton(c, t.extra8a) || Boton(c, t.extra8b);
    m.botones[9] = Boton(c, t.extra9);
    m.botones[10] = Boton(c, t.extra10);

    bool arriba = false, abajo = false, izquierda = false, derecha = false;
    uint32_t hat = c.hats[0];
    switch (tipo) {
        case 0:
            // Only the exact ends of the axis count as pressed; anything between them is no
            // direction.
            arriba = c.ejes[1] == 0, abajo = c.ejes[1] == 65535;
            izquierda = c.ejes[0] == 0, derecha = c.ejes[0] == 65535;
            break;
        case 1: {
            // Numbers the 45-degree sectors clockwise from up. 31500 gives 7, which is both up and
            // left; a quotient above 7 gives no direction.
            uint32_t s = hat / 4500;
            arriba = s == 0 || s == 1 || s == 7, abajo = s >= 3 && s <= 5;
            izquierda = s >= 5 && s <= 7, derecha = s >= 1 && s <= 3;
            break;
        }
        case 2:
            arriba = c.ejes[3] == 0, abajo = c.ejes[3] == 65535;
            izquierda = c.ejes[6] == 0, derecha = c.ejes[6] == 65535;
            break;
        default:
            arriba = EnSector(hat, {0, 4500, 31500}), abajo = EnSector(hat, {13500, 18000, 22500});
            izquierda = EnSector(hat, {22500, 27000, 31500}), derecha = EnSector(hat, {4500, 9000, 13500});
            break;
    }

    if (tipo <= 1) {
        // Digital pad: with the shift button it gives the direction buttons, else the stick.
        bool cambio = Boton(c, tipo == 0 ? 5 : 7);
        bool doble = Boton(c, tipo == 0 ? 7 : 6);
        if (cambio) {
            m.botones[4] = arriba, m.botones[5] = abajo, m.botones[6] = izquierda, m.botones[7] = derecha;
        } else {
            // Opposite directions held together cancel out: -64 + 64 = 0.
            if (arriba) m.y = -64;
            if (abajo) m.y += 64;
            if (izquierda) m.x = -64;
            if (derecha) m.x += 64;
            // Applied after the sums, so a full push goes from 64 to 128, on diagonals too.
            if (doble) m.x *= 2, m.y *= 2;
        }
    } else {
        m.botones[4] = arriba, m.botones[5] = abajo, m.botones[6] = izquierda, m.botones[7] = derecha;
        if (tipo == 2) {
            // The arguments are the raw centre and the travel below and above it: this axis
            // reaches its ends near 32511 - 29311 = 3200 and 32511 + 22489 = 55000.
            m.x = EjeAnalogico(c.ejes[0], 32511, 29311.0f, 22489.0f);
            m.y = EjeAnalogico(c.ejes[1], 32511, 25611.0f, 27489.0f);
        } else {
            m.x = EjeAnalogico(c.ejes[0], 49280, 15980.0f, 15720.0f);
            m.y = EjeAnalogico(c.ejes[1], 50000, 16900.0f, 15000.0f);
        }
    }
    return m;
}

void DispositivoJoystickGamepad::Update() {
    EstadoMando nuevo;
    EstadoJoystickCrudo crudo;
    if (g_GestorDirectInput && g_GestorDirectInput->GetTipoJoystick() >= 0 &&
        g_GestorDirectInput->LeeJoystick(crudo) == 0) {
        nuevo = Convierte(g_GestorDirectInput->GetTipoJoystick(), crudo);
        x_ = nuevo.x;
        y_ = nuevo.y;
    }
    // Runs after a failed read too, so buttons that were held get their release events. The codes
    // are the plain button numbers 0 to 10, well below JOY_BOTON_0.
    if (hayAnterior_)
        for (int i = 0; i < 11; ++i) Posta(estadoAnterior_.botones[i] != 0, nuevo.botones[i] != 0, uint32_t(i));
    hayAnterior_ = true;
    estadoAnterior_ = nuevo;
}
