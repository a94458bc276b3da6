// The watcher.
#include "Juego/UtilesCompor/Vigilador.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Steers where a character looks: an order such as MirarPos, MirarBicho or Alertar sets up a
// state, and Update advances that state by one tick. Angles are 32-bit fractions of a full turn,
// so they wrap in unsigned arithmetic and are read as signed to tell one side from the other. The
// states work on cabeza, the head's angle relative to the body, and anguloObjetivo; OrdenaGiro
// hands body turns to the movement manager, and ActualizaCabeza ends the tick by passing the head
// angle on to the joint and the vision. Orders that change state call SalEstado first, then set
// their fields, then call PonEstado.
constexpr double kBinarioPorGrado = 4294967296.0 / 360.0;

// The step through int64_t makes negative degrees wrap; converting a negative double straight to
// uint32_t is undefined. Grados(-45) gives 0xE0000000.
constexpr uint32_t Grados(int32_t g) { return uint32_t(int64_t(double(g) * kBinarioPorGrado)); }

// Reads the angle as signed, so anything past half a turn comes back negative: 0xE0000000 gives
// -45, not 315.
float AGrados(uint32_t a) { return float(double(int32_t(a)) / kBinarioPorGrado); }

uint32_t DeGrados(float g) { return uint32_t(int64_t(double(g) * kBinarioPorGrado)); }

// Direction on the ground plane only; height is ignored. Zero points along +x and a quarter turn
// along +y, because atan2's pi is scaled to 2^31.
uint32_t AnguloHacia(const float desde[3], const PosMundo& p) {
    const double a = std::atan2(double(p.y) - double(desde[1]), double(p.x) - double(desde[0]));
    return uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
}

// |a| of a signed binary angle, without overflow.
int64_t Abs(int32_t a) { return std::llabs(int64_t(a)); }

// Rows shorter than kPasosSecuencia are filled with zeros, and type 0 is the end, so each row
// closes itself.
struct PasoSecuencia {
    int8_t tipo; // 0 end, 1 turn (degrees), 2 sweep (times), 3 wait (ticks)
    // Wider than tipo because turns of 135 and 180 degrees do not fit in an int8_t.
    int16_t parametro;
};

// One look-around per free-directions value.
constexpr PasoSecuencia kSecuencias[Vigilador::kNumSecuencias][Vigilador::kPasosSecuencia] = {
    {{3, 8}},
    {{1, -45}, {3, 8}},
    {{1, 45}, {3, 8}},
    {{2, 2}},
    {{1, 135}, {3, 8}},
    {{1, -45}, {1, 180}},
    {{1, 90}, {2, 2}},
    {{2, 2}, {1, 135}, {3, 8}},
    {{1, -135}, {3, 8}},
    {{1, -90}, {2, 2}},
    {{1, 45}, {3, 8}, {1, 180}, {3, 8}},
    {{2, 2}, {1, -135}, {3, 8}},
    {{1, 180}, {3, 8}, {2, 2}},
    {{1, -90}, {2, 2}, {1, -135}, {3, 8}},
    {{1, 90}, {2, 2}, {1, 135}, {3, 8}},
    {{1, 90}, {2, 2}, {1, 180}, {2, 2}},
};

// The name is looked up on the first call only; the number is then reused for the rest of the run.
int32_t PosturaVentanaAbajo() {
    static const int32_t e = GetEstadoLogico("VENTANA_ABAJO");
    return e;
}

// Mirrors the enum in the header, gaps included (2, 9 and 10 are refused). A state added there
// must be added here too, or a save made in it will not load.
bool IsEstadoValido(uint32_t e) {
    switch (e) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 20:
        case 21:
        case 23: return true;
        default: return false;
    }
}

} // namespace

// The header leaves these five at 0 because Grados exists only in this file; modes and lengths
// keep their header defaults.
DatosVistaVigilador::DatosVistaVigilador()
    : amplCorta(Grados(40)), amplNormal(Grados(40)), amplLarga(Grados(40)), maxBarrido(Grados(45)),
      pasoBarrido(Grados(3)) {}

