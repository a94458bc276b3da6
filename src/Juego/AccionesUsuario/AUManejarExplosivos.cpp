// Explosives: putting them down at a point, detonating the placed active bombs by number,
// deactivating armed mines, and the record of what is carried and placed.
#include "Juego/AccionesUsuario/AUManejarExplosivos.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace {

constexpr int32_t kSitioExplosivo = 4;
constexpr float kDistanciaExtra = 0.1f;
// Tolerance handed to TestAnguloBicho on reaching a mine: inside it the disarming animation starts
// at once, outside it the unit turns first through GIRANDO_A_MINA.
constexpr float kAnguloMina = 2.0f;
// Third type-data word of a mine: the mines in the stack.
constexpr int32_t kPalabraPila = 2;

// The lookup by name runs on the first call only, and that id then serves for the rest of the run.
int32_t IdDesactivar() {
    static const int32_t id = FindIdAnimacion("DESACTIVAR_EXPLOSIVO");
    return id;
}

bool EsMina(const Bicho* b) { return b && (b->tipo == TPB_MINA || b->tipo == TPB_MINACONTRACARRO); }

// The stack count of the first held mine of the kind; -1 without one.
int32_t PilaMinas(const Bicho* b, uint32_t tipo) {
    const Bicho* m = b ? b->FindContenidoTipo(tipo) : nullptr;
    if (!m) return -1;
    // A held mine without type data gives 0, which callers can tell from the -1 that means no mine
    // of the kind is held.
    return m->datosTipo ? m->datosTipo->palabras[kPalabraPila] : 0;
}

// Bit index i of the record's bit set, which starts at word 11.
void PonBitExplosivos(EstadoInterfazUnidad& e, int32_t i, bool valor) {
    // Each word holds 32 flags: index 28 is bit 28 of word 11, and index 40 would be bit 8 of word
    // 12.
    const int32_t palabra = 11 + i / 32;
    const uint32_t bit = 1u << (i % 32);
    e.SetPalabra(palabra, valor ? e.GetPalabra(palabra) | bit : e.GetPalabra(palabra) & ~bit);
}

} // namespace

// Forgets the target without telling it anything, so Cancela sends its farewell events and reads
// estado before calling this.
void AUManejarExplosivos::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    soltado = desactivado = 0;
    posSoltar = PosMundo{};
}

// The choice is made anew on each call from the current logical state; a unit whose state is
// unknown counts as normal and gets SOLTAR.
int32_t AUManejarExplosivos::GetAnimSoltar() const {
    static const int32_t ids[2] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA")};
    const bool normal = !bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
    return ids[normal ? 0 : 1];
}

bool AUManejarExplosivos::OnEvento(const Orden& o) {
    // With no unit or controller, the stop order and orders 178 to 187 are still claimed as this
    // action's own, but nothing is done with them.
    if (!bicho || !compor) return o.tipo == kOrdenDejaDeIr || (o.tipo >= V_PON_BOMBA_ACT && o.tipo <= V_DESACTIVA_MINA);
    switch (o.tipo) {
        case V_PON_BOMBA_ACT: Colocar(o, TPB_BOMBA_ACT); return true;
        case V_PON_BOMBA: Colocar(o, TPB_BOMBA); return true;
        case V_PON_MINA: Colocar(o, TPB_MINA); return true;
        case V_PON_MINA_CONTRACARRO: Colocar(o, TPB_MINACONTRACARRO); return true;
        case V_DESACTIVA_MINA: Desactivar(o.GetRef<Bicho>(0), o.valor == 1); return true;
        case kOrdenDejaDeIr: {
            // Read before Cancela, which resets estado to REPOSO. A unit on its way gets PARANDO
            // afterwards, so the action stays active until Update sees the movement finish; in
            // other stages it ends at once.
            const bool andando = estado == A_MINA || estado == A_PUNTO;
            Cancela(true);
            if (andando) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        }
        default:
            if (o.tipo < V_DETONA_1 || o.tipo > V_DETONA_5) return false;
            // Orders map to buttons 1 to 5: 182 gives 1, 184 gives 3, 186 gives 5.
            Detonar(o.tipo - V_DETONA_1 + 1);
            return true;
    }
}

