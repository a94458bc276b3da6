// The medikit: the walk to the patient, one dose, the treatment by kind of patient and the life given.
#include "Juego/AccionesUsuario/AUUsarBotiquin.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace {

// Heals a patient, who may be the unit itself, with one dose of a held medikit. Empieza checks the
// medikit and starts the walk, and Update leads through arrival, standing up, turning and, for a
// captive, crouching, until Curar spends the dose and starts the treatment. FinCuracion gives the
// life and either lets the unit rise or closes the action. Terminar also serves interruptions, and
// what it does depends on estado, so callers that have already finished the work set estado to
// REPOSO first. The patient is the victim kept by the base class, and Limpia forgets it.
constexpr int32_t kAproxBotiquin = 2;

struct AnimsBotiquin {
    int32_t agacharse = FindIdAnimacion("DE_PIE_A_CUCLILLAS");
    int32_t actividad = FindIdAnimacion("CUCLILLAS_ACTIVIDAD");
    int32_t levantarse = FindIdAnimacion("CUCLILLAS_A_DE_PIE");
    int32_t curar = FindIdAnimacion("CURAR");
    int32_t curarse = FindIdAnimacion("CURARSE");
};

// The ids are looked up on the first call and shared by all units afterwards.
const AnimsBotiquin& AnimsCura() {
    static const AnimsBotiquin a;
    return a;
}

// A unit without a logical state counts as standing, so it is not asked to rise.
int32_t PosturaBotiquin(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : EL_NORMAL; }

} // namespace

void AUUsarBotiquin::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    contador = 0;
    posturaGuardada = -1;
    curado = 0;
}

// Decided by a flag on the patient, so it is false without one and has to be asked before Limpia.
bool AUUsarBotiquin::EsCautivo() const {
    const Bicho* p = GetPaciente();
    return p && (p->flagsCautivo & kCautivoCuraCompleta);
}

bool AUUsarBotiquin::OnEvento(const Orden& o) {
    if (o.tipo != kOrdenCurar) return false;
    Empieza(o);
    return true;
}

