// The vehicle animation manager's skid: a fast hard turn swings the body round a pivot at the outer
// side, the occupants with it, while the engine manager plays the skid loop.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "utils/NodoMsb.h"

#include <cmath>

namespace {

// A pivot point or angle reaches a binder through the entity's animator.
FiltroModelo3d* FiltroDerrapeAV(const Bicho* b) { return b && b->animador ? b->animador->GetFiltroModelo() : nullptr; }

} // namespace

void GestorAnimVehiculo::LeeDerrape(const NodoMsb* nodo) {
    derrape = nodo->GetBoolTag("DERRAPE", false) ? 1 : 0;
    // Without DERRAPE the remaining skid fields keep the values they had.
    if (!derrape) return;
    float* ejes[2] = {ejeGiroIzquierda, ejeGiroDerecha};
    const char* const claves[2] = {"EJE_GIRO_IZQUIERDA", "EJE_GIRO_DERECHA"};
    for (int i = 0; i < 2; i++) nodo->GetVector3Tag(claves[i], ejes[i][0], ejes[i][1], ejes[i][2], 0, 0, 0);
    umbralPrederrape = nodo->GetIntTag("UMBRAL_TICKS_PREDERRAPE", 0);
    maxAnguloDerrape = nodo->GetFloatTag("MAX_ANGULO_DERRAPE", 0);
    velDerrape = nodo->GetFloatTag("VEL_DERRAPE", 0);
    ticksEsperaParoDerrape = nodo->GetIntTag("TICKS_ESPERA_PARO_DERRAPE", 0);
    factorCorreccionNormal = nodo->GetFloatTag("FACTOR_RELACION_AVANCE_CORRECION_ALFA_A_VEL_NORMAL", 0);
    factorCorreccionRapida = nodo->GetFloatTag("FACTOR_RELACION_AVANCE_CORRECION_ALFA_A_VEL_RAPIDA", 0);
}

void GestorAnimVehiculo::SetEstadoDerrape(int32_t estado) {
    if (estado == estadoDerrape) return;
    estadoDerrape = estado;
    historialDerrape[posHistorialDerrape] = estado;
    // The position is the next slot to write and wraps after 9, so with ten entries held the
    // oldest is overwritten. From an empty history, the eleventh change goes to slot 0, with the
    // held count at 10 and the total at 11.
    posHistorialDerrape = posHistorialDerrape >= 9 ? 0 : posHistorialDerrape + 1;
    if (numHistorialDerrape < 10) numHistorialDerrape++;
    totalHistorialDerrape++;
    // The engine manager's skid flag goes with STD_DERRAPANDO; dropping it here covers each way
    // out of that state.
    if (estado != STD_DERRAPANDO && gestorEstados && gestorEstados->TieneFlag(GestorEstadosVehiculo::STX_DERRAPANDO))
        gestorEstados->DesactivaExtra(GestorEstadosVehiculo::STX_DERRAPANDO);
}

// A point turns the occupants about it by the angle; a null point undoes the turn. The vehicle is
// skipped because PivoteDerrape turns it through its own calls.
void GestorAnimVehiculo::GiraOcupantesDerrape(const float* punto, float angulo) {
    Habitaculo* h = vehiculo ? vehiculo->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        if (!b || b == vehiculo) continue;
        FiltroModelo3d* f = FiltroDerrapeAV(b);
        if (!f) continue;
        if (punto) {
            f->SetArticulacion21(punto);
            f->SetArticulacion22(angulo);
        } else {
            (void)f->SetArticulacion23();
        }
    }
}

void GestorAnimVehiculo::PivoteDerrape(bool activo) {
    FiltroModelo3d* f = FiltroDerrapeAV(vehiculo);
    if (!activo) {
        if (f) (void)f->SetArticulacion28();
        GiraOcupantesDerrape(nullptr, 0.0f);
        return;
    }
    // Reads ladoDerrape and anguloDerrape, so both must be set before the pivot is switched on.
    const float* punto = ladoDerrape ? ejeGiroIzquierda : ejeGiroDerecha;
    const float angulo = BinarioGrados(-anguloDerrape);
    if (f) f->SetArticulacion26(punto), f->SetArticulacion27(angulo);
    GiraOcupantesDerrape(punto, angulo);
}

// Puts body and occupants back and clears the counter, so the next skid has to build up its full
// run of ticks again.
void GestorAnimVehiculo::AcabaDerrape() {
    SetEstadoDerrape(STD_SIN_DERRAPAR);
    anguloDerrape = 0.0f;
    PivoteDerrape(false);
    contadorDerrape = 0;
}

