// Climbing building facades.
#include "Juego/AccionesUsuario/AUTreparPared.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Physical states: in the water, climbing onto a facade, hanging on it.
constexpr uint32_t kFisicoAguaPared = 6;
constexpr uint32_t kFisicoSubiendoPared = 36;
constexpr uint32_t kFisicoEnPared = 37;
// The dramatic event of a look through a window.
constexpr int32_t kDramaMiradaFachada = 2;
// The speed a character moves at on a facade (the motor's own).
constexpr float kVelocidadFachada = 0.81f;

// The name is looked up on the first call and the id kept for the rest of the program.
int32_t AnimMirarFachada() {
    static const int32_t id = FindIdAnimacion("FACHADA_MIRAR_VENTANA");
    return id;
}

ArgsMotor ArgsTrepaPared(intptr_t a = 0, intptr_t b = 0) {
    ArgsMotor r;
    r.v[0] = a, r.v[1] = b;
    return r;
}

template <class T> intptr_t PtrPared(T* p) { return reinterpret_cast<intptr_t>(p); }

// A position takes 16 bytes of the order: three floats and then the ground polygon. Read at 4, it
// covers 4 to 19, so the next one starts at 20. A null polygon marks a side that can't be walked
// to.
PosMundo PosOrdenPared(const Orden& o, int32_t d) {
    return {o.GetFloat(d), o.GetFloat(d + 4), o.GetFloat(d + 8), o.GetRef<PoligonoSuelo>(d + 12)};
}

} // namespace

AUTreparPared::~AUTreparPared() { DestruyeCamino(); }

// The fields are cleared before the path state is destroyed. Both steps can be repeated, because
// DestruyeCamino returns at once when there is no path.
void AUTreparPared::Release() {
    if (cargada) ReleaseB();
    LimpiaCampos();
    DestruyeCamino();
}

void AUTreparPared::DestruyeCamino() {
    if (!camino) return;
    EstadoAccionCamino::Destruye(camino);
    // Out of the table already (the mission's table went first): ours to free.
    delete camino;
    camino = nullptr;
}

// Leaves crampones, escala and camino alone: the first two are settings from the definition and
// the third is an owned object that DestruyeCamino must free.
void AUTreparPared::LimpiaCampos() {
    estado = REPOSO;
    fachada = nullptr;
    ventana = valla = nullptr;
    escenario = -1;
    ventanaAbierta = saltaTick = 0;
    idEvento = -1;
    contador = 0;
}

int AUTreparPared::Init(NodoMsb* definicion) {
    LimpiaCampos();
    DestruyeCamino();
    AccionUsuario::Init(definicion);
    // Both abilities are off unless the definition turns them on.
    crampones = definicion && definicion->GetBoolTag("CRAMPEA", false) ? 1 : 0;
    escala = definicion && definicion->GetBoolTag("ESCALA", false) ? 1 : 0;
    camino = EstadoAccionCamino::Crea();
    // Init of the path state returns non-zero on failure. The half-made object is then destroyed
    // and the whole action reports 1.
    if (!camino || camino->Init()) {
        DestruyeCamino();
        return 1;
    }
    return 0;
}

int AUTreparPared::SetBicho(Bicho* b, ComporUsuario* c) {
    const int r = AccionUsuario::SetBicho(b, c);
    // The path follower needs the same unit as the action, so a change of unit must reach both.
    if (camino) camino->SetBicho(b);
    return r;
}

ComporVentana* AUTreparPared::GetComporVentana() const {
    return ventana ? dynamic_cast<ComporVentana*>(ventana->GetComportamiento()) : nullptr;
}

// The scenario in the window's own data wins over the one the entity stands in; without that data
// the entity's is used, and no window gives -1.
int32_t AUTreparPared::EscenarioVentana(const Bicho* v) const {
    if (!v) return -1;
    const auto* d = dynamic_cast<const DatosVentana*>(v->datosTipo);
    return d ? d->escenario : v->escenario;
}

// Asks about the window passed in rather than the unit's current one, so it can be used for a
// previous window and after the unit's own has been cleared.
bool AUTreparPared::Interior(const Bicho* v) const {
    ServiciosPartida* s = GetServiciosPartida();
    return s && v && s->IsEscenarioInterior(EscenarioVentana(v));
}

// No unit or no motor reads as failed, which makes the waiting states end. EstadoCamino does the
// same for a missing path.
int32_t AUTreparPared::EstadoMotor() const {
    return bicho && bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
}

