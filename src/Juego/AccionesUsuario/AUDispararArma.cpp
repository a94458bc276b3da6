// The hand-weapon firing actions: orders, the per-tick steps, the holster and the saved block.
#include "Juego/AccionesUsuario/AUDispararArma.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a hand weapon through drawing, turning, firing and holstering, with one class serving
// several weapons whose order numbers and item types come from GetDatos. OnEvento turns an order
// into a state and a call on the weapon, and Update polls the weapon or the facing to move that
// state on. A shot passes from DisparaA through a GIRO state, if a turn or a draw is needed, to a
// DISPARO state and back to PREPARADA. The target sits in one of three fields, and a Blanco value
// tells which. Ending normally means holstering first, so Terminar can be called twice before the
// action rests.
enum Blanco : int32_t { BLANCO_BICHO = 0, BLANCO_DUMMY = 1, BLANCO_POS = 2 };

constexpr uint32_t kBitActivo = 0x20000, kBitDesenfundando = 0x8000, kBitEnfundando = 0x10000;
constexpr int32_t kPalabraSituacion = 20;

// Any value other than the first two counts as a point; Update does the reverse mapping when it
// handles the GIRO states.
int32_t EstadoGiro(int32_t blanco) {
    return blanco == BLANCO_BICHO   ? AUDispararArma::GIRO_BICHO
           : blanco == BLANCO_DUMMY ? AUDispararArma::GIRO_DUMMY
                                    : AUDispararArma::GIRO_POS;
}

int32_t EstadoDisparo(int32_t blanco) {
    return blanco == BLANCO_BICHO   ? AUDispararArma::DISPARO_BICHO
           : blanco == BLANCO_DUMMY ? AUDispararArma::DISPARO_DUMMY
                                    : AUDispararArma::DISPARO_POS;
}

// The character looks out through a window onto an outdoor scenario.
bool EnVentanaExterior(const Bicho* b) {
    if (!b || !b->ventana || !g_Mundo) return false;
    const int32_t escenario = b->GetValorVentana();
    if (!g_Mundo->GetEscenario(escenario)) return false;
    ServiciosPartida* s = GetServiciosPartida();
    // With no service to ask, an existing scenario counts as outdoors.
    return !(s && s->IsEscenarioInterior(escenario));
}

int32_t IdMirarPorVentana() {
    static const int32_t id = FindIdAnimacion("MIRAR_POR_VENTANA");
    return id;
}

} // namespace

// code, item type, weapon kind, draw, holster, at a character, at a point, at a dummy, word, bit
const AUDispararArma::Datos AUDispararArma::kPistola = {3, TPB_PISTOLA, ArmaEnMano::PISTOLA, 1, 4, 5, 8, 11, 11, 0x40};
// Read by the columns above, 237 draws, 238 holsters, 239 fires at a character, 240 at a point and
// 241 at a dummy, while bit 0x200 goes into word 12.
const AUDispararArma::Datos AUDispararMetralleta::kMetralleta = {
    70, TPB_METRALLETA, ArmaEnMano::METRALLETA, 237, 238, 239, 240, 241, 12, 0x200};
const AUDispararArma::Datos AUDispararRifleCorto::kRifleCorto = {
    73, TPB_RIFLE, ArmaEnMano::RIFLE_CORTO, 247, 248, 249, 250, 251, 12, 0x400};
// The order numbers do not rise with the columns: 169 draws and 170 holsters, but 166 is the shot
// at a character, 168 at a point and 167 at a dummy.
const AUDispararArma::Datos AUBazooka::kBazooka = {43, TPB_BAZOOKA, ArmaEnMano::BAZOOKA, 169, 170, 166, 168, 167,
                                                   11, 0x1000000};
const AUDispararArma::Datos AUDispararArpon::kArpon = {66, TPB_ARPON, ArmaEnMano::ARPON, 229, 233, 230, 231, 232,
                                                       12, 0x20};
// The slingshot has no interface bit.
const AUDispararArma::Datos AUDispararTirachinas::kTirachinas = {
    81, TPB_TIRACHINAS, ArmaEnMano::TIRACHINAS, 277, 278, 279, 280, 281, 0, 0};

AUDispararArma::~AUDispararArma() {
    if (cargada) ReleaseB();
    // The links are dropped even when the action was not loaded, since they exist apart from that
    // state.
    RefSegura::Reset(&objetivoBicho);
    RefSegura::Reset(&objetivoDummy);
}

