// Mission alarms: reading, the ring, ramp and fade of each tick, lamps and the saved block.
#include "Juego/Mision/GestorAlarmas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

using namespace grabacion_mision;

// Runs each alarm as a small state machine: off, ringing, fading out and off again. Arranca lights
// the lamps and starts the sound loop, and Tick then lowers the volume, counts down the ringing
// time and drives the fade. The volume comes from the options, or is 1 when there are none. Lamps
// are stored by name and need ResolveLuces before they can receive events. After a saved game is
// read, ResolveLuces2 must run to bind the lamps and pick up the sound again.
float GetVolumenAlarmas() { return g_Opciones ? g_Opciones->volEfectosJuego : 1.0f; }

int Alarma::Load(const NodoMsb* nodo) {
    Libera();
    *this = Alarma{};
    const NodoMsb* l = nodo->FindTag("LUCES");
    const int32_t n = l ? l->GetNumElementos() : 0;
    for (int32_t i = 0; i < n && i < GestorAlarmas::kMaxLuces; i++) {
        RefNombreBicho r;
        // A missing element still adds an entry with its default name, so the lamp count follows
        // the list up to the limit.
        if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(r.nombre, sizeof r.nombre);
        r.nombre[sizeof r.nombre - 1] = 0;
        luces.push_back(r);
    }
    duracion = nodo->GetIntTag("TIEMPO", 500);
    char texto[256] = {};
    nodo->GetCadenaTag("NOMBRE", texto, sizeof texto, "");
    // The tag itself is tested, not its text, so an empty NOMBRE still counts as a name. Without
    // the tag FindAlarma passes over this alarm.
    if (nodo->FindTag("NOMBRE")) {
        nombre = texto;
        hayNombre = true;
        cargada = 1;
    }
    return 0;
}

void Alarma::Libera() {
    nombre.clear();
    hayNombre = false;
    luces.clear();
}

void Alarma::AvisaLuces(int32_t evento) {
    for (RefNombreBicho& l : luces)
        if (l.bicho) l.bicho->NotifyEvento(evento, 0);
}

void Alarma::AplicaVolumen(float v) {
    // The level is stored even while muted, so that SetSonido can return to the current one
    // instead of the one at the start.
    volumen = v;
    if (sonido) SetVolumenSonidoLoop(sonido, sonidoActivo ? v : 0.0f);
}

void Alarma::Apaga() {
    estado = APAGADA;
    disparada = 0;
    AvisaLuces(kEventoLuzApagada);
    if (sonido) StopSonidoLoop(sonido);
    sonido = 0;
}

void Alarma::Arranca() {
    // An alarm started again during its fade is first switched off completely, which stops the old
    // loop before a new one replaces its identifier. One that is already ringing is left as it is,
    // so its ramp does not start over.
    if (estado == TERMINANDO) Apaga();
    if (estado == SONANDO) return;
    estado = SONANDO;
    sonidoActivo = 1;
    ticks = 0;
    rampaHecha = enRampa = 0;
    AvisaLuces(kEventoLuzEncendida);
    volumen = GetVolumenAlarmas();
    sonido = PlaySonidoLoopSimple(EmpaquetaIdTexto("ALRM"), volumen, 0.0f);
}

void Alarma::EmpiezaFin() {
    estado = TERMINANDO;
    // The counter that measured the ringing time is reused for the fade, so its earlier value is
    // lost.
    cuenta = kTicksFin;
}

void Alarma::SetSonido(bool on) {
    sonidoActivo = on ? 1 : 0;
    if (sonido) SetVolumenSonidoLoop(sonido, on ? volumen : 0.0f);
}

void Alarma::Tick() {
    if (estado == SONANDO) {
        ticks++;
        if (!rampaHecha) {
            if (enRampa) {
                if (ticks < kTicksRampa) {
                    // With a starting volume of 1 the floor is 0.4 and the step 0.008: tick 1
                    // gives 0.4 + 74 * 0.008 = 0.992 and tick 74 gives 0.408. Tick 75 takes the
                    // other branch and sets exactly the floor.
                    AplicaVolumen(sueloRampa + float(kTicksRampa - ticks) * pasoRampa);
                } else {
                    AplicaVolumen(sueloRampa);
                    enRampa = 0;
                    rampaHecha = 1;
                }
            } else if (ticks > kTicksPleno) {
                // The fall begins on tick 126, the first above 125. The options are read again
                // here, so a volume changed since the start takes effect now.
                const float v = GetVolumenAlarmas();
                ticks = 0;
                enRampa = 1;
                sueloRampa = v * 0.4f;
                // The factor is 1/75, which spreads the remaining 60 percent evenly over the ticks
                // of the ramp.
                pasoRampa = (v - v * 0.4f) * 0.013333334f;
            }
        }
        // The count goes down only while disparada is set; otherwise the alarm rings without a
        // time limit. This is independent of the ramp, so the fade can begin before the ramp is
        // over.
        if (disparada && --cuenta <= 0) EmpiezaFin();
    } else if (estado == TERMINANDO) {
        cuenta--;
        // The factor is 1/50 of the floor per tick: a count of 49 gives 0.98 of it, 25 gives half
        // and 0 gives silence.
        volumen = float(cuenta) * 0.02f * sueloRampa;
        if (sonido) SetVolumenSonidoLoop(sonido, sonidoActivo ? volumen : 0.0f);
        if (cuenta <= 0) Apaga();
    }
}

