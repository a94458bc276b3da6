// The enemy soldier's mode and action machine: leaving and entering modes, the parked change that
// waits for the weapon to go down, the end of an action, the first tick, death and the timed waits.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <cstdio>
#include <cstring>

namespace {

// A dead soldier's warning: the window's in-use mark, and the grenadier called to a window's point.
constexpr int32_t kEventoVentanaInteresante = 231;
constexpr int32_t kEventoGranadaVentanaMuerto = 208;
constexpr uint32_t kEstadoGranaderoMuerto = 0x1000000;

constexpr uint32_t kControlOcupado = 0x400;
constexpr uint32_t kMarchaInvadiendo = 0x10;
constexpr uint32_t kFlagInvadiendo = 0x80;
constexpr int32_t kSentidosInvadiendo = 0x4;
constexpr uint32_t kFlagSentadoPorScript = 0x2000000;
constexpr uint32_t kFlagFueraDeJuego = 0x80000;
constexpr uint32_t kFlagCuentaFuera = 0x10000;
constexpr uint32_t kFlagEsperaScript = 0x2000;
constexpr uint32_t kBitsMuerto = 0x10;
// The world list of bodies; a body taken away leaves it when its fade is over.
constexpr uint32_t kListasCuerpos = 0x40;
// The entity was put somewhere by others (carried).
constexpr uint32_t kBichoRecolocado = 0x4000;
// The pit trap is told the one who fell is out.
constexpr int32_t kMsjTrampaLibre = 181;
// Phases above this one leave the motor flag as it is in ActualizaFlagMotor; a new phase past it
// needs this limit raised before its entry in the list below counts.
constexpr int32_t kUltimaFase = 145;
constexpr uint64_t kVistaInicialBaja = 0x2D3EDBE6u;
constexpr uint64_t kVistaInicialAlta = 0x763u;
constexpr int32_t kUltimaFaseInstruccion = 28;
// SalAccion runs an exit routine only for numbers from 1 to this one, so action 0, which
// PreparaAccion sets, has none.
constexpr int32_t kNumAcciones = 42;
constexpr int32_t kRangoOficial = 3;
// The rifle kind that sets the kind-flag bit 0x4.
constexpr int32_t kArmaFusil = 7;
constexpr uint32_t kBichoConFoco = 0x200000;

// Phases of mode 2 and of mode 3 in which the motor flag goes off.
constexpr int32_t kFasesSinMotor[] = {1,   10,  15,  20,  25,  29,  38,  39,  43,  44,  45,  50,  55,
                                      59,  61,  63,  67,  69,  71,  72,  73,  75,  77,  80,  83,  84,
                                      85,  89,  90,  91,  97,  99,  101, 102, 106, 107, 112, 113, 117,
                                      118, 119, 120, 122, 124, 125, 126, 129, 132, 133, 137};
constexpr int32_t kFasesInstruccionSinMotor[] = {1, 3, 4, 6, 7, 13, 14, 16, 17, 19, 26, 27};

template <size_t N> bool Contiene(const int32_t (&lista)[N], int32_t v) {
    for (int32_t x : lista)
        if (x == v) return true;
    return false;
}

} // namespace

// Gives the flagsA bits that belong to a mode. SalModo clears this mask on the way out, so whoever
// enters a mode must set the same one. Modes with no case give 0: CaeEnTrampaFoso therefore
// empties flagsA, and leaving MSA_INVASION clears nothing through this mask.
uint32_t ComporAlemanScript::BitsModo(int32_t m) {
    switch (m) {
        case MSA_ACCION:
        case MSA_SCRIPT:
        case MSA_ESPERA_ARMA:
        case MSA_POR_DEFECTO:
        case MSA_HUYENDO:
        case MSA_CORRIENDO_A_POS:
        case MSA_GUARDA_ARMA:
        case MSA_INMOVIL: return 0x2206;
        case MSA_MUERTO: return 0x10;
        case MSA_ATONTADO:
        case MSA_TROPEZADO:
        case MSA_ATADO:
        case MSA_BEODO: return 0x216;
        default: return 0;
    }
}

// The wide set adds bit 0x8 to the usual 0x2206, and action 32 lacks 0x2000. EntraAccion writes
// this mask and SalAccion clears it, so action 4 sets 0x2206 and later takes off 0x2206.
uint32_t ComporAlemanScript::BitsAccion(int32_t a) {
    static constexpr int32_t kAmplias[] = {14, 15, 18, 19, 20, 21, 26, 27, 28, 29, 33, 35, 36, 37, 38, 41, 42};
    if (Contiene(kAmplias, a)) return 0x220E;
    return a == 32 ? 0x206 : 0x2206;
}

uint32_t ComporAlemanScript::BitsInstruccion(int32_t k) { return k == 9 ? 0 : k == 17 ? 0x2206 : 0x220E; }

uint32_t ComporAlemanScript::BitsInvasion(int32_t k) { return k == 2 ? 0x2206 : 0x2000; }

uint32_t ComporAlemanScript::BitsPorDefecto(int32_t) { return 0x220E; }

// The mode is checked before the number because accion keeps its last value after the mode has
// changed: EntraPorDefecto, for one, does not reset it. Invasion counts as alert whatever the
// number.
bool ComporAlemanScript::EsAccionDeAlerta() const {
    if (modo == MSA_INVASION) return true;
    if (modo != MSA_ACCION) return false;
    const int32_t a = accion;
    return a == 1 || a == 2 || (a >= 7 && a <= 13) || (a >= 22 && a <= 25) || a == 37 || a == 40 || a == 41;
}

// The value -1 means that no action animation runs, so a second call does nothing; SalModo makes
// use of this, calling it within several cases and again at the end.
bool ComporAlemanScript::ParaAnimAccionSiHay() {
    if (animAccion == -1) return false;
    ParaAnimAccion();
    return true;
}

void ComporAlemanScript::ParaAnimAccion() {
    animAccion = -1;
    if (reproductorAnim) reproductorAnim->Stop();
    // With no life left the death component's animations hold the body.
    if (muerte && muerte->GetEstadoVida() != 2) muerte->animAccionEnUso = 0;
}

