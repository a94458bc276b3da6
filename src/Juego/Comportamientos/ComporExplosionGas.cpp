// The gas cloud.
#include "Juego/Comportamientos/ComporExplosionGas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporObjeto.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs a gas cloud through two counters in sequence: a fixed delay first, then a configured number
// of gas ticks, after which the owner is queued for removal. Init fills both counters, SetBicho
// marks the owner and launches the smoke, and Update does the counting. Mensaje reads the same
// counters to decide whether a touch has any effect.
constexpr int32_t MSG_GASEADO = 257;

} // namespace

ComporExplosionGas::~ComporExplosionGas() { DestroyBase(); }

int ComporExplosionGas::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    // Without global parameters the count is zero, so the cloud goes when the delay ends and
    // gasses nobody.
    ticksGas = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_EXPLOSION_GAS", 0) : 0;
    retraso = kRetraso;
    return 0;
}

int ComporExplosionGas::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_EXPLOSION_GAS;
    dueno->datosTipo = nullptr;
    dueno->flagsC |= CATEG_ARMA;
    auto* humo = dynamic_cast<HUMO_GAS*>(RegistroChuminadas::Create("HUMO_GAS"));
    if (!humo) return 0;
    const float p[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    // Until AddChuminada hands the smoke to the world it belongs to this function, so both
    // failures destroy it here. The cloud itself still works without smoke, hence the result 0.
    if (humo->Lanza(dueno->escenario, p, 30, 0, 25, 25) != 0 || !g_Mundo) {
        RegistroChuminadas::Destruye(humo);
        return 0;
    }
    g_Mundo->AddChuminada(humo);
    return 0;
}

void ComporExplosionGas::QuitaBicho() {
    if (bicho) bicho->flagsC &= ~uint32_t(CATEG_ARMA);
    Compor::QuitaBicho();
}

void ComporExplosionGas::Update() {
    // With 3 gas ticks, updates 1 to 12 spend the delay, 13 to 15 spend the gas, and the fifteenth
    // already queues the owner.
    if (retraso > 0)
        retraso--;
    else if (ticksGas > 0)
        ticksGas--;
    if (retraso <= 0 && ticksGas <= 0 && bicho && g_Mundo) g_Mundo->AddBichoABorrar(bicho);
}

void ComporExplosionGas::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_TOCADO || !parametro || ticksGas <= 0 || retraso > 0) return;
    // The message's data word is the ticks the gassed one stays down; none leaves him his own.
    reinterpret_cast<Bicho*>(parametro)->NotifyEvento(MSG_GASEADO, 0);
}

int ComporExplosionGas::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            ticksGas = 0;
            retraso = kRetraso;
        }))
        return r;
    s->SerializaInt32(grabar, ticksGas);
    s->SerializaInt32(grabar, retraso);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    // A load gives the owner its type and category again but launches no new smoke here.
    if (!grabar && bicho) {
        bicho->tipo = TPB_EXPLOSION_GAS;
        bicho->datosTipo = nullptr;
        bicho->flagsC |= CATEG_ARMA;
    }
    return 0;
}
