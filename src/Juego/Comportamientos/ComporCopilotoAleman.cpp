// The enemy co-pilot: reading, taking his seat, the ghost start, watching, engaging what his
// senses report, mission events, hits and death, and the saved block with his components.
#include "Juego/Comportamientos/ComporCopilotoAleman.h"

#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <new>

// One count for all co-pilots: each one on watch adds 1 per tick, so two of them reach the marks
// in half the time, and a reset by one restarts it for both. It is not part of the saved block.
int32_t ComporCopilotoAleman::cuentaCompartida = 0;

namespace {

// The reaction event is read up to 32 characters and counts only at exactly four.
constexpr int32_t kLargoEventoCopiloto = 33;
// The state word of a vehicle back in play.
constexpr uint32_t kColorPuntoCopiloto = 2;
// The watcher's look at a target.
constexpr uint32_t kMirarObjetivoCopiloto = 2;

// Gives 0 for a missing tag or any other length, and the rest of the class takes 0 as no event:
// "RUTA" makes an id, "RUTAS" gives 0. The buffer's 33rd place keeps the ending zero.
int32_t EventoExactoCopiloto(const NodoMsb* p, const char* clave) {
    const NodoMsb* n = p ? p->FindTag(clave) : nullptr;
    if (!n) return 0;
    char texto[kLargoEventoCopiloto] = {};
    n->CopyCadena(texto, kLargoEventoCopiloto);
    int32_t largo = 0;
    while (largo < kLargoEventoCopiloto && texto[largo]) largo++;
    return largo == 4 ? IdCuatroLetras(texto) : 0;
}

// A missing polygon on either side never matches, so two nulls are not the same sector.
bool MismoSectorCopiloto(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    return a && b && a->GetSector() == b->GetSector();
}

} // namespace

ComporCopilotoAleman::ComporCopilotoAleman() = default;

// Libera frees the parts only while activo is set, but Init makes the shooter and the movement
// manager even when the base refuses. The second call frees those; after a full Libera it finds
// null pointers.
ComporCopilotoAleman::~ComporCopilotoAleman() {
    ComporCopilotoAleman::Libera();
    LiberaPartes();
    DestroyBase();
}

// All parts get their Release before any is destroyed, and the watcher goes before the movement
// manager because it was given a bare pointer to it.
void ComporCopilotoAleman::LiberaPartes() {
    if (vigilador) vigilador->Release();
    if (gestorMovimiento) gestorMovimiento->Release();
    if (disparador) disparador->Release();
    if (sentidos) sentidos->Release();
    vigilador.reset();
    gestorMovimiento.reset();
    disparador.reset();
    sentidos.reset();
    objetivo.Clear();
}

// Frees the parts whatever activo says, but leaves activo and the character alone; Init and the
// load callback clear the character themselves.
void ComporCopilotoAleman::Limpia() {
    LiberaPartes();
    estado = SIN_EMPEZAR;
    fase = FASE_APUNTA;
    empiezaFantasma = 0;
    eventoReaccion = 0;
    std::memset(nombreArma, 0, sizeof nombreArma);
    vehiculo = nullptr;
}

void ComporCopilotoAleman::Libera() {
    if (activo) LiberaPartes();
    Compor::Libera();
}

// A failure of the base does not end the reading: the shooter, the movement manager and the weapon
// name are still set up, but there are no senses or watcher and estado becomes FALLIDO, which no
// stimulus can leave.
int ComporCopilotoAleman::Init(NodoMsb* p) {
    Limpia();
    ClearBicho();
    const int r = Compor::Init(p);
    auto nodo = [p](const char* clave) { return p ? p->FindTag(clave) : nullptr; };
    if (r == 0) {
        empiezaFantasma = p && p->GetBoolTag("EMPIEZA_FANTASMA", false) ? 1 : 0;
        eventoReaccion = EventoExactoCopiloto(p, "EVENTO_REACCION");
        activo = 1;
        vigilador.reset(new (std::nothrow) Vigilador);
        if (vigilador) vigilador->Init(nullptr);
        sentidos.reset(new (std::nothrow) Sentidos);
        if (sentidos) sentidos->Init();
    }
    disparador.reset(new (std::nothrow) Disparador);
    if (disparador) disparador->Init(nodo("DISPARADOR"));
    gestorMovimiento.reset(new (std::nothrow) GestorMovimiento);
    if (gestorMovimiento) gestorMovimiento->Init(nodo("GESTOR_MOVIMIENTO"));
    if (const NodoMsb* a = nodo("ANIMACION")) a->CopyCadena(nombreArma, kLargoArma);
    // Closes the text whatever the copy left in the last place, since it is used later as a C
    // string.
    nombreArma[kLargoArma - 1] = 0;
    estado = r == 0 ? SIN_EMPEZAR : FALLIDO;
    return r;
}

