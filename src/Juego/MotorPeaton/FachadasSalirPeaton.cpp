// Facades: letting go of one (a drop, a dive into water, a jump to ground nearby) and the fall from
// it.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the owner off a facade, downward or over the top, and runs the falls that follow.
// SalirFachada chooses between drop, dive and jump; the drop then runs in PasoEstado138 and the
// wounded fall in PasoEstado3, both as numbered phases that rebuild pasoMov from the owner each
// tick. Leaving at the top goes through EntraSalidaArriba, PasoEstado162 and TerminaSalidaArriba.
// QuitaDeFachada cuts the link on all these ways, after whatever still needs the facade's
// geometry.
constexpr float kAlcanceSalida = 80.0f;
// The jump-off drops this far before the fall proper; then the body falls from this speed.
constexpr float kBajadaSalto = 12.73f;
constexpr float kVelCaida = -9.45f;
constexpr float kBuceo = 40.0f;
constexpr uint32_t kAlambradaFachada = 0x800;
// Climbing out at the top: the drawing cut, how far ahead the exit point lies (fence, way out) and
// how far above the body it is sought.
constexpr float kCorteSalidaArriba = 8.0f;
constexpr float kAvanceValla = 39.68f;
constexpr float kAvanceSalida = 25.18f;
constexpr float kSobreSalida = 11.0f;
constexpr uint32_t kAgachadoFachada = 0x20;

bool AguaOOrilla(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 3); }

} // namespace

// Unlinks owner and facade on both sides. A second call does no harm, since it finds the facade
// already null.
void MotorPeaton::QuitaDeFachada() {
    if (fachada() && dueno) fachada()->QuitaBicho(dueno);
    fachada() = nullptr;
    if (dueno) dueno->fachada = nullptr;
}

// Starts state 138 in phase 1, the push-off; phase 2 is the free fall and phase 3 the landing.
// alturaCaida keeps the starting height, from which the drop is measured later.
void MotorPeaton::SueltaDeFachada() {
    if (!dueno) return;
    QuitaDeFachada();
    velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
    velVertical = -1.0f;
    SetMarcaSalto(true);
    SetEstado(138);
    tipoSalto = 1;
    FijaEstadoFisico(andar::kEstadoCayendo);
    peticionAnim.SetAvance(0);
    PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T1), -1);
    faseCaida = 1;
    animCaidaPuesta = 0;
    alturaCaida = dueno->pos[2];
    estado = ESTADO_EN_CURSO;
    dueno->SetAlturaCorte(alturaCorteGuardada);
}

// Tries three ways in order: a drop, a dive where the owner's polygon is of type 2, and a jump to
// ground nearby. Returns 0 for the drop and the dive, and 1 for the jump, a refusal or an abort.
intptr_t MotorPeaton::SalirFachada(const ArgsMotor&) {
    if (desactivado || !dueno) return 1;
    abortoPendiente = 0;
    if (actividad == 13) return 1;
    if (!fachada() || actividad != 15) {
        Abortar();
        return 1;
    }
    if (GetFila(estadoPeaton).flags & FL_PEATON_FLAG7) TerminaTransicion();
    Sector* s = SectorFachada();
    const float* o = dueno->pos;
    PoligonoSuelo* propio = s ? s->FindPoligonoZ(o[0], o[1], o[2]) : nullptr;
    if (!propio) {
        propio = s ? s->FindPoligonoEncima(o[0], o[1], o[2]) : nullptr;
        if (!propio) {
            Abortar();
            return 1;
        }
        const float sobre[3] = {o[0], o[1], propio->GetAlturaEn(o[0], o[1])};
        dueno->SetPosicionPoligono(sobre, propio, dueno->angulo);
    }
    TerminaEsquina();
    // s cannot be null here, since propio was found through it. o points at the owner's own
    // position and so follows the placement above.
    PoligonoSuelo* abajo = s->FindPoligonoZ(o[0], o[1], o[2] + 15.0f);
    if (abajo && abajo->IsTransitable() && abajo->tipoSuelo != 2 && !(abajo->flags & kAlambradaFachada) &&
        !(abajo->flags & kAgachadoFachada)) {
        SueltaDeFachada();
        SetFiltroPoligonos(AguaOOrilla(propio) ? 1 : 0);
        return 0;
    }
    if (propio->tipoSuelo == 2 && PuedeAtravesar(propio) && abajo && abajo->IsTransitable() &&
        !(propio->flags & kAlambradaFachada)) {
        // Into the water at once.
        QuitaDeFachada();
        dueno->SetAlturaCorte(alturaCorteGuardada);
        velVertical = -1.0f;
        PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T3), 0);
        const float hundido[3] = {o[0], o[1], o[2] - kBuceo};
        SetPosicionBicho(hundido, propio);
        CaeDesdeAgarre();
        velVertical = -1.0f;
        AplicaMedidasCuerpo(10.0f, 10.0f, true);
        SetFiltroPoligonos(AguaOOrilla(propio) ? 1 : 0);
        return 0;
    }
    puntoAterrizaje = PosMundo{o[0], o[1], propio->GetAlturaEn(o[0], o[1]), propio};
    if (!BuscaSalidaSuelo(-1.0f)) {
        AbortarDiferido();
        return 1;
    }
    StopAnim();
    // Only after the search, because BuscaSalidaSuelo reads the facade's base. A failed search
    // therefore leaves the owner attached.
    QuitaDeFachada();
    dueno->SetAlturaCorte(alturaCorteGuardada);
    velocidadMov[0] = pasoMov.dx, velocidadMov[1] = pasoMov.dy;
    SetFiltroPoligonos(puntoAterrizaje.poligono && puntoAterrizaje.poligono->tipoSuelo == 2 ? 1 : 0);
    estado = ESTADO_EN_CURSO;
    SaltaAlAterrizaje();
    return 1;
}

