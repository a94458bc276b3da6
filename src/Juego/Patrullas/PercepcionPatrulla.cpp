// The patrol's shared perception.
#include "Juego/Patrullas/PercepcionPatrulla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>
#include <utility>

namespace {

// Message 50 turns these two codes into stimulus kinds 0 and 1; a code that matches neither
// becomes kind 4.
constexpr uint32_t kCodigoDesactivaPat = 0x43444553; // "CDES"
constexpr uint32_t kCodigoSaltaPat = 0x53414C43;     // "SALC"
// A squared distance, 200 by 200, so the nearness test can compare squares and needs no square
// root.
constexpr float kCerca2Pat = 40000.0f;

bool TeatrilloActivoPat() { return g_ParametrosGlobales && g_ParametrosGlobales->GetParametroInt("TEATRILLO", 0) != 0; }

// An actor of a scripted scene while scenes are played is left alone.
bool ActorEnEscenaPat(const Bicho* e) { return (e->flagsEstado & 0x10) && TeatrilloActivoPat(); }

// The entity's condition words; a handling point is judged by its owner's.
uint32_t PalabraPercepcion(const Bicho* e) { return e ? e->flagsVisibilidad : 0; }
uint32_t PalabraPercepcion2(const Bicho* e) { return e ? e->flagsPercepcion2 : 0; }

bool EstaCaidoPat(const Bicho* e) { return (e->flagsEstado & Bicho::kFueraDeAccion) != 0; }

float Distancia2Percepcion(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// References whose target is already null are skipped before the comparison, so an emptied slot
// matches nothing, not even a null `b`.
bool ContieneRef(const std::vector<RefSeguraConValor>& v, const Bicho* b) {
    for (const RefSeguraConValor& r : v)
        if (r.ref.objetivo && GetObjetivo<Bicho>(r.ref) == b) return true;
    return false;
}

void PonRef(std::vector<RefSeguraConValor>& v, Bicho* b) {
    RefSeguraConValor r;
    RefSegura::Set(&r.ref, b);
    v.push_back(r);
}

} // namespace

// The copy constructor goes through here, and with no move of its own declared so do the queue's
// insertions, erasures and swaps. A field added to the record has to be copied here too, or it is
// lost as soon as the queue is sorted.
EstimuloPatrulla& EstimuloPatrulla::operator=(const EstimuloPatrulla& o) {
    if (this == &o) return *this;
    RefSegura::Asigna(&bicho, &o.bicho);
    RefSegura::AsignaAnclaInicio(&objeto, &o.objeto);
    pos = o.pos;
    rumbo = o.rumbo;
    tipo = o.tipo;
    dato = o.dato;
    duracion = o.duracion;
    valido = o.valido;
    conSujeto = o.conSujeto;
    return *this;
}

void EstimuloPatrulla::Limpia() {
    RefSegura::Reset(&bicho);
    RefSegura::Reset(&objeto);
    pos = PosMundo{};
    rumbo = 0;
    tipo = EPT_LIMPIO;
    dato = 0;
    duracion = kDuracion;
    // With this at 0 an empty record does not count as an orphan, so PreTick keeps it in the
    // queue.
    conSujeto = 0;
}

// Kind 52 has level 0, below the levels 1 to 52 of the real kinds 51 to 0, so after sorting this
// marker lies behind them and tells the patrol that nothing is left to answer.
void EstimuloPatrulla::Init() {
    Limpia();
    tipo = EPT_NINGUNO;
    valido = 1;
}

// Heading, data and remaining life take no part, so a discarded record still matches while its
// life runs down. Coordinates are compared exactly: the same entity perceived a little further on
// makes a different record.
bool EstimuloPatrulla::IsIgual(const EstimuloPatrulla& o) const {
    return tipo == o.tipo && bicho.objetivo == o.bicho.objetivo && objeto.objetivo == o.objeto.objetivo &&
           pos.x == o.pos.x && pos.y == o.pos.y && pos.z == o.pos.z && pos.poligono == o.pos.poligono;
}

Bicho* EstimuloPatrulla::GetBicho() const { return GetObjetivo<Bicho>(bicho); }

PuntoManejo* EstimuloPatrulla::GetObjeto() const { return static_cast<PuntoManejo*>(objeto.objetivo); }

// A null entity leaves `conSujeto` as it was. A noise without a source is therefore not taken for
// a record whose subject has gone.
void EstimuloPatrulla::SetBicho(Bicho* b) {
    RefSegura::Set(&bicho, b);
    if (b) conSujeto = 1;
}

void EstimuloPatrulla::SetObjeto(PuntoManejo* p) {
    RefSegura::SetPlano(&objeto, p);
    if (p) conSujeto = 1;
}

int32_t PrioridadEstimulo(const EstimuloPatrulla& e) { return e.GetNivel(); }

// Limpia also clears the patrol pointer and the initialised byte, so SetPatrulla has to be called
// after this and the byte is raised only once both clean-ups are done. The queue starts with a
// single "none" record.
int PercepcionPatrulla::Init() {
    Libera();
    Limpia();
    cola.reserve(16);
    inicializada = 1;
    EstimuloPatrulla e;
    e.Init();
    cola.push_back(e);
    return 0;
}

void PercepcionPatrulla::Limpia() {
    inicializada = 0;
    patrulla = nullptr;
    nivel = 0;
    std::fill(std::begin(ignorado), std::end(ignorado), uint8_t(0));
    reservado = 0;
}

// Emptying the lists also unlocks them. The level, the ignored kinds and the patrol pointer stay;
// Limpia resets those.
void PercepcionPatrulla::Libera() {
    cola.clear();
    objetivosConocidos.clear();
    descartados.clear();
    conocidos.clear();
    cuerposVistos.clear();
    instantanea.Reset();
    instantanea.Release();
    colaBloqueada = descartadosBloqueados = conocidosBloqueados = 0;
    inicializada = 0;
}

// The cap keeps urgent kinds within reach: at 29 the kinds up to 23 still pass the level test,
// since 52 - 23 = 29. Level 0 lets every kind through.
uint32_t PercepcionPatrulla::SetNivel(uint32_t n) {
    nivel = n > 28 ? 29 : n;
    return nivel;
}

void PercepcionPatrulla::SetIgnorado(int32_t tipo, uint8_t b) {
    if (tipo >= 0 && tipo < kNumTiposEstimuloPatrulla) ignorado[tipo] = b;
}

// A kind whose own level equals the current one still passes. At level 13 kind 39 is admitted (52
// - 39 = 13) and kind 40 is not, so a reaction that sets its stimulus level plus one shuts out
// repeats of its own kind.
bool PercepcionPatrulla::IsAdmisible(int32_t tipo) const {
    return tipo >= 0 && tipo < kNumTiposEstimuloPatrulla && int64_t(nivel) <= kNumTiposEstimuloPatrulla - tipo &&
           !ignorado[tipo];
}

void PercepcionPatrulla::Descarta(const EstimuloPatrulla& e) {
    if (!descartadosBloqueados) descartados.push_back(e);
}

void PercepcionPatrulla::AnadeConocido(Bicho* b) {
    if (b && !conocidosBloqueados) PonRef(conocidos, b);
}

bool PercepcionPatrulla::IsConocido(const Bicho* b) const { return b && ContieneRef(conocidos, b); }

// Appends without looking for a twin and without sorting. The order by urgency is only restored in
// the next PreTick, so that has to run before Siguiente is relied on for the most urgent record.
void PercepcionPatrulla::Anade(const EstimuloPatrulla& e) {
    if (!colaBloqueada) cola.push_back(e);
}

bool PercepcionPatrulla::EnCola(const EstimuloPatrulla& e) const {
    for (const EstimuloPatrulla& c : cola)
        if (c.IsIgual(e)) return true;
    return false;
}

void PercepcionPatrulla::AnadeSiNueva(const EstimuloPatrulla& e) {
    if (e.valido && !EnCola(e)) Anade(e);
}

// Membership tests.

bool PercepcionPatrulla::Visible(const Bicho* e) const {
    return e->tipoMotor != 33 && e->tipoMotor != 34 && e->poligono && !ActorEnEscenaPat(e);
}

// An entity inside another is measured from its container's place. Distance counts only within the
// same `escenario`, and exactly 200 units away is already too far.
bool PercepcionPatrulla::CercaDeMiembro(const Bicho* e) const {
    if (!patrulla) return false;
    const Bicho* lugar = e->dentroDe ? e->dentroDe : e;
    for (uint32_t i = patrulla->GetNumMiembros(); i-- > 0;) {
        const Bicho* m = patrulla->GetMiembro(i);
        if (m && m->escenario == lugar->escenario && Distancia2Percepcion(m->pos, lugar->pos) < kCerca2Pat) return true;
    }
    return false;
}

// Nearness to a member is enough by itself, even for an entity that fails Visible. For one that
// passes Visible exactly one of this test and VisibleSinAlarma holds, which is what separates
// kinds 6 and 7 from 46 and 47.
bool PercepcionPatrulla::Alertable(const Bicho* e) const {
    return (Visible(e) && patrulla && patrulla->IsAlarma()) || CercaDeMiembro(e);
}

bool PercepcionPatrulla::VisibleSinAlarma(const Bicho* e) const {
    return Visible(e) && !(patrulla && patrulla->IsAlarma()) && !CercaDeMiembro(e);
}

bool PercepcionPatrulla::VistoPorMiembro(const Bicho* e) const {
    if (!patrulla) return false;
    for (uint32_t i = patrulla->GetNumMiembros(); i-- > 0;) {
        const Bicho* m = patrulla->GetMiembro(i);
        if (!m || !m->vista) continue;
        // With this flag any entry in the member's sight list counts. Without it the view must be
        // in mode 3 and the entry itself marked `claro`.
        const bool siempre = (m->flagsMarcha & 0x1) != 0;
        const bool claro = m->vista->GetModo() == 3;
        if (!siempre && !claro) continue;
        for (const EntradaPercibida& v : m->vista->percibidos)
            if (v.GetBicho() == e && (siempre || v.claro)) return true;
    }
    return false;
}

bool PercepcionPatrulla::EsAgresorDeSoldado(const Bicho* e) const {
    if (!patrulla) return false;
    for (uint32_t i = 0; i < patrulla->GetNumMiembros(); i++)
        if (const ComporPatrullero* c = patrulla->GetComporMiembro(i); c && GetObjetivo<Bicho>(c->ultimoAgresor) == e)
            return true;
    return false;
}

bool PercepcionPatrulla::LiderPuedeCoger(Bicho* e) const {
    const ComporPatrullero* c = patrulla ? patrulla->GetComporLider() : nullptr;
    return c && c->PuedeCogerObjeto(e);
}

// Classification.

void PercepcionPatrulla::Relevo(Bicho* e) {
    // Event 81 asks the entity to fill in `r`. Odd answers from 1 to 5 name an entity and even
    // ones from 2 to 6 a handling point, and that target is classified and queued by itself; the
    // caller's own record simply goes on to its later tests. Members of the patrol are not asked.
    if (!e || !(PalabraPercepcion(e) & 0x400) || (patrulla && patrulla->EsMiembro(e))) return;
    RespuestaAlerta r;
    e->NotifyEvento(81, intptr_t(&r));
    if (r.respuesta < 1 || r.respuesta > 6) return;
    Objetivo o;
    if (r.respuesta % 2 == 1)
        o.SetBicho(r.bicho);
    else
        o.SetPuntoManejo(r.punto);
    ClasificaObjetivo(o);
}

// The characters on their way to a window or a door are classified in its place.
void PercepcionPatrulla::Contenidos(Bicho* e) {
    const std::vector<Bicho*>* usuarios = nullptr;
    if (e->tipo == TPB_VENTANA) {
        // The cast gives null when the data is of another class, which leaves `usuarios` null and
        // ends the routine without queueing anything.
        if (auto* v = dynamic_cast<DatosVentana*>(e->datosTipo)) usuarios = &v->aproximandose;
    } else if (e->tipo == TPB_PUERTA) {
        if (auto* p = dynamic_cast<DatosPuerta*>(e->datosTipo)) usuarios = &p->aproximandose;
    }
    if (!usuarios) return;
    for (Bicho* u : *usuarios)
        if (u && u != e && !IsConocido(u)) AnadeSiNueva(ClasificaBicho(u, PosDeBicho(u)));
}

void PercepcionPatrulla::ClasificaObjetivo(const Objetivo& o) {
    if (o.IsVacio() || IsConocido(o.GetBicho())) return;
    EstimuloPatrulla e;
    if (o.HasBicho())
        e = ClasificaBicho(o.GetBicho(), o.GetPosicion());
    else
        e = ClasificaObjeto(o.GetPuntoManejo(), o.GetPosicion());
    e.pos = o.GetPosicion();
    AnadeSiNueva(e);
}

// The tests run from the lowest kind to the highest, so the most urgent admissible one wins, and a
// kind closed by the level or the ignore list falls through to the next. Some steps queue records
// or send events on the way, so moving a test changes more than the resulting kind.
EstimuloPatrulla PercepcionPatrulla::ClasificaBicho(Bicho* e, const PosMundo& pos) {
    EstimuloPatrulla s;
    s.SetBicho(e);
    s.pos = pos;
    const uint32_t f = PalabraPercepcion(e), g = PalabraPercepcion2(e);
    const uint32_t c = f;
    // Returns true once any kind is settled, not just this one. That stops the `||` chains, so
    // costlier conditions such as VistoPorMiembro are not evaluated for nothing.
    auto prueba = [&](int32_t tipo, bool si) {
        if (s.tipo == EPT_LIMPIO && si && IsAdmisible(tipo)) s.tipo = tipo;
        return s.tipo != EPT_LIMPIO;
    };
    // A body gets kind 21 or 22 only the first time, when it is noted in `cuerposVistos`. Seen
    // again it falls to 37 or 38: for BANDO_ALEMAN the level drops from 31 to 15. It is noted only
    // if the kind was admissible.
    auto cuerpo = [&](int32_t tipo, int32_t bando) {
        if (s.tipo != EPT_LIMPIO || !(f & 0x4) || e->bandoOriginal != bando || !IsAdmisible(tipo) ||
            ContieneRef(cuerposVistos, e))
            return false;
        PonRef(cuerposVistos, e);
        s.tipo = tipo;
        return true;
    };
    (void)(prueba(6, (c & 0x2) && Alertable(e)) || prueba(7, (c & 0x4000) && Alertable(e)) ||
           prueba(8, (f & 0x100) && VistoPorMiembro(e)) || prueba(9, (f & 0x200) && VistoPorMiembro(e)) ||
           prueba(14, (f & 0x800) && !ActorEnEscenaPat(e)));
    if (s.tipo == EPT_LIMPIO && (f & 0x40)) Contenidos(e);
    if (s.tipo == EPT_LIMPIO && (f & 0x10000000) && (f & 0x20000000) && !EstaCaidoPat(e) && EsAgresorDeSoldado(e))
        prueba(17, true);
    if (s.tipo == EPT_LIMPIO && (f & 0x400)) Relevo(e);
    (void)(s.tipo != EPT_LIMPIO || cuerpo(21, BANDO_ALEMAN) || cuerpo(22, BANDO_ALIADO) || prueba(29, f & 0x80000) ||
           prueba(30, f & 0x8000000) || prueba(31, g & 0x20) ||
           prueba(36, (f & 0x20000) && !(e->flagsEstado & 0x200)) ||
           prueba(37, (f & 0x4) && e->bandoOriginal == BANDO_ALEMAN) ||
           prueba(38, (f & 0x4) && e->bandoOriginal == BANDO_ALIADO));
    // Kept out of `prueba` because event 184 must reach the entity only when kind 39 is really the
    // one chosen.
    if (s.tipo == EPT_LIMPIO && IsAdmisible(39) && (g & 0x200)) {
        s.tipo = 39;
        e->NotifyEvento(184, 0);
    }
    prueba(40, g & 0x100);
    // No kind is set here. The entity updates the shared snapshot, which PreTick later turns into
    // a single record of kind 41, while this record goes on to the remaining tests.
    if (s.tipo == EPT_LIMPIO && (f & 0x80) && IsAdmisible(41)) instantanea.Update(e);
    (void)(prueba(42, (f & 0x1000000) && LiderPuedeCoger(e)) || prueba(43, (g & 0x40) && LiderPuedeCoger(e)) ||
           prueba(46, (c & 0x2) && VisibleSinAlarma(e)) || prueba(47, (c & 0x4000) && VisibleSinAlarma(e)));
    s.valido = s.tipo != EPT_LIMPIO;
    return s;
}

// The conditions are read from the owner: kinds 10 to 13 answer to 6 to 9 for an entity, and 48
// and 49 to 46 and 47. A point without an owner comes back invalid and is not queued.
EstimuloPatrulla PercepcionPatrulla::ClasificaObjeto(PuntoManejo* p, const PosMundo& pos) {
    EstimuloPatrulla s;
    s.SetObjeto(p);
    s.pos = pos;
    Bicho* d = p ? p->dueno : nullptr;
    const uint32_t f = PalabraPercepcion(d), c = f;
    auto prueba = [&](int32_t tipo, bool si) {
        if (s.tipo == EPT_LIMPIO && si && IsAdmisible(tipo)) s.tipo = tipo;
        return s.tipo != EPT_LIMPIO;
    };
    if (d) {
        (void)(prueba(10, (c & 0x2) && Alertable(d)) || prueba(11, (c & 0x4000) && Alertable(d)) ||
               prueba(12, (f & 0x100) && VistoPorMiembro(d)) || prueba(13, (f & 0x200) && VistoPorMiembro(d)));
        if (s.tipo == EPT_LIMPIO && (f & 0x400)) Relevo(d);
        (void)(prueba(48, (c & 0x2) && VisibleSinAlarma(d)) || prueba(49, (c & 0x4000) && VisibleSinAlarma(d)));
    }
    s.valido = s.tipo != EPT_LIMPIO;
    return s;
}

EstimuloPatrulla PercepcionPatrulla::ClasificaSonido(const Ruido& r) {
    EstimuloPatrulla s;
    s.SetBicho(r.fuente);
    s.pos.x = r.x, s.pos.y = r.y;
    // The height comes from the floor polygon under the noise when there is one; the noise's own
    // `z` is only the fallback.
    s.pos.z = r.poligono ? r.poligono->GetAlturaEn(r.x, r.y) : r.z;
    s.pos.poligono = r.poligono;
    const int32_t bando = r.fuente ? r.fuente->bandoOriginal : -1;
    int32_t tipo = EPT_LIMPIO;
    switch (r.clase) {
        case 1:
            // The source is asked for its target even when its side means that the noise itself
            // yields no record.
            Relevo(r.fuente);
            if (bando == BANDO_ALIADO) tipo = 25;
            break;
        case -1: tipo = 23; break;
        case 8: tipo = 26; break;
        case 12: tipo = 27; break;
        case 4:
            if (bando == BANDO_ALIADO || bando == BANDO_NEUTRAL) tipo = 28;
            break;
        case 14: tipo = 32; break;
        case 5: tipo = 33; break;
        case 11: tipo = 34; break;
        case 7: tipo = 35; break;
        case 6: tipo = 44; break;
        case 16: tipo = 50; break;
        default: break;
    }
    if (tipo != EPT_LIMPIO && IsAdmisible(tipo)) s.tipo = tipo;
    s.valido = s.tipo != EPT_LIMPIO;
    return s;
}

// Kinds set directly here skip IsAdmisible, so neither the level nor the ignore list holds back an
// order. Messages 38 and 117 queue their own classified records and return an invalid one, which
// keeps RecibeMensaje from adding a second.
EstimuloPatrulla PercepcionPatrulla::ClasificaMensaje(int32_t codigo, intptr_t datos) {
    EstimuloPatrulla s;
    switch (codigo) {
        case 3:
        case 5:
            s.tipo = codigo;
            s.dato = int32_t(datos);
            break;
        case 38: {
            Bicho* b = reinterpret_cast<Bicho*>(datos);
            if (b && !GetEstadoPartida().invisible && !IsConocido(b)) AnadeSiNueva(ClasificaBicho(b, PosDeBicho(b)));
            break;
        }
        case 50: {
            const uint32_t clave = uint32_t(datos);
            s.tipo = clave == kCodigoDesactivaPat ? 0 : clave == kCodigoSaltaPat ? 1 : 4;
            s.dato = int32_t(clave);
            break;
        }
        case 85:
            if (Bicho* b = reinterpret_cast<Bicho*>(datos)) {
                s.tipo = 51;
                s.SetBicho(b);
                s.pos = PosDeBicho(b);
            }
            break;
        case 117:
            if (const Objetivo* o = reinterpret_cast<const Objetivo*>(datos)) {
                Objetivo copia;
                copia.CopyBicho(*o);
                ClasificaObjetivo(copia);
            }
            break;
        case 186:
            s.tipo = 45;
            s.dato = int32_t(datos);
            break;
        default: break;
    }
    s.valido = s.tipo != EPT_LIMPIO;
    return s;
}

// Inputs.

void PercepcionPatrulla::RecibeMensaje(int32_t codigo, intptr_t datos) {
    const EstimuloPatrulla e = ClasificaMensaje(codigo, datos);
    if (e.valido) Encola(e);
}

void PercepcionPatrulla::AnadeVisto(const std::vector<EntradaPercibida>* bichos,
                                    const std::vector<EntradaPercibida>* puntos, const std::vector<Ruido*>* sonidos) {
    if (bichos)
        for (size_t i = bichos->size(); i-- > 0;) {
            const EntradaPercibida& v = (*bichos)[i];
            Bicho* b = v.GetBicho();
            if (!b || IsConocido(b)) continue;
            // The record keeps the place where the soldier saw the entity, which need not be where
            // it stands now.
            PosMundo p;
            p.x = v.pos[0], p.y = v.pos[1], p.z = v.pos[2];
            p.poligono = v.poligono;
            AnadeSiNueva(ClasificaBicho(b, p));
        }
    if (puntos)
        for (size_t i = puntos->size(); i-- > 0;) {
            const EntradaPercibida& v = (*puntos)[i];
            Dummy* d = v.GetDummy();
            PuntoManejo* p = d ? d->GetPuntoManejo() : nullptr;
            if (!p || !p->dueno || IsConocido(p->dueno)) continue;
            AnadeSiNueva(ClasificaObjeto(p, PosMundo{v.pos[0], v.pos[1], v.pos[2], v.poligono}));
        }
    // Unlike the two sight lists, noises are not checked against the known entities, so a known
    // one can still be heard.
    if (sonidos)
        for (const Ruido* r : *sonidos)
            if (r) AnadeSiNueva(ClasificaSonido(*r));
}

// A blow has no kind of its own. The attacker goes through the ordinary tests, and if none of them
// fits nothing is queued.
void PercepcionPatrulla::AnadeAgresor(const Objetivo& o) {
    if (o.IsVacio() || IsConocido(o.GetBicho())) return;
    EstimuloPatrulla e = o.HasBicho() ? ClasificaBicho(o.GetBicho(), PosDeBicho(o.GetBicho()))
                                      : ClasificaObjeto(o.GetPuntoManejo(), o.GetPosicion());
    e.pos = o.GetPosicion();
    if (e.valido) Encola(e);
}

// The tick.

void PercepcionPatrulla::AnadeObjetivoConocido(const EstimuloPatrulla& e) {
    Bicho* b = e.GetBicho();
    PuntoManejo* p = e.GetObjeto();
    const bool deBicho = (e.tipo >= 6 && e.tipo <= 9) || e.tipo == 14 || e.tipo == 46 || e.tipo == 47;
    const bool dePunto = (e.tipo >= 10 && e.tipo <= 13) || e.tipo == 48 || e.tipo == 49;
    if (deBicho && b && (PalabraPercepcion(b) & 0x20)) return;
    if (dePunto && p && p->dueno && (PalabraPercepcion(p->dueno) & 0x20)) return;
    Objetivo o;
    if (b)
        o.SetBichoPos(b, e.pos);
    else if (p)
        o.SetPuntoManejoPos(p, e.pos);
    const Bicho* t = o.GetBicho();
    if (!t) return;
    const uint32_t f = PalabraPercepcion(t);
    // A target is kept for one of three reasons: its original side is BANDO_ALIADO, it is a
    // standing attacker of a member with the 0x20000000 bit, or it has the 0x800 bit and is not
    // acting in a playing scene.
    const bool vale = t->bandoOriginal == BANDO_ALIADO ||
                      (EsAgresorDeSoldado(t) && !EstaCaidoPat(t) && (f & 0x20000000)) ||
                      ((f & 0x800) && !ActorEnEscenaPat(t));
    if (!vale) return;
    for (const ObjetivoConocido& k : objetivosConocidos)
        if (k.objetivo.IsMismo(o)) return;
    ObjetivoConocido k;
    k.objetivo = o;
    objetivosConocidos.push_back(k);
}

void PercepcionPatrulla::PreTick() {
    if (instantanea.IsValida() && instantanea.IsNueva()) {
        uint32_t datos[4];
        PosicionInstantanea p;
        instantanea.Get(datos, p);
        EstimuloPatrulla e;
        e.tipo = 41;
        e.pos.x = p.pos[0], e.pos.y = p.pos[1], e.pos.z = p.pos[2];
        e.pos.poligono = p.poligono;
        e.valido = 1;
        Anade(e);
    }
    // Records about entities that have gone are dropped with the discarded ones.
    std::erase_if(cola, [this](const EstimuloPatrulla& e) {
        if (e.IsHuerfano()) return true;
        for (const EstimuloPatrulla& d : descartados)
            if (d.IsIgual(e)) return true;
        return false;
    });
    // Runs after the queue has been filtered, so a discarded record still blocks its twin on its
    // last tick. A full life of 1500 therefore covers 1500 calls: the first lowers it to 1499 and
    // the 1500th finds 1 and removes it.
    std::erase_if(descartados, [](EstimuloPatrulla& d) { return d.IsHuerfano() || d.duracion-- <= 1; });
    // Exchange sort by falling level. Kinds 46, 8 and 21 have levels 6, 44 and 31; the passes give
    // 44, 6, 31 and then 44, 31, 6. Records of equal level may change places.
    for (size_t i = 0; i < cola.size(); i++)
        for (size_t j = i + 1; j < cola.size(); j++)
            if (cola[i].GetNivel() < cola[j].GetNivel()) std::swap(cola[i], cola[j]);
    for (const EstimuloPatrulla& e : cola) AnadeObjetivoConocido(e);
}

void PercepcionPatrulla::Siguiente(EstimuloPatrulla& out) {
    // Only `valido` is cleared here; the other fields of `out` keep what they held.
    if (cola.empty()) {
        out.valido = 0;
        return;
    }
    out = cola.front();
    cola.erase(cola.begin());
}

// Discarded records, known entities, bodies already seen and the level all survive, so the patrol
// does not react afresh to what it has already dealt with.
void PercepcionPatrulla::Vacia() {
    cola.clear();
    EstimuloPatrulla e;
    e.Init();
    cola.push_back(e);
    objetivosConocidos.clear();
}
