// Facades: moving across one, climbing to its top and foot, held directions and turning corners.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>
#include <cstdlib>

namespace {

// Length of one step in world units; PasoHaciaFachada scales its direction to this once an order
// has copied it to velocidad.
constexpr float kVelFachada = 0.81f;
using andar::kEstadoEnFachada;
using andar::kQuietoFachada;
// The body turns a corner about a point 12 units ahead and 12 to the side (12 times root 2).
constexpr float kRadioPivote = 16.970562f;
// An eighth of the 2^32 units in a full turn.
constexpr uint32_t k45Grados = 0x20000000u;
constexpr uint32_t k90Grados = 0x40000000u;
constexpr int32_t kArriba = 49, kAbajo = 50, kAlFrente = 51, kAtras = 52;

float DistFachada2(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// p turned about c by the binary angle a on the ground; the height is kept.
void GiraSobre(const float* p, const float* c, uint32_t a, float* salida) {
    // The signed cast reads the angle as -180 to 180 degrees, so 0xC0000000 becomes -90 rather
    // than 270.
    const double r = double(int32_t(a)) / kBinarioPorRadian;
    const double cs = std::cos(r), sn = std::sin(r);
    const double x = p[0] - c[0], y = p[1] - c[1];
    salida[0] = float(c[0] + x * cs - y * sn);
    salida[1] = float(c[1] + x * sn + y * cs);
    salida[2] = p[2];
}

// A binary angle in degrees, 0..360.
double Grados360(uint32_t a) { return double(a) / kBinarioPorGrado; }

} // namespace

// The facade names its own sector; the owner's is the fallback when there is no facade, no world
// or no such sector.
Sector* MotorPeaton::SectorFachada() const {
    Sector* s = fachada() && g_Mundo ? g_Mundo->GetSector(uint32_t(fachada()->GetEscenario())) : nullptr;
    return s ? s : andar::SectorDueno(dueno);
}

// Picks the advance code for going from a to b, measured in the facade's own plane of distance
// along it and height. Slopes strictly between 45 and 135 degrees count as vertical: dd 1 and dh 2
// give 63 degrees and kArriba, while dd -3 and dh 1 give 162 degrees and kAtras. Equal points end
// in kAtras.
int32_t MotorPeaton::CodigoDireccionFachada(const float* a, const float* b) const {
    const ElementoFachada* mapa = fachada() ? fachada()->GetMapa() : nullptr;
    if (!mapa) return kAlFrente;
    Vertice2D wa, wb;
    mapa->GetDistanciaAltura(a, wa);
    mapa->GetDistanciaAltura(b, wb);
    const float dd = wb.x - wa.x, dh = wb.y - wa.y;
    const double grados = std::fabs(std::atan2(double(dh), double(dd)) * 180.0 / 3.14159265358979323846);
    if (grados > 45.0 && grados < 135.0) return dh > 0 ? kArriba : kAbajo;
    return dd > 0 ? kAlFrente : kAtras;
}

// Computes the next step toward meta into pasoMov without moving the owner; callers test it with
// PasoAdmisible and then apply it.
void MotorPeaton::PasoHaciaFachada(const float* meta) {
    float d[3] = {meta[0] - dueno->pos[0], meta[1] - dueno->pos[1], meta[2] - dueno->pos[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // At zero distance the vector stays zero, which avoids a division by zero.
    if (l > 0)
        for (float& c : d) c *= velocidad / l;
    pasoMov.dx = d[0], pasoMov.dy = d[1];
    velVertical = d[2];
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = dueno->pos[k] + d[k];
    // Within about 1.41 units the step lands exactly on the goal. This happens before the polygon
    // lookup, so the polygon belongs to the final point.
    if (DistFachada2(pasoMov.pos, meta) < 2.0f)
        for (int k = 0; k < 3; k++) pasoMov.pos[k] = meta[k];
    pasoMov.poligono = andar::PoligonoEnFachada(dueno->poligono, pasoMov.pos);
    pasoMov.angulo = dueno->angulo;
}

// Arrival is either being within 2 units of the goal or having passed it in this step. Passing
// needs the ground test to hold and the goal's height to lie strictly between the old and new
// heights: a goal at 10 is passed by a step from 9.5 to 10.3. A straight climb has no ground
// movement, so punto is 0 and the height decides.
bool MotorPeaton::LlegaEnFachada(const float* meta) const {
    const float* s = pasoMov.pos;
    const float* o = dueno->pos;
    if (DistFachada2(s, meta) < 4.0f) return true;
    const float punto = (s[0] - meta[0]) * (s[0] - o[0]) + (s[1] - meta[1]) * (s[1] - o[1]);
    return punto >= 0 && (meta[2] - s[2]) * (meta[2] - o[2]) < 0;
}

// Ends the order now; the idle animation and state 149 follow when state 171 is next stepped.
void MotorPeaton::FinMovimientoFachada() {
    SetEstado(171);
    MarcaTerminado();
}

// Floor of type 2 is refused even when it is walkable, so the owner stays on the facade above it.
bool MotorPeaton::SueloParaSoltarse() const {
    const Sector* s = SectorFachada();
    const PoligonoSuelo* p = s && dueno ? s->FindPoligono(dueno->pos[0], dueno->pos[1]) : nullptr;
    return p && p->IsTransitable() && p->tipoSuelo != 2;
}

intptr_t MotorPeaton::MoverEnFachada(const ArgsMotor& a) {
    MoverEnFachada(reinterpret_cast<const float*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::MoverEnFachadaB(const ArgsMotor& a) {
    // The pointers travel as integers in the argument slots: goal, destination facade, corner
    // point, and last the value kept in esquinaGirable.
    MoverEnFachadaB(reinterpret_cast<const float*>(a.v[0]), reinterpret_cast<DescFachada*>(a.v[1]),
                    reinterpret_cast<const float*>(a.v[2]), uint8_t(a.v[3]));
    return estado;
}

// Starts a move to a point on the same facade. It needs activity 15 and a current facade, else it
// aborts; activity 13 makes it return with no abort.
void MotorPeaton::MoverEnFachada(const float* meta) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad == 13) return;
    if (!meta || !fachada() || actividad != 15 || !dueno) return Abortar();
    velocidad = kVelFachada;
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    dueno->ClearPuntoMirada();
    if (DistFachada2(dueno->pos, meta) <= 4.0f) {
        SetEstadoReposo();
        return MarcaTerminado();
    }
    // The real goal stays in puntoDestino while the owner walks to puntoProyectado; PasoEstado150
    // compares the two to learn whether another leg is needed.
    for (int k = 0; k < 3; k++) puntoDestino[k] = meta[k];
    if (fachada()->ProyectaSegmento(dueno->pos, puntoDestino, puntoProyectado)) return Abortar();
    dueno->ResetAnimacion();
    peticionAnim.SetQuieto(0);
    peticionAnim.SetAvance(CodigoDireccionFachada(dueno->pos, puntoProyectado));
    peticionAnim.Aplica();
    estado = ESTADO_EN_CURSO;
    SetEstado(150);
    FijaEstadoFisico(kEstadoEnFachada);
}

// Same walk as MoverEnFachada, but it runs in state 151, whose arrival turns the corner onto
// destino instead of ending the order.
void MotorPeaton::MoverEnFachadaB(const float* meta, DescFachada* destino, const float* esquina, uint8_t modo) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad == 13) return;
    if (!meta || !destino || !fachada() || actividad != 15 || !dueno) return Abortar();
    velocidad = kVelFachada;
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    dueno->ClearPuntoMirada();
    esquinaGirable = modo;
    fachadaDestino() = destino;
    // The corner point is optional; with a null one, puntoEsquina keeps its earlier value.
    if (esquina)
        for (int k = 0; k < 3; k++) puntoEsquina[k] = esquina[k];
    if (DistFachada2(dueno->pos, meta) <= 4.0f) {
        estado = ESTADO_EN_CURSO;
        // Already at the corner, so there is nothing to walk: the turn begins at once, provided
        // the destination facade is loaded.
        return destino->IsCargada() ? GiraEsquina() : Abortar();
    }
    for (int k = 0; k < 3; k++) puntoDestino[k] = meta[k];
    if (fachada()->ProyectaSegmento(dueno->pos, puntoDestino, puntoProyectado)) return Abortar();
    dueno->ResetAnimacion();
    dueno->SetAnimAvance(CodigoDireccionFachada(dueno->pos, puntoProyectado));
    estado = ESTADO_EN_CURSO;
    SetEstado(151);
    FijaEstadoFisico(kEstadoEnFachada);
}

// Steps both states 150 and 151, which differ only in what happens at the goal.
void MotorPeaton::PasoEstado150() {
    if (!dueno) return;
    PasoHaciaFachada(puntoProyectado);
    if (!PasoAdmisible()) return Abortar();
    if (LlegaEnFachada(puntoProyectado)) {
        // Being 2 units or more short of the goal means this was just one leg.
        if (DistFachada2(puntoProyectado, puntoDestino) >= 4.0f) {
            // The outline cut the straight move short: on along it toward the goal.
            float desde[3] = {puntoProyectado[0], puntoProyectado[1], puntoProyectado[2]};
            // ProyectaSegmento writes its result to puntoProyectado, so the start of the new leg
            // has to be a copy.
            if (!fachada() || fachada()->ProyectaSegmento(desde, puntoDestino, puntoProyectado)) return Abortar();
            peticionAnim.SetAvance(CodigoDireccionFachada(desde, puntoProyectado));
        } else if (estadoPeaton == 150) {
            FinMovimientoFachada();
        } else if (fachadaDestino() && fachadaDestino()->IsCargada()) {
            // The turn takes the owner's position and angle as its start, so the last step is
            // applied first.
            AplicaPosicionYAngulo();
            return GiraEsquina();
        } else {
            return Abortar();
        }
    }
    AplicaPosicionYAngulo();
}

void MotorPeaton::PasoEstado151() { PasoEstado150(); }

// Looks for the top edge above the owner and climbs to it in state 169. What waits there is
// remembered in tipoContacto and objetoContacto; a type of zero means nothing does.
void MotorPeaton::SubirFachada() {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!fachada() || actividad != 15 || !dueno) return Abortar();
    velocidad = kVelFachada;
    int32_t tipo = 0;
    const void* objeto = nullptr;
    fachada()->BuscaBordeVertical(dueno, dueno->pos, true, puntoDestino, &tipo, &objeto, nullptr, nullptr);
    tipoContacto = tipo;
    objetoContacto = objeto;
    hayContactoArriba = tipo != 0;
    if (DistFachada2(dueno->pos, puntoDestino) > 4.0f) {
        peticionAnim.SetAvance(kArriba);
        estado = ESTADO_EN_CURSO;
        return SetEstado(169);
    }
    // Already at the top, so the contact is acted on without a climb.
    if (hayContactoArriba) ActuaContactoArriba();
}

