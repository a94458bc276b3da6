// The enemy soldier searching for a hidden enemy: round the object he hides in (a run to it, the
// search animation, a look out from two of its corners), and following a character sighted meanwhile
// (a look, an aim, then a run to his place or an alert stance).
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/Poligono.h"

#include <cmath>

namespace buscar_alrededor {

// Runs two linked actions of the soldier, 13 and 14, as small state machines over fase. An Inicia
// method begins the action, or parks it when SalModo answers 1; the Actualiza method then polls
// the mover, the shooter or the watcher to pick the next phase, and the Sal method undoes what the
// current phase left set. Stimuli for both go through LeeEstimuloBusqueda, which may itself start
// another action, so a caller has to stop when it gets LEB_TERMINA. The character is held in
// objetivoBusqueda and the object in objetivoBusqueda2.
constexpr int32_t kAccionSeguir = 13;
constexpr int32_t kAccionRodear = 14;
constexpr int32_t kFaseMirar = 50;
constexpr int32_t kFaseApuntar = 51;
constexpr int32_t kFaseCorrer = 52;
constexpr int32_t kFaseAlerta = 53;
constexpr int32_t kFaseIrAlObjeto = 54;
constexpr int32_t kFaseAnimacion = 55;
constexpr int32_t kFaseRodear = 56;
constexpr int32_t kEnemigoVisto = 4;
constexpr int32_t kEnemigoEnVentana = 6;
constexpr int32_t kIntruso = 8;
constexpr int32_t kEscondido = 41;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 15;
constexpr int32_t kIndicadorCarrera = 22;
constexpr uint32_t kMirarPersonaje = 146;
constexpr float kVelocidadCarrera = 5.5f;
constexpr int32_t kAproximacionObjeto = 2;
constexpr uint8_t kOpcionesCarreraDirecta = 0x4B;
constexpr uint32_t kControlOcupadoBusqueda = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
// Number of looks, counted down after each one: the first leaves 1 and sends him on, the second
// leaves 0 and ends the action.
constexpr int32_t kVueltas = 2;
constexpr int32_t kTicksMirada = 40;
constexpr float kDistanciaEsquina = 30.0f;
constexpr float kLimiteAltura = 10.0f;
constexpr uint32_t kGiroEsquina = 0xA0000000u;

// A reference with a position; the position stays when the entity goes.
void FijaBuscado(Objetivo& o, Bicho* b, const PosMundo& pos) {
    // The position is written after Clear, so it holds whatever Clear does to the record. A caller
    // whose pos lies inside o must pass a copy, as IniciaBuscar does. With a null b the place
    // alone is kept.
    o.Clear();
    if (b) RefSegura::Set(&o.bicho, b);
    o.posicion = pos;
}

// A failed movement counts as an ended one, so a run to a place he cannot reach still leads on to
// the alert stance.
bool Acabado(int32_t e) { return e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO; }

// Plane rotation by an engine angle: (1, 0) becomes (cos a, sin a). The inputs are taken by value,
// so the results may be written over the caller's own coordinates.
void Rota(double x, double y, uint32_t angulo, double& rx, double& ry) {
    const double a = double(angulo) / kBinarioPorRadian;
    const double c = std::cos(a), s = std::sin(a);
    rx = x * c - y * s;
    ry = x * s + y * c;
}

} // namespace buscar_alrededor

// ---- Reading a stimulus.

bool ComporAlemanScript::HayEstimuloBusqueda() const {
    // A mark alone is not enough, the queue must hold something too; callers rely on this before
    // they call GetActual.
    return sentidos && (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) &&
           !sentidos->pendientes.IsVacia();
}