bool MotorPeaton::BuscaSalidaSuelo(float velInicial) {
    if (!dueno || !fachada()) return false;
    float izq[2] = {}, der[2] = {};
    fachada()->GetBase2D(izq, der);
    float ux = der[0] - izq[0], uy = der[1] - izq[1];
    const float l = std::sqrt(ux * ux + uy * uy);
    if (!(l > 0)) return false;
    // The base direction is scaled to 80 units. For a base along +x the three tries are (0, -80),
    // (80, 0) and (-80, 0).
    ux = ux / l * kAlcanceSalida, uy = uy / l * kAlcanceSalida;
    // Straight out from the facade, then along it both ways.
    const float direcciones[3][2] = {{uy, -ux}, {ux, uy}, {-ux, -uy}};
    return BuscaAterrizajeEn(direcciones, 3, velInicial);
}

// Builds the step, tests it, advances the phase and applies the result at the end. The blocked
// branches return before that, so a refused step is not applied.
void MotorPeaton::PasoEstado138() {
    if (!dueno) return;
    if (faseCaida == 2) {
        pasoMov.dx = pasoMov.dy = 0;
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        // The speed is used before it grows: starting from -9.45, the first ticks drop 9.45, 12.45
        // and 15.45 units.
        pasoMov.pos[2] = dueno->pos[2] + velVertical;
        velVertical -= 3;
    } else {
        for (int k = 0; k < 3; k++) pasoMov.pos[k] = dueno->pos[k];
    }
    pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) {
        if (Bicho* otro = GetBichoBloqueante()) {
            float punto[3];
            PoligonoSuelo* pol = nullptr;
            const uint32_t desde = RumboDe(dueno->pos[0] - otro->pos[0], dueno->pos[1] - otro->pos[1]);
            const int32_t tipo = AguaOOrilla(dueno->poligono) ? 2 : 4;
            if (FindPosicionLibreCerca(dueno, otro, punto, &pol, tipo, nullptr, true, desde)) {
                SetPosicionBicho(punto, pol);
                StopAnim();
                Abortar();
                actividad = 0;
                UpdateTerreno();
                PlayQuietoPostura();
                return SetEstadoQuieto();
            }
            // Nowhere to stand beside it: the owner takes the fall as an impact where it is.
            PlantillaOrden plantilla;
            plantilla.Set(10);
            MensajeImpacto impacto;
            // Message and template are locals, so these pointers hold only while NotifyEvento
            // runs.
            impacto.plantilla = &plantilla;
            for (int k = 0; k < 3; k++) impacto.pos[k] = dueno->pos[k];
            impacto.poligono = dueno->poligono;
            return dueno->NotifyEvento(5, reinterpret_cast<intptr_t>(&impacto));
        }
        actividad = 0;
        SetEstado(141);
        PlayAvancePostura();
        return MarcaTerminado();
    }
    if (faseCaida == 1) {
        if (--framesAnim <= 0) {
            velVertical = kVelCaida;
            pasoMov.pos[2] -= kBajadaSalto;
            const float suelo = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
            if (suelo < pasoMov.pos[2]) {
                PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T2), -1);
                faseCaida = 2;
            } else {
                pasoMov.pos[2] = suelo;
                AterrizaDesdeFachada();
            }
        }
    } else if (faseCaida == 2) {
        const float suelo = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        if (pasoMov.pos[2] >= suelo) {
            // Looks one tick ahead: with the floor at 100, the body at 112 and a speed of -15.45
            // the next height is 96.55, so the landing animation may start. A dangerous fall does
            // not start it, leaving the choice to AterrizaDesdeFachada at contact.
            const bool sigue = pasoMov.pos[2] + velVertical > suelo || IsCaidaPeligrosa(alturaCaida - suelo);
            if (!sigue && !animCaidaPuesta) {
                // The landing animation starts a tick early.
                actividad = 0;
                FijaEstadoFisico(1);
                PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T3), -1);
                animCaidaPuesta = 1;
            }
        } else {
            pasoMov.pos[2] = suelo;
            actividad = 0;
            FijaEstadoFisico(1);
            AterrizaDesdeFachada();
        }
    } else if (--framesAnim <= 0) {
        DePieTrasFachada();
        listo = 1;
    }
    AplicaPosicionDestino();
}

