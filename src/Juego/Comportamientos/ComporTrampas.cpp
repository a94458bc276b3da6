// Pit and wire traps: their records, their messages, their ticks and their saved blocks.
#include "Juego/Comportamientos/ComporTrampas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/Cuerda.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// The presence word of an owned effect, then the effect's own block.
bool SerializaEfectoTrampa(int grabar, std::unique_ptr<EfectoEscenario>& e, StreamGrabacion* s) {
    // On load this value is overwritten by the stream, so what the trap held before doesn't decide
    // whether an effect is read.
    int32_t presente = e ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    // On load any word other than 0 or 1 is taken as a corrupt block and rejected before anything
    // is allocated.
    if (s->HayError() || (!grabar && presente != 0 && presente != 1)) return false;
    if (!presente) {
        if (!grabar) e.reset();
        return true;
    }
    if (!grabar) e.reset(new (std::nothrow) EfectoEscenario);
    // A failed allocation leaves the pointer null and ends as an ordinary failure. A load drops
    // the partly read effect, while a failed save keeps the live one.
    if (!e || e->Serializa(grabar, s)) {
        if (!grabar) e.reset();
        return false;
    }
    return true;
}

void ParaEfecto(std::unique_ptr<EfectoEscenario>& e) {
    if (e) e->Para();
    e.reset();
}

} // namespace

// --- ComporTrampaFoso ---

ComporTrampaFoso::ComporTrampaFoso() = default;

// Inside a destructor the virtual call resolves to this class's own version.
ComporTrampaFoso::~ComporTrampaFoso() { LiberaPropia(); }

// The fresh record is armed, not blinking and has no countdown; any dust still running is stopped
// before it is freed.
void ComporTrampaFoso::LiberaPropia() {
    datosFoso = DatosTrampaFoso();
    ParaEfecto(polvo);
}

int ComporTrampaFoso::Init(NodoMsb* parametros) {
    LiberaPropia();
    return Compor::Init(parametros);
}

void ComporTrampaFoso::Muestra(const char* secuencia) {
    if (bicho) bicho->SetAnimacion2d(secuencia);
}

int ComporTrampaFoso::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datosFoso;
    dueno->flagsExtra |= kBitFoso;
    Muestra("SEMITAPADO");
    return 0;
}

void ComporTrampaFoso::QuitaBicho() {
    if (bicho) {
        // Type and data are cleared only while the owner still points at this record, so an owner
        // that was given another role keeps it. The pit bit goes in either case.
        if (bicho->datosTipo == &datosFoso) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsExtra &= ~kBitFoso;
    }
    ComporMarco::QuitaBicho();
}

// A pit already blinking ignores the request, so repeated messages don't restart its 25 ticks.
// Once sinParpadeos is set, no new blink can start.
void ComporTrampaFoso::Parpadea() {
    if (datosFoso.parpadeando || datosFoso.sinParpadeos) return;
    datosFoso.parpadeando = 1;
    Muestra("BASE");
    datosFoso.cuenta = kTicksParpadeo;
    datosFoso.contadorParpadeo = 0;
    // Paired with the removal from the same list in Update when the countdown ends.
    if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, LISTA_VISI);
}

void ComporTrampaFoso::Cae(Bicho* soldado) {
    if (!datosFoso.armada || !soldado || (soldado->tipo != TPB_SOLDADO && soldado->tipo != TPB_PATRULLERO)) return;
    // A soldier with any of these three links set does not spring the pit, which stays armed.
    if (soldado->dentroDe || soldado->contenedor || soldado->remolcador) return;
    soldado->NotifyEvento(kMsgCaido, reinterpret_cast<intptr_t>(bicho));
    // Has to run before sinParpadeos is set below, as that flag would make it return at once.
    Parpadea();
    if (g_Mundo)
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
            Bicho* otro = it.Get();
            if (!otro || otro == bicho || otro->tipo != kTipo || otro->escenario != bicho->escenario) continue;
            const float dx = otro->pos[0] - bicho->pos[0], dy = otro->pos[1] - bicho->pos[1],
                        dz = otro->pos[2] - bicho->pos[2];
            // Compares squares to avoid a root; the limit is exclusive, so an offset of 300, 400,
            // 0 gives exactly 250000 and does not blink. Neighbours only blink and pass nothing
            // on, so the message does not spread from pit to pit.
            if (dx * dx + dy * dy + dz * dz < kDistancia2Vecinos) otro->NotifyEvento(kMsgParpadea, 0);
        }
    // Clearing armada limits the pit to one fall, and caida keeps Update from alternating its
    // sequences during the countdown.
    datosFoso.caida = 1;
    datosFoso.armada = 0;
    datosFoso.sinParpadeos = 1;
    polvo.reset(new (std::nothrow) EfectoEscenario);
    // A non-zero result means the dust did not start. It is then dropped, so Update goes straight
    // to the countdown instead of waiting for an effect to end.
    if (polvo && polvo->Lanza(bicho->escenario, bicho->pos, bicho->angulo, 20.0f, 20.0f, 0.0f, "POLVO.AN2", 5))
        polvo.reset();
}