// Needs the parts and weapon name from Init. With armaVirtual set no weapon is handed over: only
// the side's adapted name is looked up and passed to the shooter. Otherwise the character gets the
// real weapon and the adapted value stays 0.
int ComporCopilotoAleman::SetBicho(Bicho* b) {
    if (Compor::SetBicho(b)) return 1;
    uint32_t adaptado = 0;
    if (b && nombreArma[0]) {
        if (g_ParametrosGlobales && g_ParametrosGlobales->armaVirtual)
            adaptado = GetNombreArmaBando(b, nombreArma);
        else
            DaArmaABicho(b, nombreArma, nullptr);
    }
    if (disparador) disparador->SetBicho(b, nombreArma[0] ? nombreArma : nullptr, int32_t(adaptado));
    if (sentidos) sentidos->SetBicho(b);
    if (gestorMovimiento) gestorMovimiento->SetBicho(b);
    if (vigilador) {
        vigilador->SetBicho(b);
        vigilador->SetGestorMovimiento(gestorMovimiento.get());
    }
    return 0;
}

void ComporCopilotoAleman::QuitaBicho() {
    if (sentidos) sentidos->ClearBicho();
    if (vigilador) vigilador->ClearBicho();
    if (disparador) disparador->Reset();
    Compor::QuitaBicho();
}

void ComporCopilotoAleman::SentidosActivos(bool activos) {
    if (!bicho) return;
    if (bicho->vista) bicho->vista->SetActiva(activos);
    if (bicho->oido) bicho->oido->SetActivo(activos);
}

// Acts only on a ghost and does not change estado, so callers must call it before they write the
// new state; afterwards it would do nothing.
void ComporCopilotoAleman::Despierta() {
    if (estado != FANTASMA) return;
    if (vehiculo) vehiculo->colorPunto = kColorPuntoCopiloto;
    SentidosActivos(true);
    if (vehiculo) {
        vehiculo->flagsA |= kFlagVehiculoActivo;
        vehiculo->flagsControl |= kFlagVehiculoConducido;
    }
}

void ComporCopilotoAleman::BarreVigilando() {
    estado = VIGILANDO;
    if (vigilador) vigilador->Barrer();
}

// Runs on the first tick rather than in SetBicho, and takes the vehicle from wherever the
// character is sitting at that moment. With none, vehiculo stays null and the later messages to it
// are skipped.
void ComporCopilotoAleman::Empieza() {
    vehiculo = bicho ? bicho->dentroDe : nullptr;
    if (vigilador) {
        vigilador->SetBicho(bicho);
        vigilador->SetGestorMovimiento(gestorMovimiento.get());
    }
    if (bicho && bicho->vista) bicho->vista->mascara |= kFlagsVista;
    // A ghost has sight and hearing off and waits for its event. With eventoReaccion at 0 no
    // receiver is registered and the test in Mensaje never matches.
    if (empiezaFantasma) {
        SentidosActivos(false);
        estado = FANTASMA;
        Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
        if (m && eventoReaccion && bicho) m->AddReceptorEvento(eventoReaccion, bicho);
        return;
    }
    BarreVigilando();
}

// fase goes back to aiming even when no look is ordered. In that case the watcher may not hold
// this target, and Update then turns the attack into a search.
void ComporCopilotoAleman::Apunta() {
    fase = FASE_APUNTA;
    const PoligonoSuelo* destino = objetivo.GetPosicion().poligono;
    if (!destino || !bicho || !vigilador) return;
    // A passenger has no floor polygon of his own: uncarried, his scenario is what counts.
    bool alcance = false;
    // A carried character is compared by the sector of his carrier's polygon, which is narrower
    // than the scenario test.
    if (!bicho->portador)
        alcance = GetEscenarioPoligono(destino) == bicho->escenario;
    else
        alcance = MismoSectorCopiloto(destino, bicho->portador->poligono);
    if (alcance) vigilador->MirarBicho(objetivo, kMirarObjetivoCopiloto);
}