int32_t AUTreparPared::EstadoCamino() const { return camino ? camino->estado : SeguidorFachada::FALLIDO; }

// Both halves are needed: an empty bar with a reserve of 5 means the grip is gone, while an empty
// bar with a reserve of 0 does not.
bool AUTreparPared::SinAgarre() const {
    // A character without a grip reserve shows an empty bar without ever losing its grip.
    return compor && bicho && compor->estadoInterfaz.p.barraAgarre <= 0.0f &&
           GetDatoComandoTokenAgarre(bicho->GetNombreToken()) > 0.0f;
}

// Shows the scenario on the other side when the window has a partner, otherwise the window's own.
void AUTreparPared::MarcaTexto(Bicho* v) {
    const ComporVentana* cv = v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
    const Bicho* otra = cv ? cv->GetBichoPareja() : nullptr;
    bicho->SetTextoInfo(1, uint32_t(otra ? otra->escenario : EscenarioVentana(v)));
}

// Can undo a half-started look: the window is closed only if this action marked it open. The
// ventana field is left set, so callers that go on afterwards clear it themselves.
void AUTreparPared::CierraMirada() {
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    idEvento = -1;
    if (ventanaAbierta)
        if (ComporVentana* c = GetComporVentana()) c->Cierra();
    const bool interior = Interior(ventana);
    if (bicho) bicho->ClearVentana();
    if (ventana && !interior && bicho) DetachDummy(bicho);
    ventanaAbierta = 0;
}

// SalirFachada returns 0 when the motor accepts. Afterwards estado is either SOLTANDO or REPOSO,
// and Update relies on that to know whether to carry on.
void AUTreparPared::SueltaFachada() {
    if (bicho->motor && bicho->motor->SalirFachada(ArgsMotor{}) == 0)
        estado = SOLTANDO;
    else
        Terminar(TERMINA_PROPIA);
}