void ComporTrampaFoso::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case MSG_TOCADO: Cae(reinterpret_cast<Bicho*>(parametro)); break;
        case kMsgParpadea: Parpadea(); break;
        case kMsgTapa:
            // Only a blinking pit can be covered; in any other state the message does nothing.
            if (!datosFoso.parpadeando) break;
            datosFoso.parpadeando = 0;
            datosFoso.cuenta = -1;
            Muestra("TAPADO");
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 0x1FF);
            break;
        case kMsgDescubre:
            if (datosFoso.descubierta) break;
            // Called before sinParpadeos is set so that the pit still joins the visibility list.
            // The sequence is set again afterwards because this call returns early on a pit that
            // is already blinking or may no longer blink.
            Parpadea();
            Muestra("BASE");
            datosFoso.descubierta = 1;
            datosFoso.sinParpadeos = 1;
            datosFoso.cuenta = -1;
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_CHOC);
            break;
        default: break;
    }
}

void ComporTrampaFoso::Update() {
    if (!bicho) return;
    // While the dust lasts nothing else advances, so a sprung pit's 25 ticks start counting only
    // after the dust has ended and the covered sequence is shown.
    if (polvo) {
        polvo->Update();
        if (polvo->HaTerminado()) {
            ParaEfecto(polvo);
            Muestra("TAPADO");
        }
        return;
    }
    // A revealed pit still has parpadeando set, so this return is what keeps it from alternating.
    if (datosFoso.descubierta) return;
    if (datosFoso.parpadeando && !datosFoso.caida) {
        // Two ticks of each sequence in a cycle of four: counter 0 and 1 show half covered, 2 and
        // 3 show the open base.
        Muestra(datosFoso.contadorParpadeo < 2 ? "SEMITAPADO" : "BASE");
        datosFoso.contadorParpadeo = (datosFoso.contadorParpadeo + 1) % 4;
    }
    // Ticks 1 to 25 bring the count to 0 and tick 26 ends the blink. That tick has counter 25 % 4
    // = 1, so an unsprung pit comes to rest half covered; another kTicksParpadeo may leave it on
    // the base. A count of -1 enters neither branch.
    if (datosFoso.cuenta > 0) {
        datosFoso.cuenta--;
    } else if (datosFoso.cuenta == 0 && datosFoso.parpadeando) {
        datosFoso.parpadeando = 0;
        datosFoso.cuenta = -1;
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_VISI);
    }
}

bool ComporTrampaFoso::SerializaItems(int grabar, StreamGrabacion* s) {
    uint8_t* bytes[6] = {&datosFoso.armada,      &datosFoso.libre,       &datosFoso.caida,
                         &datosFoso.parpadeando, &datosFoso.descubierta, &datosFoso.sinParpadeos};
    bool fuera = false;
    for (uint8_t* b : bytes) {
        s->SerializaUint8(grabar, *b);
        // Out-of-range bytes are only noted here, and the verdict comes after the fixed part has
        // been read.
        fuera = fuera || *b > 1;
    }
    uint8_t relleno[2] = {};
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, datosFoso.cuenta);
    s->SerializaInt32(grabar, datosFoso.contadorParpadeo);
    if (s->HayError()) return false;
    // The same bounds the running pit keeps: count -1 to 25, counter 0 to 3.
    if (!grabar && (fuera || datosFoso.cuenta < -1 || datosFoso.cuenta > kTicksParpadeo ||
                    datosFoso.contadorParpadeo < 0 || datosFoso.contadorParpadeo > 3))
        return false;
    return SerializaEfectoTrampa(grabar, polvo, s) && !s->HayError();
}

// --- ComporTrampaCable ---

ComporTrampaCable::ComporTrampaCable() = default;

