// The pedestrian motor's tick: carried owners, diving bubbles, contacts, the state's step, the
// representation and the push of the tick's animation requests; the resting entry and postures.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/LineaAltura.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/ClaveCuatro.h"

#include <new>

namespace {

// Runs one tick of the pedestrian motor and holds the resting entry and the posture animations it
// uses. The order carries meaning: contacts are counted first, then the state takes its step,
// pushes are applied, and the representation is updated from the resulting position. All of them
// write into one animation request, which is applied once and then cleared. A carried pedestrian
// skips this work unless its activity is 16, but the carry check, the bubbles and the base tick
// still run.
constexpr int32_t kTicksBurbujas = 75;

} // namespace

void MotorPeaton::Tick() {
    // 1. The temporary sector runs out.
    if ((flagsSectorTemp & 1) && --ticksSectorTemp == 0) {
        flagsSectorTemp &= uint8_t(~1u);
        sectorTemp = nullptr;
    }
    // 2. Carried or set down.
    const bool llevadoAhora = dueno && dueno->portador;
    // The carried activity follows from the physical state: 7, 33 and 34 give 17, and 39 gives 16.
    // Other states leave the activity as it is.
    auto actividadPorEstado = [this] {
        if (estadoBicho == 7 || estadoBicho == 33 || estadoBicho == 34) {
            actividad = 17;
        } else if (estadoBicho == 39) {
            actividad = 16;
            listo = 0;
        }
    };
    // The first tick after being set down: pushes gathered while carried are thrown away so that
    // they don't move the pedestrian now.
    if (llevado && !llevadoAhora) {
        numEmpujes = 0;
        empujeAcumulado[0] = empujeAcumulado[1] = 0;
        reaccionHecha = 0;
        llevado = 0;
    } else if (llevado) {
        actividadPorEstado();
    } else if (llevadoAhora) {
        // The activity is settled first because SetEstadoReposo chooses its animation by it. This
        // entry runs once, until llevado is set.
        actividadPorEstado();
        SetEstadoReposo();
        llevado = 1;
    }
    // 3. A diver bubbles every 76 ticks.
    if (dueno && estadoBicho == 6) {
        if (ticksBurbujas > kTicksBurbujas) ticksBurbujas = kTicksBurbujas;
        // Starting at 75, the 76th decrement gives -1, which fires the sound and restarts the
        // count.
        if (--ticksBurbujas < 0) {
            ticksBurbujas = kTicksBurbujas;
            const int32_t clave = dueno->bando == BANDO_ALIADO   ? ClaveCuatro("BUZ1")
                                  : dueno->bando == BANDO_ALEMAN ? ClaveCuatro("BUZ3")
                                                                 : 0;
            // A side with no bubble sound gets key 0 and stays silent, though its counter restarts
            // all the same.
            if (clave)
                PlaySonidoEnPos(clave, Vec3{dueno->pos[0], dueno->pos[1], dueno->pos[2]}, dueno->escenario, nullptr,
                                0.75f);
        }
    }
    // 4. A carried pedestrian outside a carrier's outside does nothing more.
    if (!llevado || actividad == 16) {
        // 5. Contacts.
        bichoDelante = nullptr;
        numContactos = int32_t(contactosA.size());
        numContactosB = int32_t(volumenesEspeciales.size());
        // Of the other contacts, only those not being carried and with a lower tipoColision than
        // the owner are added to the count.
        for (Bicho* b : contactosB)
            if (b && !b->portador && dueno && b->tipoColision < dueno->tipoColision) numContactosB++;
        // 6. At rest, a friendly or neutral bump makes the pedestrian step aside.
        const bool sinPaso = !GetFila(estadoPeaton).tienePaso;
        // Stepping aside needs a state without a step of its own, a contact, and no reaction yet
        // this tick. When this branch is taken, PasoReposo is not run.
        if (sinPaso && listo && puedeApartarse && numContactos != 0 && !reaccionHecha) {
            for (Bicho* b : contactosA) {
                if (!b || !dueno || (b->bandoOriginal != BANDO_NEUTRAL && b->bandoOriginal != dueno->bandoOriginal))
                    continue;
                // The first contact that fits decides, and the loop stops there. Sides are
                // compared by bandoOriginal, so a changed bando makes no difference.
                SetEstado(140);
                corriendo = 0;
                cuentaContactos = 0;
                PlayAvancePostura();
                intentoRetroceso = 0;
                break;
            }
        } else {
            PasoReposo();
        }
        // 7. The state's step; a diver's steering is latched.
        if (flags & kActivo) {
            EjecutaPaso();
            if (actividad == 10) {
                // The diver's fourth command is saved before all four are cleared, so a command
                // acts for one tick while the latch keeps the last value.
                mandoLatch = mandos[3];
                mandos[0] = mandos[1] = mandos[2] = mandos[3] = 0;
            }
        }
        // 8. Pushes.
        golpeado = 0;
        // golpeado was lowered just above because EmpujeTick raises it only when a push really
        // moves the pedestrian.
        if (numContactosB != 0 || !impactos.empty()) EmpujeTick();
        // 9. A knock-back or explosion wait whose push is over ends at once.
        if (golpeadoPrevio && (!golpeado || framesAnim == 0)) {
            if (estadoPeaton == 5)
                TerminaEstado5();
            else if (estadoPeaton == 6)
                LanzaPorExplosion();
        }
        // Stored after the test, which therefore compares this tick with the one before: hit then
        // and not now means the push is over.
        golpeadoPrevio = golpeado;
        // 10.
        UpdateRepresentacion();
        // 11.
        numEmpujes = 0;
        empujeAcumulado[0] = empujeAcumulado[1] = 0;
        reaccionHecha = 0;
        // Applied once, after the step, the push and the representation have had their say, and
        // then emptied so that the next tick starts with no leftover request.
        peticionAnim.Aplica();
        peticionAnim.Limpia();
    }
    // 12. The base empties its per-tick lists.
    Motor::Tick();
}