void AUManejarExplosivos::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// Checks the order, works out where the unit stands and where the explosive will lie, and starts
// the walk; Update carries on from A_PUNTO. Each refusal goes through Rechaza, which also ends the
// action.
void AUManejarExplosivos::Colocar(const Orden& o, uint32_t tipo) {
    // Must come before the backpack search: cancelling can complete an earlier put-down, which
    // changes what the unit still holds.
    Cancela(true);
    Bicho* item = bicho->FindContenidoTipo(tipo);
    if (!item) {
        Rechaza();
        return;
    }
    SetVictima(item);
    FindContenidoMarca(bicho, tipo, 1);
    compor->SetAccionEnCurso(1);
    const bool corre = o.valor == 1;
    // The order's data holds three floats at offsets 0, 4 and 8 and the floor polygon at offset
    // 12.
    const PosMundo punto{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    PosMundo admitido;
    if (!punto.poligono || !GetPosicionAdmisibleOpciones(punto, bicho, compor->GetModoMovimientoB(),
                                                         compor->GetCapacidadesB(corre), admitido)) {
        Rechaza();
        return;
    }
    const float destino[3] = {admitido.x, admitido.y, admitido.z};
    float aprox[3] = {}, lugar[3] = {};
    PoligonoSuelo *polAprox = nullptr, *polLugar = nullptr;
    uint32_t angulo = 0;
    // Gives two places: aprox, where the carrier walks to, and lugar, where the item is laid. Both
    // need a polygon, or the order is refused.
    if (!FindPosicionLibreVolumen(bicho, item, compor->GetModoMovimientoB(), destino, admitido.poligono,
                                  kSitioExplosivo, aprox, &polAprox, &angulo, lugar, &polLugar, kDistanciaExtra) ||
        !polAprox || !polLugar) {
        Rechaza();
        return;
    }
    // Kept until the animation reaches its drop point; the walk itself goes to aprox, and the unit
    // turns towards this position on arrival.
    posSoltar = PosMundo{lugar[0], lugar[1], lugar[2], polLugar};
    compor->IrAPosDirecto(PosMundo{aprox[0], aprox[1], aprox[2], polAprox}, corre, compor->TestGestorPostura());
    estado = A_PUNTO;
    MarcaOrdenAceptada(bicho, 2);
}

// Called from Update at the drop moment and from Cancela when the stage is cut short. Each early
// return leaves soltado at 0, so a later call may try again; only a finished drop sets it.
void AUManejarExplosivos::Soltar() {
    Bicho* item = GetObjetivo();
    if (!item || !item->contenedor || !bicho) return;
    FindContenidoMarca(bicho, item->tipo, 0);
    if (!posSoltar.poligono) return;
    // A stack of 3 becomes 2 in the backpack plus a new mine counted as 1 on the floor. A stack of
    // 1 skips this block and is put down itself.
    if (EsMina(item) && item->datosTipo && item->datosTipo->palabras[kPalabraPila] > 1) {
        // One mine off the stack: the new one is put down, the stack stays in the backpack.
        Bicho* nueva =
            CreaMina(posSoltar.x, posSoltar.y, posSoltar.z, posSoltar.poligono, item->tipo == TPB_MINACONTRACARRO);
        if (!nueva) return;
        // Taken off only once the new mine exists, so a failed creation does not cost one from the
        // stack.
        item->datosTipo->palabras[kPalabraPila]--;
        if (nueva->datosTipo) nueva->datosTipo->palabras[kPalabraPila] = 1;
        // The new mine becomes the target and enters the unit's contents, so the drop below
        // handles it like an item that was carried all along.
        SetVictima(nueva);
        bicho->AddContenido(nueva, 1, -1, -1);
        item = nueva;
    }
    const float p[3] = {posSoltar.x, posSoltar.y, posSoltar.z};
    bicho->DropContenidoEn(item, p, posSoltar.poligono, bicho->escenario);
    // Bombs and mines are activated as they land. An active bomb gets the same event later, from
    // Detonar.
    if (item->tipo == TPB_BOMBA || EsMina(item)) item->NotifyEvento(kEventoActiva, reinterpret_cast<intptr_t>(bicho));
    if (item->tipo == TPB_BOMBA_ACT && item->datosTipo && bicho->interfaz) {
        // The next number follows the count in the interface record: with 2 bombs placed, this one
        // becomes number 3. The placed flag is what lets AplicaRepresentacion count it.
        item->datosTipo->palabras[1] = bicho->interfaz->p.bombasPuestas + 1;
        item->datosTipo->palabras[0] |= kBombaPuesta;
    }
    soltado = 1;
}

// Bit 0x80000 of word 12 is required. Then one of three things suffices: bit 0x8 of word 20, a
// non-zero low byte in the designated object's first data word, or bit 0x4 with that byte present
// and zero. With word 20 at 0, a byte of 5 gives true and a byte of 0 gives false.
bool AUManejarExplosivos::TieneActivador(const EstadoInterfazUnidad& e) const {
    const Bicho* activador = bicho ? bicho->FindContenidoTipo(TPB_ACTIVADOR) : nullptr;
    if (!activador) return false;
    const Bicho* designado =
        activador->datosTipo ? static_cast<const Bicho*>(activador->datosTipo->GetObjeto()) : nullptr;
    const bool hayByte = designado && designado->datosTipo;
    const uint8_t b = hayByte ? uint8_t(designado->datosTipo->palabras[0] & 0xff) : 0;
    if (!(e.GetPalabra(12) & 0x80000)) return false;
    const uint32_t w20 = e.GetPalabra(20);
    return ((w20 & 0x4) && hayByte && b == 0) || (w20 & 0x8) || (hayByte && b != 0);
}

void AUManejarExplosivos::Detonar(int32_t boton) {
    // Shifts the button to the bomb number it matches: button 3 fires number 2 when TieneActivador
    // holds, and number 3 otherwise.
    const int32_t k = bicho->interfaz && TieneActivador(*bicho->interfaz) ? -1 : 0;
    for (NodoLista* n = compor->objetosTrampa.GetPrimerNodo(); n; n = compor->objetosTrampa.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!b || !b->datosTipo) continue;
        const int32_t* w = b->datosTipo->palabras;
        // Spent bombs are passed over, and every remaining bomb with the matching number is fired,
        // not just the first.
        if ((w[0] & kBombaGastada) || w[1] != boton + k) continue;
        // Never one an ally carries.
        if (b->contenedor && b->contenedor->bando == BANDO_ALIADO) continue;
        b->NotifyEvento(kEventoActiva, reinterpret_cast<intptr_t>(bicho));
    }
    MarcaObjetivo(bicho, 4);
    Terminar(TERMINA_PROPIA);
}