// A rope left in the world tells nobody once its trap is gone. The world may have dropped it
// already at its own clean-up: it is looked for by address, never read before it is found.
ComporTrampaCable::~ComporTrampaCable() {
    // Must come before LiberaPropia, which forgets the rope pointer. The owner comparison protects
    // an unrelated object that now occupies the same address.
    if (cuerda && g_Mundo)
        for (ObjetoMundo* o : g_Mundo->objetos)
            if (o == cuerda && bicho && o->GetDueno() == bicho) o->SetDueno(nullptr);
    LiberaPropia();
}

// Reads the key from the rope itself, so the pointer must still be live when this is called.
void ComporTrampaCable::QuitaCuerda() {
    if (cuerda && g_Mundo) g_Mundo->QuitaObjetosClave(cuerda->GetClave());
    cuerda = nullptr;
}

// The world's rope object stays: the world owns it.
void ComporTrampaCable::LiberaPropia() {
    ParaEfecto(piquetas[0]);
    ParaEfecto(piquetas[1]);
    cuerda = nullptr;
    datosCable = DatosTrampaCable();
    quitar = 0;
}

int ComporTrampaCable::Init(NodoMsb* parametros) {
    LiberaPropia();
    return Compor::Init(parametros);
}

int ComporTrampaCable::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datosCable;
    dueno->flagsC |= kCategoria;
    return 0;
}

void ComporTrampaCable::QuitaBicho() {
    if (bicho) {
        if (bicho->datosTipo == &datosCable) bicho->tipo = 0, bicho->datosTipo = nullptr;
        // The category bit is cleared even when the owner's data belongs to something else by now.
        bicho->flagsC &= ~kCategoria;
    }
    ComporMarco::QuitaBicho();
}

// Replaces any stake already in that slot. The polygon supplies the ground height at x, y; without
// one the given z is used.
void ComporTrampaCable::LanzaPiqueta(int i, const float pos[3], PoligonoSuelo* poligono) {
    ParaEfecto(piquetas[i]);
    const float p[3] = {pos[0], pos[1], poligono ? poligono->GetAlturaEn(pos[0], pos[1]) : pos[2]};
    piquetas[i].reset(new (std::nothrow) EfectoEscenario);
    if (piquetas[i] && piquetas[i]->Lanza(bicho->escenario, p, bicho->angulo, 10.0f, 10.0f, 0.0f, "PIQUETA.AN2", 1))
        piquetas[i].reset();
}

// The first call plants stake 0 and creates the rope, later calls only move the rope's ends as the
// far point changes. Stake 1 is planted by the message that ends the stretching.
void ComporTrampaCable::Tiende(const float a[3], PoligonoSuelo* poligonoA, const float b[3]) {
    const float extremo[3] = {b[0], b[1], b[2]};
    if (!datosCable.tendido) {
        LanzaPiqueta(0, a, poligonoA);
        // A wire without its rope object still works as a wire; nothing trips it.
        if (g_Mundo && (cuerda = g_Mundo->CreaObjetoClave())) {
            Cuerda& c = cuerda->GetCuerda();
            c.SetDueno(bicho);
            c.SetExtremos(a, b, bicho->escenario);
            c.SetTipo(Cuerda::kTipoDibujada);
            c.Reconstruye(true);
        }
        // Set even if no rope could be created, so later calls don't plant the first stake or ask
        // for a rope again.
        datosCable.tendido = 1;
    } else if (cuerda) {
        cuerda->GetCuerda().SetExtremos(a, b, bicho->escenario);
    }
    bicho->SetZonaSeleccionPoligono(extremo);
}

// Each link is cleared before its message goes out, so a handler that calls back into the trap
// finds it already gone.
void ComporTrampaCable::Dispara(const Bicho* cruza) {
    const intptr_t yo = reinterpret_cast<intptr_t>(bicho);
    if (Bicho* h = datosCable.asociando) {
        datosCable.asociando = nullptr;
        h->NotifyEvento(kMsgOcupada, yo);
    }
    if (Bicho* e = datosCable.explosivo) {
        datosCable.explosivo = nullptr;
        // When the tied explosive is itself what crossed the wire, the link is just forgotten and
        // it is not pulled.
        if (e != cruza) {
            e->NotifyEvento(kMsgDesenlazado, 0);
            e->NotifyEvento(kMsgTirado, yo);
        }
    }
}

// Needs an owner, which both callers check first. The rope is removed from the world here, unlike
// in LiberaPropia, and clearing quitar keeps the teardown from repeating every tick.
void ComporTrampaCable::Desmonta(bool mostrar) {
    bicho->SetZonaSeleccionMedidas(10.0f, 20.0f);
    QuitaCuerda();
    if (Bicho* l = datosCable.tendidoPor) l->NotifyEvento(kMsgFinTendido, reinterpret_cast<intptr_t>(bicho));
    ParaEfecto(piquetas[0]);
    ParaEfecto(piquetas[1]);
    if (mostrar) bicho->SetVisible(true);
    datosCable.tendido = 0;
    quitar = 0;
}

