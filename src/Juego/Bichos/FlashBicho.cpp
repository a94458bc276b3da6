// The entity's highlight: its flash bits, the per-frame step that picks the colour and mode the
// graphic parts show, the game screen's highlight marks, and the visibility switches.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"

namespace {

// These bits share flagsFlash, and StepFlash tests them in a fixed order: 0x40, 0x20, then 0x1,
// 0x6, 0x8 and last 0x80. The bits 0x20 and 0x80 are timed by ticksFlash and ticksFlashSeleccion,
// and StepFlash removes them once their counter is found at 0. With 0x100 set, SetFlash adds
// nothing.
constexpr uint32_t kNuncaFlasheable = 0x100;
constexpr uint32_t kFlashFijo = 0x40;
constexpr uint32_t kFlashTemporal = 0x20;
constexpr uint32_t kFlashSeleccion = 0x80;
constexpr int32_t kTicksFlashTemporal = 10;

// Either of the bits 0x20 and 0x1 is enough.
bool FueraDeAccion(const Bicho* b) { return (b->flagsEstado & 0x21) != 0; }

// Marked for the highlight mode: listed, not exempt and in action.
bool MarcadoResaltar(const Bicho* b) {
    return (b->listasMundo & 0x100) && !(b->flagsControl & 0x8000000) && !FueraDeAccion(b);
}

} // namespace

// The entity joins the world's flash list only when flagsFlash is zero just before the new bits go
// in, so adding a bit to a lit entity does not list it again. SetFlash (0) on an unlit entity ends
// at the second return.
void Bicho::SetFlash(uint32_t bits) {
    if (flagsFlash & kNuncaFlasheable) return;
    if (bits & kFlashFijo) flagsFlash &= ~kFlashTemporal, ticksFlash = 0;
    const bool antes = flagsFlash != 0;
    flagsFlash |= bits;
    if (antes || !flagsFlash) return;
    if (g_Mundo) g_Mundo->AddBichoFlash(this);
    UpdateFlash();
}

// The counter goes first because StepFlash drops a temporary bit whose counter is 0. With 10, ten
// steps show the colour and the eleventh removes the bit.
void Bicho::SetFlashTemporal() {
    ticksFlash = kTicksFlashTemporal;
    SetFlash(kFlashTemporal);
}

// A count of 1 lasts a single step: the next StepFlash shows the colour and the one after removes
// the bit, unless the caller asks again in between.
void Bicho::SetFlashSeleccion() {
    ticksFlashSeleccion = 1;
    SetFlash(kFlashSeleccion);
}

// flashMostrado makes StepFlash send the fixed colour to the graphics once. Later steps leave them
// as they are until this is called again.
void Bicho::SetFlashFijo() {
    flashMostrado = 1;
    if (flagsFlash & kNuncaFlasheable) return;
    flagsFlash &= ~kFlashTemporal;
    ticksFlash = 0;
    SetFlash(kFlashFijo);
}

void Bicho::SetColorFlash(uint8_t r, uint8_t g, uint8_t b) {
    colorFlash[0] = r, colorFlash[1] = g, colorFlash[2] = b;
    colorFlashDefinido = 1;
}