void AUManejarExplosivos::Desactivar(Bicho* mina, bool corre) {
    // Comes first so that a mine targeted earlier is told it has been left before SetVictima
    // replaces it.
    Cancela(true);
    if (!TestMina(mina)) {
        Rechaza();
        return;
    }
    SetVictima(mina);
    compor->SetAccionEnCurso(1);
    compor->IrABicho(mina, corre, compor->TestGestorPostura(), 2);
    // Announces the unit to the mine; Cancela later answers this with kEventoDejada, whichever
    // mine stage the action ends in.
    mina->NotifyEvento(kEventoVaADesactivar, reinterpret_cast<intptr_t>(bicho));
    estado = A_MINA;
    MarcaOrdenAceptada(bicho, 2);
}

// Advances one stage at a time. A put-down goes A_PUNTO, GIRANDO_A_PUNTO, SOLTANDO; a mine goes
// A_MINA, GIRANDO_A_MINA if the angle needs it, then DESACTIVANDO. The movement result is read
// once before the switch, so a newly set stage is handled on the next call.
int AUManejarExplosivos::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    Bicho* objetivo = GetObjetivo();
    switch (estado) {
        case A_PUNTO:
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                if (!posSoltar.poligono) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                compor->GirarHaciaPos(posSoltar);
                estado = GIRANDO_A_PUNTO;
            }
            break;
        case GIRANDO_A_PUNTO:
            // Any result other than still moving lets the drop begin, so a turn that fails does
            // not prevent it.
            if (mov == GestorMovimiento::EN_CURSO) break;
            // Cleared for the length of the put-down; Cancela sets it again when it finds the
            // action in SOLTANDO.
            bicho->SetMotorFlag(0);
            compor->StartAnim(GetAnimSoltar());
            estado = SOLTANDO;
            break;
        case SOLTANDO: {
            const int32_t anim = GetAnimSoltar();
            const ReproductorAnim* r = compor->GetReproductorAnim();
            // A unit that has the animation drops at its event; one without it uses frame 0, so
            // the item is still released.
            const bool enPunto =
                r && (bicho->HasAnimacion(anim) ? r->IsEnEvento(anim, nullptr) : r->IsEnFrame(anim, 0));
            if (!soltado && enPunto) Soltar();
            const int32_t e = compor->GetEstadoAnim();
            // If the animation ends before its event was seen, soltado is still 0 and Terminar
            // completes the drop through Cancela.
            if (e == ReproductorAnim::TERMINADA || e == ReproductorAnim::PARADA) Terminar(TERMINA_PROPIA);
            break;
        }
        case A_MINA:
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // Tested again on arrival, and once more after the turn and the animation, because
                // the mine's condition can change while the unit is busy.
                if (!TestMina(objetivo)) {
                    Terminar(TERMINA_PROPIA);
                } else if (TestAnguloBicho(bicho, objetivo, kAnguloMina)) {
                    compor->StartAnim(IdDesactivar());
                    estado = DESACTIVANDO;
                } else {
                    GirarHaciaPosDe(objetivo);
                    estado = GIRANDO_A_MINA;
                }
            }
            break;
        case GIRANDO_A_MINA:
            if (mov != GestorMovimiento::HECHO) break;
            if (TestMina(objetivo)) {
                compor->StartAnim(IdDesactivar());
                estado = DESACTIVANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case DESACTIVANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) break;
            if (TestMina(objetivo)) {
                objetivo->NotifyEvento(kEventoDesactivada, reinterpret_cast<intptr_t>(bicho));
                desactivado = 1;
                // Set before Terminar so that Cancela takes the branch that only sends
                // kEventoDejada, without repeating the deactivation event.
                estado = DESACTIVADA;
                MarcaObjetivo(bicho, 4);
                Terminar(TERMINA_PROPIA);
            } else {
                // Disarmed by someone else meanwhile: nothing left to do here.
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// Finishes or abandons the current stage according to estado, then resets the action. A pending
// drop or deactivation is carried out at once instead of waiting for its animation.
void AUManejarExplosivos::Cancela(bool paraAnim) {
    Bicho* objetivo = GetObjetivo();
    switch (estado) {
        case SOLTANDO:
            if (soltado) break;
            if (bicho) bicho->SetAnimacionBase(GetAnimSoltar());
            Soltar();
            break;
        case DESACTIVANDO:
            if (!desactivado) {
                if (bicho) bicho->SetAnimacionBase(IdDesactivar());
                if (TestMina(objetivo)) {
                    objetivo->NotifyEvento(kEventoDesactivada, reinterpret_cast<intptr_t>(bicho));
                    desactivado = 1;
                }
            }
            // Sent after the deactivation event, so the mine hears that it was disarmed before it
            // hears that the unit left.
            if (objetivo) objetivo->NotifyEvento(kEventoDejada, reinterpret_cast<intptr_t>(bicho));
            break;
        case A_MINA:
        case GIRANDO_A_MINA:
        case DESACTIVADA:
            if (objetivo) objetivo->NotifyEvento(kEventoDejada, reinterpret_cast<intptr_t>(bicho));
            break;
        default: break;
    }
    // This and the motor flag depend on the stage being ended, so both must stay ahead of Limpia.
    if (paraAnim && compor && estado != REPOSO) compor->StopAnim();
    if (estado == SOLTANDO && bicho) bicho->SetMotorFlag(1);
    Limpia();
}

void AUManejarExplosivos::Terminar(int32_t razon) {
    if (compor) {
        // Decided before Cancela clears estado; an action already at rest leaves the unit's
        // movement alone.
        if (estado != REPOSO) compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    // On death the animation is not stopped, but a pending drop or deactivation is still
    // completed.
    Cancela(razon != TERMINA_MUERTE);
}

void AUManejarExplosivos::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho || !compor) return;
    e.p.bombas = bicho->CountContenidoTipo(TPB_BOMBA);
    PonBitExplosivos(e, 1, e.p.bombas != 0);
    e.p.bombasActivas = bicho->CountContenidoTipo(TPB_BOMBA_ACT);
    PonBitExplosivos(e, 2, e.p.bombasActivas != 0);
    // With no mine of the kind the helper returns -1, and the record's count and bit stay
    // untouched. A stack of 3 writes 3 and sets bit 28.
    if (const int32_t minas = PilaMinas(bicho, TPB_MINA); minas >= 0) {
        e.p.minas = minas;
        PonBitExplosivos(e, 28, minas != 0);
    }
    if (const int32_t minas = PilaMinas(bicho, TPB_MINACONTRACARRO); minas >= 0) {
        e.p.minasContraCarro = minas;
        PonBitExplosivos(e, 29, minas != 0);
    }
    const bool activador = TieneActivador(e);
    int32_t puestas = 0;
    for (NodoLista* n = compor->objetosTrampa.GetPrimerNodo(); n; n = compor->objetosTrampa.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        // Only bombs lying outside any container count as placed.
        if (!b || !b->datosTipo || b->contenedor) continue;
        int32_t* w = b->datosTipo->palabras;
        if ((w[0] & kBombaGastada) || !(w[0] & kBombaPuesta)) continue;
        puestas++;
        // A bomb already listed is counted again but neither renumbered nor added twice, so
        // repeated refreshes leave its number alone.
        if (e.bombasPuestas.Contiene(b)) continue;
        if (activador) w[1]++;
        e.bombasPuestas.Add(b);
    }
    e.p.bombasPuestas = puestas;
}

int AUManejarExplosivos::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        // The result is held back until the remaining fields have gone through the stream, in the
        // same order for saving and loading. The final test accepts states 0 to 8 and done bytes
        // of 0 or 1.
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, soltado);
        s->SerializaUint8(grabar, desactivado);
        const int falloPos = SerializaPosMundo(grabar, posSoltar, s);
        return fallo || falloPos || estado < REPOSO || estado > PARANDO || soltado > 1 || desactivado > 1;
    });
}
