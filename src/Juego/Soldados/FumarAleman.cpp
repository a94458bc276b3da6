// The enemy soldier and tobacco: he walks to a packet nobody holds, waits a moment, picks it up and
// re-arms his idle event; on a packet of his own he smokes a cigarette in place, in three stages that
// follow his posture.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/ParametrosGlobales.h"

namespace fumar_aleman {

constexpr int32_t kAccionFumar = 27;
constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseAndar = 88;
constexpr int32_t kFaseEsperar = 89;
constexpr int32_t kFaseCoger = 90;
constexpr int32_t kFaseFumar = 91;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicador = 25;
constexpr int32_t kTicksApuntado = 25;
constexpr int32_t kSenuelo = 43;
constexpr int32_t kTabacoVisto = 47;
constexpr int32_t kTicksSenueloApartado = 3000;
constexpr int32_t kTicksTabacoFallido = 1000;
constexpr int32_t kMsjTabacoReclamado = 167;
constexpr int32_t kMsjTabacoLibre = 168;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr float kVelocidadPaso = 3.0f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsCamino = 75;
// A soldier's body radius, for the reach to an item without a volume.
constexpr float kRadioCuerpo = 12.0f;
// The world lists a picked-up item merged into another leaves.
constexpr uint32_t kListasObjeto = 0x1FF;

// The stage's animation in the soldier's posture: standing, kneeling, lying (2 and 5); -1 otherwise.
int32_t AnimFumar(const Bicho& b, int32_t etapa) {
    static const char* const kNombres[3][3] = {{"FUMAR_PRINCIPIO", "FUMAR_PRINCIPIO_ARROD", "FUMAR_PRINCIPIO_TUMB"},
                                               {"FUMAR_MITAD", "FUMAR_MITAD_ARROD", "FUMAR_MITAD_TUMB"},
                                               {"FUMAR_FINAL", "FUMAR_FINAL_ARROD", "FUMAR_FINAL_TUMB"}};
    int32_t postura = -1;
    switch (b.estadoLogico ? b.estadoLogico->actual : -1) {
        case 0: postura = 0; break;
        case 1: postura = 1; break;
        case 2:
        case 5: postura = 2; break;
        default: return -1;
    }
    return FindIdAnimacion(kNombres[etapa - 1][postura]);
}

// Whoever holds the item: the creature whose contents it is in, or who carries it.
const Bicho* Tenedor(const Bicho& o) { return o.contenedor ? o.contenedor : o.portador; }

// The soldier touches the item: by the handling test, or, for an item without a collision volume
// (the demo's items have none), when it lies within his handling reach of his body's edge.
bool Toca(const Bicho& b, const Bicho& o) {
    if (o.volumen) return b.TestContacto(&o);
    if (!b.volumen || o.escenario != b.escenario) return false;
    const float dx = o.pos[0] - b.pos[0], dy = o.pos[1] - b.pos[1];
    const float alcance = kRadioCuerpo + b.radioManejo;
    return dx * dx + dy * dy <= alcance * alcance;
}

// The global parameters, read when used: a loaded game reads them as a fresh one does.
int32_t TicksHastaFumar() {
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_HASTA_FUMARSE_PITILLO", 0) : 0;
}
int32_t TiempoFumando() {
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_FUMANDO_PITILLO", 0) : 0;
}

// The soldier the packet is claimed by (who set off for it), null when nobody claims it.
const Bicho* Reclamante(const Bicho& o) {
    const auto* t = dynamic_cast<const ComporTabaco*>(o.GetComportamiento());
    return t ? t->GetReclamante() : nullptr;
}

// The entity's states (its state word) in which a soldier may smoke what he carries.
bool PuedeFumarEnEstado(int32_t e) { return e == 1 || e == 11 || e == 16 || e == 17; }

} // namespace fumar_aleman

bool ComporAlemanScript::PuedeRecoger(const Bicho* objeto) const {
    if (!bicho || !objeto || (objeto->flagsEstado & Bicho::kFueraDeAccion)) return false;
    if (fumar_aleman::Tenedor(*objeto) || !bicho->contenido) return false;
    // Contents without a backpack grid take any item.
    if (!bicho->cuadricula || bicho->CanCoger(objeto)) return true;
    return bicho->FindContenidoIgual(objeto) != nullptr;
}

bool ComporAlemanScript::TocaObjeto(const Bicho* objeto) const {
    return bicho && objeto && fumar_aleman::Toca(*bicho, *objeto);
}

void ComporAlemanScript::RecogeObjeto(Bicho* objeto) {
    if (!bicho || !objeto || !bicho->contenido) return;
    if (bicho->FindContenidoIgual(objeto)) {
        Bicho* sobra = bicho->JuntaContenido(objeto);
        if (sobra == objeto) {
            objeto->SetVisible(false);
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(objeto, fumar_aleman::kListasObjeto, 1);
        }
        if (sobra) return;
    }
    if (PuedeRecoger(objeto)) bicho->AddContenido(objeto);
}

