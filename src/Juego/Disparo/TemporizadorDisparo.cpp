// The shooting timer's phases and its weapon times.
#include "Juego/Disparo/TemporizadorDisparo.h"

#include "Juego/Proyectiles/TiposArmaDisparador.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

namespace {

// Times one shot as a chain of phases. SetModo picks the first phase from the reload still pending
// and the aiming time, Update steps through waiting, aiming and firing back to rest, and the end
// of firing loads the next reload. That reload is counted down separately by TickEspera, in
// whatever phase the timer is. The static tables turn a weapon kind into ticks, and the two kind
// groups here decide whether the pistol or the rifle parameters are used. The phases do not look
// at armado; it decides whether the rest of the state is saved.
bool EsPistola(int32_t tipo) { return tipo == 2 || tipo == 3 || tipo == 4 || tipo == 6 || tipo == 15; }
bool EsRifle(int32_t tipo) { return tipo == 7 || tipo == 9 || tipo == 16; }

// The class's time of three: short, medium, long; 0 for another class.
int32_t PorClase(int32_t clase, int32_t corto, int32_t medio, int32_t largo) {
    switch (clase) {
        case 1: return corto;
        case 2: return medio;
        case 3: return largo;
        default: return 0;
    }
}

} // namespace

// Kinds 1 and 17 and the pistol and rifle groups depend on the class: kind 1 gives 5, 20 or 35.
// Kind 11 gives 20 for any class. Kinds 5, 8 and 18 match no group and give 0, as do pistols and
// rifles without global parameters; SetModo then skips aiming.
int32_t TemporizadorDisparo::TicksApuntar(int32_t tipo, int32_t clase) {
    const ParametrosGlobales* p = g_ParametrosGlobales;
    if (tipo == 1 || tipo == 17) return PorClase(clase, 5, 20, 35);
    if (EsPistola(tipo))
        return p ? PorClase(clase, p->pistolaTicksApuntarCorto, p->pistolaTicksApuntarMedio,
                            p->pistolaTicksApuntarLargo)
                 : 0;
    if (EsRifle(tipo))
        return p ? PorClase(clase, p->rifleTicksApuntarCorto, p->rifleTicksApuntarMedio, p->rifleTicksApuntarLargo) : 0;
    if (tipo == 11 || tipo == 12 || tipo == 19) return 20;
    if (tipo == 10 || tipo == 13 || tipo == 14 || tipo == 20 || tipo == 21) return 35;
    return 0;
}

int32_t TemporizadorDisparo::TicksFuego(int32_t tipo) {
    if (tipo == 1) return 8;
    return tipo >= 2 && tipo <= 21 ? 4 : 0;
}

int32_t TemporizadorDisparo::TicksRecarga(int32_t tipo) {
    const ParametrosGlobales* p = g_ParametrosGlobales;
    if (tipo == 1 || tipo == 17) return 3;
    if (EsPistola(tipo)) return p ? p->pistolaTicksRecargando : 0;
    if (EsRifle(tipo)) return p ? p->rifleTicksRecargando : 0;
    if ((tipo >= 10 && tipo <= 14) || (tipo >= 19 && tipo <= 21)) return 30;
    return 0;
}

// Lets aiming overlap the end of the reload. With 30 reload ticks left and kind 11, which aims for
// 20, the wait is 10 and aiming covers the rest. When the reload is no longer than the aiming time
// there is no wait. Set claseApuntar before calling, as the aiming time is read from it.
void TemporizadorDisparo::SetModo(int32_t tipo) {
    tipoArma = tipo;
    int32_t a = TicksApuntar(tipo, claseApuntar);
    if (ticksRecarga > a) {
        ticksEspera = ticksRecarga - a;
        fase = FASE_ESPERA;
        return;
    }
    ticksEspera = 0;
    ticksApuntar = a;
    if (a != 0) {
        fase = FASE_APUNTAR;
    } else {
        fase = FASE_FUEGO;
        ticksFuego = TicksFuego(tipo);
    }
}

// Runs before Update so that a reload loaded at the end of firing loses its first tick only on the
// next one.
void TemporizadorDisparo::TickEspera() {
    if (ticksRecarga > 0) ticksRecarga--;
}

// Each phase counts down to 0 and leaves on the following call, so n ticks take n + 1 calls. A
// firing time of 4 is counted to 0 in four calls, and the fifth goes to rest. At rest nothing
// happens until SetModo.
void TemporizadorDisparo::Update() {
    switch (fase) {
        case FASE_ESPERA:
            if (ticksEspera > 0) {
                ticksEspera--;
                break;
            }
            // Looked up again rather than kept from SetModo, so a class changed during the wait
            // takes effect here.
            ticksApuntar = TicksApuntar(tipoArma, claseApuntar);
            if (ticksApuntar != 0) {
                fase = FASE_APUNTAR;
            } else {
                fase = FASE_FUEGO;
                ticksFuego = TicksFuego(tipoArma);
            }
            break;
        case FASE_APUNTAR:
            if (ticksApuntar > 0) {
                ticksApuntar--;
                break;
            }
            fase = FASE_FUEGO;
            ticksFuego = TicksFuego(tipoArma);
            break;
        case FASE_FUEGO:
            if (ticksFuego > 0) {
                ticksFuego--;
                break;
            }
            fase = FASE_REPOSO;
            ticksRecarga = TicksRecarga(tipoArma);
            break;
        default: break;
    }
}

// The class goes back to 2, not 0, because PorClase gives no time for class 0.
void TemporizadorDisparo::Limpia() {
    armado = 0;
    fase = FASE_REPOSO;
    tipoArma = 0;
    claseApuntar = 2;
    ticksRecarga = ticksFuego = ticksEspera = ticksApuntar = 0;
}

int TemporizadorDisparo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, armado);
    if (s->HayError()) return 1;
    if (armado > 1) {
        s->MarcaError("shooting timer: bad armed byte");
        armado = 0;
        return 1;
    }
    // An unarmed timer takes a single byte. On load its other fields keep the values Limpia gave
    // them.
    if (!armado) return 0;
    s->SerializaInt32(grabar, fase);
    s->SerializaInt32(grabar, tipoArma);
    s->SerializaInt32(grabar, claseApuntar);
    s->SerializaInt32(grabar, ticksRecarga);
    s->SerializaInt32(grabar, ticksFuego);
    s->SerializaInt32(grabar, ticksEspera);
    s->SerializaInt32(grabar, ticksApuntar);
    if (s->HayError()) {
        Limpia();
        return 1;
    }
    // The class is not checked: PorClase turns an unknown one into a time of 0. Negative counts
    // are refused on load only.
    if (!grabar && (fase < FASE_REPOSO || fase > FASE_FUEGO || tipoArma < 0 || tipoArma >= kNumTiposArmaDisparador ||
                    ticksRecarga < 0 || ticksFuego < 0 || ticksEspera < 0 || ticksApuntar < 0)) {
        s->MarcaError("shooting timer: phase, weapon kind or tick count out of range");
        Limpia();
        return 1;
    }
    return 0;
}