ArmaEnMano* AUDispararArma::GetArma() const { return compor ? compor->GetArmaEnMano() : nullptr; }

// Empties all three kinds of target at once. The null polygon of the fresh PosMundo is what the
// other methods read as having no point.
void AUDispararArma::LimpiaObjetivos() {
    RefSegura::Reset(&objetivoBicho);
    RefSegura::Reset(&objetivoDummy);
    posObjetivo = PosMundo{};
}

void AUDispararArma::SetObjetivoBicho(Bicho* b) {
    RefSegura::Reset(&objetivoBicho);
    if (b) RefSegura::Link(&objetivoBicho, b, b->GetAncla());
}

void AUDispararArma::SetObjetivoDummy(Dummy* d) {
    RefSegura::Reset(&objetivoDummy);
    if (d) RefSegura::Link(&objetivoDummy, d, &d->ancla);
}

int AUDispararArma::Init(NodoMsb* definicion) {
    estado = REPOSO;
    enfundarDespues = 0;
    LimpiaObjetivos();
    // Fills the static id now instead of when a holster first ends at a window.
    IdMirarPorVentana();
    return AccionUsuario::Init(definicion);
}

// Asked again at each stage, not just when the order comes, because the item can go or the posture
// change while the weapon is out.
bool AUDispararArma::PuedeDisparar() const {
    if (!bicho || bicho->dentroDe) return false;
    if (!AdmiteFisico(bicho->tipoMotor)) return false;
    return bicho->HasContenidoTipo(GetDatos().tipoObjeto);
}

bool AUBazooka::TieneMunicion() const {
    // Ammunition is read from the interface record, so without a record the bazooka counts as
    // empty.
    return bicho && bicho->interfaz && bicho->interfaz->GetPalabra(kPalabraMunicion) != 0;
}

// Gives the target's present position, so the facing test follows one that moves. It returns false
// and leaves punto untouched when the link is empty or the point has no polygon.
bool AUDispararArma::PuntoObjetivo(int32_t blanco, PosMundo& punto) const {
    if (blanco == BLANCO_BICHO && GetObjetivoBicho()) {
        const Bicho* b = GetObjetivoBicho();
        punto = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
        return true;
    }
    if (blanco == BLANCO_DUMMY && GetObjetivoDummy()) {
        const Dummy* d = GetObjetivoDummy();
        punto = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
        return true;
    }
    if (blanco != BLANCO_POS || !posObjetivo.poligono) return false;
    punto = posObjetivo;
    return true;
}

bool AUDispararArma::TestGiro(const PosMundo& p) const {
    const float punto[3] = {p.x, p.y, p.z};
    return TestAnguloVentana(bicho, punto, kToleranciaGiro);
}

void AUDispararArma::GiraHacia(const PosMundo& punto) {
    // At a window, a door or a ladder the character is never turned.
    if (!compor || !bicho || bicho->GetAccesoEnUso() || TestGiro(punto)) return;
    compor->GirarHaciaPos(punto);
}

// Zero means the weapon took the shot. A missing weapon or target gives 1, so callers can treat it
// like a refusal by the weapon itself.
int AUDispararArma::DisparaArma(int32_t blanco) {
    ArmaEnMano* a = GetArma();
    if (!a) return 1;
    switch (blanco) {
        case BLANCO_BICHO: return GetObjetivoBicho() ? a->DispararABicho(GetObjetivoBicho()) : 1;
        case BLANCO_DUMMY: {
            // A dummy is fired at through the character it belongs to; without one the shot is
            // refused.
            const Dummy* d = GetObjetivoDummy();
            return d && d->bicho ? a->DispararABichoB(d->bicho) : 1;
        }
        default: return posObjetivo.poligono ? a->DispararAPos(posObjetivo.x, posObjetivo.y, posObjetivo.z) : 1;
    }
}