void ComporTrampaCable::Update() {
    if (bicho && quitar) Desmonta(true);
}

void ComporTrampaCable::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    // What the parameter points at depends on the event, so this cast is meaningful only in the
    // cases that receive an entity.
    Bicho* otro = reinterpret_cast<Bicho*>(parametro);
    switch (evento) {
        case kMsgTendiendo:
            if (const auto* t = reinterpret_cast<const TramoCable*>(parametro))
                Tiende(t->origen, t->poligonoOrigen, t->extremo);
            break;
        case kMsgTendido:
            if (const auto* p = reinterpret_cast<const PosMundo*>(parametro)) {
                const float pos[3] = {p->x, p->y, p->z};
                LanzaPiqueta(1, pos, p->poligono);
            }
            break;
        case kMsgAsocia:
            // Only these five explosive types can be tied; anything else leaves the current link
            // unchanged. The explosive is told as well, so both sides know of the link.
            if (otro && (otro->tipo == TPB_BOMBA || otro->tipo == TPB_BOMBA_ACT || otro->tipo == TPB_GRANADA ||
                         otro->tipo == TPB_MINA || otro->tipo == TPB_MINACONTRACARRO)) {
                datosCable.explosivo = otro;
                otro->NotifyEvento(kMsgEnlazado, reinterpret_cast<intptr_t>(bicho));
            }
            break;
        case kMsgDesasocia:
            if (Bicho* e = datosCable.explosivo) {
                datosCable.explosivo = nullptr;
                e->NotifyEvento(kMsgDesenlazado, 0);
            }
            break;
        case kMsgQuita:
            // The explosive is forgotten without a message and so does not go off; the teardown
            // itself waits for the next Update.
            datosCable.explosivo = nullptr;
            quitar = 1;
            break;
        case kMsgAsociando:
            // One holder at a time: a second one is ignored until the first finishes or the wire
            // is tripped, while a repeat from the same one changes nothing.
            if (otro && (!datosCable.asociando || datosCable.asociando == otro)) datosCable.asociando = otro;
            break;
        case kMsgFinAsociar:
            if (otro && datosCable.asociando == otro) datosCable.asociando = nullptr;
            break;
        case kMsgCruzado:
            // Allied or controlled characters pass without tripping the wire.
            if (!otro || otro->IsAliadoOrControlado()) break;
            Dispara(otro);
            quitar = 1;
            break;
        case MSG_IMPACTO: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            DatosOrden d;
            // Get fills the local order record, and any impact that is not a cut leaves the wire
            // standing.
            if (!m || !m->plantilla || m->plantilla->Get(d).tipo != kOrdenCorte) break;
            if (g_Mundo) g_Mundo->AddBichoABorrar(bicho);
            // With no crosser to exclude, a tied explosive is always pulled.
            Dispara(nullptr);
            // A cut wire trips no one.
            QuitaCuerda();
            break;
        }
        case MSG_METIDO:
            // Done at once rather than on the next tick, and without making the owner visible
            // again.
            if (datosCable.tendido) Desmonta(false);
            break;
        default: break;
    }
}

bool ComporTrampaCable::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, datosCable.tendido);
    // Evaluated left to right and stopped at the first failure, so the order of these references
    // is the order in the block.
    if (SerializaRefBicho(grabar, datosCable.explosivo, s) || SerializaRefBicho(grabar, datosCable.asociando, s) ||
        SerializaRefBicho(grabar, datosCable.tendidoPor, s) || SerializaRefClave(grabar, cuerda, s))
        return false;
    s->SerializaUint8(grabar, quitar);
    // The two flags are checked before the stakes are read, so a load with bad values never builds
    // their effects.
    const bool bien = !s->HayError() && (grabar || (datosCable.tendido <= 1 && quitar <= 1)) &&
                      SerializaEfectoTrampa(grabar, piquetas[0], s) && SerializaEfectoTrampa(grabar, piquetas[1], s) &&
                      !s->HayError();
    if (!bien && !grabar) {
        // A wire that cannot come back takes its rope with it and lets its layer go.
        QuitaCuerda();
        if (Bicho* l = datosCable.tendidoPor) l->NotifyEvento(kMsgFinTendido, reinterpret_cast<intptr_t>(bicho));
    }
    return bien;
}