// Attach the owner and manager after this call, since Reset clears both pointers. Without a node
// the current settings stay and the watcher still counts as loaded.
int Vigilador::Init(NodoMsb* nodo) {
    Reset();
    cargado = 1;
    if (!nodo) return 0;
    datos.longCorta = nodo->GetFloatTag("LONG_CORTA", datos.longCorta);
    datos.longNormal = nodo->GetFloatTag("LONG_NORMAL", datos.longNormal);
    datos.longLarga = nodo->GetFloatTag("LONG_LARGA", datos.longLarga);
    // The tag is in degrees, so the current value is converted out to serve as the default and the
    // answer is converted back.
    datos.amplCorta = DeGrados(nodo->GetFloatTag("AMPL_CORTA", AGrados(datos.amplCorta)));
    datos.amplNormal = DeGrados(nodo->GetFloatTag("AMPL_NORMAL", AGrados(datos.amplNormal)));
    datos.amplLarga = DeGrados(nodo->GetFloatTag("AMPL_LARGA", AGrados(datos.amplLarga)));
    datos.maxBarrido = DeGrados(nodo->GetFloatTag("MAX_ANG_BARRIDO", AGrados(datos.maxBarrido)));
    return 0;
}

// The pointer must be set first, because both calls reach the vision through it. The state is left
// as it was.
void Vigilador::SetBicho(Bicho* b) {
    bicho = b;
    ActivaVista();
    VistaNormal();
}

// Leaves cargado and datos alone, so the vision settings outlive a reset. The state is assigned
// directly, without touching any vision.
void Vigilador::Reset() {
    bicho = nullptr;
    gestor = nullptr;
    objetivo.Clear();
    punto = PosMundo{};
    estado = NORMAL;
    cuenta = barridos = paso = 0;
    cabeza = anguloObjetivo = limiteA = limiteB = 0;
    pasoSecuencia = salidas = ajustes = 0;
    pausado = giroRelativo = 0;
    vigilanciaCompartida = 0;
    objetivoCompartido.Clear();
}

void Vigilador::Release() {
    cargado = 0;
    objetivo.Clear();
    objetivoCompartido.Clear();
}

// Orders.

void Vigilador::SalEstado() {
    // Undoes the SetMotorFlag(0) made by Alertar. This works only while estado still holds the old
    // state, hence SalEstado before PonEstado.
    if (estado == ALERTA && bicho) bicho->SetMotorFlag(1);
    // The range test relies on the enum numbers 20 to 23: after a lost target or an unreachable
    // point, the next order starts with the head centred.
    if (estado >= OBJETIVO_PERDIDO && estado <= POS_INALCANZABLE_B) cabeza = 0;
}

// Every state begins with normal vision. Settings asked for by an order wait in ajustes until
// AplicaAjustes runs in a later tick.
void Vigilador::PonEstado(uint32_t e) {
    estado = e;
    VistaNormal();
}

// Aims the head at once and asks for the body turn, then waits in GIRANDO_A_POS for the manager. A
// point outside the reachable sectors orders no turn.
void Vigilador::MirarPos(const PosMundo& p, uint32_t flags) {
    // Has to come before MiraCabezaA, since it may zero cabeza.
    SalEstado();
    punto = p;
    ajustes = flags;
    if (!EnEscenario(p)) {
        PonEstado(POS_INALCANZABLE);
        return;
    }
    // Sets giroRelativo as well, which OrdenaGiro reads and clears, so the two calls belong
    // together in this order.
    CalculaAnguloObjetivo(p, false);
    MiraCabezaA(p);
    OrdenaGiro();
    PonEstado(GIRANDO_A_POS);
}

