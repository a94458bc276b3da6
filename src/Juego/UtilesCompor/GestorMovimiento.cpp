// The movement manager: life cycle, the step loop, the orders and their stop, abort, pause and
// resume.
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace gestormov {

constexpr uint32_t kBitsConservados = 0x00ffff00; // bits 8..23 survive an order's start
// The length GetDistanciaA reports when the tool yields no route: a finite number far above
// ordinary distances, so such a place compares as the farthest.
constexpr float kSinCamino = 1e8f;
constexpr float kVelocidadAndando = 3.0f;
constexpr float kVelocidadCorriendo = 5.5f;
constexpr double kPi = 3.14159265358979323846;
constexpr char kEtiqueta[4] = {'G', 'M', 'O', 'V'};
// The approach kind of a passage walked by order 7.
constexpr int32_t kAproximacionPaso = 2;
// Owners that make no footstep noise: down, 0x200 of the state flags, invisible.
constexpr uint32_t kEstadoSinPasos = 0x20 | 0x200;
constexpr uint32_t kEstado2SinPasos = 0x2;
// Angles are unsigned 32-bit fractions of a full turn, so 0x40000000 is 90 degrees and sums wrap
// around without any correction.
constexpr uint32_t kMedioGiro = 0x80000000u;
// 35 / 360 * 4294967296 = 417566264.9, cut to a whole number.
constexpr uint32_t kLimiteVentana = 417566264; // 35 degrees
// Each saved passage is at least its 4-byte length.
constexpr int32_t kMaxPasosRuta = 1024;

// A tool out of the live table and freed; one that never got a slot (a load that stopped short)
// is freed all the same.
void LiberaPathTool(PathTool*& p) {
    // Destruye gets the address of the pointer and has to null it when it frees the tool; the
    // delete then does nothing. A pointer it leaves set is freed here instead.
    PathTool::Destruye(&p);
    delete p;
    p = nullptr;
}

} // namespace gestormov

GestorMovimiento::~GestorMovimiento() {
    LiberaPartes();
    RefSegura::Reset(&objetivo);
}

// The cast goes through Referenciable so that the downcast to Bicho applies the base offset of the
// class layout. An empty reference gives null.
Bicho* GestorMovimiento::ObjetivoDe(const GestorMovimiento& g) {
    return static_cast<Bicho*>(static_cast<Referenciable*>(g.objetivo.objetivo));
}

// Builds the parts the manager owns: a path tool, and a patrol when the node describes one.
// Returns 0, 1 or the patrol loader's own error code; a null node means no patrol. The parts must
// be freed before Reset, which nulls their pointers without freeing anything.
int GestorMovimiento::Init(NodoMsb* nodo) {
    // A second Init gives back the parts of the first.
    LiberaPartes();
    Reset();
    if (PathTool::Crea(&pathTool) || !pathTool) return 1;
    if (pathTool->Init()) {
        PathTool::Destruye(&pathTool);
        return 1;
    }
    const NodoMsb* p = nodo ? nodo->FindTag("PATRULLAJE") : nullptr;
    // A PATRULLAJE node holding NO_EXISTE counts as no patrol, the same as a node that is absent.
    if (p && !p->FindTag("NO_EXISTE")) {
        patrulla = new (std::nothrow) MovimientoPatrullaje;
        // A failed allocation is turned into error 1, so it shares the cleanup below with a failed
        // load; that cleanup frees the path tool as well.
        const int r = patrulla ? patrulla->Load(p) : 1;
        if (r) {
            LiberaPartes();
            return r;
        }
    }
    pasosRuta.clear();
    // Set last: Ordena ignores requests and Serializa writes a single byte while this is 0, so a
    // half-built manager is not used as a full one.
    listo = 1;
    return 0;
}

// Hands the owner on to the path tool, the patrol and the planner. When the tool refuses it, the
// result is 1 with the owner already stored but the patrol and the planner not yet bound.
int GestorMovimiento::SetBicho(Bicho* b) {
    bicho = b;
    if (pathTool && pathTool->SetBicho(b)) return 1;
    if (patrulla) {
        patrulla->SetDueno(b);
        patrulla->SetGestor(this);
    }
    const int r = aproximador.Init(b);
    // The tool is given after Init because Init clears every field of the planner, the tool
    // pointer included.
    if (!r) aproximador.SetPathTool(pathTool);
    return r;
}

int GestorMovimiento::SetDisparador(Disparador* d) {
    disparador = d;
    return 0;
}

// Breaks the tie with the owner but keeps the tool and the patrol allocated, so a later SetBicho
// can bind them again. Without an owner it does nothing.
void GestorMovimiento::ClearBicho() {
    if (!bicho) return;
    if (patrulla) {
        patrulla->ClearA();
        patrulla->ClearB();
    }
    if (pathTool) pathTool->ConsumeListo();
    aproximador.Desactiva();
    bicho = nullptr;
}

// Puts the fields at their starting values and frees nothing: the tool, patrol and noise pointers
// are simply dropped. Whatever they own must have been given back before the call, as Init and
// Serializa do with LiberaPartes.
void GestorMovimiento::Reset() {
    bicho = nullptr;
    pathTool = nullptr;
    patrulla = nullptr;
    disparador = nullptr;
    ruidoPasos = nullptr;
    estado = 0;
    tipoOrden = 0;
    radioRuido = 0;
    opcionesRuta = 0;
    RefSegura::Reset(&objetivo);
    objetoEstado = nullptr;
    posicion = nullptr;
    tipoMovimiento = flagsMovimiento = modoGiro = 0;
    destino = PosMundo{};
    angulo = 0;
    velocidad = 0;
    estadoLogico = 0;
    corriendo = opcionCamino = 0;
    modoAproximacion = 0;
    sectorReservado = nullptr;
    datoReservado = contador = 0;
    animSecuencia = -1;
    aproximador.Desactiva();
    listo = reservado = silencioso = 0;
}

void GestorMovimiento::LiberaPartes() {
    if (patrulla) {
        patrulla->Release();
        delete patrulla;
        patrulla = nullptr;
    }
    if (pathTool) gestormov::LiberaPathTool(pathTool);
    // The planner only borrows the tool, so its pointer is cleared together with the tool it
    // pointed to.
    aproximador.SetPathTool(nullptr);
    // The check comes after the tool and the patrol are freed, so an Init or a load that stopped
    // before listo was set still gives them back.
    if (!listo) return;
    pasosRuta.clear();
    listo = 0;
}