// The buffer must hold at least 32 characters. It is emptied first, so a soldier without
// disparador gets an empty string and still true; false comes back only for a null buffer.
bool ComporAlemanScript::GetParteArma(char* parte) {
    if (!parte) return false;
    parte[0] = 0;
    if (disparador) disparador->GetFamiliaArma(parte, 32);
    return true;
}

// Stand-in: the senses keep no alert level yet (0, 1 or 2); the soldier reads as calm.
int32_t ComporAlemanScript::GetMunicion() { return 0; }

// Undoes what the current mode had set up but leaves modo itself to the caller, who must write the
// new one afterwards, since the cases here read the old one. A result of 1 from an action means
// that the weapon is still up and the change has to go through PosponCambio. Bit 0x1 of opciones
// gives up that wait for an action.
int ComporAlemanScript::SalModo(uint32_t opciones) {
    if (bicho) bicho->flagsControl &= ~kControlOcupado;
    int resultado = 0;
    switch (modo) {
        case MSA_ACCION: resultado = SalAccion(opciones) ? 1 : 0; break;
        case MSA_SCRIPT: resultado = SalInstruccion(opciones); break;
        case MSA_INVASION:
            if (bicho) bicho->flagsMarcha &= ~kMarchaInvadiendo;
            if (tipoInvasion == 2) DeshazFaseInvasion();
            if (sentidos) sentidos->opciones &= ~kSentidosInvadiendo;
            ParaAnimAccionSiHay();
            break;
        case MSA_POR_DEFECTO:
            if (gestorMovimiento) gestorMovimiento->Stop();
            if (bicho && (tipoPorDefecto == 1 || tipoPorDefecto == 3)) bicho->ResetOpcionModelo();
            if (bicho) bicho->SetMotorFlag(1);
            if (opcionAplicada) {
                if (bicho) bicho->ResetOpcionModelo();
                opcionAplicada = 0;
            }
            if (animAccion == -1) {
                if (bicho && !(bicho->flagsEstado & Bicho::kFueraDeAccion)) bicho->ResetAnimacion();
            } else {
                ParaAnimAccion();
            }
            break;
        case MSA_ATONTADO:
        case MSA_TROPEZADO:
            if (bicho) {
                bicho->estadoAtontado = 2;
                bicho->SetIndicador(0);
                bicho->ResetOpcionModelo();
            }
            indicadorVisible = 0;
            ParaAnimAccionSiHay();
            if (modo == MSA_ATONTADO) despiertoPorGolpe = 0;
            break;
        case MSA_ATADO:
            ParaAnimAccionSiHay();
            despiertoPorGolpe = 0;
            break;
        default: break;
    }
    // After an action SalAccion has already taken off its own mask: action 14 clears 0x220E there,
    // and the 0x2206 cleared here takes nothing more.
    if (bicho) bicho->flagsA &= ~BitsModo(modo);
    ParaAnimAccionSiHay();
    return resultado;
}

// Returns true when the weapon is still raised and the caller may wait for it. The number can be
// outside 1 to 42; then no exit routine runs, but the shared clean-up below still does.
bool ComporAlemanScript::SalAccion(uint32_t opciones) {
    if (accion >= 1 && accion <= kNumAcciones) {
        // The action's own exit routine, then the clean-up every action shares.
        switch (accion) {
            case 1: SalAtacar(); break;
            case 37: SalGolpear(); break;
            case 2:
                SalMirarObjetivo(0);
                if (bicho) bicho->SetMotorFlag(1);
                break;
            case 3: RechazaDistraccion(); break;
            case 5: SalMirarCadaver(); break;
            case 6:
                QuitaApuntado();
                SalCadaver();
                break;
            case 7:
                SalVigilarLugar();
                QuitaIndicador();
                break;
            case 13: SalBuscar(); break;
            case 16:
            case 22:
            case 23: SalRuido(); break;
            case 14: SalBuscarAlrededor(); break;
            case 15: SalBuscarInstantanea(); break;
            case 12:
                SalAvistar();
                if (bicho) bicho->SetMotorFlag(1);
                break;
            case 25:
                SalFrancotiradorDisparo();
                if (bicho) bicho->SetMotorFlag(1);
                break;
            case 8:
                SalFrancotiradorPosicion();
                QuitaIndicador();
                if (sentidos) sentidos->SetModoVista(0);
                francotiradorApostado = 0;
                break;
            case 9:
            case 10:
            case 11:
                if (accion == 9) SalGranadaVentana();
                if (accion == 10) SalGranada();
                if (accion == 11) SalLanzarGranada();
                // Actions 9, 10 and 11 drop the grenadier bit once the last grenade is gone. It is
                // the bit by which AvisaVentanaAbiertaAlMorir looks for someone to call, so a
                // soldier without grenades is no longer a candidate.
                if (bicho && numGranadas == 0) bicho->flagsEstado &= ~0x1000000u;
                break;
            case 35: SalTelefono(); break;
            case 36:
                QuitaApuntado();
                SalBeberBotella();
                break;
            case 41:
                QuitaApuntado();
                SalBichoCaido();
                flags &= ~0x800000u;
                break;
            // The place is wiped on leaving, so a request parked for action 38 must store
            // posAlerta after SalModo, not before.
            case 38: posAlerta = PosMundo{}; break;
            case 39: SalDarAlarma(); break;
            case 40:
            case 42: ParaAnimAccionSiHay(); break;
            case 24: SalVigiaAvistar(); break;
            case 26: SalSeguirMirando(); break;
            case 33: SalEsperaVista(); break;
            case 32: SalDormilon(); break;
            case 27: SalFumar(); break;
            case 31: SalBuscarPuntos(); break;
            case 4: SalLiberar(); break;
            case 28: SalArtillero(); break;
            case 30: SalArmaEstatica(); break;
            case 18:
                QuitaApuntado();
                SalPatada();
                QuitaIndicador();
                break;
            case 19: SalInformeNino(); break;
            case 20: SalCharla(); break;
            case 21: SalCharla2(); break;
            default: break;
        }
        if (bicho && (accion == 12 || accion == 25)) bicho->ResetOpcionModelo();
    }
    if (bicho) bicho->flagsA &= ~BitsAccion(accion);
    // Bit 0x1 is for changes that do not wait, such as death or the pit: EntraMuerto and
    // CaeEnTrampaFoso pass it. Without a disparador there is no weapon to wait for.
    const bool resultado = !(opciones & 0x1) && disparador && disparador->levantada == 1;
    if (hayPuntoInteres) {
        puntoInteres = PosMundo{};
        hayPuntoInteres = 0;
    }
    if (!resultado && bicho) bicho->SetMotorFlag(1);
    return resultado;
}