void MotorPeaton::DePieTrasFachada() {
    StopAnim();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
}

// Callers must first set pasoMov to the floor height, as the drop is measured to it: from 300 to
// 100 counts as 200.
void MotorPeaton::AterrizaDesdeFachada() {
    if (CaidaConRuido(alturaCaida - pasoMov.pos[2], pasoMov)) {
        const int32_t anim = GetIdAnimPeaton(ANP_CAIDA_GRANDE);
        PlayAnim(anim, -1);
        framesAnim -= 1;
    } else {
        const int32_t anim = GetIdAnimPeaton(ANP_FACHADA_SALTAR_T3);
        // An animation started early is not restarted; only its frame count is set anew, so phase
        // 3 waits the full length.
        if (!animCaidaPuesta)
            PlayAnim(anim, -1);
        else
            framesAnim = dueno->GetFramesAnimacion(anim);
    }
    faseCaida = 3;
}

// tipoContacto decides what objetoContacto is cast to, so the two must be set together. Contacts
// of other kinds do nothing here.
void MotorPeaton::ActuaContactoArriba() {
    switch (tipoContacto) {
        case ELEMENTO_VALLA: {
            const Bicho* valla = static_cast<const Bicho*>(objetoContacto);
            if (!valla || valla->tipo != TPB_VALLA || !valla->GetComportamiento()) return Abortar();
            return EntraSalidaArriba(true, true);
        }
        case ELEMENTO_SALIDA: return EntraSalidaArriba(false, true);
        case ELEMENTO_CANALON: {
            Cable* canalon = const_cast<Cable*>(static_cast<const Cable*>(objetoContacto));
            if (!canalon || canalon->GetNumNodos() < 2) return Abortar();
            return EntraCableDesdeFachada(canalon);
        }
        default: return;
    }
}

intptr_t MotorPeaton::VallaDesdeFachada(const ArgsMotor& a) {
    Bicho* valla = reinterpret_cast<Bicho*>(a.v[0]);
    if (desactivado) return estado;
    abortoPendiente = 0;
    if (actividad != 15 || !dueno || !valla || valla->tipo != TPB_VALLA || !valla->GetComportamiento()) {
        Abortar();
        return estado;
    }
    objetoContacto = valla;
    listo = 0;
    EntraSalidaArriba(true, true);
    return estado;
}

intptr_t MotorPeaton::SalirFachadaPorArriba(const ArgsMotor&) {
    SalirFachadaPorArriba();
    return estado;
}

void MotorPeaton::SalirFachadaPorArriba() {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad != 15 || !dueno) return Abortar();
    listo = 0;
    EntraSalidaArriba(false, true);
}