void AUDispararArma::Desenfunda() {
    const Datos& d = GetDatos();
    if (EsPistola()) LimpiaObjetivos();
    ArmaEnMano* a = GetArma();
    if (!bicho || !compor || !a || !bicho->HasContenidoTipo(d.tipoObjeto)) return;
    // The other weapons are selected in IniciaOrden, which skips this for the pistol. The
    // selection has to come before Desenfundar, which works on the selected weapon.
    if (EsPistola()) a->SelectArma(d.tipoArma);
    // Where TerminaSiNoDesenfunda says no, a refused draw is ignored and the state still moves to
    // DESENFUNDANDO.
    if (a->Desenfundar() != 0 && TerminaSiNoDesenfunda()) {
        Rechaza(3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    FindContenidoMarca(bicho, d.tipoObjeto, 1);
    estado = DESENFUNDANDO;
    Acepta(2);
    compor->SetAccionEnCurso(1);
    DesenfundeAceptado();
}

bool AUDispararArma::DesenfundaParaDisparo() {
    ArmaEnMano* a = GetArma();
    if (!a || a->Desenfundar() == 0 || !TerminaSiNoDesenfunda()) return true;
    Terminar(TERMINA_PROPIA);
    return false;
}

void AUDispararArma::Acepta(int32_t tipoSeleccion) {
    if (!SinGestos()) MarcaOrdenAceptada(bicho, tipoSeleccion);
}

void AUDispararArma::Rechaza(int32_t tipoSeleccion) {
    if (!SinGestos()) MarcaOrdenRechazada(bicho, tipoSeleccion);
}

void AUDispararArma::Dispara(int32_t blanco, const Orden& o) {
    Bicho* b = blanco == BLANCO_BICHO ? o.GetRef<Bicho>(0) : nullptr;
    Dummy* d = blanco == BLANCO_DUMMY ? o.GetRef<Dummy>(0) : nullptr;
    PosMundo p;
    // The coordinates lie at offsets 0, 4 and 8 and the polygon at 12; the other two kinds of
    // order carry a single reference at 0.
    if (blanco == BLANCO_POS) p = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    DisparaA(blanco, b, d, p);
}

void AUDispararArma::RepiteDisparo(int32_t blanco) {
    Bicho* b = GetObjetivoBicho();
    Dummy* d = GetObjetivoDummy();
    // This has to be a copy: DisparaA clears posObjetivo before it reads p, so a reference to the
    // member would arrive empty.
    const PosMundo p = posObjetivo;
    DisparaA(blanco, b, d, p);
}

void AUDispararArma::DisparaA(int32_t blanco, Bicho* b, Dummy* dum, const PosMundo& p) {
    const Datos& d = GetDatos();
    // A pistol order drops the old target even if the shot is then refused; other weapons keep
    // theirs until the checks below have passed.
    if (EsPistola()) LimpiaObjetivos();
    ArmaEnMano* a = GetArma();
    if (!bicho || !compor || !a) return;
    if (!PuedeDisparar() || !PuedeDispararExtra()) {
        if (GestoSinPreparar()) Rechaza(3);
        return;
    }
    if (EsPistola()) a->SelectArma(d.tipoArma);
    LimpiaObjetivos();
    if (blanco == BLANCO_BICHO)
        SetObjetivoBicho(b);
    else if (blanco == BLANCO_DUMMY)
        SetObjetivoDummy(dum);
    else
        posObjetivo = p;
    PosMundo punto;
    if (!PuntoObjetivo(blanco, punto)) {
        // An order without a target cannot be fired.
        Rechaza(3);
        LimpiaObjetivos();
        // A drawn weapon goes back to PREPARADA. REPOSO and DESENFUNDANDO are kept, because in the
        // first no weapon is in use and in the second Update still has to wait for the draw.
        if (estado != REPOSO && estado != DESENFUNDANDO) estado = PREPARADA;
        return;
    }
    if (!a->IsDesenfundada() && estado != DESENFUNDANDO) {
        if (MarcaAlDesenfundar()) FindContenidoMarca(bicho, d.tipoObjeto, 1);
        // Set before the draw is asked for: a refusal there can call Terminar, and setting the
        // state afterwards would overwrite the one it left.
        estado = EstadoGiro(blanco);
        GiraHacia(punto);
        DesenfundaParaDisparo();
        return;
    }
    // With an access in use GiraHacia would not turn the character, so the code goes straight to
    // the shot instead of waiting for a facing.
    if (!bicho->GetAccesoEnUso() && !TestGiro(punto)) {
        GiraHacia(punto);
        estado = EstadoGiro(blanco);
        return;
    }
    // The target is kept while the shot runs; Update clears it when the weapon is no longer busy.
    if (DisparaArma(blanco) == 0) {
        estado = EstadoDisparo(blanco);
        compor->SetAccionEnCurso(1);
        DisparoIniciado(punto);
        return;
    }
    estado = PREPARADA;
    if (GestoDisparoRechazado()) Rechaza(3);
    if (EsPistola()) LimpiaObjetivos();
}

void AUDispararArma::Apunta(const Orden& o) {
    PoligonoSuelo* pol = o.GetRef<PoligonoSuelo>(12);
    // Aiming is only a turn, allowed while drawing, ready or already aiming. In other states, or
    // without a polygon, the order is taken but has no effect.
    if (!compor || !PuedeDisparar() || !(estado == DESENFUNDANDO || estado == PREPARADA || estado == APUNTANDO) || !pol)
        return;
    LimpiaObjetivos();
    compor->GirarHaciaPos(PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), pol});
    estado = APUNTANDO;
}