// Reads the current stimulus and tells the caller what is left to do. LEB_TERMINA means it was
// dealt with here, perhaps by changing the action, and the caller must not touch its phase any
// more. LEB_PERSONAJE means news of the character already followed, which the phase itself has to
// answer. LEB_IGNORADO means it was consumed without effect.
int32_t ComporAlemanScript::LeeEstimuloBusqueda() {
    using namespace buscar_alrededor;
    if (!HayEstimuloBusqueda()) return LEB_NINGUNO;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    // Two of the three marks are lowered; nuevoEstimuloTick is not changed here, so
    // HayEstimuloBusqueda can still be true after this call.
    sentidos->nuevoEstimulo = sentidos->releer = 0;
    Bicho* otro = e.objetivo.GetBicho();
    switch (e.tipo) {
        case kEnemigoVisto:
        case kEnemigoEnVentana: IniciaReaccionEnemigo(e.objetivo); return LEB_TERMINA;
        case kIntruso:
            // Action 14 is dropped for whatever intruder appears. In action 13, while A is
            // followed, a stimulus for A gives LEB_PERSONAJE and one for B restarts the action
            // with B. Two null references compare equal and count as the same character.
            if (accion == kAccionRodear || otro != objetivoBusqueda.GetBicho()) {
                IniciaBuscar(otro, e.objetivo.GetPosicion());
                return LEB_TERMINA;
            }
            return LEB_PERSONAJE;
        case kEscondido:
            // He is already going round an object, so a further one does not restart the search.
            if (accion == kAccionRodear) return LEB_IGNORADO;
            // LEB_TERMINA is returned whether he sets out or the stimulus is put aside, so in both
            // cases the caller does nothing more in this update.
            if (PuedeMoverse())
                IniciaBuscarAlrededor(otro);
            else
                ApartaEstimulo(kEscondido);
            return LEB_TERMINA;
        default: return LEB_IGNORADO;
    }
}

// ---- Action 13: following a sighted character.

void ComporAlemanScript::IniciaBuscar(Bicho* personaje, const PosMundo& donde) {
    using namespace buscar_alrededor;
    // The place may be the followed character's own record.
    const PosMundo pos = donde;
    // The change has to wait: the target goes into the field the action reads, and the pending
    // mode and action record what to begin, so the arguments are not needed again.
    if (SalModo(1) == 1) {
        FijaBuscado(objetivoBusqueda, personaje, pos);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionSeguir;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionSeguir, 0);
    SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
    // The target must be in place before the phase is entered, because kFaseMirar tests its
    // position at once.
    FijaBuscado(objetivoBusqueda, personaje, pos);
    EntraFaseBusqueda(kFaseMirar);
}

// Undoes what the current phase switched on. It goes by accion and fase, so it must run while both
// still hold the old values, that is, before SetFase.
void ComporAlemanScript::CierraFaseBusqueda() {
    using namespace buscar_alrededor;
    if (bicho) bicho->flagsControl &= ~kControlOcupadoBusqueda;
    if (accion != kAccionSeguir) return;
    // Pairs with ApplyOpcionModelo on entry to the aim, just as QuitaIndicador below pairs with
    // the mark set for the run.
    if (fase == kFaseApuntar && bicho) bicho->ResetOpcionModelo();
    if (fase == kFaseCorrer) QuitaIndicador();
}