void Vigilador::MirarBicho(const Objetivo& t, uint32_t flags) {
    if (!EnEscenario(t.GetPosicion())) {
        SalEstado();
        PonEstado(OBJETIVO_PERDIDO);
        return;
    }
    // Repeating the order for the same target is ignored, so it can be given every tick without
    // restarting the chase; the new flags are then ignored too.
    if ((estado == ADQUIRIENDO || estado == SIGUIENDO) && !objetivo.IsDistinto(t)) return;
    SalEstado();
    objetivo = t;
    ajustes = flags;
    PonEstado(ADQUIRIENDO);
}

// Moves only the head: no body turn is ordered, and Update brings cabeza round step by step.
void Vigilador::VigilarPos(const PosMundo& p, uint32_t flags) {
    SalEstado();
    punto = p;
    ajustes = flags;
    if (EnEscenario(p)) {
        PonEstado(VIGILANDO_POS);
        return;
    }
    cabeza = 0;
    PonEstado(NORMAL);
}

// Differs from VigilarPos only for an unreachable point: the head is not centred here, apart from
// what SalEstado clears.
void Vigilador::VigilarPosB(const PosMundo& p, uint32_t flags) {
    SalEstado();
    punto = p;
    ajustes = flags;
    PonEstado(EnEscenario(p) ? VIGILANDO_POS : NORMAL);
}

// Subtracting from 0u gives the mirrored angle. With the default limit of 45 degrees, one crossing
// of 90 degrees at 3 per tick takes about 30 ticks.
void Vigilador::Barrer() { BarrerEntre(datos.maxBarrido, 0u - datos.maxBarrido, int32_t(Grados(3))); }

void Vigilador::BarrerEntre(uint32_t a, uint32_t b, int32_t p) {
    // Steps are compared by size because the sign of paso flips at each limit; a repeated order
    // must not restart the sweep.
    if (estado == BARRIDO && limiteA == a && limiteB == b && Abs(paso) == Abs(p)) return;
    SalEstado();
    limiteA = a;
    limiteB = b;
    // Starts towards the side opposite the head: at +20 degrees it heads for b with a negative
    // step. This expects a on the positive side, b on the negative side and p positive.
    if (int32_t(cabeza) > 0) {
        anguloObjetivo = b;
        paso = int32_t(0u - uint32_t(p));
    } else {
        anguloObjetivo = a;
        paso = p;
    }
    PonEstado(BARRIDO);
}

void Vigilador::MirarFijo(int32_t n) {
    SalEstado();
    cuenta = 8;
    // Number of holds at the sides before the head returns to the centre; PasoBarridoFijo counts
    // it down to -1, so n should be at least 1.
    barridos = n;
    anguloObjetivo = Grados(60);
    paso = int32_t(Grados(12));
    giroRelativo = 0;
    PonEstado(BARRIDO_FIJO);
}

void Vigilador::Alertar() {
    SalEstado();
    pasoSecuencia = 0;
    // Measured once, before any turn, because the whole sequence is chosen from the directions
    // relative to the starting angle.
    salidas = CalculaSalidas();
    if (bicho) bicho->SetMotorFlag(0);
    PonEstado(ALERTA);
}

// Beyond ResetVista, this stops the manager and switches vision off. Later orders do not switch it
// on again; ActivaVista does.
void Vigilador::Detener() {
    SalEstado();
    cabeza = 0;
    PonEstado(NORMAL);
    if (gestor) gestor->Stop();
    ApagaVista();
}

void Vigilador::ResetVista() {
    SalEstado();
    cabeza = 0;
    PonEstado(NORMAL);
}

// Keeps the head where it is, unless SalEstado centres it.
void Vigilador::ResetVistaB() {
    SalEstado();
    PonEstado(NORMAL);
}

// Freezes the state and its counters, not the head: Update still runs ActualizaCabeza, which
// carries the centred angle to the joint.
void Vigilador::Pausar() {
    pausado = 1;
    cabeza = 0;
}

// Vision settings.

void Vigilador::ActivaVista() {
    if (bicho && bicho->vista) bicho->vista->SetActiva(true);
}