void MotorPeaton::BajarFachada() {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!fachada() || actividad != 15 || !dueno) return Abortar();
    velocidad = kVelFachada;
    fachada()->BuscaBordeVertical(dueno, dueno->pos, false, puntoDestino, nullptr, nullptr, nullptr, nullptr);
    if (DistFachada2(dueno->pos, puntoDestino) > 4.0f) {
        peticionAnim.SetAvance(kAbajo);
        estado = ESTADO_EN_CURSO;
        return SetEstado(170);
    }
    // Already at the foot: the owner lets go if the floor below allows it, otherwise it stays on
    // the facade and the order ends.
    if (SueloParaSoltarse()) return SueltaDeFachada();
    FinMovimientoFachada();
}

intptr_t MotorPeaton::CambioFachada(const ArgsMotor&) {
    SubirFachada();
    return estado;
}

intptr_t MotorPeaton::CambioFachadaB(const ArgsMotor&) {
    BajarFachada();
    return estado;
}

// Serves the climb in state 169 and the descent in 170. On arrival the position is applied before
// the contact or the release is handled, so both start from the end point.
void MotorPeaton::PasoEstado169() {
    if (!dueno) return;
    PasoHaciaFachada(puntoDestino);
    if (!PasoAdmisible()) return Abortar();
    if (LlegaEnFachada(puntoDestino)) {
        AplicaPosicionYAngulo();
        if (estadoPeaton == 169 && hayContactoArriba) return ActuaContactoArriba();
        if (estadoPeaton == 170 && SueloParaSoltarse()) return SueltaDeFachada();
        return FinMovimientoFachada();
    }
    AplicaPosicionYAngulo();
}

