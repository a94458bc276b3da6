// The soldier taking up a predefined position by script (instruction kind 13): the walk to the
// position's point, or taking it up where he stands, then the script going on (or the same
// instruction again, following a position that may move).
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace enganche_aleman {

constexpr int32_t kInstruccion = 13;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsMovimiento = 75;

} // namespace enganche_aleman

Transfer* ComporAlemanScript::TransferDeEntrada(const EntradaNombre* e) {
    const BancoPosiciones* banco =
        e && g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
    if (!banco) return nullptr;
    for (int32_t i = 0; i < banco->GetNumTransfers(); i++)
        if (Transfer* t = banco->GetTransfer(i); t && static_cast<const EntradaNombre*>(t) == e) return t;
    return nullptr;
}

void ComporAlemanScript::IniciaEngancharPos(EntradaNombre* objeto, uint8_t andar, int32_t postura, float velocidad,
                                            uint8_t seguir) {
    using namespace enganche_aleman;
    objetoEnganche = objeto;
    andarHastaObjeto = andar;
    posturaEnganche = postura;
    velocidadEnganche = velocidad;
    seguirScriptEnganche = seguir;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccion;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccion, 0);
    if (vigilador) vigilador->Barrer();
    // A position the bank does not hold skips the instruction.
    Transfer* t = TransferDeEntrada(objeto);
    if (!gestorMovimiento || !t) {
        ContinuaScript();
        return;
    }
    gestorMovimiento->Stop();
    if (andar)
        gestorMovimiento->GoToObjeto(t, velocidad, velocidad > kVelocidadAndar ? 1 : 0, postura, kTipoMovimiento,
                                     kFlagsMovimiento);
    else
        gestorMovimiento->UsarObjeto(t);
}

void ComporAlemanScript::ActualizaEngancharPos() {
    if (ReaccionaEstimulo(true)) return;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) return;
    if (rol == ROL_FRANCOTIRADOR) CogeFusilFrancotirador();
    if (alertado == 1 && ticksAlerta == 0) ticksAlerta = ticksCalma;
    if (seguirScriptEnganche)
        ContinuaScript();
    else
        EjecutaInstruccion();
}