// Starts the walk to one of two spots: side 0 leads to the fence or to the entry from above, side
// 1 to the climb from below. The plain order holds the facade at 0 and the sides at 4 and 20; the
// fence order holds the sides at 0 and 16, the facade at 32 and the fence at 36.
void AUTreparPared::Sube(const Orden& o) {
    const bool conValla = o.tipo == V_TREPA_PARED_CON_VALLA;
    DescFachada* f = o.GetRef<DescFachada>(conValla ? 32 : 0);
    fachada = f;
    if (conValla) valla = o.GetRef<Bicho>(36);
    if (!f) {
        if (!conValla) Terminar(TERMINA_PROPIA);
        return;
    }
    const PosMundo lados[2] = {PosOrdenPared(o, conValla ? 0 : 4), PosOrdenPared(o, conValla ? 16 : 20)};
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    const int32_t desdeArriba = conValla ? HACIA_VALLA : HACIA_ARRIBA;
    // With ground on both sides the controller chooses and returns the index: 1 means the climb
    // from below, anything else the fence or the top.
    if (lados[0].poligono && lados[1].poligono) {
        int32_t elegido = -1;
        if (compor->IrAMejorPos(lados, 2, corriendo, postura, &elegido) != 0) return;
        compor->SetAccionEnCurso(1);
        estado = elegido == 1 ? ANDANDO : desdeArriba;
        if (conValla) MarcaOrdenAceptada(bicho, 2);
        return;
    }
    // At most one side has ground here, and that one is used. If neither has, side 1 is passed on
    // with a null polygon and the result of the request decides.
    const PosMundo& p = lados[0].poligono ? lados[0] : lados[1];
    if (compor->IrAPosB(p.x, p.y, p.z, p.poligono, corriendo, postura) != 0) {
        if (conValla) MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = lados[0].poligono ? desdeArriba : ANDANDO;
    compor->SetAccionEnCurso(1);
    if (conValla) MarcaOrdenAceptada(bicho, 2);
}

// Uses the second position of the order, at offset 20. A missing polygon ends the action before
// any movement is requested.
void AUTreparPared::SubeDesdeAgua(const Orden& o) {
    fachada = o.GetRef<DescFachada>(0);
    const PosMundo p = PosOrdenPared(o, 20);
    if (!p.poligono || compor->IrAPosB(p.x, p.y, p.z, p.poligono, o.valor == 1, compor->TestGestorPostura()) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = NADANDO;
    compor->SetAccionEnCurso(1);
}

void AUTreparPared::VaAVentana(const Orden& o) {
    // Accepted from rest or from a move on the facade. An earlier approach to a window doesn't
    // block a new one, because OnEvento has already ended it and estado is REPOSO by now.
    if (estado != REPOSO && estado != MOVIENDO && estado != EN_FACHADA && estado != SALIENDO) return;
    fachada = bicho->fachada;
    Bicho* v = o.GetRef<Bicho>(0);
    const bool mirar = o.tipo == V_ASOMATE_A_TRANSFER_EN_PARED;
    // Looking and slipping through have separate rules. A refusal here leaves the current action
    // as it was; a path that can't be started ends it.
    if (!v || !(mirar ? PuedeUsarVentana(v, bicho) : PuedeColarsePorVentana(v, bicho))) return;
    ventana = v;
    escenario = EscenarioVentana(v);
    ComporVentana* cv = GetComporVentana();
    if (!camino || !cv || camino->IniciaEnFachada(cv->GetPuntoFachada(), cv->GetFachada(), kVelocidadFachada, 0)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = mirar ? A_VENTANA_MIRAR : A_VENTANA_PASAR;
    compor->SetAccionEnCurso(1);
}

void AUTreparPared::CuelaMirando(const Orden& o) {
    if (estado != MIRANDO) return;
    Bicho* previa = ventana;
    ComporVentana* cPrevia = GetComporVentana();
    // The window of the look is closed before the new one is judged. If the passage is refused, it
    // is opened again and ventanaAbierta goes back to 1, so flag and window stay in step.
    if (cPrevia) cPrevia->Cierra();
    ventanaAbierta = 0;
    Bicho* v = o.GetRef<Bicho>(0);
    if (!v || !PuedeColarsePorVentana(v, bicho)) {
        // The look goes on at the window it was at.
        MarcaOrdenRechazada(bicho, 3);
        if (cPrevia) {
            cPrevia->Abre();
            ventanaAbierta = 1;
        }
        return;
    }
    ventana = v;
    // The dummy belongs to the look at the previous window, so that window decides whether there
    // is one to detach, although ventana already names the new one.
    if (!Interior(previa)) DetachDummy(bicho);
    bicho->SetMotorFlag(0);
    if (bicho->motor) bicho->motor->VentanaDesdeFachada(ArgsTrepaPared(PtrPared(ventana)));
    estado = PASANDO_VENTANA;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    // With the id at -1 and ventanaAbierta at 0, Terminar finds no look to close when the passage
    // ends.
    idEvento = -1;
    bicho->ClearVentana();
    compor->SetAccionEnCurso(1);
    MarcaObjetivo(bicho, 4);
    MarcaTexto(ventana);
}

void AUTreparPared::PasoPad(const Orden& o) {
    fachada = bicho->fachada;
    // The word is a signed angle in which 2147483648 stands for 180 degrees. 0x40000000 gives 90,
    // a vertical positive step; 0xC0000000 gives -90, turned into 270, a vertical negative one.
    double grados = double(int32_t(o.GetPalabra(0))) * 180.0 / 2147483648.0;
    if (grados < 0) grados += 360.0;
    intptr_t vertical = 0, positivo = 0;
    // The bounds 45 and 135 count as vertical. 315 belongs to the positive horizontal sector,
    // while 225 falls through to the last branch, vertical and negative.
    if (grados >= 45.0 && grados <= 135.0)
        vertical = 1, positivo = 1;
    else if (grados < 45.0 || grados >= 315.0)
        vertical = 0, positivo = 1;
    else if (grados > 135.0 && grados < 225.0)
        vertical = 0, positivo = 0;
    else
        vertical = 1, positivo = 0;
    if (bicho->motor) bicho->motor->MoverEnFachadaDir(ArgsTrepaPared(vertical, positivo));
    // Keeps the step alive for one Update: the first clears this flag and the next ends the
    // action, unless another pad order has set it again.
    saltaTick = 1;
    estado = PASO_PAD;
}

void AUTreparPared::Para() {
    switch (estado) {
        case REPOSO:
        case EN_FACHADA:
            // REPOSO is included because Terminar leaves the character hanging on the facade with
            // the action idle. If the motor refuses, nothing changes.
            if (bicho->motor && bicho->motor->SalirFachada(ArgsMotor{}) == 0) {
                MarcaObjetivo(bicho, 4);
                estado = SOLTANDO;
            }
            break;
        case ANDANDO:
        case LEVANTANDO:
            // The action can't end yet, as the abort takes time; PARANDO waits for it and then
            // looks at where the unit is.
            compor->AbortaMovimiento();
            estado = PARANDO;
            break;
        case MOVIENDO:
        case A_VENTANA_PASAR:
        case A_VENTANA_MIRAR:
        case SALIENDO:
            MarcaObjetivo(bicho, 4);
            // Stops the move but not the hold on the facade. A second order to stop then finds
            // REPOSO and lets go.
            if (camino) camino->Para();
            Terminar(TERMINA_PROPIA);
            break;
        case SUBIENDO:
        case BAJANDO:
            MarcaObjetivo(bicho, 4);
            if (bicho->motor) bicho->motor->Stop();
            Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
}

// Unlike Para, this doesn't make a resting character drop: it ends a walk, a path or a look, and
// ignores the other states.
void AUTreparPared::DejaDeMirar() {
    switch (estado) {
        case ANDANDO:
        case LEVANTANDO:
            compor->AbortaMovimiento();
            estado = PARANDO;
            break;
        case MOVIENDO:
        case A_VENTANA_PASAR:
        case A_VENTANA_MIRAR:
        case SALIENDO:
            if (camino) camino->Para();
            Terminar(TERMINA_PROPIA);
            break;
        case MIRANDO:
            // The look is closed while ventana is still set, since the window and its dummy are
            // reached through it. The pointer goes afterwards.
            CierraMirada();
            ventana = nullptr;
            compor->StopAnim();
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
}

bool AUTreparPared::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    // The first switch decides whether the order belongs here and ends an approach to a window;
    // the second carries the order out. The two orders that stop things skip that ending, because
    // Para and DejaDeMirar handle those states themselves.
    switch (o.tipo) {
        case V_TREPA_PARED_CON_CABLE:
        case V_TREPA_PARED_CON_VALLA:
        case V_TREPA_PARED:
        case V_TREPA_PARED_DESDE_AGUA:
        case V_MUEVETE_POR_PARED:
        case V_ASOMATE_A_TRANSFER_EN_PARED:
        case V_CUELATE_POR_TRANSFER_EN_PARED:
        case V_SAL_DE_FACHADA:
        case V_CUELATE_POR_TRANSFER_ASOMADO_EN_PARED:
        case V_SUBE_POR_PARED:
        case V_BAJA_POR_PARED:
        case V_TREPA_SEGUN_PAD:
            // Any other order ends the way to a window.
            if (estado == A_VENTANA_PASAR || estado == A_VENTANA_MIRAR) Terminar(TERMINA_PROPIA);
            break;
        case V_DEJA_DE_TREPAR:
        case V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED: break;
        default: return false;
    }
    switch (o.tipo) {
        case V_TREPA_PARED_CON_VALLA:
        case V_TREPA_PARED: Sube(o); break;
        case V_TREPA_PARED_DESDE_AGUA: SubeDesdeAgua(o); break;
        case V_DEJA_DE_TREPAR: Para(); break;
        case V_MUEVETE_POR_PARED: {
            fachada = o.GetRef<DescFachada>(0);
            const float p[3] = {o.GetFloat(4), o.GetFloat(8), o.GetFloat(12)};
            // The facade is at 0 in the order and the target point at 4, 8 and 12. A path that
            // can't start marks the order rejected and leaves estado as it was.
            if (!camino || camino->IniciaEnFachada(p, fachada, kVelocidadFachada, 1)) {
                MarcaOrdenRechazada(bicho, 3);
                break;
            }
            MarcaOrdenAceptada(bicho, 2);
            compor->SetAccionEnCurso(1);
            estado = MOVIENDO;
            break;
        }
        case V_ASOMATE_A_TRANSFER_EN_PARED:
        case V_CUELATE_POR_TRANSFER_EN_PARED: VaAVentana(o); break;
        case V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED: DejaDeMirar(); break;
        case V_SAL_DE_FACHADA: {
            fachada = bicho->fachada;
            // The path in progress is stopped before the new one is started on the same follower.
            if (camino) camino->Para();
            DescFachada* f = o.GetRef<DescFachada>(0);
            const float p[3] = {o.GetFloat(4), o.GetFloat(8), o.GetFloat(12)};
            if (!f || !camino || camino->IniciaEnFachadaPunto(p, f, kVelocidadFachada)) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            compor->SetAccionEnCurso(1);
            estado = SALIENDO;
            break;
        }
        case V_CUELATE_POR_TRANSFER_ASOMADO_EN_PARED: CuelaMirando(o); break;
        case V_SUBE_POR_PARED:
        case V_BAJA_POR_PARED:
            fachada = bicho->fachada;
            if (bicho->motor) {
                if (o.tipo == V_SUBE_POR_PARED)
                    bicho->motor->CambioFachada(ArgsMotor{});
                else
                    bicho->motor->CambioFachadaB(ArgsMotor{});
            }
            // Set even without a motor: EstadoMotor then reports failure and the next Update ends
            // the action.
            estado = o.tipo == V_SUBE_POR_PARED ? SUBIENDO : BAJANDO;
            break;
        case V_TREPA_SEGUN_PAD: PasoPad(o); break;
        default: break;
    }
    return true;
}

bool AUTreparPared::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeAgarre) return AccionUsuario::OnMensaje(codigo, parametro);
    // A character already letting go needs nothing more, but the message still counts as handled.
    if (estado == SOLTANDO || !bicho) return true;
    if (estado == MIRANDO) {
        CierraMirada();
        ventana = nullptr;
    }
    SueltaFachada();
    return true;
}

// Common continuation for the climb from below, the fence and the entry from above. It waits while
// the motor is running or idle; then it ends, or passes straight on to a climb along the facade.
void AUTreparPared::MotorTrasSubir() {
    const int32_t m = EstadoMotor();
    if (m == Motor::ESTADO_EN_CURSO || m == Motor::ESTADO_INACTIVO) return;
    if (m == Motor::ESTADO_FALLIDO || crampones) {
        // With crampons the character stays on the facade.
        if (m == Motor::ESTADO_FALLIDO) compor->SetAccionEnCurso(0);
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (bicho->motor) {
        // The climb keeps its direction: from below it uses the same motor call as
        // V_SUBE_POR_PARED, from the other two entries the one for V_BAJA_POR_PARED. SUBIENDO
        // serves both, as Update treats it like BAJANDO.
        if (estado == SUBIENDO_DESDE_ABAJO)
            bicho->motor->CambioFachada(ArgsMotor{});
        else
            bicho->motor->CambioFachadaB(ArgsMotor{});
    }
    estado = SUBIENDO;
}

int AUTreparPared::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor || !bicho) return 0;
    // Checked before the switch, so an empty grip overrides whatever the action was doing.
    // SOLTANDO is left out, or the drop would be started again on each tick.
    if (estado != SOLTANDO && SinAgarre()) {
        if (estado == MIRANDO) {
            CierraMirada();
            ventana = nullptr;
        }
        SueltaFachada();
        // SueltaFachada ends the action when the motor refuses, and there is then nothing left to
        // advance.
        if (estado == REPOSO) return 0;
    }
    // The path is advanced here on each active tick, whatever the state; the cases below just read
    // the result.
    const int32_t c = camino ? camino->Actualiza() : SeguidorFachada::FALLIDO;
    const int32_t mov = compor->GetEstadoMovimiento();
    const int32_t m = EstadoMotor();
    auto falloAndando = [&] {
        compor->SetAccionEnCurso(0);
        Terminar(TERMINA_PROPIA);
    };
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::HECHO) {
                // The character is asked to stand whatever its posture, and LEVANTANDO follows
                // that change through the same movement state.
                compor->CambiarPostura(0, nullptr);
                estado = LEVANTANDO;
            } else if (mov == GestorMovimiento::FALLIDO) {
                falloAndando();
            }
            break;
        case LEVANTANDO:
            if (mov == GestorMovimiento::HECHO) {
                if (!fachada) {
                    Terminar(TERMINA_PROPIA);
                } else {
                    if (bicho->motor) bicho->motor->PegarseFachada(ArgsTrepaPared(PtrPared(fachada)));
                    estado = SUBIENDO_DESDE_ABAJO;
                }
            } else if (mov == GestorMovimiento::FALLIDO) {
                falloAndando();
            }
            break;
        case NADANDO:
            // Coming from the water there is no standing up: arrival goes straight to the motor's
            // other way of taking hold.
            if (mov == GestorMovimiento::HECHO) {
                if (bicho->motor) bicho->motor->PegarseFachadaB(ArgsTrepaPared(PtrPared(fachada)));
                estado = SUBIENDO_DESDE_ABAJO;
            } else if (mov == GestorMovimiento::FALLIDO) {
                falloAndando();
            }
            break;
        case HACIA_VALLA:
            if (mov == GestorMovimiento::HECHO) {
                if (bicho->motor) bicho->motor->SaltarValla(ArgsTrepaPared(PtrPared(valla)));
                estado = SALTANDO_VALLA;
            } else if (mov == GestorMovimiento::FALLIDO) {
                falloAndando();
            }
            break;
        case HACIA_ARRIBA:
            if (mov == GestorMovimiento::HECHO) {
                if (bicho->motor) bicho->motor->UsarTransfer(ArgsTrepaPared(PtrPared(fachada)));
                estado = ENTRANDO_ARRIBA;
            } else if (mov == GestorMovimiento::FALLIDO) {
                falloAndando();
            }
            break;
        case SUBIENDO_DESDE_ABAJO:
        case SALTANDO_VALLA:
        case ENTRANDO_ARRIBA: MotorTrasSubir(); break;
        case MOVIENDO:
            // Done and failed end alike. The character stays on the facade, since Terminar doesn't
            // ask the motor to leave it.
            if (c != SeguidorFachada::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov == GestorMovimiento::EN_CURSO) break;
            // Lets go only if the unit is already hanging; one stopped on the ground just ends.
            if (bicho->tipoMotor == kFisicoEnPared && bicho->motor && bicho->motor->SalirFachada(ArgsMotor{}) == 0)
                estado = SOLTANDO;
            else
                Terminar(TERMINA_PROPIA);
            break;
        case SOLTANDO:
            // A failed drop is treated like a finished one. What counts is whether the unit is now
            // in the water, where the view waits for the counter before moving to it.
            if (m == Motor::ESTADO_EN_CURSO) break;
            if (bicho->tipoMotor == kFisicoAguaPared) {
                contador = kTicksEnfoqueAgua;
                estado = EN_AGUA;
            } else {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case EN_AGUA:
            if (contador > 0) contador--;
            // Also true for a counter that was already 0, so this state can't get stuck.
            if (contador == 0) {
                if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoPos(bicho, bicho->pos);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case A_VENTANA_PASAR:
            if (c == SeguidorFachada::HECHO) {
                // A window that refuses on arrival ends the action instead of waiting.
                if (!ventana || !PuedeColarsePorVentana(ventana, bicho)) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                if (bicho->motor) bicho->motor->VentanaDesdeFachada(ArgsTrepaPared(PtrPared(ventana)));
                estado = PASANDO_VENTANA;
                MarcaTexto(ventana);
            } else if (c == SeguidorFachada::FALLIDO) {
                if (camino) camino->Para();
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PASANDO_VENTANA:
            // Notices the moment the unit's scenario differs from the stored one. Storing it first
            // moves the view once per change, and the text set by MarcaTexto is reset along with
            // it.
            if (bicho->escenario != escenario) {
                escenario = bicho->escenario;
                EnfocaBichoDesde(bicho, ventana, 0);
                bicho->SetTextoInfo(0, 0);
            }
            if (m == Motor::ESTADO_HECHO || m == Motor::ESTADO_FALLIDO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case A_VENTANA_MIRAR:
            if (c == SeguidorFachada::HECHO) {
                // The window is judged again on arrival, because the answer given when the order
                // was taken may no longer hold.
                if (!ventana || !PuedeUsarVentana(ventana, bicho)) {
                    if (camino) camino->Para();
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                compor->StartAnim(AnimMirarFachada());
                estado = ANIM_MIRAR;
                bicho->SetVentana(ventana, 0);
                if (ComporVentana* cv = GetComporVentana()) cv->Abre();
                if (!Interior(ventana)) AttachDummy(bicho, ventana);
                bicho->SetMotorFlag(0);
                // From here Terminar closes the look even if it is cut short during the animation,
                // when no drama event exists yet.
                ventanaAbierta = 1;
            } else if (c == SeguidorFachada::FALLIDO) {
                if (camino) camino->Para();
                Terminar(TERMINA_PROPIA);
            }
            break;
        // The look starts at the animation's event or, failing that, at its end. For a unit
        // without the animation the drama event is added at the end instead. Any other animation
        // state ends the action.
        case ANIM_MIRAR: {
            const int32_t anim = AnimMirarFachada();
            const bool tiene = bicho->HasAnimacion(anim);
            const ReproductorAnim* r = compor->GetReproductorAnim();
            const int32_t a = compor->GetEstadoAnim();
            ServiciosPartida* s = GetServiciosPartida();
            if (a == ReproductorAnim::REPRODUCIENDO) {
                if (tiene && r && r->IsEnEvento(anim, nullptr)) {
                    idEvento = s ? s->AddEventoDrama(bicho, kDramaMiradaFachada, ventana) : -1;
                    estado = MIRANDO;
                }
            } else if (a == ReproductorAnim::TERMINADA) {
                if (!tiene && s) idEvento = s->AddEventoDrama(bicho, kDramaMiradaFachada, ventana);
                estado = MIRANDO;
            } else {
                if (camino) camino->Para();
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case SALIENDO:
            if (c != SeguidorFachada::EN_CURSO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case SUBIENDO:
        case BAJANDO:
            // The stored estado doesn't matter here: success and failure both leave the character
            // where the motor put it.
            if (m != Motor::ESTADO_EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case PASO_PAD:
            if (saltaTick)
                saltaTick = 0;
            else
                Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUTreparPared::Terminar(int32_t) {
    // Either sign is enough, since the window is open before the drama event is added. It must run
    // before ventana is cleared below, as closing needs the pointer.
    if (ventanaAbierta || idEvento >= 0) CierraMirada();
    if (bicho) bicho->ClearVentana();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    // A path still being followed would keep handing the motor orders.
    if (camino && camino->seguidor && camino->seguidor->enMarcha) camino->Para();
    ventanaAbierta = saltaTick = 0;
    valla = ventana = nullptr;
    estado = REPOSO;
}

void AUTreparPared::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= 0x40000;
    const bool enFachada = bicho && (bicho->tipoMotor == kFisicoSubiendoPared || bicho->tipoMotor == kFisicoEnPared);
    // The facade's id is reported while the unit is climbing on to it or hanging from it;
    // otherwise the field is -1.
    e.p.fachadaActual = enFachada && bicho->fachada ? bicho->fachada->GetId() : -1;
    if (estado == MIRANDO)
        e.pasoObservado = ventana;
    else
        e.p.flagsAcciones |= 0x8;
    if (crampones) e.p.flagsModos |= 0x800;
    if (escala) e.p.flagsModos |= 0x1000;
}

int AUTreparPared::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) LimpiaCampos();
    // Shared failure exit: a broken load releases the action, a failed save leaves it running.
    auto falla = [&] {
        if (!grabar) Release();
        return 1;
    };
    if (!SerializaBase(grabar, s)) return falla();
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    if (SerializaRefFachada(grabar, fachada, s) || SerializaRefBichoExistente(grabar, ventana, s)) return falla();
    s->SerializaInt32(grabar, escenario);
    if (SerializaRefBichoExistente(grabar, valla, s)) return falla();
    s->SerializaUint8(grabar, crampones);
    s->SerializaUint8(grabar, escala);
    s->SerializaUint8(grabar, ventanaAbierta);
    s->SerializaUint8(grabar, saltaTick);
    s->SerializaInt32(grabar, idEvento);
    s->SerializaInt32(grabar, contador);
    // Records whether a path state follows in the stream, so that loading knows whether to read
    // one.
    uint32_t hayCamino = camino ? 1 : 0;
    s->SerializaUint32(grabar, hayCamino);
    // The checks come before the path is read, so a damaged stream can't lead to creating or
    // reading one from a bad flag.
    if (s->HayError() || estado < REPOSO || estado > EN_AGUA || crampones > 1 || escala > 1 || ventanaAbierta > 1 ||
        saltaTick > 1 || hayCamino > 1)
        return falla();
    if (hayCamino) {
        // The path made by Init is reused when there is one; a new one is created only if it is
        // missing.
        if (!grabar && !camino) camino = EstadoAccionCamino::Crea();
        if (!camino || camino->Serializa(grabar, s)) return falla();
        // A path state saved before its owner was given one takes the action's.
        if (!grabar && bicho && camino->seguidor && !camino->seguidor->listo) camino->SetBicho(bicho);
    } else if (!grabar) {
        // The save had no path, so the one Init made is dropped to match it. Update and the orders
        // cope with a null camino.
        DestruyeCamino();
    }
    // Errors are tested once more because the path was read after the previous check.
    return s->HayError() ? falla() : 0;
}