// The caller must have filled modoPendiente and the data of the change before this, as
// IniciaLiberar does: from here on the soldier is only waiting, and EjecutaCambioPendiente works
// from those fields.
void ComporAlemanScript::PosponCambio(int resultado) {
    if (resultado != 1) return;
    modo = MSA_ESPERA_ARMA;
    if (disparador) disparador->Bajar();
}

// Replays the parked change by calling its start routine again from the top. For the freeing
// action, IniciaLiberar calls SalModo once more; MSA_ESPERA_ARMA has no case there, the result is
// 0, and this time the action begins.
void ComporAlemanScript::EjecutaCambioPendiente() {
    switch (modoPendiente) {
        // Targets go out as fresh copies, so a start routine that clears or refills the member it
        // was parked in still reads the original. Actions 9 and 10 prefer the creature and fall
        // back on the stored position when there is none; numbers not listed go to
        // IniciaAccionSimple.
        case MSA_ACCION:
            if (accionPendiente == 1)
                IniciaAtacar(Objetivo(objetivoAtaque));
            else if (accionPendiente == 9 && objetivoGranadaVentana.GetBicho())
                IniciaGranadaVentana(Objetivo(objetivoGranadaVentana));
            else if (accionPendiente == 9)
                IniciaGranadaVentanaPos(PosMundo(posGranadaVentana));
            else if (accionPendiente == 10 && objetivoGranada.GetBicho())
                IniciaGranada(Objetivo(objetivoGranada));
            else if (accionPendiente == 10)
                IniciaGranadaEnPos(PosMundo(posGranada));
            else if (accionPendiente == 11)
                IniciaLanzarGranada(DatosDosPosiciones{PosMundo(posLanzamiento), PosMundo(posImpactoGranada)});
            else if (accionPendiente == 37)
                IniciaGolpear(Objetivo(objetivoGolpeado));
            else if (accionPendiente == 2)
                IniciaMirarObjetivo(GetObjetivo<Bicho>(bichoMirada), continuarScriptTrasMirar);
            else if (accionPendiente == 3)
                IniciaMirarDistraido(objetoDistraccion.GetBicho());
            else if (accionPendiente == 5)
                IniciaMirarCadaver(Objetivo(cadaver2));
            else if (accionPendiente == 41)
                IniciaBichoCaido(GetObjetivo<Bicho>(bichoCaido));
            else if (accionPendiente == 6)
                IniciaCadaver(Objetivo(cadaver));
            else if (accionPendiente == 7)
                IniciaVigilarLugar(Objetivo(lugarVigilado));
            else if (accionPendiente == 39)
                IniciaDarAlarma(PosMundo(posAlarma));
            else if (accionPendiente == 40)
                IniciaGritarAlarma(Objetivo(objetivoAlarma));
            else if (accionPendiente == 15)
                IniciaBuscarInstantanea(InstantaneaBuscada(instantaneaBuscada),
                                        GetObjetivo<Bicho>(personajeInstantanea));
            else if (accionPendiente == 13)
                IniciaBuscar(objetivoBusqueda.GetBicho(), PosMundo(objetivoBusqueda.posicion));
            else if (accionPendiente == 14)
                IniciaBuscarAlrededor(objetivoBusqueda2.GetBicho());
            else if (accionPendiente == 16)
                IniciaGolpePared(DatosEstimulo(datosGolpePared));
            else if (accionPendiente == 22)
                IniciaAcudirRuido(PosMundo(posAcudir));
            else if (accionPendiente == 23)
                IniciaAcudirRuidoFuente(PosMundo(posAcudirFuente));
            else if (accionPendiente == 38)
                IniciaAlertaBreve(PosMundo(posAlerta));
            else if (accionPendiente == 12)
                IniciaAvistar(Objetivo(objetivoDisparo));
            else if (accionPendiente == 24)
                IniciaVigiaAvistar(Objetivo(objetivoVigia));
            else if (accionPendiente == 33)
                IniciaEsperaVista(Objetivo(objetivoAvistado));
            else if (accionPendiente == 27)
                IniciaFumar(GetObjetivo<Bicho>(tabaco));
            else if (accionPendiente == 4)
                IniciaLiberar(Objetivo(preso));
            else if (accionPendiente == 35)
                IniciaTelefono(GetObjetivo<Bicho>(telefono));
            else if (accionPendiente == 36)
                IniciaBeberBotella(Objetivo(botella));
            else if (accionPendiente == 30)
                IniciaArmaEstaticaPos(PosMundo(posArmaEstatica));
            else if (accionPendiente == 18) {
                // The stored stimulus is copied and its source filled in again from senuelo,
                // looked up at this moment, so the member itself stays unchanged.
                DatosEstimulo d = datosPatada;
                d.fuente = GetObjetivo<Bicho>(senuelo);
                IniciaPatada(d);
            } else if (accionPendiente == 19)
                IniciaInformeNino(GetObjetivo<Bicho>(informante), Objetivo(objetivoInforme));
            else if (accionPendiente == 20)
                IniciaCharla(Objetivo(companeroCharla));
            else if (accionPendiente == 21)
                IniciaCharla2(Objetivo(companeroCharla2));
            else if (accionPendiente == 25)
                IniciaFrancotiradorDisparo(Objetivo(objetivoDisparo));
            else if (accionPendiente == 8)
                IniciaFrancotiradorPosicion(PosMundo(posFrancotirador), PosMundo(posFrancotirador2));
            else
                IniciaAccionSimple(accionPendiente);
            break;
        case MSA_SCRIPT:
            // Parameters come from the fields kept for each instruction; a number with no case, 9
            // among them, becomes a one-tick wait.
            switch (instruccionPendiente) {
                case 1: IniciaIrAPos(PosMundo(posIrA), posturaIrA, velocidadIrA); break;
                case 2: IniciaEspera(ticksEsperaScript, animEsperaScript); break;
                case 3: IniciaVigia(ticksVigia); break;
                case 4: IniciaDisparar(PosMundo(posDisparoScript), GetObjetivo<Bicho>(bichoDisparoScript)); break;
                case 5: IniciaAsomarse(); break;
                case 6: IniciaDejarDeAsomarse(); break;
                case 7: IniciaUsarRuta(rutaScript); break;
                case 8: IniciaPostura(posturaScript); break;
                case 10: IniciaGirar(anguloScript); break;
                case 12: {
                    // The name is copied out first, so the call does not read from
                    // nombreAnimScript while it may be writing to it.
                    char nombre[kLargoTexto];
                    std::memcpy(nombre, nombreAnimScript, sizeof nombre);
                    IniciaAnimacionScript(nombre, pararAnimScript);
                    break;
                }
                case 11: IniciaVentana(posturaVentana, ventanaScript.GetBicho()); break;
                case 14: IniciaVigilarZona(ticksVigilancia); break;
                case 15: IniciaTorturador(); break;
                case 16: IniciaVueltaAPosScript(); break;
                case 17: IniciaCortarAlambrada(GetObjetivo<Bicho>(alambradaScript)); break;
                case 13:
                    IniciaEngancharPos(objetoEnganche, andarHastaObjeto, posturaEnganche, velocidadEnganche,
                                       seguirScriptEnganche);
                    break;
                case 18: IniciaPonteEnHabitaculo(GetObjetivo<Bicho>(habitaculo), ticksHabitaculoPedidos); break;
                case 19: IniciaEntraEnHabitaculo(GetObjetivo<Bicho>(habitaculoEntrada)); break;
                case 20:
                    // The object is moved out, so ownership goes with the call; with nothing
                    // stored, a one-tick wait stands in.
                    if (animCostumbrista)
                        IniciaAnimCostumbrista(std::move(animCostumbrista));
                    else
                        IniciaEsperaUnTick();
                    break;
                default: IniciaEsperaUnTick(); break;
            }
            break;
        case MSA_INVASION: EntraModoInvasion(modoInvasionPendiente); break;
        case MSA_POR_DEFECTO:
            switch (tipoPorDefectoPendiente) {
                case 0: VuelveAPuesto(girarPendiente); break;
                case 1: QuedateEnPuesto(); break;
                case 2: SigueRuta(); break;
                case 3: QuedateQuieto(); break;
                default: break;
            }
            break;
        default: break;
    }
}