void ComporAlemanScript::IniciaFumar(Bicho* objeto) {
    using namespace fumar_aleman;
    fumaPropio = 0;
    if (!objeto || !bicho) return AbandonaAccion();
    if (Tenedor(*objeto) == bicho) {
        if (!PuedeFumarEnEstado(int32_t(bicho->tipoMotor))) return AbandonaAccion();
        fumaPropio = 1;
    } else if (!PuedeMoverse()) {
        RegistraApuntado(GetObjetivo<Bicho>(tabaco), kTicksApuntado);
        if (sentidos) sentidos->SetCuentaAtras(kSenuelo, kTicksSenueloApartado);
        IniciaAccionSimple(kAccionEncoger);
        return AbandonaAccion();
    } else if (Reclamante(*objeto)) {
        // Another soldier is on his way to it.
        return AbandonaAccion();
    }
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionFumar;
        RefSegura::Set(&tabaco, objeto);
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionFumar, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    RefSegura::Set(&tabaco, objeto);
    RegistraApuntado(objeto, -1);
    if (fumaPropio) return FaseFumar(kFaseFumar);
    if (Tenedor(*objeto)) return AbandonaAccion();
    objeto->NotifyEvento(kMsjTabacoReclamado, reinterpret_cast<intptr_t>(bicho));
    FaseFumar(kFaseAndar);
    SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicador);
    if (!gestorMovimiento) return;
    if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
    const PosMundo destino{objeto->pos[0], objeto->pos[1], objeto->pos[2], objeto->poligono};
    gestorMovimiento->GoToPos(destino, kVelocidadPaso, 0, 0, 0, kTipoMovimiento, kFlagsCamino);
}

void ComporAlemanScript::CierraFaseFumar() {
    using namespace fumar_aleman;
    switch (fase) {
        case kFaseAndar: QuitaIndicador(); break;
        case kFaseCoger: ParaAnimAccion(); break;
        case kFaseFumar: ParaAnimAccionSiHay(); break;
        default: break;
    }
}

void ComporAlemanScript::FaseFumar(int32_t nuevaFase) {
    using namespace fumar_aleman;
    CierraFaseFumar();
    SetFase(nuevaFase);
    if (nuevaFase != kFaseFumar) return;
    etapaFumar = 1;
    const int32_t id = bicho ? AnimFumar(*bicho, 1) : -1;
    if (id < 0) return;
    IniciaAnimAccion(id, 1);
    ticksTabaco = reproductorAnim ? reproductorAnim->GetNumFrames(FindIdAnimacion("FUMAR_PRINCIPIO")) : 0;
}

void ComporAlemanScript::ActualizaFumar() {
    using namespace fumar_aleman;
    if (ReaccionaEstimulo(true)) return;
    Bicho* objeto = GetObjetivo<Bicho>(tabaco);
    switch (fase) {
        case kFaseAndar: {
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e == GestorMovimiento::HECHO) {
                if (!objeto || Tenedor(*objeto) || !Toca(*bicho, *objeto)) return AbandonaAccion();
                FaseFumar(kFaseEsperar);
                ticksTabaco = tiempoTabaco;
            } else if (e == GestorMovimiento::FALLIDO) {
                if (sentidos) sentidos->SetCuentaAtras(kTabacoVisto, kTicksTabacoFallido);
                AbandonaAccion();
            }
            return;
        }
        case kFaseEsperar: {
            if (ticksTabaco-- != 0) return;
            if (!PuedeRecoger(objeto)) return AbandonaAccion();
            if (gestorMovimiento) gestorMovimiento->Stop();
            FaseFumar(kFaseCoger);
            const int32_t id = FindIdAnimacion("COGER");
            IniciaAnimAccion(id, 0);
            ticksTabaco = reproductorAnim ? reproductorAnim->GetNumFrames(id) : 0;
            const int32_t evento = reproductorAnim ? reproductorAnim->GetFrameEvento(id, nullptr) : -1;
            ticksEventoCoger = evento > 0 ? evento : 0;
            return;
        }
        case kFaseCoger:
            if (ticksEventoCoger-- == 0 && PuedeRecoger(objeto)) {
                RecogeObjeto(objeto);
                ticksEventoOcioso = TicksHastaFumar();
            }
            if (ticksTabaco-- == 0) AbandonaAccion();
            return;
        case kFaseFumar:
            if (ticksTabaco != 0) --ticksTabaco;
            if (ticksTabaco != 0) return;
            switch (etapaFumar) {
                case 1: {
                    ParaAnimAccionSiHay();
                    etapaFumar = 2;
                    IniciaAnimAccion(bicho ? AnimFumar(*bicho, 2) : -1, 1);
                    ticksTabaco = TiempoFumando();
                    return;
                }
                case 2: {
                    ParaAnimAccionSiHay();
                    etapaFumar = 3;
                    const int32_t id = bicho ? AnimFumar(*bicho, 3) : -1;
                    if (id < 0) return;
                    IniciaAnimAccion(id, 1);
                    ticksTabaco = reproductorAnim ? reproductorAnim->GetNumFrames(id) : 0;
                    return;
                }
                default:
                    ParaAnimAccionSiHay();
                    etapaFumar = 0;
                    AbandonaAccion();
                    return;
            }
        default: return;
    }
}

void ComporAlemanScript::SalFumar() {
    using namespace fumar_aleman;
    QuitaApuntado();
    CierraFaseFumar();
    Bicho* objeto = GetObjetivo<Bicho>(tabaco);
    if (!fumaPropio && objeto && bicho) objeto->NotifyEvento(kMsjTabacoLibre, reinterpret_cast<intptr_t>(bicho));
    RefSegura::Reset(&tabaco);
}