void AUDispararArma::OrdenEnfundar() {
    if (estado == ENFUNDANDO) return;
    if (!PuedeDisparar()) {
        if (estado != REPOSO) AbandonaSinArma();
        return;
    }
    if (EsPistola()) LimpiaObjetivos();
    if (estado == DESENFUNDANDO) {
        // A draw under way is not broken off. The wish is stored, and Update calls Enfunda once
        // the weapon reports that it has finished.
        enfundarDespues = 1;
        return;
    }
    Enfunda();
    if (MarcaAlEnfundar()) MarcaObjetivo(bicho, 4);
}

// Only asks for the holster. From here Update counts the wait in PIDE_ENFUNDAR, watches the weapon
// in ENFUNDANDO and then calls Terminar for the final clean-up.
void AUDispararArma::Enfunda() {
    if (compor) compor->SetAccionEnCurso(0);
    ArmaEnMano* a = GetArma();
    if (!a || !PuedeDisparar()) {
        AbandonaSinArma();
        return;
    }
    a->PideEnfundar();
    enfundarDespues = 0;
    esperaEnfundar = 0;
    estado = PIDE_ENFUNDAR;
}

// The short way to rest, without a holster animation, for when the item, the posture or the weapon
// no longer allows one.
void AUDispararArma::AbandonaSinArma() {
    const Datos& d = GetDatos();
    if (bicho) FindContenidoMarca(bicho, d.tipoObjeto, 0);
    // A weapon whose item is gone is put away; one kept in another posture stays for the motor.
    ArmaEnMano* a = GetArma();
    // The type test keeps this action from putting away a different weapon that has since been
    // selected.
    if (a && bicho && !bicho->HasContenidoTipo(d.tipoObjeto) && a->tipoActual == d.tipoArma) a->Guardar();
    if (compor) compor->SetAccionEnCurso(0);
    LimpiaObjetivos();
    enfundarDespues = 0;
    esperaEnfundar = 0;
    estado = REPOSO;
}

bool AUDispararArma::OnEvento(const Orden& o) {
    // With the MULTIPLE panel active, a pistol holder who is not free takes the order and ignores
    // it, unless he is at a window onto the outdoors.
    if (EsPistola() && IsSeleccionMultipleInterfaz() && !IsPersonajeLibre(bicho) && !EnVentanaExterior(bicho))
        return true;
    const Datos& d = GetDatos();
    if (o.tipo == d.ordenDesenfundar) {
        Desenfunda();
    } else if (o.tipo == d.ordenEnfundar) {
        // The raw orders count as this weapon's own only when TomaOrdenesRaw agrees.
        OrdenEnfundar();
    } else if (o.tipo == d.ordenBicho || (o.tipo == kOrdenDisparaBichoRaw && TomaOrdenesRaw())) {
        Dispara(BLANCO_BICHO, o);
    } else if (o.tipo == d.ordenPos || (o.tipo == kOrdenDisparaPosRaw && TomaOrdenesRaw())) {
        Dispara(BLANCO_POS, o);
    } else if (o.tipo == d.ordenDummy) {
        Dispara(BLANCO_DUMMY, o);
    } else if (o.tipo == kOrdenApuntar) {
        Apunta(o);
    } else {
        return false;
    }
    return true;
}

void AUDispararArma::IniciaOrden(const Orden& o) {
    // Other weapons begin afresh: selected, idle and without a target. The pistol keeps its state,
    // so an order can carry on with a weapon already drawn, and it is selected later in Desenfunda
    // or DisparaA.
    if (!EsPistola()) {
        if (ArmaEnMano* a = GetArma()) a->SelectArma(GetDatos().tipoArma);
        estado = REPOSO;
        LimpiaObjetivos();
    }
    OnEvento(o);
}