// Does something only while the 0x2000000 flag is set, and does not clear it itself. An unfinished
// script gets one more Run before the caller writes the new mode, so it still sees the old one.
void ComporAlemanScript::DejaAsientoScript() {
    if (!(flags & kFlagSentadoPorScript)) return;
    if (bicho && bicho->dentroDe && bicho->interaccion) bicho->interaccion->SetModo(1, true);
    if (ScriptValido() && !script->terminado) script->Run();
}

// Does no leaving of its own: the caller must have run SalModo, as IniciaLiberar does, or the old
// mode's settings stay behind. flagsA is assigned whole, so bits of an earlier mode do not
// survive.
void ComporAlemanScript::EntraAccion(int32_t nuevaAccion, int32_t nuevaFase) {
    DejaAsientoScript();
    fase = nuevaFase;
    accion = nuevaAccion;
    modo = MSA_ACCION;
    if (sentidos) sentidos->EnableAllEstimulos();
    if (bicho) bicho->flagsA = BitsAccion(nuevaAccion);
}

void ComporAlemanScript::EntraPorDefecto(int32_t tipo) {
    DejaAsientoScript();
    modo = MSA_POR_DEFECTO;
    tipoPorDefecto = tipo;
    if (sentidos) sentidos->EnableAllEstimulos();
    if (bicho) bicho->flagsA = BitsPorDefecto(tipo);
    if (vigilador) {
        if (flags & FL_NO_ESCANEAR)
            vigilador->ResetVista();
        else
            vigilador->Barrer();
    }
}

// Turns the current phase into the motor flag. In an action, phase 25 is in the list and gives 0,
// 26 is not and gives 1, and 146 is past the limit and changes nothing. Scripts work the same way
// with their own list and limit, and other modes get 1.
void ComporAlemanScript::ActualizaFlagMotor() {
    if (!bicho) return;
    if (modo == MSA_ACCION) {
        if (fase > kUltimaFase) return;
        bicho->SetMotorFlag(Contiene(kFasesSinMotor, fase) ? 0 : 1);
    } else if (modo == MSA_SCRIPT) {
        if (faseInstruccion > kUltimaFaseInstruccion) return;
        bicho->SetMotorFlag(Contiene(kFasesInstruccionSinMotor, faseInstruccion) ? 0 : 1);
    } else {
        bicho->SetMotorFlag(1);
    }
}