// Closes the old phase and opens the new one. Entering the same phase again is allowed: a repeated
// aim first resets the model option and then applies it afresh, so the two calls stay balanced.
void ComporAlemanScript::EntraFaseBusqueda(int32_t nueva) {
    using namespace buscar_alrededor;
    CierraFaseBusqueda();
    switch (nueva) {
        case kFaseMirar:
            if (gestorMovimiento) gestorMovimiento->Stop();
            SetFase(kFaseMirar);
            // A place outside his own scenario is not looked at; the action ends here, already in
            // its first phase.
            if (EnEscenarioPropio(objetivoBusqueda.posicion)) {
                if (vigilador) vigilador->MirarBicho(objetivoBusqueda, kMirarPersonaje);
            } else {
                AbandonaAccion();
            }
            break;
        case kFaseApuntar:
            objetivoBusqueda.Update();
            SetFase(kFaseApuntar);
            // Stand-in: the shooter has no call that only takes a target yet; it waits.
            if (disparador) disparador->SetEstadoEspera();
            if (bicho) bicho->ApplyOpcionModelo();
            break;
        case kFaseCorrer:
            SetFase(kFaseCorrer);
            // No tick count is given, unlike the alert mark with its 15 ticks; CierraFaseBusqueda
            // takes this one away when the run is left.
            SetIndicadorSoldado(kIndicadorCarrera, -1);
            // With the weapon raised, no run is ordered yet. bajandoArmaBusqueda makes
            // ActualizaBuscar wait for DISP_BAJADO and order it then.
            if (disparador && disparador->levantada == 1) {
                disparador->Bajar();
                bajandoArmaBusqueda = 1;
            } else {
                if (gestorMovimiento)
                    gestorMovimiento->GoToPosYGirar(objetivoBusqueda.posicion, kVelocidadCarrera, 1, 0, 0,
                                                    GestorMovimiento::kTipoMovimientoDefecto,
                                                    GestorMovimiento::kFlagsMovimientoDefecto);
                // With the flag at 0, ActualizaBuscar watches the mover instead of the shooter.
                bajandoArmaBusqueda = 0;
            }
            break;
        case kFaseAlerta:
            SetFase(kFaseAlerta);
            if (vigilador) vigilador->Alertar();
            break;
        default: break;
    }
}

void ComporAlemanScript::DecideBusqueda() {
    using namespace buscar_alrededor;
    // A soldier who cannot leave his place skips the run and goes straight to the alert stance.
    EntraFaseBusqueda(PuedeMoverse() ? kFaseCorrer : kFaseAlerta);
}

// One update of action 13. Without a mover its state is taken as FALLIDO and without a watcher its
// class as 1, so the phases that wait on these two move on instead of hanging.
void ComporAlemanScript::ActualizaBuscar() {
    using namespace buscar_alrededor;
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    // While the shooter is firing, raising or lowering, the early answer below is held back and
    // the stimulus is left to the phase.
    const bool disparoOcupado = disparo == Disparador::DISP_DISPARANDO || disparo == Disparador::DISP_BAJANDO ||
                                disparo == Disparador::DISP_LEVANTANDO;
    // An enemy in sight is answered first; the other kinds wait for the phase.
    if (fase != kFaseApuntar && !disparoOcupado && HayEstimuloBusqueda()) {
        Estimulo e;
        // Looks at the stimulus without lowering its marks, so one of another kind is still there
        // for the phase below. LeeEstimuloBusqueda then reads the same one again to consume it and
        // start the reaction.
        sentidos->pendientes.GetActual(e);
        if (e.tipo == kEnemigoVisto || e.tipo == kEnemigoEnVentana) {
            LeeEstimuloBusqueda();
            return;
        }
    }
    Bicho* personaje = objetivoBusqueda.GetBicho();
    // A character who no longer exists is treated like one who is out of action.
    const bool fueraDeAccion = !personaje || (personaje->flagsEstado & Bicho::kFueraDeAccion);
    switch (fase) {
        case kFaseMirar: {
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            // Classes 1 and 2 are taken as the end of the look; with another value he goes on
            // looking.
            if (clase != 1 && clase != 2) break;
            if (!HayEstimuloBusqueda()) return DecideBusqueda();
            // A second stimulus for the same character turns the look into an aim. After an
            // ignored one the phase stays, and a later update without news decides between run and
            // alert.
            if (LeeEstimuloBusqueda() == LEB_PERSONAJE) EntraFaseBusqueda(kFaseApuntar);
            break;
        }
        case kFaseApuntar: {
            // News waits until the shooter reports the end of the aim or the loss of the target.
            if (disparo != Disparador::DISP_TERMINADO && disparo != Disparador::DISP_PERDIDO) break;
            if (!HayEstimuloBusqueda()) {
                if (fueraDeAccion) return AbandonaAccion();
                return DecideBusqueda();
            }
            const int32_t r = LeeEstimuloBusqueda();
            // New signs of the same character lead to another aim, unless he is out of action,
            // when the soldier just stays alert. An ignored stimulus is handled like none at all,
            // and LEB_TERMINA needs nothing more.
            if (r == LEB_PERSONAJE)
                EntraFaseBusqueda(fueraDeAccion ? kFaseAlerta : kFaseApuntar);
            else if (r == LEB_IGNORADO)
                DecideBusqueda();
            break;
        }
        case kFaseCorrer:
            // News goes first: the lowering of the weapon and the end of the run are looked at in
            // updates without a stimulus.
            if (HayEstimuloBusqueda()) {
                if (LeeEstimuloBusqueda() == LEB_PERSONAJE) {
                    // The target is updated before the phase change, since kFaseMirar tests its
                    // position to decide whether to look at all.
                    objetivoBusqueda.Update();
                    EntraFaseBusqueda(kFaseMirar);
                }
            } else if (bajandoArmaBusqueda) {
                // The weapon is down, so the run held back on entry to the phase can start;
                // clearing the flag hands the waiting over to the mover.
                if (disparo == Disparador::DISP_BAJADO) {
                    if (gestorMovimiento)
                        gestorMovimiento->GoToPos(objetivoBusqueda.posicion, kVelocidadCarrera, 1, 0,
                                                  kOpcionesCarreraDirecta, GestorMovimiento::kTipoMovimientoDefecto,
                                                  GestorMovimiento::kFlagsMovimientoDefecto);
                    bajandoArmaBusqueda = 0;
                }
            } else if (Acabado(gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO)) {
                EntraFaseBusqueda(kFaseAlerta);
            }
            break;
        case kFaseAlerta:
            if (HayEstimuloBusqueda()) {
                if (LeeEstimuloBusqueda() == LEB_PERSONAJE) {
                    objetivoBusqueda.Update();
                    EntraFaseBusqueda(kFaseMirar);
                }
            } else {
                // The alert stance is the last phase: when it has run out and nothing new has
                // come, the action ends.
                const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
                if (clase == 1 || clase == 2) AbandonaAccion();
            }
            break;
        default: break;
    }
}