void Vigilador::SetVista(int32_t modo, uint32_t amplitud, float longitud) {
    if (!bicho || !bicho->vista) return;
    bicho->vista->SetModo(modo);
    bicho->vista->SetAmplitud(amplitud);
    bicho->vista->SetLongitud(longitud);
}

// Restores amplitude and length but leaves the vision mode unchanged, unlike VistaNormal.
void Vigilador::SetVistaB() {
    if (!bicho || !bicho->vista) return;
    bicho->vista->SetAmplitud(datos.amplNormal);
    bicho->vista->SetLongitud(datos.longNormal);
}

// Points into the vision itself, so writes reach it directly and the pointer lasts no longer than
// the vision.
uint64_t* Vigilador::GetDatosVista() { return bicho && bicho->vista ? &bicho->vista->mascara : nullptr; }

void Vigilador::SetDatosVista(const DatosVistaVigilador& d) {
    datos = d;
    if (estado == BARRIDO) {
        // A running sweep holds copies of the old limits. Leaving BARRIDO first keeps BarrerEntre
        // from treating this as a repeat; a sweep with custom limits becomes the standard one.
        estado = NORMAL;
        BarrerEntre(datos.maxBarrido, 0u - datos.maxBarrido, int32_t(Grados(3)));
    }
}

void Vigilador::VistaNormal() { SetVista(datos.modoNormal, datos.amplNormal, datos.longNormal); }

// When flags compete, mode A, long and wide win. For example 0x12 gives modoA with longLarga and
// amplNormal, and 0x30 gives longLarga.
void Vigilador::AplicaAjustes() {
    if (!ajustes) return;
    const int32_t modo = ajustes & AJ_MODO_A ? datos.modoA : ajustes & AJ_MODO_B ? datos.modoB : datos.modoNormal;
    const float longitud = ajustes & AJ_LARGA   ? datos.longLarga
                           : ajustes & AJ_CORTA ? datos.longCorta
                                                : datos.longNormal;
    const uint32_t ampl = ajustes & AJ_AMPLIA     ? datos.amplLarga
                          : ajustes & AJ_ESTRECHA ? datos.amplCorta
                                                  : datos.amplNormal;
    // Cleared so that the settings are applied once, although the settled states call this every
    // tick.
    ajustes = 0;
    SetVista(modo, ampl, longitud);
}

// The owner's own sight comes first. Otherwise a shared target counts as perceived only when it is
// the same, non-null character.
bool Vigilador::IsPercibido(const Objetivo& t) const {
    if (bicho) {
        if (t.HasBicho() && bicho->IsViendo(t.GetBicho())) return true;
        if (t.HasPunto() && bicho->IsViendo2(t.GetPuntoManejo())) return true;
    }
    if (vigilanciaCompartida && !objetivoCompartido.IsVacio())
        return t.GetBicho() && t.GetBicho() == objetivoCompartido.GetBicho();
    return false;
}

// Depends on the order of the enum numbers, so the number given to a new state also decides its
// class.
int32_t Vigilador::GetClaseEstado() const {
    if (estado >= ADQUIRIENDO && estado <= VIGILANDO_POS) return 0;
    if (estado >= SIGUIENDO && estado <= NORMAL) return 1;
    return 2;
}

// Geometry.

int32_t Vigilador::EscenarioVentana() const {
    if (!bicho || !bicho->ventana) return -1;
    // The dummy's sector is preferred, but only once the dummy stands on a polygon; -1 above means
    // there is no window.
    if (bicho->dummy && bicho->dummy->poligono) return bicho->dummy->GetEscenario();
    return bicho->GetValorVentana();
}

bool Vigilador::EnEscenario(const PosMundo& p) const {
    if (!bicho) return false;
    const int32_t e = GetEscenarioPoligono(p.poligono);
    // Needed before the comparison: EscenarioVentana also returns -1, and an unplaced point would
    // otherwise match an absent window.
    if (e < 0) return false;
    return e == bicho->escenario || e == EscenarioVentana();
}