// The shared way out of an action, finished or failed. It settles the senses first, then picks
// what comes next: the invasion for a soldier who carries its flag, otherwise ReanudaScript, which
// falls back on the default routine when there is no valid script.
void ComporAlemanScript::AbandonaAccion() {
    if (vigilador) vigilador->ResetVista();
    if (disparador) disparador->SetModoRafaga(kModoRafagaPropio);
    if (sentidos) {
        // The stimulus at the head of the queue is taken as dealt with and dropped, except while
        // FL_IMPACTO is set, when it is kept. With two queued, one goes and releer asks for the
        // other to be read.
        if (!(flags & FL_IMPACTO) && !sentidos->pendientes.IsVacia()) {
            sentidos->pendientes.PopFront(nullptr);
            sentidos->nuevoEstimulo = 0;
        }
        if (!sentidos->pendientes.IsVacia()) sentidos->releer = 1;
    }
    if (forzarAlerta) {
        if (rol == ROL_FRANCOTIRADOR) {
            if (disparador) disparador->SelectArma(2);
            francotiradorApostado = 0;
            if (sentidos) sentidos->SetModoVista(0);
        }
        if (gestorMovimiento) gestorMovimiento->Stop();
        if (vigilador) vigilador->Detener();
    }
    if (flags & kFlagInvadiendo)
        EntraModoInvasion(2);
    else
        ReanudaScript();
}

void ComporAlemanScript::ActualizaAccion() {
    // Each action's tick; an action number outside 1..42 does nothing.
    switch (accion) {
        case 1: ActualizaAtacar(); break;
        case 37: ActualizaGolpear(); break;
        case 9: ActualizaGranadaVentana(); break;
        case 10: ActualizaGranada(); break;
        case 11: ActualizaLanzarGranada(); break;
        case 2: ActualizaMirarObjetivo(); break;
        case 3: ActualizaMirarDistraido(); break;
        case 5: ActualizaMirarCadaver(); break;
        case 6: ActualizaCadaver(); break;
        case 7: ActualizaVigilarLugar(); break;
        case 13: ActualizaBuscar(); break;
        case 14: ActualizaBuscarAlrededor(); break;
        case 15: ActualizaBuscarInstantanea(); break;
        case 16: ActualizaGolpePared(); break;
        case 17: ActualizaMirarRuido(); break;
        case 22:
        case 23: ActualizaAcudirRuido(); break;
        case 38: ActualizaAlertaBreve(); break;
        case 39: ActualizaDarAlarma(); break;
        case 40: ActualizaGritarAlarma(); break;
        case 41: ActualizaBichoCaido(); break;
        case 42: ActualizaEncogerHombros(); break;
        case 12: ActualizaAvistar(); break;
        case 24: ActualizaVigiaAvistar(); break;
        case 26: ActualizaSeguirMirando(); break;
        case 33: ActualizaEsperaVista(); break;
        case 32: ActualizaDormilon(); break;
        case 27: ActualizaFumar(); break;
        case 31: ActualizaBuscarPuntos(); break;
        case 4: ActualizaLiberar(); break;
        case 35: ActualizaTelefono(); break;
        case 36: ActualizaBeberBotella(); break;
        case 28: ActualizaArtillero(); break;
        case 29: ActualizaOcuparArma(); break;
        case 30: ActualizaArmaEstatica(); break;
        case 18: ActualizaPatada(); break;
        case 19: ActualizaInformeNino(); break;
        case 20: ActualizaCharla(); break;
        case 21: ActualizaCharla2(); break;
        case 25: ActualizaFrancotiradorDisparo(); break;
        case 8: ActualizaFrancotiradorPosicion(); break;
        case 34: ActualizaVeneno(); break;
        default: break;
    }
}

// Lifts the lasting effects of the old mode, where SalModo ends its activity; like SalModo it
// reads modo, so it has to run before the new one is written. Bit 0x1 spares an active script, and
// bit 0x2 spares a dazed or tied soldier.
void ComporAlemanScript::LimpiaModo(uint32_t opciones) {
    if (sentidos) sentidos->EnableAllEstimulos();
    switch (modo) {
        case MSA_SCRIPT:
            if (opciones & 0x1) break;
            // The place is recorded only at the first interruption. If one action follows another,
            // scriptInterrumpido is already 1 and the resume point is not overwritten.
            if (ScriptValido() && !scriptInterrumpido) {
                scriptInterrumpido = 1;
                script->UpdateCreatura();
            }
            // The script's walk variation lasts through its instructions, not past them.
            if (bicho && bicho->motor) bicho->motor->SetVariacionAndar(0);
            break;
        case MSA_ATONTADO:
            if (opciones & 0x2) break;
            despiertoPorGolpe = 0;
            if (vigilador) vigilador->ActivaVista();
            if (bicho) {
                bicho->flagsControl &= ~kFlagFueraDeJuego;
                if (bicho->motor) bicho->motor->PlayAnimacionEstado(ArgsMotor{});
            }
            flags &= ~(FL_NARCOTIZADO | FL_ATONTADO | FL_EMPUJADO);
            break;
        case MSA_TROPEZADO:
            if (vigilador) vigilador->ActivaVista();
            if (bicho) {
                if (bicho->motor) bicho->motor->PlayAnimacionEstado(ArgsMotor{});
                bicho->flagsPercepcion2 &= ~0x2u;
                bicho->flagsControl &= ~kFlagFueraDeJuego;
            }
            flags &= ~(FL_NARCOTIZADO | FL_ATONTADO | FL_EMPUJADO);
            break;
        case MSA_ATADO:
            if (opciones & 0x2) break;
            ParaAnimAccionSiHay();
            // ParaAnimAccionSiHay skips this mark when no action animation was running or no life
            // is left, so it is cleared here in either case.
            if (muerte) muerte->animAccionEnUso = 0;
            if (vigilador) vigilador->ActivaVista();
            if (bicho) {
                MarcaBichoFuera(bicho, kBichoAtado, false);
                bicho->estadoCuerpo &= ~0x1u;
                SueltaVisibleAtado(bicho);
                if (bicho->motor) bicho->motor->PlayAnimacionEstado(ArgsMotor{});
            }
            flags &= ~FL_ATADO;
            break;
        case MSA_TRAMPA_FOSO:
        case MSA_INMOVIL:
            // Entering these modes stops the watch, so sight has to be switched on again when they
            // end.
            if (vigilador) vigilador->ActivaVista();
            break;
        case MSA_BEODO:
            if (vigilador) vigilador->ActivaVista();
            ParaAnimAccionSiHay();
            break;
        default: break;
    }
}