// Leaving in the middle of a phase has to undo the same things as a change of phase, hence the
// shared method; it needs accion and fase still unchanged. The weapon flag is not covered by it
// and is cleared here.
void ComporAlemanScript::SalBuscar() {
    CierraFaseBusqueda();
    bajandoArmaBusqueda = 0;
}

// ---- Action 14: round the object an enemy hides in.

void ComporAlemanScript::IniciaBuscarAlrededor(Bicho* objeto) {
    using namespace buscar_alrededor;
    // Asked again here, so a caller that has not checked first gets the same treatment as in
    // LeeEstimuloBusqueda.
    if (!PuedeMoverse()) {
        ApartaEstimulo(kEscondido);
        return;
    }
    // As in IniciaBuscar, a change that must wait leaves its target and action number behind.
    if (SalModo(0) == 1) {
        objetivoBusqueda2.SetBicho(objeto);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionRodear;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionRodear, 0);
    objetivoBusqueda2.SetBicho(objeto);
    if (bicho) bicho->flagsControl &= ~kControlOcupadoBusqueda;
    SetFase(kFaseIrAlObjeto);
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    if (gestorMovimiento)
        gestorMovimiento->GoToBicho(objeto, kVelocidadCarrera, 1, 0, kAproximacionObjeto,
                                    GestorMovimiento::kTipoMovimientoDefecto,
                                    GestorMovimiento::kFlagsMovimientoDefecto);
}