void MotorPeaton::EmpujeTick() {
    // ReaccionEmpuje comes last in the test, so it is not called for state 1 or for the carried
    // activities 16 and 17.
    if (!dueno || estadoPeaton == 1 || actividad == 16 || actividad == 17 || !ReaccionEmpuje()) return;
    pasoMov.dx = empujeAcumulado[0], pasoMov.dy = empujeAcumulado[1];
    if (estadoPeaton == 6 || estadoPeaton == 7)
        PasoVuelo();
    else
        PasoDesplazamiento(false);
    // A step that is not admissible leaves the owner where it was and golpeado at 0.
    if (!PasoAdmisible()) return;
    AplicaPosicionDestino();
    velocidadMov[0] = empujeAcumulado[0], velocidadMov[1] = empujeAcumulado[1];
    golpeado = 1;
    // The listed states carry on through a push; every other one is aborted, since the owner is no
    // longer where that state had placed it.
    switch (estadoPeaton) {
        case 0:
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
        case 140: break;
        default: Abortar();
    }
}

void MotorPeaton::PasoReposo() {
    // Stand-in until the backing-off step is built: a pedestrian never backs off, so the try flag
    // is only cleared.
    if (estadoPeaton != 181) intentoRetroceso = 0;
}

// Puts the motor at rest in state 0 with the idle animation of its activity. Only activities 0 and
// 1 end up ready, with listo at 1; 10, 12 and 16 clear it, and others leave it alone. Running,
// leaning and speed are reset in every case.
void MotorPeaton::SetEstadoReposo() {
    SetEstado(0);
    switch (actividad) {
        case 0:
            PlayQuietoPostura();
            listo = 1;
            cargaPuerta = 0;
            break;
        case 1:
            peticionAnim.SetGiro(0, 0);
            peticionAnim.SetQuieto(0);
            peticionAnim.SetAvance(pasoInverso ? 9 : 8);
            listo = 1;
            break;
        case 10:
            peticionAnim.SetGiro(0, 0);
            peticionAnim.SetAvance(0);
            if (modoNado == 1) peticionAnim.SetQuieto(9);
            listo = 0;
            break;
        case 12:
            PlayQuietoPose();
            listo = 0;
            break;
        case 16:
            PlayQuietoPostura();
            listo = 0;
            break;
        default: break;
    }
    corriendo = 0;
    inclinacionCurva = inclinacionCurvaObjetivo = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    velVertical = 0;
}