// A soldier already in an action keeps his mode, number and phase. From another mode the old one
// is cleaned up and both numbers go to 0, which ActualizaAccion ignores, until the start routine
// sets them.
void ComporAlemanScript::PreparaAccion() {
    if (forzarAlerta && vigilador) vigilador->ActivaVista();
    if (modo == MSA_ACCION) return;
    LimpiaModo(0);
    if (bicho) bicho->fuenteControl = 2;
    accion = 0;
    fase = 0;
}

// The false result comes after PreparaAccion has run, so an unknown number may still clean up the
// old mode and clear the action number.
bool ComporAlemanScript::IniciaAccionSimple(int32_t numero) {
    PreparaAccion();
    // The actions that start without a target; any other number starts nothing.
    switch (numero) {
        case 34: IniciaVeneno(); return true;
        case 42: IniciaEncogerHombros(); return true;
        case 32: IniciaDormilon(); return true;
        case 31: IniciaBuscarPuntos(); return true;
        case 28: IniciaArtillero(); return true;
        case 29: IniciaOcuparArma(); return true;
        case 30: IniciaArmaEstatica(); return true;
        default: return false;
    }
}

// Goes back to the script after an action. Without a valid script he takes the default routine;
// with one that was not interrupted the current instruction runs; an interrupted one first brings
// him back to where he stood, or has him look around if no place was recorded.
void ComporAlemanScript::ReanudaScript() {
    flags &= ~kFlagEsperaScript;
    // Bit 0x1 matters here: without it a soldier already in script mode would be marked as
    // interrupted by the very call that resumes him.
    LimpiaModo(1);
    if (!ScriptValido()) {
        EntraRutinaPorDefecto();
        return;
    }
    // fuenteControl tells what steers the creature: 1 for the script, 2 for an action, 4 for the
    // waiting ghost and 5 for the default routine.
    if (bicho) bicho->fuenteControl = 1;
    if (!scriptInterrumpido) {
        EjecutaInstruccion();
        return;
    }
    // The resume point is where the soldier stood, or the creature he was in, when the script was
    // interrupted: the named positions keep no place, so the creature record is not refreshed
    // again here.
    if (script->poligono || script->dentroDe)
        IniciaVueltaAPosScript();
    else
        IniciaMirarAlrededor();
}

void ComporAlemanScript::EntraRutinaPorDefecto() {
    LimpiaModo(0);
    if (bicho) bicho->fuenteControl = 5;
    // The calm countdown is started only when it is not already running, so coming back here
    // repeatedly does not stretch the alert.
    if (alertado == 1 && ticksAlerta == 0) ticksAlerta = ticksCalma;
    if (rol == ROL_ARTILLERO || rol == ROL_CONDUCTOR_ARMA_ESTATICA || rol == ROL_DORMILON) {
        IniciaAccionSimple(rol == ROL_ARTILLERO ? 28 : rol == ROL_CONDUCTOR_ARMA_ESTATICA ? 30 : 32);
        return;
    }
    // With the flag he walks his route, or goes to his post if he has no patrol; without it he
    // stays where he is.
    if (flags & FL_PUEDE_VOLVER_A_RUTA) {
        if (!gestorMovimiento || !gestorMovimiento->TienePatrulla())
            VuelveAPuesto(0);
        else
            SigueRuta();
    } else {
        QuedateQuieto();
    }
}