void MotorPeaton::PasoEstado170() { PasoEstado169(); }

// Lasts a single pass: it swaps the moving animation for the idle one and leaves the owner in
// state 149, ready for new orders.
void MotorPeaton::PasoEstado171() {
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoFachada);
    SetEstado(149);
    FijaEstadoFisico(kEstadoEnFachada);
}

intptr_t MotorPeaton::MoverEnFachadaDir(const ArgsMotor& a) {
    MoverEnFachadaDir(a.v[0] != 0, a.v[1] != 0);
    return estado;
}

// Handles a direction that must be ordered again for each step: every accepted call sets
// ordenDireccion, and PasoEstado173 clears it. States outside the list, such as the corner turn
// 152, ignore the call.
void MotorPeaton::MoverEnFachadaDir(bool vertical, bool positivo) {
    if (actividad != 15 || !dueno) return;
    const int32_t codigo = vertical ? (positivo ? kArriba : kAbajo) : (positivo ? kAlFrente : kAtras);
    switch (estadoPeaton) {
        case 149:
        case 150:
        case 169:
        case 170:
        case 171:
            velocidad = kVelFachada;
            estado = ESTADO_EN_CURSO;
            // The first order interrupts a climb or a move to a point; later ones find state 173
            // and just renew the direction.
            SetEstado(173);
            [[fallthrough]];
        case 173:
            peticionAnim.SetAvance(codigo);
            ordenDireccion = 1;
            dirVertical = vertical;
            dirPositiva = positivo;
            break;
        default: return;
    }
    ExploraFachada();
}

