// The soldier's watch through binoculars, a script instruction: he takes them out, looks through
// them with the lookout's view for the ticks given, puts them away and the script goes on.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <algorithm>
#include <limits>

namespace prismaticos_aleman {

constexpr int32_t kInstruccionVigia = 3;
constexpr int32_t kVistaPrismaticos = 1;
// The stimulus kinds of an enemy that break the watch by attack or blow.
constexpr int32_t kTiposEnemigo[] = {4, 6, 7, 8};
// The kinds the watch does not turn from: far enemies, bodies, a tied comrade.
constexpr int32_t kTiposIgnorados[] = {19, 20, 23, 30, 31, 32, 35, 36};

bool EnLista(const int32_t* lista, size_t n, int32_t tipo) { return std::find(lista, lista + n, tipo) != lista + n; }

// The binocular animations: by stage (take out, look, put away) standing, then lying.
const int32_t* AnimsPrismaticos() {
    static const int32_t kAnims[6] = {
        FindIdAnimacion("SACAR_PRISMATICOS"),           FindIdAnimacion("MIRAR_PRISMATICOS"),
        FindIdAnimacion("GUARDAR_PRISMATICOS"),         FindIdAnimacion("SACAR_PRISMATICOS_EN_TIERRA"),
        FindIdAnimacion("MIRAR_PRISMATICOS_EN_TIERRA"), FindIdAnimacion("GUARDAR_PRISMATICOS_EN_TIERRA")};
    return kAnims;
}

// The position of an animation among them; -1 when it is none of them.
int32_t IndicePrismaticos(int32_t anim) {
    const int32_t* a = AnimsPrismaticos();
    for (int32_t i = 0; i < 6; i++)
        if (a[i] == anim) return i;
    return -1;
}

} // namespace prismaticos_aleman

int32_t ComporAlemanScript::AnimPrismaticos(int32_t etapa) const {
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    const bool enTierra = postura == 2 || postura == 5;
    return prismaticos_aleman::AnimsPrismaticos()[(enTierra ? 3 : 0) + std::clamp(etapa, 0, 2)];
}

void ComporAlemanScript::IniciaVigia(int32_t ticks) {
    using namespace prismaticos_aleman;
    if (SalModo(4) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccionVigia;
        ticksVigia = ticks;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccionVigia, 0);
    animVigia = AnimPrismaticos(0);
    IniciaAnimAccion(animVigia, 1);
    framesVigia = FramesAnimAccion(animVigia);
    // Below -1 (without end) a count is 0.
    ticksVigia = ticks < -1 ? 0 : ticks;
    vigiaSinFin = ticks == -1 ? 1 : 0;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (bicho) bicho->ApplyOpcionModelo();
}

bool ComporAlemanScript::ReaccionaEstimuloVigia() {
    using namespace prismaticos_aleman;
    const bool ocupado = DisparoOcupado();
    if (!sentidos || sentidos->pendientes.IsVacia()) return false;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    if (EnLista(kTiposEnemigo, std::size(kTiposEnemigo), e.tipo)) {
        Bicho* otro = e.objetivo.GetBicho();
        if (ocupado || !otro || (otro->flagsEstado & Bicho::kFueraDeAccion)) return false;
        sentidos->nuevoEstimulo = sentidos->releer = 0;
        return IniciaReaccionEnemigo(e.objetivo);
    }
    if (EnLista(kTiposIgnorados, std::size(kTiposIgnorados), e.tipo)) return false;
    return ReaccionaEstimulo(false);
}

void ComporAlemanScript::ActualizaVigia() {
    using namespace prismaticos_aleman;
    if (ReaccionaEstimuloVigia()) {
        ConsumeEstimulo();
        return;
    }
    if (--framesVigia == 0) {
        const int32_t i = IndicePrismaticos(animVigia);
        const int32_t etapa = i < 0 ? 2 : i % 3;
        if (etapa == 0) {
            if (sentidos) sentidos->SetModoVista(kVistaPrismaticos);
            if (vigilador) vigilador->Barrer();
        }
        ParaAnimAccion();
        if (etapa == 2) {
            if (sentidos) sentidos->SetModoVista(0);
            ContinuaScript();
            return;
        }
        // The look keeps the posture the watch began with.
        animVigia = AnimsPrismaticos()[(i >= 3 ? 3 : 0) + 1];
        IniciaAnimAccion(animVigia, 1);
        framesVigia = FramesAnimAccion(animVigia);
    }
    if (vigiaSinFin) return;
    if (ticksVigia == -1) {
        animVigia = AnimPrismaticos(2);
        ParaAnimAccion();
        IniciaAnimAccion(animVigia, 1);
        framesVigia = FramesAnimAccion(animVigia);
    }
    if (ticksVigia > std::numeric_limits<int32_t>::min()) ticksVigia--;
}