// Leaves the direction relative to the body in anguloObjetivo. The window is tried before the
// owner's own sector.
void Vigilador::CalculaAnguloObjetivo(const PosMundo& p, bool mantener) {
    if (!bicho) return;
    const int32_t e = GetEscenarioPoligono(p.poligono);
    const bool propio = e >= 0 && e == bicho->escenario;
    uint32_t a = 0;
    if (bicho->ventana && e >= 0 && e == EscenarioVentana()) {
        const float* desde = bicho->dummy ? bicho->dummy->pos : bicho->pos;
        // The bearing is taken from the dummy and carried over to the window's angle. With a
        // bearing of 30 degrees, GetValorVentana2 at 90 and the window at 0, a is 30 - 90 + 180 +
        // 0 = 120.
        a = AnguloHacia(desde, p) - bicho->GetValorVentana2() + Grados(180) + bicho->ventana->angulo;
    } else if (propio) {
        a = AnguloHacia(bicho->pos, p);
    } else if (mantener) {
        a = anguloObjetivo;
    }
    anguloObjetivo = a - bicho->angulo;
    giroRelativo = propio && bicho->estadoLogico && bicho->estadoLogico->actual == PosturaVentanaAbajo();
}

// The relative turn takes precedence over the dentroDe case. The mark is cleared even without a
// manager, so it serves one calculation only.
void Vigilador::OrdenaGiro() {
    if (gestor) {
        if (giroRelativo)
            gestor->GirarRelativo(anguloObjetivo);
        else if (bicho && bicho->dentroDe)
            gestor->GirarB(anguloObjetivo);
        else
            gestor->GirarDelta(anguloObjetivo);
    }
    giroRelativo = 0;
}

// Takes the angle from the body, or from the dummy's facing at a window in that posture. A point
// at 100 degrees with the body at 30 gives 70; limits are applied later, in ActualizaCabeza.
void Vigilador::MiraCabezaA(const PosMundo& p) {
    if (!bicho) return;
    const bool abajo = bicho->estadoLogico && bicho->estadoLogico->actual == PosturaVentanaAbajo();
    if (bicho->ventana && abajo && bicho->dummy) {
        cabeza = AnguloHacia(bicho->dummy->pos, p) - (bicho->dummy->angulo + bicho->dummy->sesgo);
        return;
    }
    cabeza = AnguloHacia(bicho->pos, p) - bicho->angulo;
}

bool Vigilador::AvanzaCabeza() {
    cabeza += uint32_t(paso);
    // Within one step the head snaps to the target, so it cannot overshoot and swing about it.
    // Called again once there, it steps, snaps back and returns true, which PasoBarridoFijo uses
    // to hold. The sign of paso must already point to the target.
    if (Abs(int32_t(anguloObjetivo - cabeza)) <= Abs(paso)) {
        cabeza = anguloObjetivo;
        return true;
    }
    return false;
}

int32_t Vigilador::EstadoGestor() const {
    // Without a manager nothing turns the body: the turn counts as done.
    return gestor ? gestor->GetEstado() : GestorMovimiento::HECHO;
}

// Tests four sight lines of 15 units at the height of the volume. The result, 0 to 15, is the row
// of kSecuencias: with only bit 0 set, row 1 turns -45 degrees and waits.
uint32_t Vigilador::CalculaSalidas() const {
    if (!bicho) return 0;
    // When the owner is inside something, the lines start from that thing's polygon.
    PoligonoSuelo* pol = bicho->dentroDe ? bicho->dentroDe->poligono : bicho->poligono;
    Sector* sector = pol ? pol->GetSector() : nullptr;
    if (!sector) return 0;
    const float altura = bicho->volumen ? bicho->volumen->GetAltura() : 0.0f;
    const float desde[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + altura};
    static const int32_t kGiros[4] = {-45, 45, 135, 225};
    uint32_t r = 0;
    for (int i = 0; i < 4; i++) {
        const double a = double(int32_t(bicho->angulo + Grados(kGiros[i]))) * (3.14159265358979323846 / 2147483648.0);
        const float hasta[3] = {desde[0] + float(15.0 * std::cos(a)), desde[1] + float(15.0 * std::sin(a)), desde[2]};
        if (sector->TestLineaVision(desde, hasta, pol)) r |= 1u << i;
    }
    return r;
}