// Finds where the held direction ends and what waits there. The result is kept while axis and
// direction stay the same, so holding up searches once, and switching to down searches again.
void MotorPeaton::ExploraFachada() {
    if (!fachada() || !dueno) return;
    if (dirVertical) {
        if (exploradoVertical && dirExplorada == dirPositiva) return;
        hayContactoArriba = 0;
        bool debajo = false;
        if (dirPositiva) {
            int32_t tipo = 0;
            const void* objeto = nullptr;
            fachada()->BuscaBordeVertical(dueno, dueno->pos, true, puntoDestino, &tipo, &objeto, nullptr, &debajo);
            tipoContacto = tipo;
            objetoContacto = objeto;
            hayContactoArriba = tipo != 0;
        } else {
            bool alcanzado = false;
            fachada()->BuscaBordeVertical(dueno, dueno->pos, false, puntoDestino, nullptr, nullptr, &alcanzado,
                                          nullptr);
            // Letting go at the bottom is allowed only if this downward search reported that it
            // got there.
            puedeSoltarse = alcanzado;
        }
        exploradoVertical = 1;
        // dirExplorada and puntoDestino serve both axes, so exploring one makes the result for the
        // other stale.
        exploradoHorizontal = 0;
        if (debajo) {
            // Already at or above the top point: onto it at once.
            const Sector* s = andar::SectorDueno(dueno);
            PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, puntoDestino, dueno->poligono) : nullptr;
            if (p) dueno->SetPosicionPoligono(puntoDestino, p, dueno->angulo);
        }
    } else {
        if (exploradoHorizontal && dirExplorada == dirPositiva) return;
        hayFachadaContigua = 0;
        DescFachada* vecina = nullptr;
        bool girable = false, pasado = false;
        // The base runs from its left end to its right: positive is toward the right side.
        fachada()->BuscaPasoEsquina(dirPositiva != 0, dueno->pos, puntoDestino, puntoEsquina, &vecina, &girable,
                                    &pasado);
        fachadaDestino() = vecina;
        hayFachadaContigua = vecina != nullptr;
        esquinaGirable = girable;
        // Clearing the vertical mark forces a new search when the direction goes back to up or
        // down.
        exploradoHorizontal = 1;
        exploradoVertical = 0;
    }
    dirExplorada = dirPositiva;
}

