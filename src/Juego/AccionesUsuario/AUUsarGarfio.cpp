// The grappling hook: laying its rope on the ground, placing it at a wall edge or a window,
// climbing a hanging rope, the look through the window at its top, and its saved block.
#include "Juego/AccionesUsuario/AUUsarGarfio.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Physical states: crouched, on a hook rope.
constexpr uint32_t kPeatonAgachadoGarfio = 11;
constexpr uint32_t kPeatonEnCuerdaGarfio = 41;
// The dramatic event of a look through a window.
constexpr int32_t kDramaMiradaGarfio = 2;

// The values index the table in AnimGarfioId, so a new entry has to go in the same place in both.
enum AnimGarfio { LANZAR, LANZAR_EN_TIERRA, SOLTAR, SOLTAR_EN_TIERRA, MIRAR };

int32_t AnimGarfioId(AnimGarfio a) {
    // The names are looked up once, on the first call, and the ids are kept for the whole run.
    // Init makes that first call so that the search does not fall in the middle of an action.
    static const int32_t ids[] = {FindIdAnimacion("LANZAR_GARFIO"), FindIdAnimacion("LANZAR_GARFIO_EN_TIERRA"),
                                  FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA"),
                                  FindIdAnimacion("MIRAR_POR_ESCALA")};
    return ids[a];
}

ArgsMotor ArgsGarfio(const void* a = nullptr, const void* b = nullptr) {
    ArgsMotor r;
    r.v[0] = reinterpret_cast<intptr_t>(a), r.v[1] = reinterpret_cast<intptr_t>(b);
    return r;
}