void GestorAnimVehiculo::UpdateDerrape() {
    // The swing grows with the speed: a rapidez of 10 gives 1.5, and with velDerrape 2 the angle
    // then changes by 3 a tick.
    const float a = 0.15f * rapidez;
    const bool moviendo = rapidez != 0.0f;
    const bool avanza = moviendo && rapidezRumbo > 0.0f;
    const bool gira = velGiro != 0;
    const uint8_t giroNegativo = int32_t(velGiro) < 0 ? 1 : 0;
    const bool rapido = velocidadModo == 1;
    const bool condiciones = avanza && gira && rapido;
    FiltroModelo3d* f = FiltroDerrapeAV(vehiculo);
    switch (estadoDerrape) {
        case STD_SIN_DERRAPAR:
            if (!condiciones) {
                // A tick that misses the conditions takes one off the count instead of clearing
                // it, so a brief interruption delays the skid without starting it over.
                if (contadorDerrape > 0) contadorDerrape--;
                return;
            }
            if (++contadorDerrape < umbralPrederrape) return;
            SetEstadoDerrape(STD_DERRAPANDO);
            ladoDerrape = giroNegativo;
            // The counter changes meaning here, from build-up to the ticks the skid outlasts its
            // conditions. Started at 3, it ends the skid on the third missed tick in a row; ticks
            // that meet the conditions win back one each, up to limiteDerrape.
            contadorDerrape = limiteDerrape = ticksEsperaParoDerrape;
            anguloDerrape = ladoDerrape ? -a * velDerrape : a * velDerrape;
            PivoteDerrape(true);
            return;
        case STD_DERRAPANDO: {
            anguloDerrape += ladoDerrape ? -a * velDerrape : a * velDerrape;
            anguloDerrape = LimitaAV(anguloDerrape, maxAnguloDerrape);
            if (gestorEstados) {
                const bool suena = gestorEstados->TieneFlag(GestorEstadosVehiculo::STX_DERRAPANDO);
                // The flag is on while the angle is within 0.5 of its limit: with a maximum of 20,
                // from 19.5 up on either side.
                if (maxAnguloDerrape - std::fabs(anguloDerrape) > 0.5f) {
                    if (suena) gestorEstados->DesactivaExtra(GestorEstadosVehiculo::STX_DERRAPANDO);
                } else if (!suena) {
                    gestorEstados->ActivaExtra(GestorEstadosVehiculo::STX_DERRAPANDO);
                }
            }
            if (f) f->SetArticulacion27(BinarioGrados(-anguloDerrape));
            if (condiciones) {
                if (contadorDerrape < limiteDerrape) contadorDerrape++;
                if (giroNegativo != ladoDerrape) {
                    // The step above still went to the old side; once the turn has changed
                    // direction, this extra one starts the swing to the new side in the same tick.
                    ladoDerrape = giroNegativo;
                    anguloDerrape += ladoDerrape ? -a * velDerrape : a * velDerrape;
                }
                return;
            }
            if (contadorDerrape > 0) contadorDerrape--;
            // A vehicle still going fast but steering straight goes to STD_INESTABILIDAD. Both
            // states then straighten the body in the same way.
            if (contadorDerrape == 0)
                SetEstadoDerrape(avanza && !gira && rapido ? STD_INESTABILIDAD : STD_ESPERANDO_CORREGIR_ANGULO);
            return;
        }
        case STD_ESPERANDO_CORREGIR_ANGULO:
        case STD_INESTABILIDAD: {
            // The body straightens only while the vehicle moves; standing still, it keeps its
            // angle.
            if (!moviendo) return;
            // A zero angle counts as negative.
            const float signo = anguloDerrape > 0.0f ? 1.0f : -1.0f;
            const float nuevo = anguloDerrape - signo * factorCorreccionNormal * velDerrape * a;
            // With an angle of 4 and a correction of 1.5 a tick, it goes to 2.5, then 1; the next
            // value, -0.5, has changed sign, so the skid ends. A remainder under 0.5 ends it too.
            if ((nuevo > 0.0f) == (anguloDerrape > 0.0f) && std::fabs(nuevo) >= 0.5f) {
                anguloDerrape = nuevo;
                if (f) f->SetArticulacion27(BinarioGrados(-nuevo));
            } else {
                AcabaDerrape();
            }
            return;
        }
        default: return;
    }
}

// The order of these calls is the layout of the block, so moving or adding a field changes its
// form.
bool GestorAnimVehiculo::CamposDerrape(CamposBloque& c) {
    c.B(derrape), c.Cero(3);
    c.F(ejeGiroIzquierda, 3), c.F(ejeGiroDerecha, 3);
    c.I(umbralPrederrape), c.F(maxAnguloDerrape), c.F(velDerrape), c.I(ticksEsperaParoDerrape);
    c.F(factorCorreccionNormal), c.F(factorCorreccionRapida);
    c.I(estadoDerrape);
    for (int32_t& e : historialDerrape) c.I(e);
    c.I(posHistorialDerrape), c.I(numHistorialDerrape), c.U(totalHistorialDerrape);
    c.B(ladoDerrape), c.Cero(3);
    c.I(contadorDerrape), c.I(limiteDerrape), c.F(anguloDerrape);
    return c.Completo();
}