// Sets the soldier up on his first tick: the fields other creatures look at, his vision, his post
// and the start that fits his role. Resuming a waiting script comes last, since it tests the mode
// that the role switch has led to.
void ComporAlemanScript::ActualizaInicio() {
    if (bicho) {
        bicho->flagsControl |= 0x1;
        // The soldier's kind bit, which the visions of others look for.
        bicho->flagsVisibilidad |= 0x1;
        bicho->faseVida = 3;
    }
    // What his vision reacts to: the low word of the mask, then the high one.
    if (uint64_t* mascara = vigilador ? vigilador->GetDatosVista() : nullptr) {
        // A grenadier's high word gets bit 0x10 as well: 0x763 becomes 0x773 before it is shifted
        // into the upper 32 bits. Bits are added with OR, so what the mask already held stays.
        const uint64_t alta = kVistaInicialAlta | (bicho && (bicho->flagsEstado & 0x1000000u) ? 0x10u : 0u);
        *mascara |= kVistaInicialBaja | alta << 32;
    }
    if (vigilador) vigilador->ResetVista();
    if (disparador) disparador->SetModoRafaga(kModoRafagaPropio);

    // The post node, taken up at once.
    GestorNombres* nombres = g_Mundo ? g_Mundo->GetGestorNombres() : nullptr;
    nodoPuesto = nombres && posPredefInicial[0] ? nombres->FindPorNombre(posPredefInicial) : nullptr;
    if (Transfer* nodo = NodoPuesto(); nodo && gestorMovimiento) gestorMovimiento->UsarObjetoB(nodo);

    switch (rol) {
        case ROL_VIGIA: {
            // His gunner and the cannon zone, by their names.
            RefSegura::Set(&artillero, tokenArtillero[0] && g_Mundo ? g_Mundo->FindBicho(tokenArtillero) : nullptr);
            const ListaZonasMapa* zonas = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr;
            indiceZonaCanon = zonas && zonaDisparoCanon[0] ? zonas->FindZona(zonaDisparoCanon) : -1;
            // He watches through his binoculars without end.
            IniciaVigia(-1);
            break;
        }
        case ROL_FRANCOTIRADOR:
            if (disparador) disparador->SelectArma(2);
            francotiradorApostado = 0;
            if (sentidos) sentidos->SetModoVista(0);
            EntraRutinaPorDefecto();
            break;
        case ROL_ARTILLERO:
        case ROL_CONDUCTOR_ARMA_ESTATICA:
            // What he uses now is his weapon; without one he is a plain soldier.
            if (!TomaPuestoArma()) {
                // The role has to go before EntraRutinaPorDefecto, which would otherwise send him
                // to action 28 or 30 for a weapon he does not have.
                rol = -1;
                EntraRutinaPorDefecto();
                break;
            }
            PreparaAccion();
            IniciaAccionSimple(rol == ROL_ARTILLERO ? 28 : 30);
            break;
        case ROL_DORMILON:
            // His bed is what he uses now; a sleeper without one is a plain soldier.
            RefSegura::Set(&cama, ObjetoUsado());
            // Dropping the role keeps the default routine from starting action 32; a sleeper with
            // a bed gets that action from the same call.
            if (!GetObjetivo<Bicho>(cama)) rol = -1;
            EntraRutinaPorDefecto();
            break;
        default:
            if (invasion) {
                if (g_Mundo && g_Mundo->GetMapaInvasion()) {
                    seguidorRuta = std::make_unique<SeguidorRuta>();
                    seguidorRuta->Init(g_Mundo->GetMapaInvasion(), nodoInicial);
                    EntraModoInvasion(1);
                } else {
                    // A ghost until the world has a map: unseen, out of the world's lists, blind and deaf.
                    LimpiaModo(0);
                    modo = MSA_FANTASMA_ESPERA;
                    escuchaSonidos = 0;
                    if (sentidos) sentidos->percibe = 0;
                    flags |= FL_FANTASMA;
                    if (bicho) {
                        bicho->SetVisible(false);
                        // His lists are noted before the removal, so that flagsGuardados still
                        // tells which ones he was in.
                        flagsGuardados = bicho->listasMundo;
                        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, flagsGuardados);
                        bicho->estadoAtontado = 0;
                        bicho->flagsEstado |= 0x4000000;
                        bicho->SetFantasma(1);
                        bicho->fuenteControl = 4;
                    }
                }
            } else {
                EntraRutinaPorDefecto();
            }
            break;
    }

    if (bicho) {
        // Only bits 0x1 and 0x4 are worked out again; the others are kept. Rank 3 with weapon kind
        // 7 gives 0x5, another rank with that weapon 0x4.
        bicho->flagsClase = (bicho->flagsClase & ~0x5u) | (datosArma.rango == kRangoOficial ? 0x1u : 0u) |
                            (disparador && disparador->GetTipoArma() == kArmaFusil ? 0x4u : 0u);
    }
    if (Mision* m = g_Mundo && bicho ? g_Mundo->mision : nullptr)
        for (uint32_t codigo : eventosRuta) m->AddReceptorEvento(int32_t(codigo), bicho);
    if (soyBuzo && sentidos) sentidos->SetModoVista(3);
    if (tieneFocoAsociado) {
        // The searchlight is a creature with a light of the same name; without both there is none.
        Bicho* foco = g_Mundo ? g_Mundo->FindBicho(tokenFocoAsociado) : nullptr;
        LuzDinamica* luz = g_Mundo ? g_Mundo->FindLuz(tokenFocoAsociado) : nullptr;
        if (foco && luz && bicho) {
            RefSegura::Set(&focoAsociado, foco);
            luzFocoAsociado = luz;
            bicho->flagsEstado |= kBichoConFoco;
        } else {
            tieneFocoAsociado = 0;
        }
    }
    if (numGranadas != 0 && disparador) disparador->SelectArma(2);
    // A script launched before the first tick starts now.
    if ((flags & kFlagEsperaScript) && ScriptValido() && modo == MSA_POR_DEFECTO) ReanudaScript();
}

// Waits until the death component reports 3, then ends the hit. Clearing FL_IMPACTO also lets
// AbandonaAccion drop stimuli again. A life state of 2 leads to death; otherwise the watch
// resumes.
void ComporAlemanScript::ActualizaImpacto() {
    if (!muerte || muerte->ConsumeEstado() != 3) return;
    flags &= ~FL_IMPACTO;
    if (muerte->GetEstadoVida() == 2) {
        EntraMuerto();
        return;
    }
    if (vigilador) vigilador->Reanudar();
    flags &= ~0x800u;
}

// Death does not wait for the weapon, hence the 1 passed to SalModo, which must come before modo
// is replaced. The place is stored before the window warning, which searches from posMuerte.
void ComporAlemanScript::EntraMuerto() {
    SalModo(1);
    flags |= kFlagFueraDeJuego;
    modo = MSA_MUERTO;
    if (vigilador) vigilador->Detener();
    if (bicho) {
        bicho->estadoAtontado = 0;
        bicho->estadoCuerpo |= 0x1;
        posMuerte = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
        bicho->flagsA = kBitsMuerto;
        bicho->ApplyOpcionModelo();
    }
    if (script && script->programa) script->Stop(&pasoScript);
    pasoScript.valido = 0;
    AvisaVentanaAbiertaAlMorir();
}

// Dead with the invader's perception away from the first scenario: the open window in his sight is
// marked and the nearest grenadier to its far side is called there.
void ComporAlemanScript::AvisaVentanaAbiertaAlMorir() {
    if (!latchAlerta || !bicho || bicho->escenario == 0) return;
    Bicho* ventana = BuscaVentanaAbierta(posMuerte);
    if (!ventana) return;
    ventana->NotifyEvento(kEventoVentanaInteresante, 0);
    AvisaVentanas(ventana);
    const Bicho* exterior = GetVentanaExterior(ventana);
    if (!exterior) return;
    const PosMundo p{exterior->pos[0], exterior->pos[1], exterior->pos[2], exterior->poligono};
    // Dead, he is nobody's grenadier, though his death may not have marked him yet.
    const uint32_t propio = bicho->flagsEstado & kEstadoGranaderoMuerto;
    bicho->flagsEstado &= ~propio;
    Bicho* granadero = BuscaBichoMasCercano(p, kEstadoGranaderoMuerto, true);
    // propio is 0 if he did not have the bit, so putting it back gives him nothing new.
    bicho->flagsEstado |= propio;
    // The message carries the address of a local, which ends with this function, so the receiver
    // has to read the position during the call.
    if (granadero) granadero->NotifyEvento(kEventoGranadaVentanaMuerto, reinterpret_cast<intptr_t>(&p));
}