void MotorPeaton::PasoEstado173() {
    if (!dueno) return;
    // No order has come since the last step, so the direction was released and the owner goes
    // idle.
    if (!ordenDireccion) {
        peticionAnim.SetAvance(0);
        peticionAnim.SetQuieto(kQuietoFachada);
        SetEstado(149);
        FijaEstadoFisico(kEstadoEnFachada);
        return;
    }
    // The order is used up here, so one call to MoverEnFachadaDir pays for one step.
    ordenDireccion = 0;
    const float signo = dirPositiva ? kVelFachada : -kVelFachada;
    // Vertical moves change only the height, by 0.81 up or down; sideways moves follow
    // direccionBase, reversed for the negative direction.
    float d[3] = {0, 0, signo};
    if (!dirVertical) d[0] = signo * direccionBase[0], d[1] = signo * direccionBase[1], d[2] = 0;
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = dueno->pos[k] + d[k];
    pasoMov.dx = d[0], pasoMov.dy = d[1];
    velVertical = d[2];
    pasoMov.angulo = dueno->angulo;
    const Sector* s = andar::SectorDueno(dueno);
    pasoMov.poligono = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    if (!PasoAdmisible()) return Abortar();
    // The step is applied only while it falls short of the end, so the owner is not carried past
    // puntoDestino.
    if (!LlegaEnFachada(puntoDestino)) return AplicaPosicionYAngulo();
    // At the end in that direction: what waits there is taken; otherwise the owner stays.
    if (dirVertical && dirPositiva && hayContactoArriba) return ActuaContactoArriba();
    if (dirVertical && !dirPositiva && puedeSoltarse && SueloParaSoltarse()) return SueltaDeFachada();
    if (!dirVertical && hayFachadaContigua && fachadaDestino() && fachadaDestino()->IsCargada()) return GiraEsquina();
}

// Takes the owner round the corner to fachadaDestino. A corner that is not turnable moves it there
// in this same call; a turnable one sets up an animated turn that PasoEstado152 plays and
// CompletaCambioEsquina finishes.
void MotorPeaton::GiraEsquina() {
    DescFachada* destino = fachadaDestino();
    if (!dueno || !fachada() || !destino) return Abortar();
    // The connection naming the destination: right-side records first.
    const ConexionFachada* conexion = nullptr;
    bool derecha = false;
    for (int32_t i = 0; !conexion && i < fachada()->GetNumConexionesDer(); i++)
        if (fachada()->GetConexionDer(i)->idVecina == destino->GetId()) conexion = fachada()->GetConexionDer(i);
    // The side follows from which list held the connection. If neither names the destination, the
    // turn is treated as a left one with flagEsquina false.
    derecha = conexion != nullptr;
    for (int32_t i = 0; !conexion && i < fachada()->GetNumConexionesIzq(); i++)
        if (fachada()->GetConexionIzq(i)->idVecina == destino->GetId()) conexion = fachada()->GetConexionIzq(i);
    const bool flagEsquina = conexion && conexion->esquinaInterior;
    if (!esquinaGirable) {
        SetEstado(171);
        MarcaTerminado();
        pasoMov.angulo = destino->GetAnguloDorso();
        const Sector* s = andar::SectorDueno(dueno);
        PoligonoSuelo* p = s ? s->FindPoligonoZ(puntoEsquina[0], puntoEsquina[1], puntoEsquina[2] + 15.0f) : nullptr;
        for (int k = 0; k < 3; k++) pasoMov.pos[k] = puntoEsquina[k];
        // Without a floor at the corner, the polygon already in pasoMov is kept.
        if (p) pasoMov.poligono = p;
        dueno->SetPosicionPoligono(puntoEsquina, pasoMov.poligono, pasoMov.angulo);
        CambiaAFachada(destino);
        listo = 0;
        return;
    }
    const int32_t anim =
        GetIdAnimPeaton(derecha ? (flagEsquina ? ANP_FACHADA_CAMBIO_FACHADA2_DRH : ANP_FACHADA_CAMBIO_FACHADA_DRH)
                                : (flagEsquina ? ANP_FACHADA_CAMBIO_FACHADA2_IZQ : ANP_FACHADA_CAMBIO_FACHADA_IZQ));
    peticionAnim.SetAvance(0);
    PlayAnim(anim, -1);
    // At least 1, because the per-frame angles below divide by it.
    framesEsquina = framesAnim > 0 ? framesAnim : 1;
    // The graphic turn is the difference between the two back angles, corrected by a quarter turn
    // whose sign depends on side and corner type. With a difference of 45 degrees on the right and
    // flagEsquina false, 45 - 90 gives -45.
    uint32_t total = destino->GetAnguloDorso() - fachada()->GetAnguloDorso();
    if (derecha)
        total += flagEsquina ? k90Grados : 0u - k90Grados;
    else
        total += flagEsquina ? 0u - k90Grados : k90Grados;
    // The division is signed so that -45 degrees over 30 frames gives -1.5 each; unsigned, it
    // would be read as 315.
    pasoAnguloEsquina = uint32_t(int32_t(total) / framesEsquina);
    anguloEsquina = anguloOrbitaEsquina = 0;
    // The start is saved because each frame is computed from it, and because an abandoned turn
    // goes back to it.
    inicioEsquina() = PosMundo{dueno->pos[0], dueno->pos[1], dueno->pos[2], dueno->poligono};
    anguloInicioEsquina = dueno->angulo;
    // The pivot lies 45 degrees to the side of the turn. Facing angle 0 and turning right, it is
    // 12 units ahead in x and 12 toward negative y.
    const uint32_t haciaPivote = dueno->angulo + (derecha ? 0u - k45Grados : k45Grados);
    const double r = double(int32_t(haciaPivote)) / kBinarioPorRadian;
    pivoteEsquina[0] = float(dueno->pos[0] + kRadioPivote * std::cos(r));
    pivoteEsquina[1] = float(dueno->pos[1] + kRadioPivote * std::sin(r));
    pivoteEsquina[2] = dueno->pos[2];
    const float ox = dueno->pos[0] - pivoteEsquina[0], oy = dueno->pos[1] - pivoteEsquina[1];
    const float cx = puntoEsquina[0] - pivoteEsquina[0], cy = puntoEsquina[1] - pivoteEsquina[1];
    const uint32_t o = RumboDe(ox, oy), c = RumboDe(cx, cy);
    const uint32_t u = DifAngulo(o, c);
    // The cross product tells on which side of the owner the corner point lies, as seen from the
    // pivot.
    const bool cruceNegativo = ox * cy - oy * cx < 0;
    // Right turns orbit with growing angles and left turns with shrinking ones, so the step may
    // have to go the long way round. With the owner at 100 degrees, the corner at 10 and 30
    // frames, the cross product is negative and a right turn takes (360 - 90) / 30, or 9 degrees a
    // frame.
    const uint32_t largo = GradosAAnguloMotor((360.0 - std::fabs(Grados360(c) - Grados360(o))) / framesEsquina);
    const uint32_t corto = u / uint32_t(framesEsquina);
    if (derecha)
        pasoOrbitaEsquina = cruceNegativo ? largo : corto;
    else
        pasoOrbitaEsquina = cruceNegativo ? 0u - corto : 0u - largo;
    SetEstado(152);
    FijaEstadoFisico(andar::kEstadoEsquinaFachada);
    // Only the drawn position and angle move during the turn; the owner's real position stays at
    // the start until the turn is completed.
    dueno->SetPosGrafico({inicioEsquina().x, inicioEsquina().y, inicioEsquina().z});
    dueno->SetAnguloGrafico(anguloInicioEsquina);
    estado = ESTADO_EN_CURSO;
}