void AUUsarBotiquin::Empieza(const Orden& o) {
    if (!bicho || !compor) return;
    Bicho* paciente = o.GetRef<Bicho>(0);
    // Once the dose is spent and the treatment runs, a new order is ignored; in the earlier phases
    // it replaces the patient.
    if (estado == CURANDO || !paciente) return;
    compor->SetAccionEnCurso(1);
    // Without a medikit there is nothing to heal with: refused, not left waiting.
    if (!bicho->FindContenidoTipo(TPB_BOTIQUIN)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    SetVictima(paciente);
    // -1 means no posture to take again; it is only replaced when the unit has to stand up on
    // arrival.
    posturaGuardada = -1;
    // Healing itself needs no walk or turn, so the unit keeps its posture and goes straight to the
    // treatment.
    if (paciente == bicho) {
        Curar();
        return;
    }
    if (compor->IrABicho(paciente, o.valor == 1, compor->TestGestorPostura(), kAproxBotiquin) == 0) {
        MarcaOrdenAceptada(bicho, 2);
        estado = ANDANDO;
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

void AUUsarBotiquin::GiraAlPaciente() {
    if (!GetPaciente()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    GirarHaciaPosDe(GetPaciente());
    estado = GIRANDO;
}

int AUUsarBotiquin::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const int32_t anim = compor->GetEstadoAnim();
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                const int32_t postura = PosturaBotiquin(bicho);
                if (postura != EL_NORMAL) {
                    // Kept before the change, because afterwards the former posture can no longer
                    // be read from the unit.
                    posturaGuardada = postura;
                    estado = LEVANTANDOSE;
                    compor->CambiarPostura(EL_NORMAL, nullptr);
                } else {
                    GiraAlPaciente();
                }
            }
            break;
        case LEVANTANDOSE:
            if (mov == GestorMovimiento::HECHO)
                GiraAlPaciente();
            else if (mov == GestorMovimiento::FALLIDO)
                Terminar(TERMINA_PROPIA);
            break;
        case GIRANDO:
            // Only a turn still under way is waited for; a failed turn goes on to the treatment as
            // well.
            if (mov == GestorMovimiento::EN_CURSO) break;
            // Only a captive is crouched to, and a model without that animation starts the
            // treatment standing.
            if (EsCautivo() && bicho->HasAnimacion(AnimsCura().agacharse)) {
                compor->StartAnim(AnimsCura().agacharse);
                estado = AGACHANDOSE;
            } else {
                Curar();
            }
            break;
        case AGACHANDOSE:
            if (anim == ReproductorAnim::TERMINADA) Curar();
            break;
        case CURANDO:
            // The test comes before the decrement, so a captive's count of 20 falls to 0 over
            // twenty updates and the treatment ends on the twenty-first.
            if (contador <= 0) {
                curado = 1;
                FinCuracion();
            }
            contador--;
            break;
        case INCORPORANDOSE:
            if (anim != ReproductorAnim::TERMINADA) break;
            // With no posture kept the unit stays standing and the action is over.
            if (posturaGuardada == -1) {
                Terminar(TERMINA_PROPIA);
            } else {
                estado = RECUPERANDO_POSTURA;
                compor->CambiarPostura(posturaGuardada, nullptr);
            }
            break;
        case RECUPERANDO_POSTURA:
            if (anim == ReproductorAnim::TERMINADA) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The dose is spent and the patient told before any animation is looked at, so a model without the
// animation still pays for the cure and FinCuracion follows at once.
void AUUsarBotiquin::Curar() {
    Bicho* botiquin = bicho ? bicho->FindContenidoTipo(TPB_BOTIQUIN) : nullptr;
    Bicho* paciente = GetPaciente();
    if (!botiquin || !paciente) return;
    compor->GastaObjeto(botiquin);
    paciente->NotifyEvento(kEventoEmpieza, 0);
    int32_t id;
    if (EsCautivo()) {
        id = AnimsCura().actividad;
        // A captive's treatment lasts a fixed number of ticks, whereas the others last as long as
        // their animation has frames.
        contador = kTicksCautivo;
    } else {
        id = paciente == bicho ? AnimsCura().curarse : AnimsCura().curar;
        contador = bicho->GetFramesAnimacion(id);
    }
    if (bicho->HasAnimacion(id)) {
        compor->StartAnim(id);
        estado = CURANDO;
    } else {
        FinCuracion();
    }
}

void AUUsarBotiquin::RecuperaPostura() {
    if (posturaGuardada != -1 && compor) compor->CambiarPostura(posturaGuardada, nullptr);
}

// Called when the count runs out, or directly by Curar without an animation. A captive gets full
// life and, if the model can rise, the action goes on in INCORPORANDOSE; in the other cases compor
// gives the life or the captive is already full, and the action closes here.
void AUUsarBotiquin::FinCuracion() {
    Bicho* paciente = GetPaciente();
    if (!paciente) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    paciente->NotifyEvento(kEventoAcaba, 0);
    if (EsCautivo()) {
        paciente->vida = paciente->vidaMaxima;
        if (bicho->HasAnimacion(AnimsCura().levantarse)) {
            compor->StartAnim(AnimsCura().levantarse);
            estado = INCORPORANDOSE;
            MarcaObjetivo(bicho, 4);
            return;
        }
    } else {
        compor->Cura(paciente, true);
    }
    compor->StopAnim();
    // Healed without getting up: the former posture is taken again here.
    RecuperaPostura();
    MarcaObjetivo(bicho, 4);
    curado = 1;
    // Set before Terminar so that its switch skips the interruption steps; with CURANDO still in
    // place a captive's posture would be restored a second time.
    estado = REPOSO;
    Terminar(TERMINA_PROPIA);
}

void AUUsarBotiquin::Terminar(int32_t) {
    Bicho* paciente = GetPaciente();
    if (compor) {
        switch (estado) {
            case ANDANDO:
            case LEVANTANDOSE:
            case RECUPERANDO_POSTURA: compor->StopMovimiento(); break;
            case AGACHANDOSE:
                compor->StopAnim();
                // The crouch comes before Curar, so the patient has not yet heard that treatment
                // begins; this is sent first so that the end event below has its counterpart.
                if (!curado && paciente) paciente->NotifyEvento(kEventoEmpieza, 0);
                [[fallthrough]];
            case CURANDO:
                // The completion below is for captives only; another patient whose treatment is
                // cut short gets no life.
                if (!EsCautivo()) break;
                compor->StopAnim();
                if (bicho) bicho->SetAnimacionBase(AnimsCura().actividad);
                RecuperaPostura();
                // curado keeps a captive that was already treated from being notified and filled
                // up again.
                if (!curado && paciente) {
                    paciente->NotifyEvento(kEventoAcaba, 0);
                    paciente->vida = paciente->vidaMaxima;
                }
                break;
            case INCORPORANDOSE: compor->StopAnim(); break;
            default: break;
        }
        compor->SetAccionEnCurso(0);
    }
    // Last, because the steps above read the patient, the kept posture and curado.
    Limpia();
}

void AUUsarBotiquin::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho) return;
    if (bicho->CountContenidoTipo(TPB_BOTIQUIN) > 0) e.p.flagsObjetos |= 0x80000;
    if (bicho->CountContenidoTipo(TPB_LATA_COMIDA) > 0) e.p.flagsObjetos2 |= 0x100000;
}

int AUUsarBotiquin::SerializaDatos(int grabar, StreamGrabacion* s) {
    // The function passed in returns true on failure. The name's result is kept until the end, so
    // the remaining fields are still read or written in their order before the block is judged.
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaInt32(grabar, contador);
        s->SerializaInt32(grabar, posturaGuardada);
        s->SerializaUint8(grabar, curado);
        return fallo || estado < REPOSO || estado > GIRANDO || curado > 1;
    });
}