// The order carries three floats at byte offsets 0, 4 and 8 and the floor polygon reference at 12.
// Wall orders are laid out differently and are unpacked in ColocaEnPared.
PosMundo PosDeOrden(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

// Stays squared because the result is only compared with another squared distance.
float Distancia2Garfio(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Only resets fields. It does not take the rope out of the world, stop the motor or unlock the
// hook, so Terminar does those things first, while the pointers are still there.
void AUUsarGarfio::Limpia() {
    cuerda = nullptr;
    estado = REPOSO;
    escenario = -1;
    cuerdaTendida = ganchoPuesto = 0;
    gancho = ventana = nullptr;
    pared = nullptr;
    primera = segunda = sitio = PosMundo{};
    idEvento = -1;
    eventoEnCola = listo = enVentana = lanzar = 0;
}

int AUUsarGarfio::Init(NodoMsb* definicion) {
    Limpia();
    AnimGarfioId(LANZAR);
    return AccionUsuario::Init(definicion);
}

int AUUsarGarfio::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Gives null when there is no hook, when the object is of another type or when its data is not a
// hook record, so callers test the result before using it.
RegistroGancho* AUUsarGarfio::GetRegistro() const {
    if (!gancho || gancho->tipo != TPB_GANCHO) return nullptr;
    return dynamic_cast<RegistroGancho*>(gancho->datosTipo);
}

bool AUUsarGarfio::GanchoUsable() const {
    const RegistroGancho* r = GetRegistro();
    return r && r->colgado && r->enganchado;
}

bool AUUsarGarfio::Agachado() const { return bicho && bicho->tipoMotor == kPeatonAgachadoGarfio; }

bool AUUsarGarfio::EnCuerda() const { return bicho && bicho->tipoMotor == kPeatonEnCuerdaGarfio; }

// A missing character or motor reads as failed, so the states that wait on the motor end the
// action instead of waiting for ever.
int32_t AUUsarGarfio::EstadoMotor() const {
    return bicho && bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
}

// Picks by direction and posture: with lanzar set and the character crouched it gives
// LANZAR_GARFIO_EN_TIERRA, with lanzar 0 and standing it gives SOLTAR. Posture is read at the
// moment of the call and not remembered.
int32_t AUUsarGarfio::GetAnimColocar() const {
    if (lanzar) return AnimGarfioId(Agachado() ? LANZAR_EN_TIERRA : LANZAR);
    return AnimGarfioId(Agachado() ? SOLTAR_EN_TIERRA : SOLTAR);
}

// Set while an order has the hook in use and cleared once it is dropped or the action ends. It
// works through gancho, so it must run before Limpia clears that pointer.
void AUUsarGarfio::BloqueaGancho(bool bloquea) {
    if (gancho) gancho->bloqueadoEnContenedor = bloquea ? 1 : 0;
}

// Terminar resets the whole action, so callers return straight after this and touch no field they
// had filled in.
void AUUsarGarfio::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// ---- Laying the rope ----

void AUUsarGarfio::GuardaPrimera(const Orden& o) {
    // A rope still laid comes up before a new one is started.
    QuitaCuerda(false);
    gancho = bicho->FindContenidoTipo(TPB_GANCHO);
    if (!gancho) {
        Rechaza();
        return;
    }
    primera = PosDeOrden(o);
    MarcaOrdenAceptada(bicho, 2);
    // The result of the walk is not looked at here; Update sees a failed movement in A_PRIMERA and
    // ends the action. An order value of 1 asks for running.
    compor->IrAPosB(primera.x, primera.y, primera.z, primera.poligono, o.valor == 1, compor->TestGestorPostura());
    estado = A_PRIMERA;
    BloqueaGancho(true);
}

// Second half of the laying. It relies on the hook and the first point left by GuardaPrimera. If
// the character is still waiting at that point the rope is laid at once; otherwise he walks back
// there and Update starts the laying from VOLVIENDO.
void AUUsarGarfio::PonGarfio(const Orden& o) {
    if (!gancho) {
        Rechaza();
        return;
    }
    segunda = PosDeOrden(o);
    MarcaOrdenAceptada(bicho, 2);
    if (estado == EN_PRIMERA) {
        TiendeCuerda(true);
        return;
    }
    QuitaCuerda(false);
    compor->IrAPosB(primera.x, primera.y, primera.z, primera.poligono, o.valor == 1, compor->TestGestorPostura());
    estado = VOLVIENDO;
}

// Starts the laying from the first point: the rope object is what is drawn, while the motor moves
// the character. If the world gives no object, the motor part still goes ahead.
void AUUsarGarfio::TiendeCuerda(bool elevada) {
    if (g_Mundo) cuerda = g_Mundo->CreaObjetoClave();
    if (cuerda) {
        const float a[3] = {primera.x, primera.y, primera.z + (elevada ? kAlturaCuerda : 0.0f)};
        Cuerda& c = cuerda->GetCuerda();
        // Both ends start at the same point, so the rope has no length until SigueCuerda moves the
        // second end along with the character.
        c.SetExtremos(a, a, bicho->escenario);
        c.SetTipo(Cuerda::kTipoDibujada);
        c.Reconstruye(true);
    }
    // The second point, the destination, goes in slot 0 and the first in slot 1.
    if (bicho->motor) bicho->motor->IniciaEstado43(ArgsGarfio(&segunda, &primera));
    estado = TENDIENDO;
    cuerdaTendida = 1;
    if (RegistroGancho* r = GetRegistro()) r->cuerdaTendida = 1;
}

// Keeps one end over the first point and the other over the character, both raised by
// kAlturaCuerda. Update calls it while the motor is laying, so the ends stay put once the state is
// SUJETANDO.
void AUUsarGarfio::SigueCuerda() {
    if (!cuerda) return;
    const float a[3] = {primera.x, primera.y, primera.z + kAlturaCuerda};
    const float b[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + kAlturaCuerda};
    cuerda->GetCuerda().SetExtremos(a, b, bicho->escenario);
}

// Undoes TiendeCuerda, and with suelta also leaves the hook on the ground at the character's feet.
// A second call finds no rope and no laid flag and skips the first part, which is why callers may
// run it before Terminar runs it again.
void AUUsarGarfio::QuitaCuerda(bool suelta) {
    if (!bicho) return;
    // The motor's laying goes with the rope, also when no rope object could be had.
    if (cuerda || cuerdaTendida) {
        if (cuerda && g_Mundo) g_Mundo->QuitaObjetosClave(cuerda->GetClave());
        cuerda = nullptr;
        cuerdaTendida = 0;
        if (bicho->motor) bicho->motor->TerminaEstado43(ArgsMotor{});
        // Restores the motor flag that Update sets to 0 when the laying is done and the rope is
        // being held.
        bicho->SetMotorFlag(1);
        if (RegistroGancho* r = GetRegistro()) r->cuerdaTendida = 0;
    }
    if (suelta && gancho) {
        const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
        // The hook is dropped only if the character still carries it; one that is already
        // elsewhere is just unlocked.
        if (gancho->contenedor == bicho) bicho->DropContenidoEn(gancho, p, bicho->poligono, bicho->escenario);
        BloqueaGancho(false);
    }
}

// ---- Placing the hook ----

void AUUsarGarfio::ColocaEnVentana(const Orden& o) {
    gancho = bicho->FindContenidoTipo(TPB_GANCHO);
    if (bicho->dentroDe || !gancho) {
        Rechaza();
        return;
    }
    // Hanging from the window is done from below with a throw, the other order lowers the hook
    // from the window. The choice sets the walk's last argument, the animation and the placing
    // branch in ColocaGancho.
    const bool sube = o.tipo == V_CUELGA_GARFIO_DE_VENTANA;
    ventana = o.GetRef<Bicho>(0);
    if (compor->IrABicho(ventana, o.valor == 1, compor->TestGestorPostura(), sube ? 14 : 13) != 0) {
        Rechaza();
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    BloqueaGancho(true);
    enVentana = 1;
    lanzar = sube ? 1 : 0;
    // The two states differ only for a crouched character: from A_COLOCAR he places the hook as he
    // is, from A_VENTANA_SOLTAR he stands up first.
    estado = sube ? A_COLOCAR : A_VENTANA_SOLTAR;
}

void AUUsarGarfio::ColocaEnPared(const Orden& o) {
    gancho = bicho->FindContenidoTipo(TPB_GANCHO);
    if (bicho->dentroDe || !gancho) {
        Rechaza();
        return;
    }
    // Here the edge reference comes first, at offset 0, and the wall point follows at 4, 8 and 12.
    pared = o.GetRef<AristaPoligono>(0);
    const float punto[3] = {o.GetFloat(4), o.GetFloat(8), o.GetFloat(12)};
    // Spot 0 in front of the edge (throw up), spot 1 beyond it (lower from the top).
    PosMundo sitios[2];
    for (int i = 0; i < 2; i++) {
        float p[3] = {};
        PoligonoSuelo* pol = nullptr;
        const int r = !g_Mundo ? 1
                      : i == 0 ? g_Mundo->GetPuntoArista(pared, punto, p, &pol, nullptr)
                               : g_Mundo->GetPuntoAristaLejano(pared, punto, p, &pol, nullptr);
        // A spot that could not be worked out keeps its default value, and the list still has two
        // entries so that the index keeps its meaning.
        if (r == 0) sitios[i] = PosMundo{p[0], p[1], p[2], pol};
    }
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    int32_t elegido = -1;
    // The index is checked as well as the result, because it is used on sitios just below and
    // starts at -1.
    if (compor->IrAMejorPosLista(sitios, 2, corriendo, postura, &elegido) != 0 || elegido < 0 || elegido > 1) {
        Rechaza();
        return;
    }
    sitio = sitios[elegido];
    enVentana = 0;
    // The chosen spot decides the manner: index 0 gives lanzar 1 and a throw up, index 1 gives
    // lanzar 0 and a lowering from the top.
    lanzar = elegido == 0 ? 1 : 0;
    if (compor->IrAPos(sitio, corriendo, postura) != 0) {
        Rechaza();
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = A_COLOCAR;
    BloqueaGancho(true);
    // The wall point.
    primera = PosMundo{punto[0], punto[1], punto[2], nullptr};
}

void AUUsarGarfio::EmpiezaColocar() {
    compor->StartAnim(GetAnimColocar());
    estado = COLOCANDO;
}

// Reached from Update, at the animation's event or when the animation is missing, and from
// Terminar when neither came. ganchoPuesto makes it run once per action, and it is set before any
// work so that an early return also counts as done.
void AUUsarGarfio::ColocaGancho() {
    if (ganchoPuesto || !bicho) return;
    ganchoPuesto = 1;
    if (!gancho) return;
    if (enVentana && lanzar) {
        const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
        bicho->DropContenidoEn(gancho, p, bicho->poligono, bicho->escenario);
        BloqueaGancho(false);
        if (g_Mundo) g_Mundo->ColocaGanchoVentana(bicho, ventana, gancho);
    } else if (enVentana) {
        // The lowered hook belongs on the other side, so the window's twin is needed. Without one
        // nothing is dropped and the state stays as it was.
        const auto* cv = ventana ? dynamic_cast<const ComporVentana*>(ventana->GetComportamiento()) : nullptr;
        Bicho* clon = cv ? cv->GetDatos().gemela : nullptr;
        if (!clon) return;
        // The window is set on the character just for the change of focus and cleared again at
        // once.
        if (bicho->SetVentana(ventana, 0) == 0) {
            if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaDesdeVentana(bicho, ventana);
            bicho->ClearVentana();
        }
        const float p[3] = {clon->pos[0], clon->pos[1], clon->pos[2]};
        bicho->DropContenidoEn(gancho, p, clon->poligono, clon->escenario);
        BloqueaGancho(false);
        if (g_Mundo) g_Mundo->ColocaGanchoVentana2(bicho, clon, gancho);
        // The action does not end here: Update waits in this state until kMensajeGanchoListo has
        // set listo. When the call comes from Terminar, Limpia resets the state right after.
        estado = ESPERANDO_GANCHO;
    } else {
        const float p[3] = {sitio.x, sitio.y, sitio.z};
        // The scenario is taken from the polygon of the chosen spot, not from the character.
        bicho->DropContenidoEn(gancho, p, sitio.poligono, GetEscenarioPoligono(sitio.poligono));
        BloqueaGancho(false);
        const float en[3] = {primera.x, primera.y, primera.z};
        if (g_Mundo && lanzar)
            g_Mundo->ColocaGanchoArista(pared, bicho, gancho, en);
        else if (g_Mundo)
            g_Mundo->ColocaGanchoArista2(pared, bicho, gancho, en);
    }
}

// ---- Climbing a hanging rope ----

void AUUsarGarfio::UsaGarfio(const Orden& o) {
    Bicho* g = o.GetRef<Bicho>(0);
    // A new target is accepted at rest or while still walking to a rope; in the other states the
    // order is taken without effect.
    if (estado != REPOSO && estado != A_CUERDA) return;
    compor->SetAccionEnCurso(1);
    gancho = g;
    const RegistroGancho* r = GetRegistro();
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    int res = 1;
    // A rope hung at a window is approached only at its low point; for a rope on a wall the nearer
    // usable end is left to the movement code.
    if (r && r->enVentana) {
        const PosMundo bajo{r->puntoBajo[0], r->puntoBajo[1], r->puntoBajo[2], r->poligonoBajo};
        res = compor->IrAPos(bajo, corriendo, postura);
    } else if (r) {
        // A rope that does not reach the ground is only taken at its top.
        const PosMundo extremos[2] = {{r->puntoAncla[0], r->puntoAncla[1], r->puntoAncla[2], r->poligonoAlto},
                                      {r->puntoBajo[0], r->puntoBajo[1], r->puntoBajo[2], r->poligonoBajo}};
        // With the anchor at height 500, the low point at 200 and a rope of 250, the drop of 300
        // is greater than 250, so only the first entry, the top, is offered. A rope of exactly 300
        // reaches, and both ends are offered.
        const bool soloArriba = r->puntoAncla[2] - r->puntoBajo[2] > r->longitudCuerda;
        res = compor->IrAMejorPos(extremos, soloArriba ? 1 : 2, corriendo, postura);
    }
    if (res != 0) {
        // Must be cleared here, because Terminar clears it only in A_CUERDA or LEVANTANDO and the
        // state may still be REPOSO.
        compor->SetAccionEnCurso(0);
        Rechaza();
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = A_CUERDA;
}

void AUUsarGarfio::Coge() {
    // Remembered so that Update, in EN_CUERDA, refocuses only when the character passes into
    // another scenario.
    escenario = bicho->escenario;
    if (bicho->motor) bicho->motor->CogerGancho(ArgsGarfio(gancho));
    const RegistroGancho* r = GetRegistro();
    // He takes the rope from below if it hangs at a window or if the low point is the nearer end.
    // With squared distances of 90000 to the anchor and 100 to the low point he is at the bottom;
    // equal distances count as the top.
    const bool desdeAbajo =
        r && (r->enVentana || Distancia2Garfio(bicho->pos, r->puntoAncla) > Distancia2Garfio(bicho->pos, r->puntoBajo));
    // From below the grab has to finish before Update orders the climb; from the top there is no
    // climb to order and the state goes straight to EN_CUERDA.
    estado = desdeAbajo ? COGIENDO : EN_CUERDA;
}

// ---- The look through the window at the rope's top ----

bool AUUsarGarfio::PasoInterior() const {
    // Depends on the access set on the character, so IniciaMirada sets it before asking and
    // CierraMirada clears it after asking.
    ServiciosPartida* s = GetServiciosPartida();
    return s && bicho && s->IsEscenarioInterior(bicho->GetValorAcceso());
}

void AUUsarGarfio::IniciaMirada() {
    bicho->SetAcceso(gancho, 1);
    ServiciosPartida* s = GetServiciosPartida();
    // An interior scenario is shown through a queued dramatic event, any other by moving the
    // focus. CierraMirada makes the same test to undo the right one.
    if (PasoInterior()) {
        idEvento = s->AddEventoDrama(bicho, kDramaMiradaGarfio, gancho);
        eventoEnCola = 1;
    } else if (s) {
        s->EnfocaDesdeAcceso(bicho, gancho);
    }
    estado = MIRANDO;
}

void AUUsarGarfio::QuitaEvento() {
    // The flag, not the id, tells whether an event is pending, so repeated calls remove it once.
    if (!eventoEnCola) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    eventoEnCola = 0;
}

void AUUsarGarfio::CierraMirada() {
    if (!bicho) return;
    ServiciosPartida* s = GetServiciosPartida();
    if (!PasoInterior()) {
        if (s) s->EnfocaBichoAcceso(bicho, gancho);
    } else {
        QuitaEvento();
    }
    bicho->ClearAcceso();
}

// ---- Orders and messages ----

bool AUUsarGarfio::OnEvento(const Orden& o) {
    // This first switch only decides whether the order belongs to the action. False is returned
    // before anything changes, also for a rope order that names no hook.
    switch (o.tipo) {
        case V_DEJA_DE_IR:
        case V_DEJA_DE_ASOMARTE:
        case V_CUELATE_POR_TRANSFER_ASOMADO:
        case V_PON_GARFIO:
        case V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO:
        case V_CUELGA_GARFIO_DE_VENTANA:
        case V_DESCUELGA_GARFIO_DE_VENTANA:
        case V_CUELGA_GARFIO_DE_PARED:
        case V_ANULA_TENDER_CABLE_GARFIO:
        case V_PAUSA_ESCALADA_GARFIO:
        case V_SUBE_GARFIO:
        case V_BAJA_GARFIO:
        case V_MIRAR_POR_VENTANA_DESDE_GARFIO: break;
        case V_USA_GARFIO:
            if (!o.GetRef<Bicho>(0)) return false;
            break;
        default: return false;
    }
    // The order counts as taken even when there is no character to carry it out.
    if (!bicho || !compor) return true;
    Motor* m = bicho->motor;
    switch (o.tipo) {
        case V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO: GuardaPrimera(o); break;
        case V_PON_GARFIO: PonGarfio(o); break;
        case V_ANULA_TENDER_CABLE_GARFIO:
            // While laying, the motor moves the character; in the other states it is the walk that
            // has to be stopped.
            if (estado == TENDIENDO && m)
                m->Stop();
            else if (estado != TENDIENDO)
                compor->StopMovimiento();
            QuitaCuerda(false);
            Terminar(TERMINA_PROPIA);
            break;
        case V_CUELGA_GARFIO_DE_VENTANA:
        case V_DESCUELGA_GARFIO_DE_VENTANA: ColocaEnVentana(o); break;
        case V_CUELGA_GARFIO_DE_PARED: ColocaEnPared(o); break;
        case V_USA_GARFIO: UsaGarfio(o); break;
        case V_PAUSA_ESCALADA_GARFIO:
            if (!EnCuerda()) break;
            // Pausing works in two steps: the first order on a moving climb stops it in QUIETO,
            // the next lets go of the rope. REPOSO counts as stopped, since the action goes back
            // to rest when the motor finishes a climb.
            if (estado == REPOSO || estado == QUIETO) {
                if (m) m->SalirGancho(ArgsMotor{});
                estado = SOLTANDO;
                MarcaObjetivo(bicho, 4);
            } else if (estado == A_CUERDA || estado == LEVANTANDO) {
                Terminar(TERMINA_PROPIA);
            } else {
                if (m) m->Stop();
                estado = QUIETO;
                MarcaObjetivo(bicho, 4);
            }
            break;
        case V_SUBE_GARFIO:
        case V_BAJA_GARFIO:
            if (!EnCuerda() || (estado != REPOSO && estado != EN_CUERDA && estado != QUIETO)) break;
            escenario = bicho->escenario;
            if (m && o.tipo == V_SUBE_GARFIO) m->SubirGancho(ArgsMotor{});
            if (m && o.tipo == V_BAJA_GARFIO) m->BajarGancho(ArgsMotor{});
            // Limpia has cleared gancho if the order comes at rest, so the hook is taken back from
            // the motor that holds the rope.
            if (m) gancho = m->GetGancho();
            MarcaOrdenAceptada(bicho, 2);
            estado = EN_CUERDA;
            break;
        case V_MIRAR_POR_VENTANA_DESDE_GARFIO:
            if (m) {
                gancho = m->GetGancho();
                m->IrAAlturaVentana(ArgsMotor{});
            }
            estado = A_ALTURA_VENTANA;
            break;
        case V_DEJA_DE_ASOMARTE:
            // Closing comes before Terminar, which removes the event and the access but does not
            // give the focus back.
            CierraMirada();
            Terminar(TERMINA_PROPIA);
            break;
        case V_CUELATE_POR_TRANSFER_ASOMADO:
            // The look is closed but the action goes on: the character climbs further up the same
            // rope.
            CierraMirada();
            if (m) m->SubirGancho(ArgsMotor{});
            estado = EN_CUERDA;
            break;
        case V_DEJA_DE_IR:
            // On the way to the window height he is left hanging still, ready for another climbing
            // order; from other states the action ends.
            if (estado == A_ALTURA_VENTANA) {
                if (m) m->Stop();
                estado = QUIETO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return true;
}

bool AUUsarGarfio::OnMensaje(int32_t codigo, intptr_t parametro) {
    // Only noted here; Update acts on it in ESPERANDO_GANCHO, so it does not matter if the message
    // comes before the next update.
    if (codigo == kMensajeGanchoListo) {
        listo = 1;
        return true;
    }
    if (codigo != kMensajeAgarre) return AccionUsuario::OnMensaje(codigo, parametro);
    if (!bicho) return true;
    Motor* m = bicho->motor;
    switch (estado) {
        // With the grip gone the held rope is taken up and the hook falls to the ground. This has
        // to come before Terminar, which would clear the hook pointer.
        case SUJETANDO:
            QuitaCuerda(true);
            Terminar(TERMINA_PROPIA);
            break;
        // The event and the access are removed first, then he lets go just as from the other
        // states on the rope.
        case MIRANDO:
            QuitaEvento();
            bicho->ClearAcceso();
            [[fallthrough]];
        case EN_CUERDA:
        case QUIETO:
            if (m) m->SalirGancho(ArgsMotor{});
            estado = SOLTANDO;
            break;
        default: break;
    }
    return true;
}

int AUUsarGarfio::Update() {
    if (estado != REPOSO && bicho && compor) {
        // Movement and motor are read once, before the switch, so a state entered in this pass is
        // judged on fresh values in the next one.
        const int32_t mov = compor->GetEstadoMovimiento();
        const int32_t mot = EstadoMotor();
        const bool movHecho = mov == GestorMovimiento::HECHO, movFallido = mov == GestorMovimiento::FALLIDO;
        switch (estado) {
            case A_PRIMERA:
                if (movHecho)
                    estado = EN_PRIMERA;
                else if (movFallido)
                    Terminar(TERMINA_PROPIA);
                break;
            case VOLVIENDO:
                if (movHecho)
                    TiendeCuerda(false);
                else if (movFallido)
                    Terminar(TERMINA_PROPIA);
                break;
            case TENDIENDO:
                if (mot == Motor::ESTADO_EN_CURSO) {
                    SigueCuerda();
                } else if (mot == Motor::ESTADO_HECHO) {
                    estado = SUJETANDO;
                    // Set to 0 while the rope is held; QuitaCuerda sets it back to 1 when the rope
                    // goes.
                    bicho->SetMotorFlag(0);
                } else if (mot == Motor::ESTADO_FALLIDO) {
                    QuitaCuerda(false);
                    Terminar(TERMINA_PROPIA);
                }
                break;
            case A_COLOCAR:
            case A_VENTANA_SOLTAR:
                if (movFallido) {
                    Terminar(TERMINA_PROPIA);
                } else if (movHecho) {
                    if (!Agachado()) {
                        EmpiezaColocar();
                    } else if (estado == A_COLOCAR) {
                        // Crouched, the hook goes without an animation.
                        estado = COLOCANDO;
                    } else {
                        // Standing up is followed through the movement state, so
                        // LEVANTANDO_VENTANA waits on it like a walk.
                        compor->CambiarPostura(0, nullptr);
                        estado = LEVANTANDO_VENTANA;
                    }
                }
                break;
            case LEVANTANDO_VENTANA:
                if (movHecho)
                    EmpiezaColocar();
                else if (movFallido)
                    Terminar(TERMINA_PROPIA);
                break;
            case COLOCANDO: {
                // Also the way a crouched placing is done: no animation was started, so the next
                // update comes in here and Terminar places the hook because ganchoPuesto is still
                // 0.
                if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                if (ganchoPuesto) break;
                const int32_t anim = GetAnimColocar();
                const ReproductorAnim* r = compor->GetReproductorAnim();
                // If the animation has an event point, the hook goes at that moment. If the
                // character lacks the animation it goes at once. With an animation but no event
                // point, it waits for the end and Terminar places it.
                if (r && anim >= 0 && r->HasPuntoEvento(anim)) {
                    if (r->IsEnEvento(anim, nullptr)) ColocaGancho();
                } else if (!bicho->HasAnimacion(anim)) {
                    ColocaGancho();
                }
                break;
            }
            case ESPERANDO_GANCHO:
                if (!listo) break;
                // The focus is moved only if the character's scenario is not the one in view; the
                // window is again set just for that call.
                if (ventana && !IsBichoEnEscenarioVista(bicho) && bicho->SetVentana(ventana, 0) == 0) {
                    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaAccesoPos(bicho, ventana);
                    bicho->ClearVentana();
                }
                Terminar(TERMINA_PROPIA);
                break;
            case A_CUERDA:
                // The hook is checked again in each update of the walk, since it may stop hanging
                // before he arrives.
                if (!GanchoUsable() || movFallido) {
                    Terminar(TERMINA_PROPIA);
                } else if (movHecho) {
                    if (Agachado()) {
                        compor->CambiarPostura(0, nullptr);
                        estado = LEVANTANDO;
                    } else {
                        Coge();
                    }
                }
                break;
            case LEVANTANDO:
                if (movHecho) {
                    if (GanchoUsable())
                        Coge();
                    else
                        estado = EN_CUERDA;
                } else if (movFallido) {
                    Terminar(TERMINA_PROPIA);
                }
                break;
            case COGIENDO:
                // The grab from below is over, so the climb is ordered now. If the hook came loose
                // in the meantime, the action ends through the next branch.
                if (mot == Motor::ESTADO_HECHO && GanchoUsable()) {
                    if (bicho->motor) bicho->motor->SubirGancho(ArgsMotor{});
                    estado = EN_CUERDA;
                } else if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) {
                    Terminar(TERMINA_PROPIA);
                }
                break;
            case EN_CUERDA:
                if (bicho->escenario != escenario) {
                    escenario = bicho->escenario;
                    EnfocaBichoDesde(bicho, gancho, 0);
                }
                if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) Terminar(TERMINA_PROPIA);
                break;
            case SOLTANDO:
                if (mot != Motor::ESTADO_EN_CURSO) {
                    // Terminar does not clear this from SOLTANDO, so it is done before calling it.
                    compor->SetAccionEnCurso(0);
                    Terminar(TERMINA_PROPIA);
                }
                break;
            case A_ALTURA_VENTANA:
                if (mot == Motor::ESTADO_FALLIDO) {
                    Terminar(TERMINA_PROPIA);
                } else if (mot == Motor::ESTADO_HECHO) {
                    // A character without the animation starts to look at once.
                    if (bicho->HasAnimacion(AnimGarfioId(MIRAR))) {
                        compor->StartAnim(AnimGarfioId(MIRAR));
                        estado = ANIM_MIRAR;
                    } else {
                        IniciaMirada();
                    }
                }
                break;
            case ANIM_MIRAR: {
                const int32_t anim = AnimGarfioId(MIRAR);
                const ReproductorAnim* r = compor->GetReproductorAnim();
                const bool sonando = compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO;
                // The look opens at the animation's event point or, failing that, when the
                // animation is no longer playing, so a missing event cannot hold it up.
                if (!sonando || (r && anim >= 0 && r->HasPuntoEvento(anim) && r->IsEnEvento(anim, nullptr)))
                    IniciaMirada();
                break;
            }
            default: break;
        }
    }
    // Runs in every state, also at rest and after Terminar has reset the action.
    AccionUsuario::Update();
    return 0;
}

// The reason is ignored: every ending cleans up in the same way. The order matters, since the
// steps read estado, gancho and the flags that Limpia wipes at the end.
void AUUsarGarfio::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->StopAnim();
        // Not yet on the rope: the walk to it was the action in course.
        if (estado == A_CUERDA || estado == LEVANTANDO) compor->SetAccionEnCurso(0);
    }
    QuitaCuerda(false);
    // A placing cut short still puts the hook in place, so the order is not lost halfway. The base
    // animation is set first because the playing one has already been stopped above.
    if (estado == COLOCANDO && !ganchoPuesto) {
        if (ReproductorAnim* r = compor ? compor->GetReproductorAnim() : nullptr) r->SetAnimacionBase(GetAnimColocar());
        ColocaGancho();
    }
    BloqueaGancho(false);
    // A look closes with the action, however it ends.
    QuitaEvento();
    // An access that points to something else was not opened by this hook and is left alone.
    if (bicho && gancho && bicho->acceso == gancho) bicho->ClearAcceso();
    Limpia();
}

void AUUsarGarfio::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->FindContenidoTipo(TPB_GANCHO)) e.p.flagsObjetos2 |= 0x2000000;
    // A polygon marks a point as set. The wall point is stored without one and so raises no flag.
    if (primera.poligono) e.p.flagsMarca |= 0x800;
    if (segunda.poligono) e.p.flagsMarca |= 0x1000;
    // 0x20000 also drains the grip while the rope is laid or held.
    if (estado == EN_PRIMERA || estado == SUJETANDO) e.p.flagsMarca |= 0x4000;
    if (estado == TENDIENDO || estado == SUJETANDO) e.p.flagsMarca |= 0x20000;
    if (estado == MIRANDO) e.pasoObservado = gancho;
    e.p.flagsAcciones |= 0x40000000;
}

int AUUsarGarfio::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // A look left from before the load goes with it.
        QuitaEvento();
        Limpia();
    }
    if (!SerializaBase(grabar, s)) return 1;
    // When the base block leaves cargada unset, nothing further is stored or read, and that counts
    // as success.
    if (!cargada) return 0;
    // Failing while loading also releases the action, so no half-read fields remain; failing while
    // saving only reports it and leaves the running action untouched.
    auto falla = [&] {
        if (!grabar) {
            QuitaEvento();
            Release();
        }
        return 1;
    };
    // The rope by its key, -1 for none; a key the world no longer holds fails the load.
    int32_t clave = grabar && cuerda ? cuerda->GetClave() : -1;
    s->SerializaInt32(grabar, clave);
    if (s->HayError()) return falla();
    if (!grabar && clave != -1) {
        cuerda = g_Mundo ? g_Mundo->FindObjetoClave(clave) : nullptr;
        if (!cuerda) return falla();
    }
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint8(grabar, cuerdaTendida);
    s->SerializaUint8(grabar, ganchoPuesto);
    // The check leans on REPOSO being the lowest state and ESPERANDO_GANCHO the highest, so a
    // state added outside that range would fail to save and to load.
    if (s->HayError() || estado < REPOSO || estado > ESPERANDO_GANCHO || cuerdaTendida > 1 || ganchoPuesto > 1)
        return falla();
    // The order of these calls is the order in the saved block, and the first one that fails skips
    // the rest.
    if (SerializaRefBichoExistente(grabar, gancho, s) || SerializaRefPoligonoB(grabar, pared, s) ||
        SerializaRefBichoExistente(grabar, ventana, s) || SerializaPosMundo(grabar, primera, s) ||
        SerializaPosMundo(grabar, segunda, s) || SerializaPosMundo(grabar, sitio, s))
        return falla();
    s->SerializaInt32(grabar, idEvento);
    s->SerializaUint8(grabar, eventoEnCola);
    s->SerializaUint8(grabar, listo);
    s->SerializaUint8(grabar, enVentana);
    s->SerializaUint8(grabar, lanzar);
    if (s->HayError() || eventoEnCola > 1 || listo > 1 || enVentana > 1 || lanzar > 1) return falla();
    // The laid flag on the hook's record is put back from this action's own flag. It has to wait
    // until here because GetRegistro needs the hook reference read above.
    if (!grabar && cuerdaTendida)
        if (RegistroGancho* r = GetRegistro()) r->cuerdaTendida = 1;
    return 0;
}