// Per tick.

void Vigilador::ApagaVista() {
    if (!bicho || !bicho->vista) return;
    bicho->vista->flags &= ~Vista::FL_ACTIVA;
    // Emptied together with the flag, so no sighting from before the switch-off stays in the
    // lists.
    bicho->vista->percibidos.clear();
    bicho->vista->dummiesPercibidos.clear();
}

// With barridos 2 the head goes to +60, holds, goes to -60, holds, then returns to 0. The count
// falls from 2 to 1, 0 and finally -1, which callers take as the end.
void Vigilador::PasoBarridoFijo() {
    if (!AvanzaCabeza()) return;
    // From 8 this lets the ninth tick at the target through, the tick of arrival included.
    if (cuenta-- != 0) return;
    cuenta = 8;
    barridos--;
    anguloObjetivo = 0u - anguloObjetivo;
    paso = int32_t(0u - uint32_t(paso));
    // The last leg goes to the centre, and cuenta 0 skips the hold there.
    if (barridos == 0) {
        anguloObjetivo = 0;
        cuenta = 0;
    }
}

void Vigilador::SeguirObjetivo() {
    if (objetivo.IsVacio() || !objetivo.GetPosicion().poligono) {
        PonEstado(OBJETIVO_PERDIDO);
        return;
    }
    const bool visto = IsPercibido(objetivo);
    // Updated only while perceived, so an unseen target is judged by what was last stored.
    if (visto) objetivo.Update();
    const uint32_t antes = anguloObjetivo;
    const PosMundo p = objetivo.GetPosicion();
    CalculaAnguloObjetivo(p, true);
    MiraCabezaA(p);
    // Orders a turn only for a changed angle of more than 5 degrees. With the body at 0 and the
    // target at 40 it turns and stays in this state; once the body faces the target the angle is
    // near 0 and the state settles.
    if (anguloObjetivo != antes && Abs(int32_t(anguloObjetivo)) > int64_t(Grados(5))) {
        OrdenaGiro();
        return;
    }
    PonEstado(visto ? SIGUIENDO : OBJETIVO_PERDIDO);
}

void Vigilador::ActualizaSecuencia() {
    // The top bit of pasoSecuencia marks a step as started and the rest is its index. One tick
    // starts a step and later ticks test whether it has finished.
    const uint32_t indice = pasoSecuencia & ~kPasoEmpezado;
    const PasoSecuencia ps =
        indice < uint32_t(kPasosSecuencia) ? kSecuencias[salidas & 15u][indice] : PasoSecuencia{0, 0};
    bool avanza = false;
    if (!(pasoSecuencia & kPasoEmpezado)) {
        switch (ps.tipo) {
            case 0: PonEstado(FIN_ALERTA); return;
            case 1:
                // Turns add up: row 5 turns -45 and then 180, ending 135 degrees from the start.
                anguloObjetivo = Grados(ps.parametro);
                giroRelativo = 0;
                if (gestor) {
                    if (bicho && bicho->dentroDe)
                        gestor->GirarB(anguloObjetivo);
                    else
                        gestor->GirarDelta(anguloObjetivo);
                }
                break;
            case 2:
                cuenta = 8;
                barridos = ps.parametro;
                anguloObjetivo = Grados(60);
                paso = int32_t(Grados(12));
                break;
            default: cuenta = ps.parametro; break;
        }
        pasoSecuencia |= kPasoEmpezado;
        return;
    }
    switch (ps.tipo) {
        case 1: {
            const int32_t e = EstadoGestor();
            // A failed turn also counts as finished, so a blocked body does not hold up the
            // sequence.
            avanza = e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO;
            break;
        }
        case 2:
            PasoBarridoFijo();
            avanza = barridos == -1;
            break;
        case 3: avanza = cuenta-- == 0; break;
        default: avanza = true; break;
    }
    // Storing the bare index drops the started bit, so the next tick starts the new step.
    if (avanza) pasoSecuencia = indice + 1;
}