void Alarma::ResolveLuces() {
    for (RefNombreBicho& l : luces) l.Resolve();
}

void Alarma::ReanudaSonido() {
    // A restored game brings the saved loop back with the sounds: the alarm keeps it rather than
    // sounding a second one.
    if (estado != APAGADA && ExisteSonidoLoop(sonido)) {
        SetVolumenSonidoLoop(sonido, sonidoActivo ? volumen : 0.0f);
        return;
    }
    // The identifier is dropped when the sounds do not hold that loop or the alarm is off, so
    // later volume changes and stops do not act on it.
    sonido = 0;
    if (estado != APAGADA) sonido = PlaySonidoLoopSimple(EmpaquetaIdTexto("ALRM"), sonidoActivo ? volumen : 0.0f, 0.0f);
}

int Alarma::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargada);
    s->SerializaUint8(grabar, disparada);
    Relleno(grabar, 2, s);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, duracion);
    uint32_t numLuces = uint32_t(luces.size());
    s->SerializaUint32(grabar, numLuces);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, sonido);
    if (s->HayError()) return 1;
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. The
    // product is made in 64 bits because the count may be any 32-bit value.
    if (!grabar && (numLuces > uint32_t(GestorAlarmas::kMaxLuces) || int64_t(numLuces) * 32 > s->GetRestante()))
        return Falla(s, "saved alarm light count out of range");
    if (Presencia(grabar, !luces.empty(), s)) {
        if (!grabar) luces.assign(numLuces, RefNombreBicho{});
        for (RefNombreBicho& l : luces) {
            char n[32] = {};
            // The buffer starts zeroed and at most 31 characters are copied, so what is saved is
            // terminated and the bytes after the name are zero.
            if (grabar) std::memcpy(n, l.nombre, strnlen(l.nombre, sizeof n - 1));
            s->Serializa(grabar, n, 32);
            if (!grabar) {
                n[31] = 0;
                std::memcpy(l.nombre, n, 32);
                // Only names are saved; the lamp stays unbound, and AvisaLuces passes over it,
                // until ResolveLuces finds it.
                l.bicho = nullptr;
            }
        }
    } else if (!grabar) {
        if (s->HayError() || numLuces) return Falla(s, "saved alarm lights missing");
        luces.clear();
    }
    if (SerializaTexto(grabar, nombre, hayNombre, s)) return 1;
    s->SerializaUint8(grabar, sonidoActivo);
    Relleno(grabar, 3, s);
    s->SerializaFloat(grabar, volumen);
    s->SerializaInt32(grabar, ticks);
    s->SerializaUint8(grabar, rampaHecha);
    s->SerializaUint8(grabar, enRampa);
    Relleno(grabar, 2, s);
    s->SerializaFloat(grabar, sueloRampa);
    s->SerializaFloat(grabar, pasoRampa);
    if (!grabar && (estado < APAGADA || estado > TERMINANDO)) return Falla(s, "saved alarm state out of range");
    return s->HayError() ? 1 : 0;
}

int GestorAlarmas::Load(const NodoMsb* nodo) {
    Libera();
    cargado = 1;
    const NodoMsb* lista = nodo ? nodo->FindTag("LISTA_ALARMAS") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n && uint32_t(i) < kMaxAlarmas; i++) {
        // The entry is added before its element is checked, so an alarm's index matches its
        // position in the list even when an element is missing.
        alarmas.emplace_back();
        if (const NodoMsb* e = lista->GetElemento(i)) alarmas.back().Load(e);
    }
    return 0;
}

void GestorAlarmas::Libera() {
    for (Alarma& a : alarmas) a.Libera();
    alarmas.clear();
    cargado = 0;
}

int32_t GestorAlarmas::FindAlarma(const char* nombre) const {
    if (!nombre) return -1;
    for (size_t i = 0; i < alarmas.size(); i++)
        if (alarmas[i].hayNombre && IgualTextoSinCaso(alarmas[i].nombre.c_str(), nombre)) return int32_t(i);
    return -1;
}

void GestorAlarmas::ResolveLuces() {
    for (Alarma& a : alarmas) a.ResolveLuces();
}

void GestorAlarmas::ResolveLuces2() {
    for (Alarma& a : alarmas) {
        a.ResolveLuces();
        a.ReanudaSonido();
    }
}

void GestorAlarmas::Update() {
    for (Alarma& a : alarmas) a.Tick();
}

int GestorAlarmas::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t n = uint32_t(alarmas.size());
    // Each alarm takes at least its two 24-byte blocks and two presence words.
    if (!Cuenta(grabar, s, n, 56, int32_t(kMaxAlarmas))) return 1;
    if (!Presencia(grabar, !alarmas.empty(), s)) {
        if (s->HayError()) return 1;
        // A count above zero without the presence mark contradicts itself, so the load fails
        // instead of giving an empty list.
        if (!grabar && n) return Falla(s, "saved alarms missing");
        if (!grabar) alarmas.clear();
        return 0;
    }
    if (!grabar) alarmas.assign(n, Alarma{});
    for (Alarma& a : alarmas)
        if (a.Serializa(grabar, s)) return 1;
    return 0;
}