// Returns true while a highlight is on; each false return comes after ClearFlashGrafico.
bool Bicho::StepFlash() {
    auto muestra = [this](uint8_t r, uint8_t g, uint8_t b, uint32_t modo) {
        SetColorFlashGrafico(r, g, b);
        SetFlashGrafico(modo);
        return true;
    };
    // An entity inside, towed or contained loses its temporary flash in this same step, because
    // the zero counter removes the bit below.
    if (dentroDe || remolcador || contenedor) ticksFlash = 0;
    if (flagsFlash & kFlashFijo) {
        if (flashMostrado) {
            muestra(248, 184, 0, 1);
            flashMostrado = 0;
        }
        return true;
    }
    bool resaltar = true; // false: only the out-of-action test and the highlight mode remain
    bool soloModo = false;
    if (flagsFlash & kFlashTemporal) {
        if (ticksFlash > 0) {
            ticksFlash--;
            return muestra(216, 24, 8, 4);
        }
        flagsFlash &= ~kFlashTemporal;
        resaltar = false;
    }
    if (resaltar) {
        if (flagsFlash & 0x1) return muestra(80, 0, 0, 3);
        if (flagsFlash & 0x6) return muestra(216, 24, 8, 3);
        if (flagsFlash & 0x8) return muestra(0, 176, 176, 3);
        if (flagsFlash & kFlashSeleccion) {
            if (ticksFlashSeleccion > 0) {
                ticksFlashSeleccion--;
                return muestra(200, 0, 0, 3);
            }
            flagsFlash &= ~kFlashSeleccion;
            resaltar = false;
        }
    }
    if (resaltar) {
        const bool alemanActivo = bando == BANDO_ALEMAN && !FueraDeAccion(this);
        bool califica = false;
        int32_t marcado = -1;
        if (GetEstadoPantalla(marcado) & 0x1) {
            // A fallen German fails here even when listed, but can still qualify through his
            // belongings below.
            califica = (listasMundo & 0x80) && !(bando == BANDO_ALEMAN && FueraDeAccion(this));
            if (!califica && contenido && bando != BANDO_ALIADO && !alemanActivo) {
                // A fallen soldier's belongings show whatever they are; others only the marked ones.
                const ListaEnlazada<EntradaContenido*>& l = contenido->GetLista();
                for (NodoLista* n = l.GetPrimerNodo(); n && !califica; n = l.GetSiguiente(n)) {
                    const EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
                    if (!e || !e->bicho) continue;
                    if (bando != BANDO_ALEMAN)
                        califica = (e->listas & 0x80) != 0;
                    else
                        califica = !(e->bicho->flagsSeleccion & 0x30) && e->bicho->tipo != TPB_TRAJEGENERICO;
                }
            }
        }
        if (califica) {
            if (colorFlashDefinido) return muestra(colorFlash[0], colorFlash[1], colorFlash[2], 3);
            if (contenido && (flagsZona & 0x2)) return muestra(90, 60, 0, 3);
            return muestra(250, 200, 8, 3);
        }
        soloModo = alemanActivo;
    }
    if (!soloModo && FueraDeAccion(this)) {
        ClearFlashGrafico();
        return false;
    }
    if (TestResaltar()) return muestra(200, 0, 0, 3);
    ClearFlashGrafico();
    return false;
}

// Screen bit 0x4 accepts an entity of any escenario; with 0x8 alone its escenario must equal the
// one the screen reports.
bool Bicho::TestResaltar() {
    int32_t marcado = -1;
    const uint32_t modo = GetEstadoPantalla(marcado);
    if (!(modo & 0xC)) return false;
    if (!(modo & 0x4) && escenario != marcado) return false;
    if (MarcadoResaltar(this)) {
        // A marked occupant lights what it is in for one step and stays unlit itself.
        if (dentroDe && dentroDe->animador) {
            dentroDe->ticksFlashSeleccion = 1;
            dentroDe->SetFlash(kFlashSeleccion);
            return false;
        }
        return true;
    }
    if (dentroDe || !habitaculo || habitaculo->GetNumOcupantes() == 0) return false;
    // The result is kept in a variable so that EndOcupantes closes the walk even when a marked
    // occupant stops it early.
    bool alguno = false;
    habitaculo->BeginOcupantes();
    for (; !habitaculo->IsFinOcupantes() && !alguno; habitaculo->NextOcupante()) {
        const OcupanteHabitaculo* o = habitaculo->GetOcupanteActual();
        alguno = o && o->bicho && MarcadoResaltar(o->bicho);
    }
    habitaculo->EndOcupantes();
    return alguno;
}

bool Bicho::IsSeleccionableTipo() const { return !(flagsSeleccion & 0x30) && tipo != TPB_TRAJEGENERICO; }

void Bicho::SetVisiblePermitido(bool v) {
    visiblePermitido = v ? 1 : 0;
    AplicaVisibilidad();
}

// The wish and the permission are kept apart, so withdrawing the permission does not lose the
// wish.
void Bicho::AplicaVisibilidad() {
    visible = visibleDeseado && visiblePermitido ? 1 : 0;
    if (animador) animador->ShowModelo(visible != 0);
}
