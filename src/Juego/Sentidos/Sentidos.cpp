// The perception component: lifecycle, the owner's switches, the per-tick pipeline, the merge into
// the pending queue, the easy-mode wait and the saved block.
#include "Juego/Sentidos/Sentidos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPista.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

// Colour given to the vision while it is blocked; EsperaModoFacil alternates it with the saved
// colour to make the sight blink.
constexpr uint8_t kColorBloqueo[3] = {0, 0, 129};
constexpr int32_t kMaxElementos = 1 << 16;

// Null when there is no world, no map managers or no registry yet, so each caller tests the result
// before using it.
ListasEscenario* Registro() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->listasEscenario.get() : nullptr;
}

// Count, capacity and growth step, then per element the entity (and, for bodies, the handled
// byte). A growth step of 0 is restored as 4 and a capacity below the count as the count.
int SerializaLista(int grabar, Sentidos::ListaVistos& l, bool conValor, StreamGrabacion* s) {
    int32_t n = int32_t(l.elementos.size());
    if (!SerializaCuenta(grabar, s, n, 4, kMaxElementos)) return 1;
    s->SerializaInt32(grabar, l.capacidad);
    s->SerializaInt32(grabar, l.paso);
    if (s->HayError()) return 1;
    // Loading repairs the sizes and makes the elements first, so that the loop below runs over the
    // same number of entries in both directions.
    if (!grabar) {
        if (l.paso <= 0) l.paso = 4;
        if (l.capacidad < n) l.capacidad = n;
        l.elementos.resize(size_t(n));
    }
    for (RefSeguraConValor& e : l.elementos) {
        if (SerializaRefSeguraBicho(grabar, e.ref, s)) return 1;
        if (conValor) {
            // The value travels as one byte and is written back on saving too, so it has to stay
            // within 0..255. MarcaVisto only stores 1.
            uint8_t v = uint8_t(e.valor);
            s->SerializaUint8(grabar, v);
            e.valor = v;
        }
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

void Sentidos::ListaVistos::Add(Bicho* b, uint32_t valor) {
    // The entry is created empty and its reference set in place, inside the vector. capacidad and
    // paso do not steer the growth; they are only carried along for the saved form.
    elementos.emplace_back();
    RefSegura::Set(&elementos.back().ref, b);
    elementos.back().valor = valor;
}

Sentidos::Sentidos() {
    estimuloTick.Clear();
    estimuloReserva.Clear();
}

// Reset runs first because it leaves the entity lists, avisos and modoVista alone; the lists and
// notices are then emptied here. A fresh ListaVistos has capacity 8, and only vistos is changed to
// 6. inicializado is raised last, and Release and Serializa go by it.
void Sentidos::Init() {
    Reset();
    puertasVistas = pistasVistas = esconditesVistos = ListaVistos();
    vistos = ListaVistos();
    vistos.capacidad = 6;
    avisos.clear();
    capacidadAvisos = 6, pasoAvisos = 4;
    pendientes.Clear();
    ruidosDiferidos.clear();
    GestorBase::Init();
    inicializado = 1;
}

void Sentidos::Reset() {
    percibe = 1;
    bicho = nullptr;
    estimuloTick.Clear();
    estimuloReserva.Clear();
    objetivoEspera.Reset();
    cuentaEspera = 0;
    umbral = GetPrioridadEstimulo(EST_NINGUNO);
    sinEspera = 0;
    veActores = 0;
    reservado1 = reservado2 = reservado5 = 0;
    reservado3 = -1;
    reservado4 = 0;
    RefSegura::Reset(&bichoExcluido);
    nuevoEstimulo = nuevoEstimuloTick = releer = 0;
    vistaBloqueada = 0;
    colorGuardado[0] = colorGuardado[1] = colorGuardado[2] = 0;
    opciones = 0;
    usaVista = usaOido = usaAvisos = 1;
    puedeInvestigar = 1;
    // Starting as gathered makes the first Update clear the tick stimulus and the seen lists
    // before anything is collected.
    recogido = 1;
    pendientes.Clear();
    ruidosDiferidos.clear();
    bloqueoDiferidos = 0;
    for (EstadoTipo& e : estimulos) e.habilitado = 1;
    cuentasActivas = 0;
}

// May be called repeatedly, also from the destructor: the flag lets GestorBase::Release run once
// per Init, while the stimuli, queue and references below are cleared on every call.
void Sentidos::Release() {
    if (inicializado) {
        puertasVistas.Vacia(), pistasVistas.Vacia(), esconditesVistos.Vacia(), vistos.Vacia();
        avisos.clear();
        GestorBase::Release();
        inicializado = 0;
    }
    pendientes.Clear();
    ruidosDiferidos.clear();
    estimuloTick.Clear();
    estimuloReserva.Clear();
    objetivoEspera.Reset();
    RefSegura::Reset(&bichoExcluido);
}

void Sentidos::EnableAllEstimulos() {
    for (EstadoTipo& e : estimulos) e.habilitado = 1;
    umbral = GetPrioridadEstimulo(EST_NINGUNO);
}

// Turns kinds off until EnableAllEstimulos or Reset. A null list does nothing and negative numbers
// are skipped. With {25, 60, 27, 0}, kinds 25 and 27 go off, 60 is out of range and 0 ends the
// list, so kind 0 can't be disabled this way.
void Sentidos::DisableEstimulos(const int32_t* lista) {
    for (; lista && *lista; lista++)
        if (*lista > 0 && *lista < kNumEstimulos) estimulos[*lista].habilitado = 0;
}

void Sentidos::SetCuentaAtras(int32_t tipo, int32_t ticks) {
    if (tipo < 0 || tipo >= kNumEstimulos) return;
    // cuentasActivas is the sum of the ticks left over all kinds, not the number of kinds
    // counting. Changing a countdown from 5 to 20 adds 15, and setting it to 0 takes its remainder
    // out. Writing cuentaAtras elsewhere without this step would break the sum that Update relies
    // on.
    cuentasActivas += ticks - estimulos[tipo].cuentaAtras;
    estimulos[tipo].cuentaAtras = ticks;
}

// With excluye false the exclusion is dropped whoever held it; b is then ignored.
void Sentidos::SetBichoExcluido(Bicho* b, bool excluye) { RefSegura::Set(&bichoExcluido, excluye ? b : nullptr); }

Bicho* Sentidos::GetExcluido() const { return GetObjetivo<Bicho>(bichoExcluido); }

void Sentidos::SetModoVista(int32_t modo) {
    Vista* v = bicho ? bicho->vista : nullptr;
    // Mode 2 holds the FL_VE_OCULTOS bit. The old mode is left before the new one is entered, so
    // going from 2 to 2 ends with the bit still set. Without a vision only the mode number
    // changes.
    if (modoVista == 2 && v) v->flags &= ~Vista::FL_VE_OCULTOS;
    modoVista = modo;
    if (modo == 2 && v) v->flags |= Vista::FL_VE_OCULTOS;
}

void Sentidos::BloqueaVista() {
    Vista* v = bicho ? bicho->vista : nullptr;
    // A second call must not get past this test: it would save the blocking colour over the
    // owner's own, and DesbloqueaVista could no longer bring that back.
    if (vistaBloqueada || !v) return;
    v->GetFlags(colorGuardado);
    v->SetFlags(kColorBloqueo);
    v->bonoMemoria = 0;
    vistaBloqueada = 1;
}

void Sentidos::DesbloqueaVista() {
    Vista* v = bicho ? bicho->vista : nullptr;
    // Without a vision the blocked mark stays, so a later call can still restore the colour.
    if (!vistaBloqueada || !v) return;
    v->SetFlags(colorGuardado);
    v->bonoMemoria = 1;
    vistaBloqueada = 0;
}

// Updates the entry if the body is already listed, so a body marked twice keeps a single entry.
void Sentidos::MarcaVisto(Bicho* b) {
    for (RefSeguraConValor& e : vistos.elementos)
        if (GetObjetivo<Bicho>(e.ref) == b) {
            e.valor = 1;
            return;
        }
    vistos.Add(b, 1);
}

void Sentidos::ProcesaAyudas(Bicho* b) {
    // Null is filtered here because MarcaVisto compares and adds without testing for it.
    if (b) MarcaVisto(b);
}

// Gives each registry entry back and forgets the handles. A clave of -1 names no entry and is
// skipped; without a registry the list is still emptied.
void Sentidos::LiberaRuidosPendientes() {
    ListasEscenario* r = Registro();
    for (const RuidoDiferido& d : ruidosDiferidos)
        if (d.clave != -1 && r) r->Libera(d.clave, d.subclave);
    ruidosDiferidos.clear();
}

Bicho* Sentidos::FindEnListaA(const Bicho* b) const {
    for (const RefSeguraConValor& e : puertasVistas.elementos) {
        Bicho* p = GetObjetivo<Bicho>(e.ref);
        // p is tested first: a reference that resolves to null would otherwise equal the null
        // ventana or puerta of an entity that uses neither.
        if (p && b && (b->ventana == p || b->puerta == p)) return p;
    }
    return nullptr;
}

Bicho* Sentidos::FindEnListaB(const Bicho* b, int32_t limite) const {
    // A tick that already holds a stimulus of a track's weight or more looks at no track.
    if (!b || GetPrioridadEstimulo(estimuloTick.tipo) >= GetPrioridadEstimulo(EST_LIBRE_18)) return nullptr;
    for (const RefSeguraConValor& e : pistasVistas.elementos) {
        Bicho* p = GetObjetivo<Bicho>(e.ref);
        // Entities in the list whose behaviour is not a track give null here and are passed over.
        const auto* c = p ? dynamic_cast<const ComporPista*>(p->GetComportamiento()) : nullptr;
        const UsuarioPista* u = c ? c->FindEntrada(b) : nullptr;
        // Both limits apply, so limite can shorten the life of a mark but not stretch it past
        // kEdadMaxima.
        if (u && u->edad < ComporPista::kEdadMaxima && u->edad < limite) return p;
    }
    return nullptr;
}

Bicho* Sentidos::FindEnListaC(const Bicho* b) const {
    for (const RefSeguraConValor& e : esconditesVistos.elementos) {
        Bicho* p = GetObjetivo<Bicho>(e.ref);
        if (p && b && b->portador == p) return p;
    }
    return nullptr;
}

int32_t Sentidos::GetEsperaModoFacil() {
    const int32_t w =
        g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_ESPERA_VISTA_MODO_FACIL", 0) : 0;
    const int32_t d = GetEstadoPartida().dificultad;
    if (w <= 0) return 0;
    // With a parameter of 25 the wait is 25, 12 or 6 ticks at difficulty 0, 1 and 2, as the shifts
    // round down. Any other difficulty gets the full value.
    return d == 1 ? w >> 1 : d == 2 ? w >> 2 : w;
}

void Sentidos::Update() {
    // The results of a gathering tick stay readable until the next Update, which clears them here.
    // recogido says whether there is anything to clear.
    if (recogido) {
        recogido = 0;
        nuevoEstimuloTick = 0;
        sinEspera = 0;
        estimuloTick.Clear();
        puertasVistas.Vacia(), pistasVistas.Vacia(), esconditesVistos.Vacia();
    }
    // Countdowns run even when the owner is missing or not perceiving, hence their place before
    // the return. Each step takes one from the kind and one from the sum; a sum of zero spares the
    // walk over the 52 kinds.
    if (cuentasActivas)
        for (EstadoTipo& e : estimulos)
            if (e.cuentaAtras) e.cuentaAtras--, cuentasActivas--;
    if (!percibe || !bicho) return;
    // Gathering goes ahead only with a reason: one of the two scenario tests on the owner, a
    // waiting notice, a new snapshot or a deferred noise.
    const bool merece = TablaEscenarios::TestMascaraBicho(bicho) ||
                        TablaEscenarios::TestEscenarioBicho(bicho, nullptr) || !avisos.empty() ||
                        (activo && instantanea.IsNueva()) || !ruidosDiferidos.empty();
    if (!merece) return;
    // Raised before the owner's state is examined, so the next Update clears even if nothing is
    // gathered now.
    recogido = 1;
    const bool vehiculo = bicho->tipoMotor == 2 || bicho->tipoMotor == 14 || bicho->tipoMotor == 15;
    if (!(bicho->flagsEstado & 0x21) && !vehiculo) {
        RecogeInstantanea();
        RecogeDiferidos();
        if (usaVista && bicho->vista) {
            Bicho* excluido = GetExcluido();
            // The size is read again on each pass and the entry's data is handed over by value, so
            // the walk does not depend on an iterator staying valid during RecogeVista.
            for (size_t i = 0; i < bicho->vista->percibidos.size(); i++) {
                const EntradaPercibida& e = bicho->vista->percibidos[i];
                Bicho* visto = e.GetBicho();
                if (!visto || visto == excluido) continue;
                RecogeVista(visto, e.claro, PosMundo{e.pos[0], e.pos[1], e.pos[2], e.poligono});
            }
            // The dummies seen are looked at only by an owner with a dummy of its own.
            if (bicho->dummy)
                for (size_t i = 0; i < bicho->vista->dummiesPercibidos.size(); i++) {
                    const EntradaPercibida& e = bicho->vista->dummiesPercibidos[i];
                    if (Dummy* d = e.GetDummy()) RecogeDummy(d, e.claro);
                }
        }
        if (usaOido) RecogeOido();
        if (usaAvisos) RecogeAvisos();
        // All sources have made their offers by now. The wait comes after this because it rewrites
        // the kind of the winning stimulus.
        estimuloTick.AplicaClase();
        if (!sinEspera) EsperaModoFacil();
    }
    if (estimuloTick.tipo == EST_NINGUNO) return;
    // A stimulus taken by the registry must not reach the queue in this tick, so this comes before
    // the merge.
    if (Difiere()) return;
    Fusiona();
}

// Turns a seen enemy (kinds 4 and 6) into its waiting kind (10 and 11) until the wait has run out.
// With w = 3, the first sighting stores the target and waits, the next three ticks wait while
// cuentaEspera goes from 0 to 3, and the fifth passes as the real kind. With w = 0 the first tick
// still waits. A non-zero opciones leaves the kind untouched.
void Sentidos::EsperaModoFacil() {
    const int32_t w = GetEsperaModoFacil();
    int32_t espera = 0;
    Objetivo held;
    if (estimuloTick.tipo == EST_VISTO_ENEMIGO) {
        espera = EST_VISTO_ENEMIGO_ESPERA;
        held.CopyBicho(estimuloTick.objetivo);
    } else if (estimuloTick.tipo == EST_VISTO_ENEMIGO_DUMMY) {
        espera = EST_VISTO_ENEMIGO_DUMMY_ESPERA;
        held = estimuloTick.objetivo;
    } else {
        // Any other winner, or none at all, forgets the target, so the next sighting starts the
        // wait anew.
        objetivoEspera.Reset();
        cuentaEspera = 0;
        return;
    }
    if (objetivoEspera.IsVacio()) {
        objetivoEspera = held;
        cuentaEspera = 0;
        if (!opciones) estimuloTick.tipo = espera;
    } else {
        // The target follows the latest sighting without restarting the count, so switching
        // between enemies does not prolong the wait.
        objetivoEspera = held;
        if (cuentaEspera < w && !opciones) {
            estimuloTick.tipo = espera;
            cuentaEspera++;
        }
    }
    if (vistaBloqueada && bicho && bicho->vista) {
        // Blinks a blocked sight as the wait runs down: the saved colour at 30, 18 and 6 ticks
        // left, the blocking colour at 24 and 12. With w = 30 it starts on the saved colour and
        // changes after 6 counted ticks. vistaBloqueada stays set, so DesbloqueaVista is still
        // needed.
        const int32_t resto = w - cuentaEspera;
        if (resto == 6 || resto == 18 || resto == 30) bicho->vista->SetFlags(colorGuardado);
        if (resto == 12 || resto == 24) bicho->vista->SetFlags(kColorBloqueo);
    }
}

// Hands a noise of a deferred kind to the world's registry in place of the owner's queue. Returns
// true when the tick stimulus has been consumed. One already marked compartido goes straight on to
// the merge.
bool Sentidos::Difiere() {
    Estimulo& h = estimuloTick;
    if (!GetFilaEstimulo(h.tipo).diferido || h.compartido) return false;
    ListasEscenario* r = Registro();
    ClaveEstimulo c;
    // A shot is keyed by the entity it names, any other deferred kind by the source of the noise.
    // The registry gets a different class and count argument for each.
    c.tipo = h.tipo == EST_OIDO_DISPARO ? 1 : 2;
    c.pos = h.pos;
    c.sello = GetEstadoPartida().cuadro;
    c.bicho = h.tipo == EST_OIDO_DISPARO ? h.GetObjeto() : h.ruido.fuente;
    c.fuente = h.ruido.primera;
    c.palabras[0] = h.ruido.codigo;
    c.palabras[1] = h.ruido.clase;
    c.palabras[2] = h.ruido.duracion;
    c.pos2 = h.ruido.pos;
    c.bicho2 = h.ruido.fuente;
    int32_t entrada = -1, slot = 0;
    // The handle is kept only if the registry accepts the entry and bloqueoDiferidos is zero;
    // LiberaRuidosPendientes later gives back the handles kept here.
    if (r && r->Add(bicho, puedeInvestigar, c, h.tipo == EST_OIDO_DISPARO ? 3 : 1, entrada, slot) && !bloqueoDiferidos)
        ruidosDiferidos.push_back(RuidoDiferido{entrada, slot});
    // Cleared whether or not the registry took it, and returning true keeps Update from merging
    // the empty stimulus.
    h.Clear();
    return true;
}

void Sentidos::Fusiona() {
    const Estimulo& h = estimuloTick;
    if (!pendientes.IsVacia()) {
        const Estimulo& f = pendientes.GetElementos().front();
        // A transient front that has been read, meaning nuevoEstimulo is down, makes way for a
        // different kind whatever the priorities. f refers into the queue and must not be used
        // after the pop.
        if (f.tipo && GetFilaEstimulo(f.tipo).transitorio && f.tipo != h.tipo && !nuevoEstimulo)
            pendientes.PopFront(nullptr);
    }
    if (pendientes.IsVacia()) {
        pendientes.Add(h);
        nuevoEstimulo = nuevoEstimuloTick = 1;
        return;
    }
    const Estimulo f = pendientes.GetElementos().front();
    if (MismoEstimulo(h, f) || MismoGrupo(h, f)) {
        // The same kind always refreshes the front. A different kind of the group replaces it only
        // with a higher priority, or if the front is already superado: against a front of priority
        // 20, a newcomer of 15 is dropped.
        if (h.tipo != f.tipo && !f.superado && GetPrioridadEstimulo(h.tipo) <= GetPrioridadEstimulo(f.tipo)) return;
        pendientes.Remove(pendientes.Primero());
        // The first node is asked for again because the old one has just been removed.
        pendientes.InsertaAntes(pendientes.Primero(), h);
        nuevoEstimulo = nuevoEstimuloTick = 1;
        return;
    }
    // Raised for the walk and lowered on both ways out, the return inside the loop and the fall
    // through its end. A new exit has to lower it as well.
    pendientes.bloqueo++;
    for (ListaEstimulos::Nodo n = pendientes.Primero(); n != pendientes.Fin(); ++n) {
        if (ComparaPrioridad(h, *n) != 1) continue;
        // Both answers are taken before inserting: afterwards n is no longer the first node and
        // the test for the front would fail.
        const bool alFrente = n == pendientes.Primero();
        const bool grupo = MismoGrupo(h, *n);
        pendientes.InsertaAntes(n, h);
        // The new-stimulus flags go up only for a new front. One placed deeper waits its turn
        // silently.
        if (alFrente) nuevoEstimulo = nuevoEstimuloTick = 1;
        if (grupo) pendientes.Remove(n);
        pendientes.bloqueo--;
        return;
    }
    pendientes.bloqueo--;
    // It came ahead of no queued stimulus, so it joins the end without raising the flags.
    pendientes.Add(h);
}

// One routine writes (grabar non-zero) and reads (zero), so the order of the calls is the saved
// format: a field added or moved changes both directions. Loading first empties the component, so
// nothing of the old state mixes with the new.
int Sentidos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Release();
        Reset();
    }
    s->SerializaUint8(grabar, inicializado);
    if (!inicializado || s->HayError()) return s->HayError() ? 1 : 0;
    char etiqueta[4] = {'S', 'E', 'N', 'T'};
    // The body is a lambda so that a failure at any depth returns to one place, where the closing
    // tag and the cleanup are handled.
    auto cuerpo = [&]() -> int {
        s->Serializa(grabar, etiqueta, 4);
        s->SerializaUint8(grabar, percibe);
        if (SerializaRefBicho(grabar, bicho, s)) return 1;
        if (SerializaEstimulo(grabar, estimuloTick, s) || SerializaEstimulo(grabar, estimuloReserva, s)) return 1;
        uint8_t relleno[3] = {};
        for (EstadoTipo& e : estimulos) {
            s->SerializaUint8(grabar, e.habilitado);
            // Three filler bytes follow the switch, so each kind takes 8 bytes and the 52 kinds
            // 416.
            s->Serializa(grabar, relleno, 3);
            s->SerializaInt32(grabar, e.cuentaAtras);
        }
        for (ListaVistos* l : {&puertasVistas, &pistasVistas, &esconditesVistos})
            if (SerializaLista(grabar, *l, false, s)) return 1;
        if (SerializaLista(grabar, vistos, true, s)) return 1;
        int32_t n = pendientes.GetNumElementos();
        if (!SerializaCuenta(grabar, s, n, 12, kMaxElementos)) return 1;
        if (grabar) {
            for (const Estimulo& e : pendientes.GetElementos())
                if (SerializaEstimulo(grabar, const_cast<Estimulo&>(e), s)) return 1;
        } else {
            // Loading rebuilds the queue through Add in the saved order, and a refused stimulus
            // counts as a failure.
            for (int32_t i = 0; i < n; i++) {
                Estimulo e;
                if (SerializaEstimulo(grabar, e, s) || !pendientes.Add(e)) return 1;
            }
        }
        s->SerializaInt32(grabar, umbral);
        for (uint8_t* b : {&sinEspera, &usaVista, &usaOido, &reservado1, &reservado2}) s->SerializaUint8(grabar, *b);
        s->SerializaInt32(grabar, reservado3);
        s->SerializaInt32(grabar, reservado4);
        for (uint8_t* b :
             {&reservado5, &nuevoEstimulo, &nuevoEstimuloTick, &releer, &veActores, &usaAvisos, &puedeInvestigar})
            s->SerializaUint8(grabar, *b);
        n = int32_t(avisos.size());
        if (!SerializaCuenta(grabar, s, n, 12, kMaxElementos)) return 1;
        s->SerializaInt32(grabar, capacidadAvisos);
        s->SerializaInt32(grabar, pasoAvisos);
        if (s->HayError()) return 1;
        if (!grabar) {
            if (pasoAvisos <= 0) pasoAvisos = 4;
            if (capacidadAvisos < n) capacidadAvisos = n;
            avisos.resize(size_t(n));
        }
        for (Estimulo& e : avisos)
            if (SerializaEstimulo(grabar, e, s)) return 1;
        if (SerializaRefSeguraBicho(grabar, bichoExcluido, s)) return 1;
        n = int32_t(ruidosDiferidos.size());
        if (!SerializaCuenta(grabar, s, n, 8, kMaxElementos)) return 1;
        if (!grabar) ruidosDiferidos.resize(size_t(n));
        for (RuidoDiferido& d : ruidosDiferidos) {
            s->SerializaInt32(grabar, d.clave);
            s->SerializaInt32(grabar, d.subclave);
        }
        s->SerializaUint8(grabar, vistaBloqueada);
        // The saved colour goes along with the blocked mark, so a sight loaded while blocked can
        // still be restored.
        s->Serializa(grabar, colorGuardado, 3);
        s->SerializaInt32(grabar, opciones);
        // The base record: its active byte, then the snapshot.
        s->SerializaUint8(grabar, activo);
        if (activo) {
            InstantaneaPosicion& i = instantanea;
            if (!grabar) i.Reset();
            for (uint32_t& w : i.datos) s->SerializaUint32(grabar, w);
            s->SerializaUint8(grabar, i.valida);
            s->SerializaUint32(grabar, i.clave);
            // The position goes through a PosMundo because SerializaPosMundo works on that type;
            // the copy back matters on loading and changes nothing on saving.
            PosMundo p{i.posicion.pos[0], i.posicion.pos[1], i.posicion.pos[2], i.posicion.poligono};
            if (SerializaPosMundo(grabar, p, s)) return 1;
            i.posicion.pos[0] = p.x, i.posicion.pos[1] = p.y, i.posicion.pos[2] = p.z, i.posicion.poligono = p.poligono;
            s->SerializaUint8(grabar, i.nueva);
            s->SerializaUint32(grabar, i.ultimoContador);
            // Not stored: this branch runs only for an active base, so the snapshot is simply
            // marked active.
            i.activa = 1;
        }
        // Only the number is restored here; the FL_VE_OCULTOS bit that mode 2 sets travels in the
        // saved flags of the Vista.
        s->SerializaInt32(grabar, modoVista);
        if (SerializaObjetivo(grabar, objetivoEspera, s)) return 1;
        s->SerializaInt32(grabar, cuentaEspera);
        s->SerializaUint8(grabar, recogido);
        s->SerializaInt32(grabar, cuentasActivas);
        return s->HayError() ? 1 : 0;
    };
    const int r = cuerpo();
    s->Serializa(grabar, etiqueta, 4);
    if (r || s->HayError()) {
        // A failed load leaves the component empty and uninitialised, while a failed save leaves
        // it as it was.
        if (!grabar) {
            Release();
            inicializado = 0;
        }
        return 1;
    }
    return 0;
}