// Shared start of climbing onto a fence and leaving at the top. The body rises frame by frame up
// to marcaFinFachada, while the drawing is held at a fixed place, and is then set down ahead.
void MotorPeaton::EntraSalidaArriba(bool valla, bool forzarDibujo) {
    const bool pequenia = fachada() && fachada()->IsPequenia();
    dueno->SetAlturaCorte(kCorteSalidaArriba);
    if (forzarDibujo && (valla || !pequenia)) dueno->SetPosGrafico({dueno->pos[0], dueno->pos[1], dueno->pos[2]});
    estado = ESTADO_EN_CURSO;
    SetEstado(valla ? 162 : 163);
    FijaEstadoFisico(1);
    salidaColocada = 0;
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = dueno->pos[k];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    const float subida = valla ? DescFachada::kBajadaValla : DescFachada::kBajadaSalida;
    const int32_t anim = GetIdAnimPeaton(valla      ? ANP_FACHADA_ENCARAMARSE_A_VALLA
                                         : pequenia ? ANP_FACHADA_SAL_POR_ARRIBA_PEQUE
                                                    : ANP_FACHADA_SALIR_POR_ARRIBA);
    const bool conAnim =
        dueno->HasAnimacion(GetIdAnimPeaton(valla ? ANP_FACHADA_ENCARAMARSE_A_VALLA : ANP_FACHADA_SALIR_POR_ARRIBA));
    puntoProyectado[0] = dueno->pos[0], puntoProyectado[1] = dueno->pos[1];
    puntoProyectado[2] = dueno->pos[2] + subida;
    // With framesAnim at 1 and the mark at 0, the next PasoEstado162 counts to 0, matches the
    // mark, places the owner and finishes, all in one tick.
    if (!conAnim) {
        // Raised at once; the end comes at the next step.
        pasoMov.pos[2] += subida;
        AplicaPosicionYAngulo();
        framesAnim = 1;
        marcaFinFachada = 0;
        velVertical = 0;
        return;
    }
    PlayAnim(anim, -1);
    peticionAnim.Aplica();
    if (!valla && pequenia && fachada()) {
        float tope[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
        fachada()->GetBordeSobreBicho(dueno, tope);
        // With a climb of 40 and the edge 30 above the owner, the drawing is lowered by 10, the
        // part of the climb that the small wall lacks.
        const float bajada = subida - std::fabs(tope[2] - dueno->pos[2]);
        dueno->SetPosGrafico({dueno->pos[0], dueno->pos[1], dueno->pos[2] - bajada});
    }
    const int32_t m = std::max(1, dueno->FindPuntoAnimacion(anim, nullptr));
    // With 30 frames and the point at 10 the mark is 20, and a frame gives a tenth of the climb.
    // PasoEstado162 counts down first, so it raises the body at 29 to 21, nine times, and places
    // it at 20.
    marcaFinFachada = framesAnim - m;
    velVertical = subida / float(m);
}

void MotorPeaton::PasoEstado162() {
    if (!dueno) return;
    const bool valla = estadoPeaton == 162;
    --framesAnim;
    if (framesAnim > marcaFinFachada) {
        pasoMov.pos[2] += velVertical;
        AplicaPosicionYAngulo();
    }
    if (framesAnim == marcaFinFachada) {
        ColocaSalidaArriba(valla ? kAvanceValla : kAvanceSalida);
        // Set even if ColocaSalidaArriba found no place, so the attempt is not repeated at the
        // end.
        salidaColocada = 1;
    }
    if (framesAnim <= 0) TerminaSalidaArriba();
}

void MotorPeaton::PasoEstado163() { PasoEstado162(); }

// Can also finish a climb before its exit is placed: the body goes to the full height in
// puntoProyectado and is placed from there. For a fence this happens only while the mark is still
// ahead.
void MotorPeaton::TerminaSalidaArriba() {
    if (!dueno) return;
    // Read first, because DePieTrasFachada changes the state it depends on.
    const bool valla = estadoPeaton == 162;
    if (!salidaColocada && (!valla || framesAnim > marcaFinFachada)) {
        for (int k = 0; k < 3; k++) pasoMov.pos[k] = puntoProyectado[k];
        AplicaPosicionYAngulo();
        ColocaSalidaArriba(valla ? kAvanceValla : kAvanceSalida);
    }
    DePieTrasFachada();
    dueno->SetAlturaCorte(alturaCorteNormal);
    dueno->ClearPosGrafico();
    if (!valla) dueno->ClearAnguloGrafico();
    QuitaDeFachada();
    listo = 1;
}

// Seeks walkable ground ahead of the owner and moves it there. The search works on the local p, so
// an early return leaves the owner where it is.
void MotorPeaton::ColocaSalidaArriba(float distancia) {
    const double r = double(int32_t(dueno->angulo)) / kBinarioPorRadian;
    const float d[2] = {float(std::cos(r)), float(std::sin(r))};
    float p[3] = {dueno->pos[0] + distancia * d[0], dueno->pos[1] + distancia * d[1], dueno->pos[2] + kSobreSalida};
    PoligonoSuelo* pol = andar::PoligonoEnFachada(dueno->poligono, p);
    if (!pol) return;
    AristaPoligono* cruzada = nullptr;
    float salida = 0;
    // Follows the heading across polygons that cannot be walked on, passing through each crossed
    // edge's twin into the neighbour. The counter bounds a walk that would not end.
    for (int32_t vueltas = 0; !pol->IsTransitable(); vueltas++) {
        AristaPoligono* e = nullptr;
        const float t = pol->FindAristaSalida(p[0], p[1], d[0], d[1], &e);
        if (!e || !e->gemela || !e->gemela->poligono || t == kSinCorte || vueltas > 64) return;
        p[0] += t * d[0], p[1] += t * d[1];
        cruzada = e->gemela;
        salida = t;
        pol = cruzada->poligono;
    }
    // The point lies right on the crossed edge, so it is moved 0.2 inward. If that falls outside
    // the polygon, half the length of the last crossing is used instead.
    float n[2] = {0, 0};
    if (cruzada && andar::NormalInterior(cruzada, n)) {
        const float x = p[0] + 0.2f * n[0], y = p[1] + 0.2f * n[1];
        if (pol->ContienePunto(x, y))
            p[0] = x, p[1] = y;
        else
            p[0] += 0.5f * salida * n[0], p[1] += 0.5f * salida * n[1];
    }
    p[2] = pol->GetAlturaEn(p[0], p[1]);
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = p[k];
    pasoMov.poligono = pol;
    AplicaPosicionYAngulo();
}

// Starts the wounded fall in phase 1. Setting desactivado makes the facade orders above return at
// once, so none of them can interrupt it.
void MotorPeaton::EntraEstado3() {
    if (!dueno) return;
    // The body falls off the facade.
    QuitaDeFachada();
    dueno->SetAlturaCorte(alturaCorteGuardada);
    SetEstado(3);
    dueno->ResetAnimacion();
    if (dueno->animador) dueno->animador->UpdatePartesEnCadena();
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    listo = 0;
    desactivado = 1;
    tendido = 1;
    flags |= kDesactivado;
    FijaEstadoFisico(andar::kEstadoCayendo);
    peticionAnim.SetAvance(0);
    const int32_t id = GetIdAnimPeaton(ANP_FACHADA_CAERSE_HERIDO_T1);
    peticionAnim.SetAnim(id);
    framesAnim = dueno->GetFramesAnimacion(id);
    faseCaidaHerido = 1;
    animHeridoPuesta = 0;
    alturaCaida = dueno->pos[2];
    velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
}

// Runs push-off, fall and landing like PasoEstado138, but the speed starts at -3, giving drops of
// 3, 6 and 9 units, and a step that is not admissible simply aborts.
void MotorPeaton::PasoEstado3() {
    if (!dueno) return;
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = dueno->pos[k];
    if (faseCaidaHerido == 2) {
        pasoMov.pos[2] += velVertical;
        velVertical -= 3;
    }
    pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) return Abortar();
    auto pide = [this](NombreAnimPeaton n) {
        const int32_t id = GetIdAnimPeaton(n);
        peticionAnim.SetAnim(id);
        framesAnim = dueno->GetFramesAnimacion(id);
    };
    if (faseCaidaHerido == 1) {
        if (--framesAnim <= 0) {
            pide(ANP_FACHADA_CAERSE_HERIDO_T2);
            faseCaidaHerido = 2;
            velVertical = -3;
        }
    } else if (faseCaidaHerido == 2) {
        const float suelo = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        if (suelo > pasoMov.pos[2]) {
            CaidaConRuido(alturaCaida - suelo, pasoMov);
            pasoMov.pos[2] = suelo;
            // framesAnim is not counted down during the fall, so an early start still leaves the
            // whole landing count for phase 3.
            if (!animHeridoPuesta) pide(ANP_FACHADA_CAERSE_HERIDO_T3);
            animHeridoPuesta = 1;
            faseCaidaHerido = 3;
        } else if (pasoMov.pos[2] + velVertical <= suelo && !animHeridoPuesta) {
            // The landing starts a tick early.
            pide(ANP_FACHADA_CAERSE_HERIDO_T3);
            animHeridoPuesta = 1;
        }
    } else if (--framesAnim <= 0) {
        DePieTrasFachada();
    }
    AplicaPosicionDestino();
}
