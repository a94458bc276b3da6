// The enemy soldier drawn by a decoy: he turns to it, walks 20 units past it, waits there, walks
// back to it and searches round it. The first decoy makes him say so; the third time he is drawn he
// kicks the decoy (event 5, which breaks it) and decoys draw him no more.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cstdint>
#include <limits>

namespace patada_aleman {

constexpr int32_t kAccionPatada = 18;
constexpr int32_t kFaseEncarar = 67;
constexpr int32_t kFaseIrMasAlla = 68;
constexpr int32_t kFaseEsperar = 69;
constexpr int32_t kFaseBuscar = 70;
constexpr int32_t kFasePatada = 71;
constexpr int32_t kTipoSenuelo = 43;
// Drawn this many times, he kicks and is drawn no more.
constexpr int32_t kPatadasParaAgotar = 3;
constexpr int32_t kIndicadorSenuelo = 23, kTicksIndicadorSenuelo = 15;
constexpr int32_t kIndicadorBuscar = 22, kIndicadorPatada = 21;
constexpr float kGradosDeFrente = 5.0f;
constexpr uint32_t kMirarSenuelo = 73;
constexpr float kMasAlla = 20.0f;
constexpr float kVelocidadPaso = 3.0f;
constexpr int32_t kTipoMovPatada = 7;
constexpr int32_t kFlagsCamino = 75;
// Within 10 units (3D) of the decoy the kick reaches it.
constexpr float kAlcancePatada2 = 100.0f;
constexpr int32_t kEventoGolpe = 5;
constexpr uint32_t kControlPatada = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr float kVolumenVoz = 0.75f;

PosMundo PosDeBicho(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

float Distancia2Senuelo(const Bicho& a, const Bicho& b) {
    const float dx = a.pos[0] - b.pos[0], dy = a.pos[1] - b.pos[1], dz = a.pos[2] - b.pos[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace patada_aleman

void ComporAlemanScript::IniciaPatada(const DatosEstimulo& datos) {
    using namespace patada_aleman;
    // A copy: the record may be this soldier's own field.
    DatosEstimulo d = datos;
    Bicho* cebo = d.fuente;
    d.fuente = nullptr;
    if (SalModo(0) == 1) {
        datosPatada = d;
        RefSegura::Set(&senuelo, cebo);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionPatada;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionPatada, 0);
    datosPatada = d;
    RefSegura::Set(&senuelo, cebo);
    RegistraApuntado(cebo, -1);
    posSenuelo = d.pos;
    if (numPatadas == 0 && bicho && (bicho->hablaAL || bicho->hablaJP))
        PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP04" : "AL04")), *bicho, kVolumenVoz);
    if (numPatadas < std::numeric_limits<int32_t>::max()) numPatadas++;
    if (numPatadas >= kPatadasParaAgotar) senueloAgotado = 1;
    SetIndicadorSoldado(kIndicadorSenuelo, kTicksIndicadorSenuelo);
    CierraFasePatada();
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseEncarar);
    encaradoPatada = bicho && cebo && TestAnguloBicho(bicho, cebo, kGradosDeFrente) ? 1 : 0;
    if (encaradoPatada) return;
    if (vigilador && EnEscenarioPropio(posSenuelo))
        vigilador->MirarPos(posSenuelo, kMirarSenuelo);
    else
        AbandonaAccion();
}

void ComporAlemanScript::CierraFasePatada() {
    using namespace patada_aleman;
    if (!bicho) return;
    bicho->flagsControl &= ~kControlPatada;
    if (fase == kFaseEsperar) bicho->ResetOpcionModelo();
    if (fase == kFasePatada) bicho->SetMotorFlag(1);
}

void ComporAlemanScript::SalPatada() { CierraFasePatada(); }

void ComporAlemanScript::ActualizaPatada() {
    using namespace patada_aleman;
    if (ReaccionaEstimulo(false)) return;
    if (!bicho) return AbandonaAccion();
    Bicho* cebo = GetObjetivo<Bicho>(senuelo);
    const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    // A walk at the soldier's pace; a failed order shows as a failed status next tick.
    auto anda = [&](const PosMundo& hacia) {
        if (modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
        if (gestorMovimiento) gestorMovimiento->GoToPos(hacia, kVelocidadPaso, 0, 0, 0, kTipoMovPatada, kFlagsCamino);
    };
    switch (fase) {
        case kFaseEncarar:
            // A failed turn counts as facing.
            if (!encaradoPatada && (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO))
                encaradoPatada = 1;
            if (encaradoPatada && ticksPatada < 1) {
                if (!PuedeMoverse()) {
                    ApartaEstimulo(kTipoSenuelo, cebo);
                    return;
                }
                CierraFasePatada();
                SetFase(kFaseIrMasAlla);
                anda(ProyectaHaciaPunto(PosDeBicho(*bicho), posSenuelo, kMasAlla));
                return;
            }
            if (ticksPatada > 0) ticksPatada--;
            return;
        case kFaseIrMasAlla:
            if (mov == GestorMovimiento::FALLIDO) return AbandonaAccion();
            if (mov != GestorMovimiento::HECHO) return;
            CierraFasePatada();
            SetFase(kFaseEsperar);
            ticksPatada = tiempoSenuelo;
            bicho->ApplyOpcionModelo();
            return;
        case kFaseEsperar:
            if (ticksPatada > 0) {
                ticksPatada--;
                return;
            }
            CierraFasePatada();
            SetFase(kFaseBuscar);
            buscandoSenuelo = 0;
            // A decoy gone meanwhile is searched for where it was.
            anda(cebo ? PosDeBicho(*cebo) : posSenuelo);
            return;
        case kFaseBuscar: {
            if (!buscandoSenuelo) {
                if (mov == GestorMovimiento::FALLIDO) return AbandonaAccion();
                if (mov != GestorMovimiento::HECHO) return;
                buscandoSenuelo = 1;
                IniciaAnimAccion(FindIdAnimacion("BUSCAR"), 1);
                SetIndicadorSoldado(kIndicadorBuscar, -1);
                return;
            }
            if (reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO) return;
            ParaAnimAccion();
            QuitaIndicador();
            if (numPatadas < kPatadasParaAgotar || !cebo || Distancia2Senuelo(*bicho, *cebo) > kAlcancePatada2)
                return AbandonaAccion();
            CierraFasePatada();
            SetFase(kFasePatada);
            bicho->SetMotorFlag(0);
            SetIndicadorSoldado(kIndicadorPatada, -1);
            IniciaAnimAccion(FindIdAnimacion("PATADA"), 0);
            return;
        }
        case kFasePatada: {
            const int32_t id = FindIdAnimacion("PATADA");
            const int32_t estadoAnim = reproductorAnim ? reproductorAnim->GetEstado() : ReproductorAnim::TERMINADA;
            // The blow lands on the kick's event frame; without the animation, or without an event
            // frame in it, when the kick is over.
            const bool conEvento =
                bicho->HasAnimacion(id) && reproductorAnim && reproductorAnim->GetFrameEvento(id, nullptr) >= 0;
            if (estadoAnim == ReproductorAnim::REPRODUCIENDO) {
                if (conEvento && reproductorAnim->IsEnEvento(id, nullptr) && cebo) cebo->NotifyEvento(kEventoGolpe, 0);
                return;
            }
            if (!conEvento && cebo) cebo->NotifyEvento(kEventoGolpe, 0);
            ParaAnimAccion();
            QuitaIndicador();
            return AbandonaAccion();
        }
        default: return;
    }
}