void ComporAlemanScript::ActualizaMuerto() {
    if (!bicho) return;
    // A carried body turns with its carrier, is marked as moved on each tick and does not fade
    // meanwhile.
    if (cadaverLlevado) {
        if (const Bicho* portador = GetObjetivo<Bicho>(portadorCadaver)) bicho->angulo = portador->angulo;
        bicho->flagsEstado |= kBichoRecolocado;
        return;
    }
    if (ticksFundido == -1) return;
    // Taken away: he fades over the asked ticks and then leaves the world.
    if (ticksFundido-- != 0) return;
    // Reached on the tick that finds the counter at 0: from 2, two ticks count down and the third
    // takes him away. The -1 keeps it from happening again.
    ticksFundido = -1;
    bicho->SetVisible(false);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasCuerpos, 1);
}

// Both clean-ups read modo and so run before it is replaced: LimpiaModo marks a running script as
// interrupted, and SalModo, given 1, does not wait for the weapon of an action.
void ComporAlemanScript::CaeEnTrampaFoso(Bicho* trampaFoso, bool mata) {
    // A second fall is refused, since it would restart the phases and overwrite the lists saved
    // during the first.
    if (modo == MSA_TRAMPA_FOSO || modo == MSA_MUERTO || !bicho || (bicho->flagsEstado & Bicho::kFueraDeAccion)) return;
    RefSegura::Set(&trampa, trampaFoso);
    LimpiaModo(0);
    SalModo(1);
    bicho->flagsA = BitsModo(MSA_TRAMPA_FOSO);
    flags |= kFlagFueraDeJuego | kFlagCuentaFuera;
    modo = MSA_TRAMPA_FOSO;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->Cancelar();
    if (vigilador) {
        vigilador->ResetVista();
        vigilador->Detener();
    }
    if (sentidos) sentidos->pendientes.Clear();
    // One tick is enough for the next ActualizaTrampaFoso to count to 0 and go into phase 1.
    ticksTrampa = 1;
    // Bit 0x1 means that he does not climb out and 0x2 that EntraMuerto is still to be called; 0
    // is the way out alive.
    finTrampa = mata ? 3 : 0;
    faseTrampa = 1;
    bicho->flagsEstado |= 0x1;
}

// The counter paces three phases: 1 hides him, 2 settles after tiempoEnTrampaFoso ticks whether he
// comes out, and 3, fifteen ticks later, gives him back to his routine. A phase that leads to
// another must set the counter for it. A negative counter is not counted down and would hold the
// phase.
void ComporAlemanScript::ActualizaTrampaFoso() {
    if (ticksTrampa > 0) ticksTrampa--;
    if (ticksTrampa != 0 || !bicho) return;
    switch (faseTrampa) {
        case 1:
            // Down in the pit: unseen and out of the lists, all but the bodies'.
            bicho->SetVisible(false);
            // The saved lists serve phase 2, which puts him back in the same ones; hence they are
            // read before the removal.
            mascaraListasTrampa = bicho->listasMundo;
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, mascaraListasTrampa & ~kListasCuerpos, 1);
            ticksTrampa = tiempoEnTrampaFoso;
            faseTrampa = 2;
            if (bicho->vista) bicho->vista->flags &= ~Vista::FL_ACTIVA;
            break;
        case 2:
            if (finTrampa & 0x1) {
                tengoLinterna = 0;
                flags &= ~kFlagCuentaFuera;
                // AbandonaAccion picks a new mode, so EntraMuerto has to follow it, or he would go
                // on as if alive.
                AbandonaAccion();
                if (finTrampa & 0x2) {
                    finTrampa &= ~0x2;
                    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasCuerpos, 1);
                    EntraMuerto();
                }
                break;
            }
            // Out alive: no longer counted among the dead.
            bicho->flagsEstado &= ~0x1u;
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, mascaraListasTrampa, 1);
            bicho->SetVisible(true);
            ticksTrampa = 15;
            faseTrampa = 3;
            break;
        case 3: {
            flags &= ~kFlagFueraDeJuego;
            // The pointer is taken before the reference is released, as the message to the trap
            // still needs it.
            Bicho* t = GetObjetivo<Bicho>(trampa);
            RefSegura::Reset(&trampa);
            if (t) t->NotifyEvento(kMsjTrampaLibre, intptr_t(bicho));
            flags &= ~kFlagCuentaFuera;
            AbandonaAccion();
            break;
        }
        default: break;
    }
}

void ComporAlemanScript::EntraInmovil(int32_t ticks) {
    // Bit 0x1 keeps an action from asking to wait for the weapon; SalAccion does not look at the
    // other bit.
    SalModo(0x21);
    if (bicho) bicho->flagsA = BitsModo(MSA_INMOVIL);
    modo = MSA_INMOVIL;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->Cancelar();
    if (vigilador) {
        vigilador->ResetVista();
        vigilador->Detener();
    }
    ticksModo17 = ticks;
}

void ComporAlemanScript::EntraBeodo(int32_t ticks) {
    SalModo(0x41);
    if (bicho) bicho->flagsA = BitsModo(MSA_BEODO);
    modo = MSA_BEODO;
    // Only a creature with one of the two speech flags talks; with both set the hablaJP line wins.
    if (bicho && (bicho->hablaAL || bicho->hablaJP))
        PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP15" : "AL15")), *bicho, 0.75f);
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->Cancelar();
    if (vigilador) {
        vigilador->ResetVista();
        vigilador->Detener();
    }
    if (bicho && reproductorAnim) {
        // Without an estadoLogico the state is given as -1, and a negative id means that no
        // animation is started.
        const int32_t id = AnimTambaleo(bicho->estadoLogico ? bicho->estadoLogico->actual : -1);
        if (id >= 0) {
            reproductorAnim->Start(id);
            // Recording the id lets ParaAnimAccionSiHay stop the animation when the mode is left.
            animAccion = id;
        }
        if (muerte) muerte->animAccionEnUso = 1;
    }
    ticksModo18 = ticks;
}