// Works out where to stand for corner i and, as a side effect, stores in rumboBusqueda the heading
// to take there. It returns false when there is no usable point; punto may be partly filled by
// then and must not be used.
bool ComporAlemanScript::PuntoEsquinaBusqueda(int32_t i, PosMundo& punto) {
    using namespace buscar_alrededor;
    const int32_t n = poligonoBusqueda.GetNumVertices();
    Bicho* objeto = objetivoBusqueda2.GetBicho();
    if (n <= 0 || i < 0 || i >= n || !objeto || !bicho) return false;
    const Vertice2D* v = poligonoBusqueda.GetVertices();
    const Vertice2D& q = v[i];
    // The neighbour before the first corner is the last: with four corners, corner 0 is paired
    // with corner 3.
    const Vertice2D& p = v[i == 0 ? n - 1 : i - 1];
    double dx, dy;
    // The way out is the edge towards the previous corner, turned by a fixed angle, so it depends
    // on the order in which the corners are listed. It is then cut to length 1 and scaled by 30:
    // corner (100, 50) with direction (0.6, 0.8) gives (118, 74).
    Rota(double(p.x) - q.x, double(p.y) - q.y, kGiroEsquina, dx, dy);
    const double largo = std::sqrt(dx * dx + dy * dy);
    // Two equal corners give no direction: the corner itself.
    if (largo > 0) dx /= largo, dy /= largo;
    punto = PosMundo{float(q.x + kDistanciaEsquina * dx), float(q.y + kDistanciaEsquina * dy), objeto->pos[2], nullptr};
    // Points from the object's position through the corner, so after the turn he faces away from
    // the object.
    rumboBusqueda = RumboDe(q.x - objeto->pos[0], q.y - objeto->pos[1]);

    Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    if (!sector) return false;
    const float desde[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    const float hasta[3] = {punto.x, punto.y, punto.z};
    ResultadoSegmento r;
    if (!sector->TestSegmento(desde, hasta, bicho->poligono, kLimiteAltura, kLimiteAltura, &r)) {
        // Blocked: the blocking point, one unit further along the line from the soldier.
        const float bx = r.punto[0] - desde[0], by = r.punto[1] - desde[1];
        const float l = std::sqrt(bx * bx + by * by);
        punto.x = r.punto[0], punto.y = r.punto[1];
        // From a soldier at (0, 0) with the block at (30, 40), l is 50 and the point becomes
        // (30.6, 40.8). At distance zero there is no direction, and the blocking point is used as
        // it is.
        if (l > 0) punto.x += bx / l, punto.y += by / l;
    }
    // The ground polygon comes from the trace whether it was blocked or not; without one the point
    // is refused.
    punto.poligono = r.poligono;
    return punto.poligono != nullptr;
}

bool ComporAlemanScript::CorreAEsquinaBusqueda() {
    using namespace buscar_alrededor;
    PosMundo punto;
    // False means that no point was found. A missing mover still gives true, and the next update
    // then sees FALLIDO and ends the action.
    if (!PuntoEsquinaBusqueda(esquinaBusqueda, punto)) return false;
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(punto, kVelocidadCarrera, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
    return true;
}

void ComporAlemanScript::EntraRodearObjeto() {
    using namespace buscar_alrededor;
    if (bicho) bicho->flagsControl &= ~kControlOcupadoBusqueda;
    SetFase(kFaseRodear);
    Bicho* objeto = objetivoBusqueda2.GetBicho();
    // The type has to be checked before the cast below, because corners exist only in a polygon
    // volume.
    if (!objeto || !objeto->volumen || objeto->volumen->GetTipo() != VolColision::kPoligono) return AbandonaAccion();
    const Poligono2D& contorno = static_cast<Poligono*>(objeto->volumen)->contorno;
    const int32_t n = contorno.GetNumVertices();
    // The corner pointer is fetched after the resize, when the array has its new size; a result
    // other than 0 ends the action.
    if (poligonoBusqueda.SetNumVertices(n) != 0) return AbandonaAccion();
    const Vertice2D* o = contorno.GetVertices();
    Vertice2D* d = poligonoBusqueda.GetVertices();
    for (int32_t i = 0; i < n; i++) {
        double x, y;
        // Turns the corner with the object, then shifts it: (10, 0) on an object at (100, 50),
        // turned by a quarter, lands on (100, 60). These world corners are a copy and do not
        // follow the object if it moves later.
        Rota(o[i].x, o[i].y, objeto->angulo, x, y);
        d[i].x = float(x + objeto->pos[0]);
        d[i].y = float(y + objeto->pos[1]);
    }
    // The nearest corner; the first of equal ones.
    esquinaBusqueda = 0;
    float mejor = 0;
    for (int32_t i = 0; i < n; i++) {
        const float dx = d[i].x - (bicho ? bicho->pos[0] : 0), dy = d[i].y - (bicho ? bicho->pos[1] : 0);
        const float d2 = dx * dx + dy * dy;
        if (i == 0 || d2 < mejor) mejor = d2, esquinaBusqueda = i;
    }
    // Subphase 0 is the run to a corner where he looks, 2 the turn, 3 the look and 1 the run past
    // a corner without looking.
    subfaseBusqueda = 0;
    vueltasBusqueda = kVueltas;
    if (!CorreAEsquinaBusqueda()) AbandonaAccion();
}

bool ComporAlemanScript::SiguienteEsquinaBusqueda() {
    const int32_t n = poligonoBusqueda.GetNumVertices();
    if (n <= 0) return false;
    // Wraps round to corner 0 after the last; the test above also keeps the remainder from
    // dividing by zero.
    esquinaBusqueda = (esquinaBusqueda + 1) % n;
    return CorreAEsquinaBusqueda();
}

void ComporAlemanScript::ActualizaBuscarAlrededor() {
    using namespace buscar_alrededor;
    if (HayEstimuloBusqueda()) {
        // In this action an intruder ends it as well, so LEB_PERSONAJE does not occur; after an
        // ignored stimulus the phase goes on in the same update.
        if (LeeEstimuloBusqueda() == LEB_TERMINA) return;
    }
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    switch (fase) {
        case kFaseIrAlObjeto:
            if (e == GestorMovimiento::HECHO) {
                if (bicho) bicho->flagsControl &= ~kControlOcupadoBusqueda;
                SetFase(kFaseAnimacion);
                const int32_t id = FindIdAnimacion("BUSCAR");
                IniciaAnimAccion(id, 1);
            } else if (e == GestorMovimiento::FALLIDO) {
                AbandonaAccion();
            }
            break;
        case kFaseAnimacion:
            // An animation that never started counts as finished.
            if (animAccion != -1 && reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO)
                break;
            ParaAnimAccionSiHay();
            EntraRodearObjeto();
            break;
        case kFaseRodear:
            switch (subfaseBusqueda) {
                case 0:
                    if (e == GestorMovimiento::HECHO) {
                        // The turn is reported through the same mover state, so the subphase
                        // changes with the order and the next update waits for the turn.
                        if (gestorMovimiento) gestorMovimiento->GirarA(rumboBusqueda);
                        subfaseBusqueda = 2;
                    } else if (e == GestorMovimiento::FALLIDO) {
                        AbandonaAccion();
                    }
                    break;
                case 1:
                    if (e == GestorMovimiento::HECHO) {
                        // The corner just reached is passed by, and the one after it is for
                        // looking. With four corners and the nearest being 3, he looks at 3,
                        // passes 0 and looks at 1.
                        subfaseBusqueda = 0;
                        if (!SiguienteEsquinaBusqueda()) AbandonaAccion();
                    } else if (e == GestorMovimiento::FALLIDO) {
                        AbandonaAccion();
                    }
                    break;
                case 2:
                    if (e == GestorMovimiento::HECHO) {
                        subfaseBusqueda = 3;
                        ticksEsquina = kTicksMirada;
                    } else if (e == GestorMovimiento::FALLIDO) {
                        AbandonaAccion();
                    }
                    break;
                case 3:
                    // Set to 40, the counter reaches 0 after 40 updates, and the one after that
                    // leaves the corner.
                    if (ticksEsquina > 0) {
                        ticksEsquina--;
                        break;
                    }
                    if (--vueltasBusqueda <= 0) return AbandonaAccion();
                    subfaseBusqueda = 1;
                    if (!SiguienteEsquinaBusqueda()) AbandonaAccion();
                    break;
                default: AbandonaAccion(); break;
            }
            break;
        default: break;
    }
}

void ComporAlemanScript::SalBuscarAlrededor() {
    if (bicho) bicho->flagsControl &= ~buscar_alrededor::kControlOcupadoBusqueda;
}