// estado is what marks him dead for the rest of the class; his life is left as it stands. The
// vehicle loses its active and driven flags, and what he had perceived is emptied so that nobody
// stays listed as seen.
void ComporCopilotoAleman::Muere() {
    Despierta();
    estado = MUERTO;
    if (bicho) bicho->flagsEstado |= 0x01;
    if (vehiculo) {
        vehiculo->flagsA &= ~kFlagVehiculoActivo;
        vehiculo->flagsControl &= ~kFlagVehiculoConducido;
    }
    if (bicho && bicho->vista) {
        bicho->vista->SetActiva(false);
        bicho->vista->flags &= ~Vista::FL_ACTIVA;
        bicho->vista->percibidos.clear();
        bicho->vista->dummiesPercibidos.clear();
    }
    if (bicho && bicho->oido) bicho->oido->SetActivo(false);
}

// Takes one stimulus per call, so others wait for later ticks. True means a new attack has just
// begun and Update skips the state step; a dropped stimulus returns false and the current state
// carries on.
bool ComporCopilotoAleman::AtiendeEstimulo() {
    Estimulo e;
    if (!sentidos || !sentidos->pendientes.PopFront(&e)) return false;
    // Only an enemy in sight counts; the rest is dropped. The dead stay dead.
    if (e.tipo != EST_VISTO_ENEMIGO || estado == MUERTO || estado == FALLIDO) return false;
    // The senses report an enemy in sight on every tick: the one he is already attacking does not
    // start his aim again, or he would never fire.
    if (estado == ATACANDO && objetivo.HasBicho() && objetivo.IsMismo(e.objetivo)) return false;
    Despierta();
    estado = ATACANDO;
    // The target must be copied before Apunta, which reads its position.
    objetivo.CopyBicho(e.objetivo);
    Apunta();
    return true;
}

// The senses run first so that a sighting is handled on the same tick. The watcher, shooter and
// movement manager run last, so they already work on the orders given above.
void ComporCopilotoAleman::Update() {
    if (!activo || !bicho) return;
    if (sentidos) sentidos->Update();
    // The first tick only takes the seat: a stimulus waits for the next.
    if (estado == SIN_EMPEZAR) {
        Empieza();
    } else if (!AtiendeEstimulo()) {
        switch (estado) {
            case VIGILANDO:
                cuentaCompartida++;
                // The count rises by exactly 1, so the equality cannot be jumped over and the
                // halfway message goes out once per round.
                if (cuentaCompartida == kCuentaMitad) {
                    if (vehiculo) vehiculo->NotifyEvento(kMensajeMitad, 0);
                } else if (cuentaCompartida >= kCuentaVuelta) {
                    if (vehiculo) vehiculo->NotifyEvento(kMensajeVuelta, 0);
                    cuentaCompartida = 0;
                }
                break;
            case ATACANDO:
                if (fase == FASE_APUNTA) {
                    // Without a watcher the class is taken as 2, so the state does not wait for
                    // ever: an attack turns into a search and a search into the watch.
                    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 2;
                    if (clase == 1 || clase == 2) {
                        // The watcher's look counts only if it is still on the same target. If so
                        // the target is refreshed and the shot ordered; if not, he starts
                        // searching.
                        if (vigilador && objetivo.HasBicho() && vigilador->objetivo.IsMismo(objetivo)) {
                            objetivo.Update();
                            fase = FASE_DISPARA;
                            if (disparador) disparador->DispararABicho(objetivo.GetBicho());
                        } else {
                            Despierta();
                            estado = BUSCANDO;
                            if (vigilador) vigilador->Alertar();
                        }
                    }
                } else if (fase == FASE_DISPARA) {
                    // When the shooter finishes or loses the target he aims again, so aiming and
                    // firing alternate while the target holds. A missing shooter counts as
                    // finished.
                    const int32_t d = disparador ? disparador->GetEstado() : Disparador::DISP_TERMINADO;
                    if (d == Disparador::DISP_TERMINADO || d == Disparador::DISP_PERDIDO) Apunta();
                }
                break;
            case BUSCANDO: {
                const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 2;
                if (clase == 1 || clase == 2) {
                    Despierta();
                    BarreVigilando();
                }
                break;
            }
            // Ghost, dead and failed states decide nothing here, though their parts are still
            // updated below.
            default: break;
        }
    }
    if (vigilador) vigilador->Update();
    if (disparador) disparador->Update();
    if (gestorMovimiento) gestorMovimiento->Update();
}