int AUDispararArma::Update() {
    LimpiaMarca();
    ArmaEnMano* a = GetArma();
    if (estado == REPOSO || !a || !compor) return 0;
    const int32_t arma = a->GetEstado();
    switch (estado) {
        case DESENFUNDANDO:
            if (arma != ArmaEnMano::TERMINADO) break;
            // A stored holster wins over a stored target. With neither, the weapon just stays
            // ready.
            if (enfundarDespues) {
                Enfunda();
            } else if (GetObjetivoBicho()) {
                RepiteDisparo(BLANCO_BICHO);
            } else if (GetObjetivoDummy()) {
                RepiteDisparo(BLANCO_DUMMY);
            } else if (posObjetivo.poligono) {
                RepiteDisparo(BLANCO_POS);
            } else {
                estado = PREPARADA;
            }
            // A stored shot refused by the ready test leaves the weapon drawn, not the draw waiting.
            if (estado == DESENFUNDANDO) estado = PREPARADA;
            break;
        case GIRO_BICHO:
        case GIRO_DUMMY:
        case GIRO_POS: {
            const int32_t blanco = estado == GIRO_BICHO   ? BLANCO_BICHO
                                   : estado == GIRO_DUMMY ? BLANCO_DUMMY
                                                          : BLANCO_POS;
            PosMundo punto;
            if (!PuntoObjetivo(blanco, punto)) {
                // The target went away while the character turned.
                LimpiaObjetivos();
                estado = PREPARADA;
                break;
            }
            // Leaves the state as it is, so the facing and the right to fire are tested again at
            // each update until both hold.
            if (!TestGiro(punto) || !PuedeDisparar() || !PuedeDispararExtra()) break;
            // Without this check the DISPARO state is entered whatever the weapon answers, and its
            // case below leaves it as soon as the weapon is not busy.
            if (!ExaminaDisparoTrasGiro()) {
                if (estado == GIRO_BICHO) compor->SetAccionEnCurso(1);
                estado = EstadoDisparo(blanco);
                DisparaArma(blanco);
            } else if (DisparaArma(blanco) != 0) {
                estado = PREPARADA;
            } else {
                // Has to read the state before the next line replaces it.
                if (estado == GIRO_BICHO) compor->SetAccionEnCurso(1);
                estado = EstadoDisparo(blanco);
                DisparoIniciado(punto);
            }
            // The shot has been handed to the weapon or refused, so the target is no longer
            // needed.
            LimpiaObjetivos();
            break;
        }
        case DISPARO_BICHO:
        case DISPARO_DUMMY:
        case DISPARO_POS:
            if (arma == ArmaEnMano::EN_CURSO) break;
            LimpiaObjetivos();
            estado = PREPARADA;
            // A holster asked for during the draw and then overtaken by a shot is carried out
            // here.
            if (enfundarDespues) Enfunda();
            break;
        case APUNTANDO:
            // A failed turn ends the aiming just as a completed one does.
            if (compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO) estado = PREPARADA;
            break;
        case PIDE_ENFUNDAR:
            // The move to ENFUNDANDO comes one update after the counter is full. With a limit of
            // 3, the updates that see 0, 1 and 2 count up and the fourth changes the state.
            if (esperaEnfundar >= kEsperaEnfundar)
                estado = ENFUNDANDO;
            else
                ++esperaEnfundar;
            break;
        case ENFUNDANDO:
            if (arma == ArmaEnMano::EN_CURSO) break;
            if (!SinGestos()) MarcaObjetivo(bicho, 4);
            // Called in ENFUNDANDO, so Terminar takes its final branch and does not start another
            // holster.
            Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// Skips the holster sequence. A holster under way is cut off and the weapon put away at once; from
// other states the weapon is left as it is.
void AUDispararArma::TerminarParaApostarse() {
    if (estado == ENFUNDANDO && compor) {
        compor->StopAnim();
        if (ArmaEnMano* a = GetArma()) a->Guardar();
    }
    estado = REPOSO;
}

// Usually works in two rounds. From PREPARADA it only starts the holster and returns with the
// state at PIDE_ENFUNDAR; the call from Update at the end of ENFUNDANDO then reaches REPOSO. A
// caller must not take the action as idle after the first call.
void AUDispararArma::Terminar(int32_t razon) {
    if (EsPistola()) LimpiaObjetivos();
    if (compor && compor->codigoUltimaOrden == ComporUsuario::kCodigoApostarse) {
        TerminarParaApostarse();
        return;
    }
    if (estado == ENFUNDANDO) {
        if (bicho) FindContenidoMarca(bicho, GetDatos().tipoObjeto, 0);
        if (ArmaEnMano* a = GetArma()) a->Guardar();
        if (compor) {
            // On death the animation is left alone. Otherwise it is stopped, and a character at a
            // window goes back to the looking pose, on its dummy too.
            if (razon != TERMINA_MUERTE) {
                compor->StopAnim();
                if (bicho && bicho->ventana) {
                    compor->StartAnim(IdMirarPorVentana());
                    compor->SetAnimDummy(IdMirarPorVentana());
                }
            }
            compor->SetAccionEnCurso(0);
        }
        estado = REPOSO;
        enfundarDespues = 0;
        return;
    }
    // Enfunda would set the wait counter back to 0, so repeated calls during PIDE_ENFUNDAR would
    // keep putting the holster off.
    if (estado == PIDE_ENFUNDAR || estado == REPOSO) return;
    Enfunda();
}

void AUDispararArma::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    const Datos& d = GetDatos();
    // A bit of 0, as the slingshot has, skips the word altogether.
    if (d.bit && bicho && bicho->HasContenidoTipo(d.tipoObjeto))
        e.SetPalabra(d.palabraBit, e.GetPalabra(d.palabraBit) | d.bit);
    uint32_t situacion = 0;
    if (estado != REPOSO) situacion |= kBitActivo;
    if (estado == DESENFUNDANDO) situacion |= kBitDesenfundando;
    if (estado == ENFUNDANDO) situacion |= kBitEnfundando;
    // Merged with what is already in the word. Drawing gives 0x20000 | 0x8000 = 0x28000, and
    // holstering gives 0x30000.
    if (situacion) e.SetPalabra(kPalabraSituacion, e.GetPalabra(kPalabraSituacion) | situacion);
}

int AUDispararArma::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = REPOSO;
        enfundarDespues = 0;
        LimpiaObjetivos();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // The saved values go through locals, so a load fills the members only once the whole block
    // has been accepted.
    int32_t e = estado, espera = esperaEnfundar;
    uint8_t despues = enfundarDespues;
    s->SerializaInt32(grabar, e);
    s->SerializaUint8(grabar, despues);
    s->SerializaInt32(grabar, espera);
    Bicho* objetivo = grabar ? GetObjetivoBicho() : nullptr;
    int fallo = SerializaRefBichoExistente(grabar, objetivo, s);
    Dummy* dummy = grabar ? GetObjetivoDummy() : nullptr;
    // After a failure the remaining fields are not touched, since the position in the stream can
    // no longer be relied on.
    if (!fallo) fallo = SerializaRefDummy(grabar, dummy, s);
    PosMundo pos = posObjetivo;
    if (!fallo) fallo = SerializaPosMundo(grabar, pos, s);
    // A wait equal to kEsperaEnfundar is valid, because Update leaves the counter there when it
    // moves on to ENFUNDANDO.
    if (fallo || s->HayError() || e < REPOSO || e > ENFUNDANDO || espera < 0 || espera > kEsperaEnfundar) {
        if (!grabar) {
            Release();
            estado = REPOSO;
            enfundarDespues = 0;
            esperaEnfundar = 0;
            LimpiaObjetivos();
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    enfundarDespues = despues ? 1 : 0;
    esperaEnfundar = espera;
    // The setters build the links anew; the values read above are plain pointers.
    SetObjetivoBicho(objetivo);
    SetObjetivoDummy(dummy);
    posObjetivo = pos;
    return 0;
}

bool AUDispararArpon::SinGestos() const {
    return bicho && bicho->poligono && bicho->poligono->tipoSuelo == kSueloSinGestos;
}

void AUDispararArpon::DesenfundeAceptado() {
    if (bicho && bicho->motor) bicho->motor->ReseteaArticulaciones();
}

void AUDispararArpon::DisparoIniciado(const PosMundo& punto) {
    // The harpoon line is drawn only when the shooter stands on this kind of ground; elsewhere the
    // shot goes without it.
    if (!bicho || !bicho->poligono || bicho->poligono->tipoSuelo != kSueloBurbujas) return;
    AnimadorEscenario* creado = RegistroChuminadas::Create("ARPON");
    auto* linea = dynamic_cast<ARPON*>(creado);
    const float destino[3] = {punto.x, punto.y, punto.z};
    // Until the world takes the object it belongs to this method, so each failure destroys it.
    // That goes through creado, because linea is null when the registry returned another class.
    if (!linea || linea->Lanza(bicho, destino) != 0 || !g_Mundo) {
        RegistroChuminadas::Destruye(creado);
        return;
    }
    g_Mundo->AddChuminada(linea);
}