// Leaves the old facade before taking the new one, and does not unregister the owner if both are
// the same. The exploration marks are cleared because they describe the old facade.
void MotorPeaton::CambiaAFachada(DescFachada* f) {
    if (fachada() && fachada() != f) fachada()->QuitaBicho(dueno);
    fachada() = nullptr;
    TomaFachada(f);
    exploradoVertical = exploradoHorizontal = hayContactoArriba = hayFachadaContigua = 0;
}

// Facades that share the same GetEscenario value need no lookup. Otherwise the destination's
// sector is used, with the owner's as fallback.
Sector* MotorPeaton::SectorEsquina() const {
    if (fachada() && fachadaDestino() && fachada()->GetEscenario() == fachadaDestino()->GetEscenario())
        return andar::SectorDueno(dueno);
    Sector* s = fachadaDestino() && g_Mundo ? g_Mundo->GetSector(uint32_t(fachadaDestino()->GetEscenario())) : nullptr;
    return s ? s : andar::SectorDueno(dueno);
}

// Plays one frame of the turn, and completes it once the frames run out.
void MotorPeaton::PasoEstado152() {
    if (!dueno) return;
    if (framesAnim > 0) {
        --framesAnim;
        const float inicio[3] = {inicioEsquina().x, inicioEsquina().y, inicioEsquina().z};
        float p[3], mira[3];
        // Each frame turns the saved start by the accumulated angle instead of moving the last
        // drawn point, so position errors do not build up.
        GiraSobre(inicio, pivoteEsquina, anguloEsquina, p);
        GiraSobre(inicio, pivoteEsquina, anguloOrbitaEsquina, mira);
        dueno->SetPosGrafico({p[0], p[1], p[2]});
        dueno->SetPuntoMirada({mira[0], mira[1], mira[2]});
        dueno->SetAnguloGrafico(anguloInicioEsquina + anguloEsquina);
        // The angles advance after use, so the first frame shows the starting pose.
        anguloEsquina += pasoAnguloEsquina;
        anguloOrbitaEsquina += pasoOrbitaEsquina;
        return;
    }
    StopAnim();
    CompletaCambioEsquina(SectorEsquina());
}

