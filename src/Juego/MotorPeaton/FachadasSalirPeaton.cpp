// Facades: letting go of one (a drop, a dive into water, a jump to ground nearby) and the fall from
// it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

constexpr float kAlcanceSalida = 80.0f;
// The jump-off drops this far before the fall proper; then the body falls from this speed.
constexpr float kBajadaSalto = 12.73f;
constexpr float kVelCaida = -9.45f;
constexpr float kBuceo = 40.0f;
constexpr uint32_t kAlambradaFachada = 0x800;
constexpr uint32_t kAgachadoFachada = 0x20;

bool AguaOOrilla(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 3); }

} // namespace

void MotorPeaton::QuitaDeFachada() {
    if (fachada() && dueno) fachada()->QuitaBicho(dueno);
    fachada() = nullptr;
    if (dueno) dueno->fachada = nullptr;
}

void MotorPeaton::SueltaDeFachada() {
    if (!dueno) return;
    QuitaDeFachada();
    velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
    velVertical = -1.0f;
    SetMarcaSalto(true);
    SetEstado(138);
    tipoSalto = 1;
    estadoFisico = estadoBicho = andar::kEstadoCayendo;
    peticionAnim.SetAvance(0);
    PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T1), -1);
    faseCaida = 1;
    animCaidaPuesta = 0;
    alturaCaida = dueno->pos[2];
    estado = ESTADO_EN_CURSO;
    dueno->SetAlturaCorte(alturaCorteGuardada);
}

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
    ux = ux / l * kAlcanceSalida, uy = uy / l * kAlcanceSalida;
    // Straight out from the facade, then along it both ways.
    const float direcciones[3][2] = {{uy, -ux}, {ux, uy}, {-ux, -uy}};
    return BuscaAterrizajeEn(direcciones, 3, velInicial);
}

void MotorPeaton::PasoEstado138() {
    if (!dueno) return;
    if (faseCaida == 2) {
        pasoMov.dx = pasoMov.dy = 0;
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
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
            RegistroImpacto impacto;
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
            const bool sigue = pasoMov.pos[2] + velVertical > suelo || IsCaidaPeligrosa(alturaCaida - suelo);
            if (!sigue && !animCaidaPuesta) {
                // The landing animation starts a tick early.
                actividad = 0;
                estadoFisico = estadoBicho = 1;
                PlayAnim(GetIdAnimPeaton(ANP_FACHADA_SALTAR_T3), -1);
                animCaidaPuesta = 1;
            }
        } else {
            pasoMov.pos[2] = suelo;
            actividad = 0;
            estadoFisico = estadoBicho = 1;
            AterrizaDesdeFachada();
        }
    } else if (--framesAnim <= 0) {
        StopAnim();
        actividad = 0;
        UpdateTerreno();
        PlayQuietoPostura();
        SetEstadoQuieto();
        listo = 1;
    }
    AplicaPosicionDestino();
}

void MotorPeaton::AterrizaDesdeFachada() {
    if (CaidaConRuido(alturaCaida - pasoMov.pos[2], pasoMov)) {
        const int32_t anim = GetIdAnimPeaton(ANP_CAIDA_GRANDE);
        PlayAnim(anim, -1);
        framesAnim -= 1;
    } else {
        const int32_t anim = GetIdAnimPeaton(ANP_FACHADA_SALTAR_T3);
        if (!animCaidaPuesta)
            PlayAnim(anim, -1);
        else
            framesAnim = dueno->GetFramesAnimacion(anim);
    }
    faseCaida = 3;
}

// Stand-in: the exits at the top of a facade (onto a fence, a drain pipe or out over the top) are
// not built yet; the owner stays hanging where the climb ended.
void MotorPeaton::ActuaContactoArriba() { FinMovimientoFachada(); }