void Vigilador::ActualizaCabeza() {
    if (!bicho) return;
    const bool espera = gestor && gestor->IsEsperandoPostura();
    const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : -1;
    const bool abajo = postura == PosturaVentanaAbajo();
    const bool enVentana = bicho->ventana != nullptr;
    const int32_t limite = int32_t(Grados(90));
    int64_t valor = 0;
    if (espera)
        valor = 0;
    else if (abajo && !enVentana)
        valor = int32_t(cabeza - Grados(90));
    else if (enVentana && abajo)
        valor = std::clamp<int64_t>(int32_t(cabeza) / 2, -limite, limite);
    else
        valor = std::clamp<int64_t>(int32_t(cabeza), -limite, limite);
    const bool anima = !espera && !(enVentana && abajo);
    bicho->SetArticulacion8(anima ? 1.0f : 0.0f, float(valor));
    Dummy* dummy = bicho->dummy && (bicho->dummy->flags & Dummy::FL_DUMMY_PINTABLE) ? bicho->dummy : nullptr;
    if (dummy && dummy->animador) dummy->animador->SetArticulacion8(anima ? 1.0f : 0.0f, float(valor));
    uint32_t direccion = uint32_t(valor);
    // At a window the vision direction also takes in the dummy's own angle.
    if (enVentana && dummy) direccion += dummy->angulo;
    if (!bicho->vista) return;
    uint32_t actual = 0;
    bicho->vista->GetDireccion(actual);
    // Skips the write when the vision already points straight ahead and the head is centred.
    if (!espera && !IsEstadoVentana(postura) && actual == 0 && cabeza == 0) return;
    bicho->vista->SetDireccion(direccion);
}

void Vigilador::Update() {
    if (!bicho) return;
    // Either bit ends the watch: the state falls to NORMAL, so an order has to be given again
    // afterwards.
    if (bicho->flagsEstado & 0x21) {
        bicho->SetArticulacion7(0.0f, 0.0f);
        ApagaVista();
        PonEstado(NORMAL);
        return;
    }
    if (!pausado) {
        switch (estado) {
            case ADQUIRIENDO: SeguirObjetivo(); break;
            case GIRANDO_A_POS: {
                // Aimed again every tick, since the head angle is relative to a body that is still
                // turning.
                MiraCabezaA(punto);
                const int32_t e = EstadoGestor();
                if (e == GestorMovimiento::HECHO)
                    PonEstado(MIRANDO_POS);
                else if (e == GestorMovimiento::FALLIDO)
                    PonEstado(POS_INALCANZABLE);
                break;
            }
            case GIRANDO_A_POS_B:
                MiraCabezaA(punto);
                if (EstadoGestor() == GestorMovimiento::HECHO) PonEstado(FIN_GIRO_B);
                break;
            case BARRIDO_FIJO:
                PasoBarridoFijo();
                if (barridos == -1) PonEstado(FIN_BARRIDO_FIJO);
                break;
            case ALERTA: ActualizaSecuencia(); break;
            case BARRIDO:
                cabeza += uint32_t(paso);
                // At a limit the head snaps to it and the other limit becomes the target, with no
                // hold between.
                if (Abs(int32_t(cabeza - anguloObjetivo)) <= Abs(paso)) {
                    cabeza = anguloObjetivo;
                    anguloObjetivo = anguloObjetivo == limiteA ? limiteB : limiteA;
                    paso = int32_t(0u - uint32_t(paso));
                }
                break;
            case VIGILANDO_POS: {
                CalculaAnguloObjetivo(punto, false);
                uint32_t direccion = 0;
                if (bicho->vista) bicho->vista->GetDireccion(direccion);
                // Reads the direction set by an earlier tick, so the settings wait until the
                // vision itself is within 5 degrees.
                if (Abs(int32_t(direccion - anguloObjetivo)) <= int64_t(Grados(5))) AplicaAjustes();
                paso = int32_t(Grados(10));
                // The signed difference picks the shorter way: head at 30 and target at -20 differ
                // by +50, so the step becomes -10.
                if (int32_t(cabeza - anguloObjetivo) >= 0) paso = -paso;
                AvanzaCabeza();
                break;
            }
            case SIGUIENDO:
                if (IsPercibido(objetivo) && !objetivo.IsVacio()) {
                    objetivo.Update();
                    const PosMundo p = objetivo.GetPosicion();
                    MiraCabezaA(p);
                    CalculaAnguloObjetivo(p, true);
                    OrdenaGiro();
                    AplicaAjustes();
                } else {
                    PonEstado(OBJETIVO_PERDIDO);
                }
                break;
            // The flags given to MirarPos take effect here, after the turn, because PonEstado has
            // just restored normal vision.
            case MIRANDO_POS: AplicaAjustes(); break;
            default: break;
        }
    }
    // Runs while paused too, otherwise the head centred by Pausar would never reach the joint.
    ActualizaCabeza();
}