// Ends the turn by moving the owner for real to the corner point on the destination facade. The
// graphic overrides are cleared first, since they would otherwise keep drawing the owner in the
// turn.
void MotorPeaton::CompletaCambioEsquina(Sector* s) {
    DescFachada* destino = fachadaDestino();
    if (!dueno || !destino) return Abortar();
    PoligonoSuelo* p = s ? s->FindPoligonoZ(puntoEsquina[0], puntoEsquina[1], puntoEsquina[2] + 15.0f) : nullptr;
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    dueno->ClearPuntoMirada();
    // Without a floor there the owner goes back to the facade it began on. The corner is left
    // first: the failure's clean-up stops on the facade, which would complete it again.
    if (!p) {
        VuelveInicioEsquina();
        SetEstado(171);
        return Abortar();
    }
    SetEstado(171);
    MarcaTerminado();
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = puntoEsquina[k];
    pasoMov.poligono = p;
    pasoMov.angulo = destino->GetAnguloDorso();
    // The owner is placed and given its state before CambiaAFachada takes the destination facade.
    dueno->SetPosicionPoligono(pasoMov.pos, p, pasoMov.angulo);
    FijaEstadoFisico(kEstadoEnFachada);
    CambiaAFachada(destino);
}

// Puts the owner back where the turn began and drops the graphic overrides. estadoPeaton is not
// set here; callers such as AnulaEsquinaFachada move on to 171 themselves.
void MotorPeaton::VuelveInicioEsquina() {
    if (!dueno) return;
    const float inicio[3] = {inicioEsquina().x, inicioEsquina().y, inicioEsquina().z};
    pasoMov.pos[0] = inicio[0], pasoMov.pos[1] = inicio[1], pasoMov.pos[2] = inicio[2];
    pasoMov.poligono = inicioEsquina().poligono;
    pasoMov.angulo = anguloInicioEsquina;
    // If no polygon was saved at the start, the owner is not repositioned.
    if (pasoMov.poligono) dueno->SetPosicionPoligono(inicio, pasoMov.poligono, anguloInicioEsquina);
    FijaEstadoFisico(kEstadoEnFachada);
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    dueno->ClearPuntoMirada();
    StopAnim();
}

void MotorPeaton::TerminaEsquina() {
    if (estadoPeaton != 152) return;
    // More than half of the frames still to play sends the owner back, otherwise the turn is
    // completed: of 30 frames, 16 left returns and 15 left completes.
    if (framesAnim > framesEsquina / 2) return VuelveInicioEsquina();
    StopAnim();
    const PoligonoSuelo* p = inicioEsquina().poligono;
    CompletaCambioEsquina(p ? p->GetSector() : andar::SectorDueno(dueno));
}

// Cancels a turn however far it has got. The order ends as finished, not aborted, with the owner
// on its first facade.
void MotorPeaton::AnulaEsquinaFachada() {
    if (estadoPeaton != 152) return;
    VuelveInicioEsquina();
    SetEstado(171);
    MarcaTerminado();
}

intptr_t MotorPeaton::AnulaEsquinaFachada(const ArgsMotor&) {
    AnulaEsquinaFachada();
    return estado;
}

intptr_t MotorPeaton::CompletaEsquinaFachada(const ArgsMotor&) {
    CompletaEsquinaFachada();
    return estado;
}

// Skips the remaining frames and completes the turn at once, using the same sector choice as a
// turn played to its end.
void MotorPeaton::CompletaEsquinaFachada() {
    if (estadoPeaton != 152) return;
    StopAnim();
    CompletaCambioEsquina(SectorEsquina());
}