void MotorPeaton::PlayQuietoPostura() {
    peticionAnim.SetGiro(0, 0);
    peticionAnim.SetAvance(0);
    switch (postura) {
        case 1:
            // Without the swimming idle the pedestrian keeps a swimming stroke while still: 41
            // when it has the slow one, 42 otherwise.
            if (!tieneNadoQuieto)
                peticionAnim.SetAvance(tieneNadoLento ? 41 : 42);
            else
                peticionAnim.SetQuieto(8);
            break;
        case 2: peticionAnim.SetQuieto(CodigoQuietoDePie()); break;
        case 3: peticionAnim.SetQuieto(5); break;
        case 4: peticionAnim.SetQuieto(16); break;
        case 5: peticionAnim.SetQuieto(TablaPosturaCarga::GetQuieto(varianteCarga)); break;
        default: break;
    }
}

void MotorPeaton::PlayQuietoPose() {
    static const int32_t kQuietoPose[] = {17, 21, 19, 18, 20, 22, 24, 23};
    peticionAnim.SetGiro(0, 0);
    peticionAnim.SetAvance(0);
    // Poses count from 1, so pose 3 reads index 2 and gives 19. A pose outside 1 to 8 only clears
    // the turn and the advance.
    if (tipoPose >= 1 && tipoPose <= 8) peticionAnim.SetQuieto(kQuietoPose[tipoPose - 1]);
}

void MotorPeaton::PlayAvancePostura() {
    peticionAnim.SetGiro(0, 0);
    peticionAnim.SetQuieto(0);
    switch (postura) {
        case 1:
            // A twist has priority over speed: 1 and 2 have their own animations, and only without
            // one do running or the lack of a slow stroke decide between 42 and 41.
            if (tipoTorsion == 1)
                peticionAnim.SetAvance(57);
            else if (tipoTorsion == 2)
                peticionAnim.SetAvance(58);
            else
                peticionAnim.SetAvance(corriendo || !tieneNadoLento ? 42 : 41);
            break;
        case 2:
            if (corriendo)
                PlayAvanceCorrerElegido();
            else
                PlayAvanceAndarElegido();
            break;
        case 3: peticionAnim.SetAvance(30); break;
        case 4: peticionAnim.SetAvance(46); break;
        case 5: peticionAnim.SetAvance(TablaPosturaCarga::GetAvance(varianteCarga)); break;
        default: break;
    }
}

void MotorPeaton::UpdateRepresentacion() {
    if (!dueno || !dueno->animador) return;
    // Remembers whether a height line existed on entry, for the clean-up at the end.
    LineaAltura* previa = lineaAltura;
    switch (actividad) {
        case 0: {
            const bool agua3 = dueno->poligono && dueno->poligono->tipoSuelo == 3;
            if (postura == 1) {
                dueno->SetModoModelo(1);
            } else {
                dueno->SetModoModelo(agua3 ? 7 : 0);
                if ((postura == 2 || postura == 4) && corriendo) {
                    AcercaInclinacionCurva();
                }
            }
            // Placed after the posture's choice so that a state flagged as off the ground
            // overrides it with model mode 0.
            if (GetFila(estadoPeaton).flags & FL_PEATON_FUERA_DE_SUELO) dueno->SetModoModelo(0);
            break;
        }
        case 4: dueno->SetModoModelo(0); break;
        case 5:
        case 6:
        case 9: {
            if (!dueno->poligono) break;
            const float suelo[3] = {dueno->pos[0], dueno->pos[1],
                                    dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1])};
            // The height is measured from the floor directly below the owner: at z = 120 over a
            // floor of 50 the line is 70 long.
            const float altura = dueno->pos[2] - suelo[2];
            if (lineaAltura) {
                lineaAltura->SetPos(suelo);
                lineaAltura->SetAltura(altura);
                lineaAltura->Avanza();
            } else if ((lineaAltura = new (std::nothrow) LineaAltura)) {
                // A failed allocation leaves the pointer null, so the line is simply tried again
                // on the next update.
                lineaAltura->Init(suelo, dueno->escenario, altura);
            }
            break;
        }
        case 10:
            if (modoNado == 1) {
                dueno->SetModoModelo(0);
                if (GetVelocidad() <= 1 && !mandos[0])
                    peticionAnim.SetQuieto(9);
                else
                    peticionAnim.SetAvance(tipoTorsion == 1 ? 56 : tipoTorsion == 2 ? 55 : 43);
            }
            break;
        default: break;
    }
    // The line belongs to this motor and is deleted on the first update in which the activity is
    // no longer 5, 6 or 9; setting it to null lets a later climb create a new one.
    if (previa && actividad != 5 && actividad != 6 && actividad != 9) {
        delete lineaAltura;
        lineaAltura = nullptr;
    }
}