// Saved form.

int Vigilador::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Clears what the save does not carry, the manager and the shared watch among them; the
    // manager must be set again after loading.
    if (!grabar) Reset();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    // Keeps the first error the stream reported and drops the loaded mark, so a partly read
    // watcher does not count as loaded.
    auto falla = [&](const char* motivo) {
        if (motivo && !s->HayError()) s->MarcaError(motivo);
        cargado = 0;
        return 1;
    };
    if (SerializaRefBicho(grabar, bicho, s)) return falla(nullptr);
    if (SerializaPosMundo(grabar, punto, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, objetivo.bicho, s) || SerializaPosMundo(grabar, objetivo.posicion, s))
        return falla(nullptr);
    // A handling point is kept by its two positions; whoever set it sets it again.
    if (SerializaPosMundo(grabar, objetivo.posPunto, s) || SerializaPosMundo(grabar, objetivo.posDueno, s))
        return falla(nullptr);
    if (!grabar) RefSegura::Reset(&objetivo.punto);
    s->SerializaUint8(grabar, objetivo.tipo);
    // The sequence of calls from here on is the saved format; saving and loading share it, so
    // reordering breaks existing saves.
    for (int32_t* v : {&datos.modoNormal, &datos.modoA, &datos.modoB}) s->SerializaInt32(grabar, *v);
    for (uint32_t* v : {&datos.amplCorta, &datos.amplNormal, &datos.amplLarga, &datos.maxBarrido, &datos.pasoBarrido})
        s->SerializaUint32(grabar, *v);
    for (float* v : {&datos.longCorta, &datos.longNormal, &datos.longLarga}) s->SerializaFloat(grabar, *v);
    s->SerializaUint32(grabar, estado);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, barridos);
    s->SerializaUint32(grabar, cabeza);
    s->SerializaUint32(grabar, anguloObjetivo);
    s->SerializaInt32(grabar, paso);
    for (uint32_t* v : {&limiteA, &limiteB, &pasoSecuencia, &salidas, &ajustes}) s->SerializaUint32(grabar, *v);
    s->SerializaUint8(grabar, pausado);
    s->SerializaUint8(grabar, giroRelativo);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (!IsEstadoValido(estado)) return falla("watcher: state out of range");
        // The started bit is removed before the check. Each row has its end step at index 4 or
        // lower, so a normal run stays below the limit.
        if ((pasoSecuencia & ~kPasoEmpezado) >= uint32_t(kPasosSecuencia))
            return falla("watcher: look-around step out of range");
        if (salidas >= uint32_t(kNumSecuencias)) return falla("watcher: free directions out of range");
    }
    return 0;
}