void GestorMovimiento::Release() {
    // The noise would outlive its owner in the world's list.
    QuitaRuidoPasos();
    LiberaPartes();
    RefSegura::Reset(&objetivo);
    // LiberaPartes leaves the list alone when the manager was not set up, so it is emptied here in
    // either case.
    pasosRuta.clear();
    aproximador.Release();
}

// The tick runs from the path tool to the planner that walks through it, then to the steps of the
// current order and the patrol that issues orders. The footstep noise comes last, so it follows
// the step and position this tick ended with.
void GestorMovimiento::Update() {
    if (pathTool) pathTool->Actualiza();
    aproximador.Update();
    if (estado & kEnCurso) EjecutaPasos();
    if (patrulla && patrulla->estado != MovimientoPatrullaje::TERMINADA) patrulla->Step();
    ActualizaRuidoPasos();
    // The dummy's bias is how far the owner is turned from looking straight against the window's
    // angle. With the window at 0 and the owner at 0x80000000 the sum wraps to 0; with the owner
    // at 0x90000000 it is 0x10000000. GirarHaciaPos adds it to the dummy's own angle.
    if (bicho && bicho->ventana && bicho->dummy)
        bicho->dummy->sesgo = gestormov::kMedioGiro + bicho->angulo - bicho->ventana->angulo;
}

// Gives -1 when the owner's situation rules out a noise, 0 when its motor type has no noise key,
// and otherwise the radius for the key. The key is written only in that last case, so the caller
// must not use it unless the radius is positive.
float GestorMovimiento::RadioRuidoPasos(int32_t* clave) const {
    const Bicho* b = bicho;
    if (!b || b->bando != BANDO_ALIADO || !corriendo || silencioso || b->dentroDe) return -1.0f;
    if ((b->flagsEstado & gestormov::kEstadoSinPasos) || (b->flagsEstado2 & gestormov::kEstado2SinPasos)) return -1.0f;
    // The step table says which steps move the owner, so an order that is running but waiting or
    // turning in place makes no footsteps.
    if (!PasosMovimiento::GetPaso(GetPasoActual()).moviendo) return -1.0f;
    if (b->motor && b->motor->IsEstadoFlag3(ArgsMotor{})) return -1.0f;
    switch (b->tipoMotor) {
        case 1:
        case 27: *clave = GetRuidoAndarRapido(b); break;
        case 5: *clave = GetRuidoNadarRapido(b); break;
        case 11: *clave = GetRuidoAgachado(b); break;
        default: return 0.0f;
    }
    return ::GetRadioRuido(*clave);
}

// Keeps one continuous noise in step with the owner. It is replaced when the radius differs from
// the stored one; in other ticks the live noise only has its position and polygon refreshed.
void GestorMovimiento::ActualizaRuidoPasos() {
    int32_t clave = 0;
    const float r = RadioRuidoPasos(&clave);
    if (r != radioRuido) {
        // Removing the old noise also sets radioRuido to -1, so the new radius has to be stored
        // after this call. Stored before, it would be lost and the noise raised afresh on the next
        // tick.
        QuitaRuidoPasos();
        radioRuido = r;
        if (r > 0.0f) {
            ruidoPasos = AddRuidoContinuo(clave, bicho->pos, bicho->poligono, bicho);
            // A noise that could not be raised is tried again on the next tick.
            if (!ruidoPasos) radioRuido = -1.0f;
        }
    }
    if (ruidoPasos) {
        ruidoPasos->x = bicho->pos[0];
        ruidoPasos->y = bicho->pos[1];
        ruidoPasos->z = bicho->pos[2];
        ruidoPasos->poligono = bicho->poligono;
    }
}

// Can be called with no noise raised. The radius goes to -1, which differs from any positive
// radius, so the next audible tick raises a new noise.
void GestorMovimiento::QuitaRuidoPasos() {
    if (ruidoPasos) QuitaRuidoContinuo(ruidoPasos);
    ruidoPasos = nullptr;
    radioRuido = -1.0f;
}

// ---- the saved block ----