void ComporCopilotoAleman::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    if (evento == MSG_IMPACTO) {
        // Ghosts and the dead take no hits. The check on MUERTO also keeps Muere from running
        // twice.
        if (estado == FANTASMA || estado == MUERTO || !parametro || !bicho) return;
        const auto* aviso = reinterpret_cast<const MensajeImpacto*>(parametro);
        const DatosOrden* d = aviso->plantilla ? &aviso->plantilla->datos : nullptr;
        if (!d) return;
        // With 30 life a hit of 10 leaves 20 and he goes on; a further hit of 25 gives -5 and he
        // dies. Exactly 0 is death too. Damage modes not tested here change nothing.
        if (d->modoDano == DANO_RESTA) {
            bicho->vida -= d->cantidad;
            if (bicho->vida <= 0) Muere();
        } else if (d->modoDano == DANO_MATA || d->modoDano == DANO_MATA_B) {
            Muere();
        }
    } else if (evento == MSG_EVENTO_MISION) {
        // Only a ghost reacts, so the same event arriving again finds him on watch and does
        // nothing.
        if (estado == FANTASMA && eventoReaccion && int32_t(parametro) == eventoReaccion) {
            Despierta();
            BarreVigilando();
        }
    }
}

// ---- save and load ----

namespace {

// The target: its entity and position, then the handling point (a presence word and its owner;
// the world keeps no points to find by owner, so a load leaves it empty) with its two positions,
// then the kind byte.
void ObjetivoCopiloto(PasadaCampos& c, Objetivo& o) {
    c.RefSeg(o.bicho);
    c.Pos(o.posicion);
    // The point is looked at only when saving; on a load p is null and the presence word comes
    // from the stream.
    const PuntoManejo* p = c.g ? static_cast<const PuntoManejo*>(o.punto.objetivo) : nullptr;
    uint32_t presente = p ? 1 : 0;
    c.U32(presente);
    if (c.Sigue() && !c.g && presente > 1) c.Falla("saved co-pilot: bad target point word");
    // On a load this starts null and takes the saved owner, which is then dropped: the read is
    // needed so that the positions after it are found in their place.
    Bicho* dueno = p ? o.GetBicho() : nullptr;
    if (c.Sigue() && presente) c.Ref(dueno);
    c.Pos(o.posPunto);
    c.Pos(o.posDueno);
    c.U8(o.tipo);
}

} // namespace

// Saving and loading share these calls, so their order is the layout of the block; a field moved
// here changes both.
int ComporCopilotoAleman::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    PasadaCampos c{grabar, s, {'C', 'O', 'P', 'I'}};
    c.estricto = true;
    c.I32(estado);
    c.I32(fase);
    c.U8(empiezaFantasma);
    c.I32(eventoReaccion);
    c.Texto(nombreArma);
    c.Ref(vehiculo);
    ObjetivoCopiloto(c, objetivo);
    // Checked before the parts are read, because Update chooses its actions by these values.
    if (c.Sigue() && !grabar &&
        (estado < VIGILANDO || estado > MUERTO || fase < FASE_APUNTA || fase > FASE_DISPARA || empiezaFantasma > 1))
        c.Falla("saved co-pilot: state out of range");
    c.Propio(gestorMovimiento, [&](GestorMovimiento& g) { return g.Serializa(grabar, s); });
    c.Propio(disparador, [&](Disparador& d) { return d.Serializa(grabar, s); });
    c.Propio(vigilador, [&](Vigilador& v) { return v.Serializa(grabar, s); });
    c.Propio(sentidos, [&](Sentidos& e) { return e.Serializa(grabar, s); });
    // Limpia comes first because it frees the half-read parts without asking for activo.
    if (!c.Sigue()) {
        if (!grabar) {
            Limpia();
            Compor::Libera();
        }
        return 1;
    }
    if (grabar) return 0;
    // Links the loaded watcher to the movement manager of this same load, as SetBicho does in a
    // fresh start.
    if (vigilador) vigilador->SetGestorMovimiento(gestorMovimiento.get());
    if (sentidos) sentidos->SetBicho(bicho);
    return 0;
}