int GestorMovimiento::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from an empty manager. The pointers are null from here on, so the parts
    // created further down do not overwrite live ones.
    if (!grabar) {
        LiberaPartes();
        Reset();
        pasosRuta.clear();
    }
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) {
        listo = 0;
        return 1;
    }
    if (!grabar) listo = listo ? 1 : 0;
    // A manager that is not set up is saved as this single byte, without tags or fields.
    if (!listo) return 0;
    // A failure still reaches the closing tag; the stream reads nothing more after its own.
    bool fallo = false;
    // Notes the failure and, on a load, marks the stream with the reason. An error already marked
    // is kept, so the first cause is the one reported.
    auto marca = [&](const char* motivo) {
        if (!grabar && !s->HayError()) s->MarcaError(motivo);
        fallo = true;
    };
    char etiqueta[4];
    std::copy(gestormov::kEtiqueta, gestormov::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    if (SerializaRefBicho(grabar, bicho, s)) fallo = true;
    int32_t n = int32_t(pasosRuta.size());
    if (!fallo && !SerializaCuenta(grabar, s, n, 4, gestormov::kMaxPasosRuta))
        marca("saved movement passage count does not fit");
    // The same loop serves both directions: saving writes each stored passage, while loading fills
    // a null pointer and appends it. It stops at the first passage that fails.
    for (int32_t i = 0; !fallo && i < n; i++) {
        Bicho* b = grabar ? pasosRuta[size_t(i)] : nullptr;
        if (SerializaRefBicho(grabar, b, s))
            fallo = true;
        else if (!grabar)
            pasosRuta.push_back(b);
    }
    if (!fallo) {
        // The calls from here on are the saved format. Reading and writing share them, so a change
        // of order or type makes existing saves unreadable.
        s->SerializaUint32(grabar, estado);
        s->SerializaInt32(grabar, tipoOrden);
        s->SerializaFloat(grabar, radioRuido);
        s->SerializaInt32(grabar, opcionesRuta);
        s->SerializaUint8(grabar, reservado);
        if (s->HayError()) fallo = true;
    }
    if (!fallo && !grabar) {
        int32_t largo = 0;
        // The order kind and step index select an entry of the step tables, so both are checked
        // before a loaded order can run. With a table of 4 steps, indices 0 to 3 pass and 4 is
        // refused.
        if (!PasosMovimiento::GetTabla(tipoOrden, &largo))
            marca("saved movement order kind out of range");
        else if (GetIndicePaso() >= largo)
            marca("saved movement step past its table");
    }
    // The world's name list is its position bank: every entry is a map position.
    EntradaNombre* entrada = posicion;
    if (!fallo && (SerializaRefSeguraBicho(grabar, objetivo, s) || SerializaRefBicho(grabar, objetoEstado, s) ||
                   SerializaRefNombreListaW(grabar, entrada, s)))
        fallo = true;
    // The reference was read as a plain name entry, and the cast back is valid because the list
    // holds positions alone, as said above.
    if (!grabar) posicion = static_cast<Transfer*>(entrada);
    // The position the owner held is its own again: the bank names its holder.
    if (!grabar && !fallo && posicion && bicho && !bicho->GetTransfer() &&
        std::strncmp(posicion->GetNombreOcupante(), bicho->GetNombreToken(), 31) == 0)
        bicho->transfer = posicion;
    if (!fallo) {
        s->SerializaInt32(grabar, tipoMovimiento);
        s->SerializaInt32(grabar, flagsMovimiento);
        s->SerializaInt32(grabar, modoGiro);
        if (SerializaPosMundo(grabar, destino, s)) fallo = true;
        s->SerializaUint32(grabar, angulo);
        s->SerializaFloat(grabar, velocidad);
        s->SerializaInt32(grabar, estadoLogico);
        s->SerializaUint8(grabar, corriendo);
        s->SerializaUint8(grabar, opcionCamino);
        s->SerializaInt32(grabar, modoAproximacion);
        if (SerializaRefSector(grabar, sectorReservado, s)) fallo = true;
        s->SerializaInt32(grabar, datoReservado);
        s->SerializaInt32(grabar, contador);
        s->SerializaInt32(grabar, animSecuencia);
        if (s->HayError()) fallo = true;
    }
    // The path tool and the patrol record behind presence words written as 1.
    if (!fallo) {
        uint32_t hay = pathTool ? 1u : 0u;
        s->SerializaUint32(grabar, hay);
        if (s->HayError())
            fallo = true;
        else if (!grabar && hay > 1)
            marca("saved path tool presence word is not 0 or 1");
        else if (hay) {
            // Only a load allocates; a save writes the tool that exists. The new tool is stored in
            // the member before it is read, so a failure later in the block still frees it through
            // LiberaPartes.
            if (!grabar && !(pathTool = new (std::nothrow) PathTool))
                marca("no memory for a saved path tool");
            else if (pathTool->Serializa(grabar, s))
                fallo = true;
            else if (!grabar && pathTool->GetIndice() < 0)
                marca("saved path tool is not set up");
        }
    }
    if (!fallo) {
        uint32_t hay = patrulla ? 1u : 0u;
        s->SerializaUint32(grabar, hay);
        if (s->HayError())
            fallo = true;
        else if (!grabar && hay > 1)
            marca("saved patrol presence word is not 0 or 1");
        else if (hay) {
            if (!grabar && !(patrulla = new (std::nothrow) MovimientoPatrullaje))
                marca("no memory for a saved patrol record");
            else if (patrulla->Serializa(grabar, s))
                fallo = true;
        }
    }
    // The noise is saved as an index into the world, not by its contents, so a load has to find
    // the noise already in the world's list.
    if (!fallo && SerializaIndiceMundo(grabar, ruidoPasos, s)) fallo = true;
    // A patrol just created by the load does not know its manager yet, and it needs one to issue
    // its orders.
    if (patrulla) patrulla->SetGestor(this);
    if (!grabar) aproximador.Reset();
    // The planner saves its tool by slot and compares it with the one passed here, so the path
    // tool must have been read before the planner.
    if (!fallo && aproximador.Serializa(grabar, s, pathTool)) fallo = true;
    aproximador.PostLoad(grabar);
    // An inactive planner is given the owner and tool as SetBicho gives them.
    if (!grabar && !fallo && !aproximador.activo) {
        aproximador.dueno = bicho;
        aproximador.SetPathTool(pathTool);
    }
    if (!fallo) s->SerializaUint8(grabar, silencioso);
    // A load may have written over the buffer with the opening tag it read, so the tag is copied
    // again before the closing one.
    std::copy(gestormov::kEtiqueta, gestormov::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    if (s->HayError()) fallo = true;
    if (!fallo) return 0;
    // Some helpers report a failure only through their result. Marking the stream here makes a
    // failed load visible to whatever reads from the stream next.
    if (!grabar && !s->HayError()) s->MarcaError("saved movement manager does not load");
    // On a failure either way the manager gives back its parts and is no longer set up.
    LiberaPartes();
    pasosRuta.clear();
    listo = 0;
    return 1;
}

// ---- the step loop ----

uint32_t GestorMovimiento::EjecutaPasos() {
    // Runs steps until one needs another tick or the order ends. The result is kept apart in
    // registro and joined to estado after the loop, because the loop itself is driven by kEnCurso.
    uint32_t registro = 0;
    while (estado & kEnCurso) {
        // The flag is lowered before each step and raised again by what the step brings about.
        // PASO_SIGUIENTE raises it, and so does a step that starts another order through
        // IniciaOrden, so that order's first step runs in this same call.
        estado &= ~kEnCurso;
        const EntradaPaso& p = PasosMovimiento::GetPaso(GetPasoActual());
        switch (p.funcion(*this)) {
            // Leaves the loop but puts kEnCurso back at the end, so the next Update calls the same
            // step again. For example, step 0 answering PASO_SIGUIENTE and step 1 answering
            // PASO_SIGUE leaves index 1 in progress.
            case PASO_SIGUE: registro = kEnCurso; break;
            case PASO_HECHO: registro = kHecho; break;
            case PASO_FALLA: registro = kFallido; break;
            case PASO_SIGUIENTE: {
                // Past the table's end the step read is Nula, which fails.
                const uint32_t i = (estado & kMascaraPaso) + 1;
                estado = (estado & ~kMascaraPaso) | (i & kMascaraPaso) | kEnCurso;
                // An index too large for its bits would be masked to 0 and the order would start
                // over without end. It finishes as failed instead.
                if (i > kMascaraPaso) estado = (estado & ~kEnCurso) | kFallido;
                break;
            }
            default: registro = kEsperando; break;
        }
    }
    estado |= registro;
    return estado;
}

int32_t GestorMovimiento::GetPasoActual() const { return PasosMovimiento::PasoEn(tipoOrden, GetIndicePaso()); }

// Only selects the order: the step index and the result flags of the previous one are dropped
// while bits 8 to 23 stay. No step runs until EjecutaPasos is called, so the order's fields must
// be filled in by then.
void GestorMovimiento::IniciaOrden(int32_t tipo) {
    tipoOrden = tipo;
    estado = (estado & gestormov::kBitsConservados) | kEnCurso;
}

// The owner's animation is reset only when the flag marks it as the manager's own; one started
// elsewhere is left playing.
void GestorMovimiento::ResetAnimacionPropia() {
    if (!(estado & kAnimacionPropia)) return;
    if (bicho) bicho->ResetAnimacion();
    estado &= ~kAnimacionPropia;
}

void GestorMovimiento::OlvidaObjetoEnUso() {
    if (bicho) bicho->ClearObjetoEnUso();
}

// Clears what the previous order left on the owner and empties the passage list. An order that
// fills that list must do so after this call, as SeguirRuta does.
void GestorMovimiento::PreparaOrden() {
    ResetAnimacionPropia();
    OlvidaObjetoEnUso();
    pasosRuta.clear();
}

// Switches order without running it and without touching destination, speed or target, so the new
// order works with the fields already stored. A caller outside the step loop sees it start on the
// next Update.
void GestorMovimiento::CambiaAOrden(int32_t tipo) {
    PreparaOrden();
    IniciaOrden(tipo);
}

// Turns the state after the first steps into 0 or 1. An order still running, waiting or already
// done counts as accepted; 1 means it failed at once.
int GestorMovimiento::ResultadoInicio() const { return (estado & kFallido) && !(estado & (kEnCurso | kHecho)) ? 1 : 0; }

// Stores the fields the walking orders share. The angle, the target and the approach kind are not
// among them, so an order that uses those sets them itself.
void GestorMovimiento::GuardaDestino(const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion,
                                     int32_t tipoMov, int32_t flagsMov) {
    destino = p;
    velocidad = vel;
    corriendo = corre;
    estadoLogico = est;
    opcionCamino = opcion;
    tipoMovimiento = tipoMov;
    flagsMovimiento = flagsMov;
}

// ---- orders ----

int GestorMovimiento::IrAPosConOrden(int32_t orden, const PosMundo& p, float vel, uint8_t corre, int32_t est,
                                     uint8_t opcion, int32_t tipoMov, int32_t flagsMov) {
    // The pattern of the orders in this section: clean up, store the fields, select the order,
    // then run its first steps at once. The steps read the stored fields, and running them here
    // lets an order that cannot start answer 1 immediately.
    PreparaOrden();
    GuardaDestino(p, vel, corre, est, opcion, tipoMov, flagsMov);
    IniciaOrden(orden);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::GoToPos(const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion, int32_t tipoMov,
                              int32_t flagsMov) {
    return IrAPosConOrden(ORDEN_IR_A_POS, p, vel, corre, est, opcion, tipoMov, flagsMov);
}

int GestorMovimiento::GoToPosYGirar(const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion,
                                    int32_t tipoMov, int32_t flagsMov) {
    return IrAPosConOrden(ORDEN_IR_A_POS_Y_GIRAR, p, vel, corre, est, opcion, tipoMov, flagsMov);
}

int GestorMovimiento::GoToPosYEncarar(const PosMundo& p, uint32_t a, float vel, uint8_t corre, int32_t est,
                                      uint8_t opcion, int32_t tipoMov, int32_t flagsMov) {
    PreparaOrden();
    GuardaDestino(p, vel, corre, est, opcion, tipoMov, flagsMov);
    angulo = a;
    IniciaOrden(ORDEN_IR_Y_ENCARAR);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::GoToPosSaliendoDelAgua(const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion,
                                             int32_t tipoMov, int32_t flagsMov) {
    return IrAPosConOrden(ORDEN_SALIR_DEL_AGUA, p, vel, corre, est, opcion, tipoMov, flagsMov);
}

int GestorMovimiento::GoToPosEntrandoEnAgua(const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion,
                                            int32_t tipoMov, int32_t flagsMov) {
    return IrAPosConOrden(ORDEN_ENTRAR_EN_AGUA, p, vel, corre, est, opcion, tipoMov, flagsMov);
}

int GestorMovimiento::SeguirRuta(Bicho* paso, float vel, uint8_t corre, int32_t est, uint8_t opcion, int32_t tipoMov,
                                 int32_t flagsMov) {
    PreparaOrden();
    // The route starts with this one passage; AddWaypoint appends the following ones while the
    // order runs.
    pasosRuta.push_back(paso);
    // Passing destino back to itself keeps the earlier destination, since the passages define this
    // walk.
    GuardaDestino(destino, vel, corre, est, opcion, tipoMov, flagsMov);
    modoAproximacion = gestormov::kAproximacionPaso;
    IniciaOrden(ORDEN_SEGUIR_RUTA);
    EjecutaPasos();
    return ResultadoInicio();
}

// Takes destination, heading, posture and associated entity from the position. A null position
// only clears the pointer; the other fields keep their previous values.
void GestorMovimiento::GuardaPosicion(Transfer* p) {
    posicion = p;
    if (!p) return;
    destino = p->GetPosicion();
    angulo = p->GetAngulo();
    estadoLogico = p->GetEstadoLogico();
    objetoEstado = p->GetAsociado();
    if (Bicho* a = p->GetAsociado()) angulo = LimitaAEspaldas(angulo, a->angulo);
}

// Returns the first position in the bank tied to the entity, or null. The check for a null entity
// matters: without it, a position with no associated entity would match.
Transfer* GestorMovimiento::FindPosicionDe(const Bicho* b) {
    const BancoPosiciones* banco =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
    if (!b || !banco) return nullptr;
    for (int32_t i = 0; i < banco->GetNumTransfers(); i++)
        if (Transfer* t = banco->GetTransfer(i); t && t->GetAsociado() == b) return t;
    return nullptr;
}

// Holds a heading within 35 degrees of the direction opposite to frente. With frente at 0 the
// centre is 180 degrees: a heading of 190 stays, while 270 is 90 off and becomes 215 (2147483648 +
// 417566264 = 2565049912).
uint32_t GestorMovimiento::LimitaAEspaldas(uint32_t rumbo, uint32_t frente) {
    const uint32_t centro = frente + gestormov::kMedioGiro;
    // Reading the wrapped difference as signed gives the shorter way round, so a heading across
    // zero needs no special case. A heading equal to frente gives the lowest negative value and
    // ends on the minus side, at 145 degrees when frente is 0.
    int64_t d = int32_t(rumbo - centro);
    d = std::clamp<int64_t>(d, -int64_t(gestormov::kLimiteVentana), int64_t(gestormov::kLimiteVentana));
    return centro + uint32_t(int32_t(d));
}

// Speed, running and movement options stay as the last order left them, because GuardaPosicion
// sets none of these.
int GestorMovimiento::IrAPosicion(int32_t orden, Transfer* p) {
    PreparaOrden();
    GuardaPosicion(p);
    IniciaOrden(orden);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::GoToObjeto(Transfer* p, float vel, uint8_t corre, int32_t est, int32_t tipoMov,
                                 int32_t flagsMov) {
    velocidad = vel;
    corriendo = corre;
    tipoMovimiento = tipoMov;
    flagsMovimiento = flagsMov;
    opcionCamino = 0;
    const PosMundo* q = p ? &p->GetPosicion() : nullptr;
    // The comparison is exact on purpose of skipping the walk: only an owner standing on the very
    // point and on the same polygon uses the position straight away. The slightest offset makes it
    // walk.
    const bool encima = q && bicho && bicho->pos[0] == q->x && bicho->pos[1] == q->y && bicho->pos[2] == q->z &&
                        bicho->poligono == q->poligono;
    PreparaOrden();
    GuardaPosicion(p);
    // The posture to walk in; the position's own is asked for on arrival.
    estadoLogico = est;
    IniciaOrden(encima ? ORDEN_USAR_POSICION : ORDEN_IR_A_POSICION);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::UsarObjeto(Transfer* p) { return IrAPosicion(ORDEN_USAR_POSICION, p); }

int GestorMovimiento::UsarObjetoB(Transfer* p) { return IrAPosicion(ORDEN_USAR_POSICION_YA, p); }

// Answers 1 only when the current order has failed. With another order active, or a null passage,
// nothing is added and the result is still 0, so 0 does not prove the passage was taken.
int GestorMovimiento::AddWaypoint(Bicho* paso) {
    if (GetEstado() == FALLIDO) return 1;
    // Not while the first passage is being taken off the list.
    if (tipoOrden == ORDEN_SEGUIR_RUTA && paso && GetPasoActual() != P_PASA_PRIMER_TR) pasosRuta.push_back(paso);
    return 0;
}

int GestorMovimiento::SeguirBicho(Bicho* t, int32_t tipoMov, int32_t flagsMov) {
    PreparaOrden();
    RefSegura::Set(&objetivo, t);
    const PosMundo p = t ? PosMundo{t->pos[0], t->pos[1], t->pos[2], t->poligono} : PosMundo{};
    // The stored speed is passed back unchanged, so following uses the speed of an earlier order.
    // The destination is a snapshot of where the target stands now, or an empty position without a
    // target.
    GuardaDestino(p, velocidad, 0, 0, 1, tipoMov, flagsMov);
    contador = 0;
    IniciaOrden(ORDEN_SEGUIR_BICHO);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::GoToBicho(Bicho* t, float vel, uint8_t corre, int32_t est, int32_t aproximacion, int32_t tipoMov,
                                int32_t flagsMov) {
    PreparaOrden();
    RefSegura::Set(&objetivo, t);
    GuardaDestino(destino, vel, corre, est, 1, tipoMov, flagsMov);
    modoAproximacion = aproximacion;
    IniciaOrden(ORDEN_IR_A_BICHO);
    EjecutaPasos();
    return ResultadoInicio();
}

// Returns the raw state word after the first steps, not 0 or 1; callers that need an accepted or
// refused answer take it from ResultadoInicio.
uint32_t GestorMovimiento::OrdenGiro(int32_t tipo, uint32_t a, int32_t modo) {
    PreparaOrden();
    angulo = a;
    modoGiro = modo;
    IniciaOrden(tipo);
    return EjecutaPasos();
}

uint32_t GestorMovimiento::GirarA(uint32_t a, int32_t modo) { return OrdenGiro(ORDEN_GIRAR, a, modo); }

// Goes through Ordena, so these turns are recorded as the last request and are ignored without an
// owner. GirarA skips both and starts the order directly.
int GestorMovimiento::Gira(int32_t tipo, uint32_t a) {
    OrdenMovimiento o;
    o.tipo = tipo;
    o.angulo = a;
    return Ordena(o);
}

uint32_t GestorMovimiento::GirarDelta(uint32_t a) {
    Gira(GIRA_DELTA, a);
    return estado;
}

void GestorMovimiento::GirarRelativo(uint32_t a) { Gira(GIRA_RELATIVO, a); }

void GestorMovimiento::GirarB(uint32_t a) { Gira(GIRA_B, a); }

uint32_t GestorMovimiento::GirarHaciaPos(const float punto[3], int32_t modo) {
    // Without a point the owner turns to the angle it already has, which leaves it as it is.
    uint32_t a = bicho ? bicho->angulo : 0;
    if (bicho && punto) {
        // At a window the point is seen from the dummy leaning out, whose facing is its own.
        const float* desde = bicho->pos;
        uint32_t ajuste = 0;
        if (bicho->ventana && bicho->dummy) {
            desde = bicho->dummy->pos;
            // The difference between the owner's angle and where the dummy looks. With the owner
            // at 0x80000000 and the dummy looking at 0x70000000 it is 0x10000000, so a point
            // straight ahead of the dummy gives 0x80000000 and no turn.
            ajuste = bicho->angulo - (bicho->dummy->angulo + bicho->dummy->sesgo);
        }
        const double r = std::atan2(double(punto[1] - desde[1]), double(punto[0] - desde[0]));
        // Radians become a 32-bit angle. Adding a full turn before fmod makes negative results
        // positive: straight down the y axis is -0.25 of a turn and gives 3221225472, or
        // 0xC0000000. The step through int64 holds values that do not fit a signed 32-bit integer.
        a = uint32_t(int64_t(std::fmod(r / (2.0 * gestormov::kPi) * 4294967296.0 + 4294967296.0, 4294967296.0))) +
            ajuste;
    }
    return OrdenGiro(ORDEN_GIRAR, a, modo);
}

// Returns the state word. This order kind is the one IsInterrumpible protects while it runs; the
// one CambiarPosturaB starts is not.
uint32_t GestorMovimiento::CambiarPostura(int32_t est, Bicho* objeto) {
    PreparaOrden();
    estadoLogico = est;
    objetoEstado = objeto;
    IniciaOrden(ORDEN_POSTURA);
    return EjecutaPasos();
}

uint32_t GestorMovimiento::CambiarPosturaB(int32_t est, Bicho* objeto) {
    PreparaOrden();
    estadoLogico = est;
    objetoEstado = objeto;
    IniciaOrden(ORDEN_POSTURA_YA);
    return EjecutaPasos();
}

int GestorMovimiento::Esperar(int32_t ticks) {
    PreparaOrden();
    contador = ticks;
    IniciaOrden(ORDEN_ESPERAR);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::Sumergirse() {
    PreparaOrden();
    IniciaOrden(ORDEN_SUMERGIRSE);
    EjecutaPasos();
    return ResultadoInicio();
}

int GestorMovimiento::Emerger() {
    PreparaOrden();
    IniciaOrden(ORDEN_EMERGER);
    EjecutaPasos();
    return ResultadoInicio();
}

// Translates a request record into the matching call. The record is kept in ultima even when it is
// then ignored or refused.
int GestorMovimiento::Ordena(const OrdenMovimiento& o) {
    ultima = o;
    // Without setup or owner the request is dropped, yet the answer is 0, the same as for an
    // accepted order.
    if (!listo || !bicho) return 0;
    // A positive speed in the request wins; otherwise it follows the running flag. A speed of 0
    // with corriendo set gives 5.5, and without it 3.0.
    const float vel = o.velocidad > 0 ? o.velocidad
                      : o.corriendo   ? gestormov::kVelocidadCorriendo
                                      : gestormov::kVelocidadAndando;
    switch (o.tipo) {
        case GO_POS: return GoToPos(o.destino, vel, o.corriendo, o.postura, 0, o.modo, int32_t(o.mascara));
        // Unlike GO_POS, this kind passes path option 1 and posture 0, so a posture in the request
        // has no effect here.
        case GO_POS_DIRECTO:
            if (o.encara)
                return GoToPosYEncarar(o.destino, o.angulo, vel, o.corriendo, 0, 1, o.modo, int32_t(o.mascara));
            return GoToPos(o.destino, vel, o.corriendo, 0, 1, o.modo, int32_t(o.mascara));
        case GIRA_POS: {
            const float p[3] = {o.destino.x, o.destino.y, o.destino.z};
            GirarHaciaPos(p);
            return ResultadoInicio();
        }
        case GIRA_ANGULO: GirarA(o.angulo); return ResultadoInicio();
        // The request holds an offset, made absolute here by a sum that wraps: facing 0xC0000000
        // (270 degrees) with an offset of 0x80000000 gives 0x40000000 (90 degrees). The next two
        // cases do the same and differ in the order they start.
        case GIRA_DELTA: OrdenGiro(ORDEN_GIRAR, bicho->angulo + o.angulo, 0); return ResultadoInicio();
        case GIRA_RELATIVO: OrdenGiro(ORDEN_GIRAR_RELATIVO, bicho->angulo + o.angulo, 0); return ResultadoInicio();
        case GIRA_B: OrdenGiro(ORDEN_GIRAR_EN_HABITACULO, bicho->angulo + o.angulo, 0); return ResultadoInicio();
        case CAMBIA_POSTURA: CambiarPostura(o.postura, o.bicho); return ResultadoInicio();
        // Up to a character or an item by the general approach.
        case GO_BICHO:
            if (!o.bicho) return 1;
            return GoToBicho(o.bicho, vel, o.corriendo, o.postura, o.aproximacion, o.modo, int32_t(o.mascara));
        case GO_OBJETO: {
            // An explicit position has priority; without one, the bank is searched for the
            // position tied to the entity, and finding none refuses the request.
            Transfer* t = o.posicion ? o.posicion : FindPosicionDe(o.bicho);
            if (!t) return 1;
            return GoToObjeto(t, vel, o.corriendo, o.postura, o.modo, int32_t(o.mascara));
        }
        case GO_BICHO_B:
            if (!o.bicho) return 1;
            // The speed worked out above is not used: SeguirBicho keeps the one already stored.
            return SeguirBicho(o.bicho, o.modo, int32_t(o.mascara));
        case GO_RUTA:
            if (!o.bicho) return 1;
            return SeguirRuta(o.bicho, vel, o.corriendo, o.postura, 0, o.modo, int32_t(o.mascara));
        default: return 0;
    }
}

// ---- stopping and interrupting ----

void GestorMovimiento::Stop() {
    if (estado & kPatrullando) {
        // Lowered before Suspende, so a call that comes back into the manager while the patrol
        // suspends takes the path for plain orders. It stays down here, so a second Stop acts on
        // the order itself.
        estado &= ~kPatrullando;
        if (patrulla) patrulla->Suspende();
        return;
    }
    const int32_t e = GetEstado();
    // Running and paused orders get their step's stop handler first, while the step index still
    // names the step to wind up; starting ORDEN_STOP discards that index.
    if (e == EN_CURSO || e == PARADO) PasosMovimiento::HandlerStop(*this);
    PreparaOrden();
    IniciaOrden(ORDEN_STOP);
    EjecutaPasos();
}

void GestorMovimiento::StopConPatrulla() {
    if (!(estado & kPatrullando)) {
        Stop();
        return;
    }
    estado &= ~kPatrullando;
    if (patrulla) patrulla->Suspende();
    // Unlike Stop, the flag is raised again, so a later Reanuda picks the patrol up where it was
    // suspended.
    estado |= kPatrullando;
}

void GestorMovimiento::AbortaOrden() {
    PasosMovimiento::HandlerAborta(*this);
    // Runs whatever the handler left in progress. If it left kEnCurso down, the loop does not
    // start and the state stays as it is.
    EjecutaPasos();
}

void GestorMovimiento::Pausa() {
    if (estado & kPatrullando) {
        estado &= ~kPatrullando;
        if (patrulla) patrulla->Suspende();
        estado |= kPatrullando;
        return;
    }
    const int32_t e = GetEstado();
    if (e == EN_CURSO || e == PARADO) PasosMovimiento::HandlerPausa(*this);
    // With the flag down and no result flag set, GetEstado answers PARADO, the state Reanuda looks
    // for. An order that had already finished keeps its result.
    estado &= ~kEnCurso;
}

void GestorMovimiento::Reanuda() {
    if (estado & kPatrullando) {
        ReanudaPatrulla();
        return;
    }
    // Only a paused order goes on. One that is running, finished, failed or waiting is left alone,
    // so repeated calls do no harm to it.
    if (estado & (kEnCurso | kHecho | kFallido | kEsperando)) return;
    PasosMovimiento::HandlerReanuda(*this);
    // No step runs here; the next Update continues from the step index the pause kept.
    estado |= kEnCurso;
}

// ---- the patrol ----

int GestorMovimiento::IniciaPatrulla() {
    if (!TienePatrulla()) return 1;
    // The patrol starts from the bank's default cursor, which is the difference from
    // ReanudaPatrulla. The flag is down during Reanuda for the reason given there.
    patrulla->banco->GetCursorDefecto(patrulla->cursor);
    estado &= ~kPatrullando;
    patrulla->Reanuda();
    estado |= kPatrullando;
    return 0;
}

// Only moves the cursor back to the default; it neither starts nor stops the patrol.
int GestorMovimiento::ResetPatrulla() {
    if (!TienePatrulla()) return 1;
    patrulla->banco->GetCursorDefecto(patrulla->cursor);
    return 0;
}

int GestorMovimiento::SetRutaPatrulla(Ruta* ruta) { return patrulla ? patrulla->SetRuta(ruta) : 1; }

int GestorMovimiento::SetRutaPatrullaDe(const Bicho* b) { return patrulla ? patrulla->SetRutaDe(b) : 1; }

// Changes the route and leaves the patrol suspended with no return point from the earlier route.
// The patrolling flag stays down afterwards, also when the new route is refused.
int GestorMovimiento::SetPatrullaDestinoYPausa(Ruta* ruta) {
    if (!patrulla) return 1;
    if (estado & kPatrullando) {
        estado &= ~kPatrullando;
        patrulla->Suspende();
    }
    if (patrulla->SetRuta(ruta)) return 1;
    patrulla->puntoRetorno = PosMundo{};
    patrulla->estado = MovimientoPatrullaje::SUSPENDIDA;
    return 0;
}

// Makes an empty patrol for a manager loaded without one; if one exists, it is kept and the answer
// is 0. The unique_ptr frees the record on the early returns, and ownership passes to the member
// only at the end.
int GestorMovimiento::CreaPatrulla() {
    if (patrulla) return 0;
    auto p = std::unique_ptr<MovimientoPatrullaje>(new (std::nothrow) MovimientoPatrullaje);
    if (!p) return 1;
    p->Init();
    p->banco = std::unique_ptr<BancoRutas>(new (std::nothrow) BancoRutas);
    if (!p->banco) return 1;
    // An empty bank read as such: its saved form keeps the mission route its cursor is set on.
    p->banco->Load(nullptr, p->cursor);
    p->cargado = 1;
    p->SetDueno(bicho);
    p->SetGestor(this);
    patrulla = p.release();
    return 0;
}

void GestorMovimiento::ReanudaPatrulla() {
    if (!patrulla) return;
    // The walk back is an order of its own: it must not suspend the patrol again.
    estado &= ~kPatrullando;
    patrulla->Reanuda();
    estado |= kPatrullando;
}

// Answers 1 without a patrol or when the patrol does not take the event. During an active patrol
// the walk restarts at once; otherwise the change waits for the next resume.
int GestorMovimiento::EventoRutaPatrulla(int32_t codigo) {
    if (!patrulla || patrulla->EventoRuta(codigo)) return 1;
    if (estado & kPatrullando) ReanudaPatrulla();
    return 0;
}

void GestorMovimiento::SetParamsPatrulla(int32_t flags, int32_t tipo) {
    if (!patrulla) return;
    patrulla->flagsMovimiento = flags;
    patrulla->tipoMovimiento = tipo;
}

// ---- queries ----

int32_t GestorMovimiento::GetEstado() const {
    // Tested in order of priority, so a running order is reported as such whatever else is set. No
    // flag at all means paused or not yet given an order.
    if (estado & kEnCurso) return EN_CURSO;
    if (estado & kHecho) return HECHO;
    if (estado & kFallido) return FALLIDO;
    if (estado & kEsperando) return ESPERANDO;
    return PARADO;
}

bool GestorMovimiento::IsEsperandoPostura() const {
    const int32_t p = GetPasoActual();
    // The step loop lowers kEnCurso while a step function runs, so this query, like
    // IsEsperandoMotor, answers false when asked from inside a step.
    return GetEstado() == EN_CURSO && (p == P_ESPERA_POSTURA || p == P_ESPERA_POSTURA_SF);
}

bool GestorMovimiento::IsEsperandoMotor() const { return GetEstado() == EN_CURSO && GetPasoActual() == P_ESPERA_MOTOR; }

bool GestorMovimiento::TienePatrulla() const {
    // A record with an empty bank does not count, so after CreaPatrulla the patrol cannot be
    // started until a route is added.
    return patrulla && patrulla->banco && patrulla->banco->GetNumRutas() > 0;
}

bool GestorMovimiento::IsInterrumpible() const {
    return !(estado & kEnCurso) || (tipoOrden != ORDEN_POSTURA && !(estado & kSaliendoFST));
}

float GestorMovimiento::GetDistanciaA(const PosMundo& p, int32_t tipo, uint32_t flags) const {
    if (!pathTool) {
        // Not set up: the straight distance on the floor.
        if (!bicho) return 0.0f;
        const float dx = p.x - bicho->pos[0], dy = p.y - bicho->pos[1];
        return std::sqrt(dx * dx + dy * dy);
    }
    float l = gestormov::kSinCamino;
    const float punto[3] = {p.x, p.y, p.z};
    // The path tool serves as a calculator: a route with a single stretch is set up, its length
    // read and the stretches emptied again. If any stage fails, the length stays at kSinCamino.
    if (pathTool->IniciaRuta(tipo, 0.0f, 1, flags, float(opcionesRuta), 0) == 0) {
        pathTool->AddTramo(p.poligono, punto);
        int32_t indice = 0;
        if (TramoCamino* t = pathTool->GetTramoActual(0, &indice)) l = t->GetLongitud();
    }
    pathTool->VaciaTramos();
    return l;
}

int GestorMovimiento::TestMejorPos(const PosMundo* posiciones, int32_t n, int32_t* indice, float vel, uint8_t corre,
                                   int32_t tipo, uint32_t flags) {
    if (!pathTool || !posiciones || n <= 0) return 1;
    int r = 1;
    if (pathTool->IniciaRuta(tipo, vel, corre, flags, float(opcionesRuta), 0) == 0) {
        // A candidate refused before its entry adds none: the entries are mapped back.
        std::vector<int32_t> candidato;
        for (int32_t i = 0; i < n; i++) {
            const float punto[3] = {posiciones[i].x, posiciones[i].y, posiciones[i].z};
            // The tool may add no entry for a candidate, so each new entry records which position
            // it came from. With three positions and the second refused, candidato is {0, 2}; if
            // the tool chooses entry 1, the answer is position 2.
            pathTool->AddTramo(posiciones[i].poligono, punto);
            while (int32_t(candidato.size()) < pathTool->GetNumTramosRuta()) candidato.push_back(i);
        }
        int32_t elegido = -1;
        if (pathTool->GetTramoActual(0, &elegido) && elegido >= 0 && elegido < int32_t(candidato.size())) {
            if (indice) *indice = candidato[size_t(elegido)];
            r = 0;
        }
    }
    // Emptied on success and failure alike, so the candidates do not stay behind as a route to
    // walk.
    pathTool->VaciaTramos();
    return r;
}

int GestorMovimiento::GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido) {
    // The choice is made with the default walking or running speed; a speed set in the request
    // applies to the walk, through Ordena.
    const float vel = o.corriendo ? gestormov::kVelocidadCorriendo : gestormov::kVelocidadAndando;
    int32_t i = -1;
    if (TestMejorPos(posiciones, n, &i, vel, o.corriendo, o.modo, o.mascara) != 0) return 1;
    OrdenMovimiento orden = o;
    orden.tipo = GO_POS;
    // The index is valid here because TestMejorPos writes one within the list whenever it returns
    // 0.
    orden.destino = posiciones[i];
    if (elegido) *elegido = i;
    return Ordena(orden);
}

int GestorMovimiento::GoToMejorPosLista(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o,
                                        int32_t* elegido) {
    // A list that is too long is refused whole, not cut to the limit.
    if (n <= 0 || n > kMaxMejorPosLista) return 1;
    return GoToMejorPos(posiciones, n, o, elegido);
}

int GestorMovimiento::GoToMejorDeDosPos(const PosMundo& a, const PosMundo& b, const OrdenMovimiento& o,
                                        int32_t* elegido) {
    if (!pathTool) return 1;
    const PosMundo extremos[2] = {a, b};
    int32_t i = -1;
    // One query with both ends replaces a test of each. The index starts at -1 and is checked
    // against 0 and 1, so an answer without a choice is refused.
    if (pathTool->PideCaminoRuta(o.modo, o.mascara, extremos, &i) != 0 || i < 0 || i > 1) return 1;
    OrdenMovimiento orden = o;
    orden.tipo = GO_POS;
    orden.destino = extremos[i];
    if (elegido) *elegido = i;
    // The order's own result is not passed on: 0 means an end was chosen, and GetEstado tells
    // whether the walk started.
    Ordena(orden);
    return 0;
}

float GestorMovimiento::GetDistanciaRuta() const { return pathTool ? pathTool->GetLongitudTramo() : -1.0f; }

namespace {

// Gives null for no entity, no behaviour or a behaviour of another class, so callers need a single
// check.
ComporVentana* VentanaDe(Bicho* b) { return b ? dynamic_cast<ComporVentana*>(b->GetComportamiento()) : nullptr; }

} // namespace

bool GestorMovimiento::PideEstadoLogico(int32_t estadoNuevo, Bicho* objeto) {
    // With no owner or no logical state there is nothing to change, and the request counts as met.
    // False is returned in one case only: the window asked for is already open.
    if (!bicho || !bicho->estadoLogico) return true;
    EstadoLogico& e = *bicho->estadoLogico;
    // An owner already at a window takes this branch and skips the one below. Its own open window
    // therefore does not refuse it when it changes from one window posture to another.
    if (e.IsEnVentana() && e.objetoActual) {
        // Leaving the window for a posture away from it closes it behind.
        const bool fuera = (estadoNuevo >= EL_NORMAL && estadoNuevo <= EL_TUMBADO) ||
                           (estadoNuevo >= EL_AGACHADO && estadoNuevo <= EL_PARAPETADO_DE_PIE);
        ComporVentana* v = VentanaDe(e.objetoActual);
        if (fuera && v && v->IsAbierta()) v->Cierra();
    } else if (objeto && objeto->tipo == TPB_VENTANA &&
               (IsEstadoVentana(estadoNuevo) || estadoNuevo == EL_MEDIA_ALTURA)) {
        // Taking up a window: one already open is someone else's; a closed one is opened.
        if (ComporVentana* v = VentanaDe(objeto)) {
            // Refused before anything is changed, so the owner keeps its present state and the
            // request can be repeated later.
            if (v->IsAbierta()) return false;
            v->Abre();
        }
    }
    // Already in that state with that object: no pending change is set, so the motor is not asked
    // to repeat a posture.
    if (e.actual == estadoNuevo && e.objetoActual == objeto) return true;
    // The logical state is left pending and the motor is asked for the matching posture. Without a
    // motor the change just stays pending.
    e.SetPendiente(estadoNuevo, objeto);
    if (Motor* m = bicho->motor) m->PidePostura(EstadoLogico::GetPostura(estadoNuevo), objeto);
    return true;
}
