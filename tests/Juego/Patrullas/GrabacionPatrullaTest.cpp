// The patrol's and the patrol soldier's saved blocks: a patrol halfway round its route comes back
// whole and saves the same bytes again, and damaged blocks fail cleanly.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

template <class T> int CargaBloque(T& x, const std::vector<uint8_t>& bytes) {
    auto l = Lector(bytes);
    const int r = x.Serializa(0, l.get());
    if (r) {
        EXPECT_TRUE(l->HayError());
    }
    return r;
}

// Where the raw field block starts in a patrol's saved block: after the base block (loaded byte,
// tag, TIPO, flags, token, 16-bit word, tag) and the patrol's tag.
size_t InicioCrudo(const std::vector<uint8_t>& a) {
    const size_t inicioBase = 1 + 4 + 4 + 4;
    uint32_t largoNombre = 0;
    std::memcpy(&largoNombre, a.data() + inicioBase, 4);
    return inicioBase + 4 + largoNombre + 2 + 4 + 4;
}

class GrabacionPatrulla : public MundoPuerto {
protected:
    // The developer's invisibility: the patrol walks its round without firing at COMANDO's start.
    void SetUp() override {
        GetEstadoPartida().invisible = true;
        MundoPuerto::SetUp();
    }
    void TearDown() override {
        MundoPuerto::TearDown();
        GetEstadoPartida().invisible = false;
    }
    // PAT1 walked for some ticks, so that its sergeant is on his way to a corner.
    EntePatrulla* EnMarcha(int ticks) {
        auto* p = dynamic_cast<EntePatrulla*>(mundo.FindEnte("PAT1"));
        if (!p) return nullptr;
        const int32_t cuadroAntes = GetEstadoPartida().cuadro;
        for (int t = 0; t < ticks; t++) {
            GetEstadoPartida().cuadro++;
            mundo.Actualiza();
        }
        GetEstadoPartida().cuadro = cuadroAntes;
        return p;
    }
};

TEST_F(GrabacionPatrulla, LaPatrullaEnMarchaVuelveEnteraYGrabaLosMismosBytes) {
    EntePatrulla* p = EnMarcha(60);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetEstado(), 42);
    ASSERT_NE(p->GetPasoRuta(), nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    EXPECT_EQ(std::string(a.end() - 4, a.end()), "ENTE");

    EntePatrulla q;
    ASSERT_EQ(CargaBloque(q, a), 0);
    EXPECT_EQ(q.GetEstado(), p->GetEstado());
    EXPECT_EQ(q.GetModo(), p->GetModo());
    EXPECT_STREQ(q.GetNombre(), p->GetNombre());
    EXPECT_STREQ(q.GetAnimSargento(), "ALECABO.ANI");
    ASSERT_EQ(q.GetNumMiembros(), p->GetNumMiembros());
    EXPECT_EQ(q.GetCapacidad(), p->GetCapacidad());
    EXPECT_EQ(q.GetNumColumnas(), 2u);
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) EXPECT_EQ(q.GetMiembro(i), p->GetMiembro(i)) << i;
    ASSERT_EQ(q.GetNumEventosRuta(), p->GetNumEventosRuta());
    EXPECT_EQ(q.GetEventosRuta()[0], p->GetEventosRuta()[0]);
    EXPECT_EQ(q.GetCursorRuta().paso, p->GetCursorRuta().paso);
    EXPECT_EQ(q.GetCursorRuta().sentido, p->GetCursorRuta().sentido);
    ASSERT_NE(q.GetCursorRuta().ruta, nullptr);
    EXPECT_NE(q.GetCursorRuta().ruta, p->GetCursorRuta().ruta) << "the route is the loaded bank's own";
    ASSERT_NE(q.GetPasoRuta(), nullptr);
    EXPECT_EQ(q.GetPasoRuta()->GetTipo(), p->GetPasoRuta()->GetTipo());
    EXPECT_EQ(GrabaBloque(q), a);
    // Loading told the soldiers their patrol again.
    EXPECT_EQ(p->GetComporLider()->GetPatrulla(), &q);
    q.Release();
}

TEST_F(GrabacionPatrulla, ElSoldadoEnMarchaVuelveEnteroYGrabaLosMismosBytes) {
    EntePatrulla* p = EnMarcha(60);
    ASSERT_NE(p, nullptr);
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) {
        SCOPED_TRACE(i);
        ComporPatrullero* c = p->GetComporMiembro(i);
        ASSERT_NE(c, nullptr);
        const std::vector<uint8_t> a = GrabaBloque(*c);
        EXPECT_EQ(std::string(a.end() - 4, a.end()), "CPAT");
        ComporPatrullero d;
        ASSERT_EQ(CargaBloque(d, a), 0);
        EXPECT_EQ(d.GetBicho(), p->GetMiembro(i));
        EXPECT_EQ(d.GetPatrulla(), nullptr) << "the patrol restores itself";
        EXPECT_EQ(d.estado, c->estado);
        EXPECT_EQ(d.flags, c->flags);
        EXPECT_EQ(d.aviso.tipo, c->aviso.tipo);
        EXPECT_EQ(d.aviso.parametro, c->aviso.parametro);
        EXPECT_EQ(d.aviso.posicion.x, c->aviso.posicion.x);
        EXPECT_EQ(d.aviso.posicion.poligono, c->aviso.posicion.poligono);
        EXPECT_EQ(d.aviso.dato2, c->aviso.dato2);
        ASSERT_NE(d.GetGestorMovimiento(), nullptr);
        EXPECT_EQ(d.GetGestorMovimiento()->GetPalabraEstado(), c->GetGestorMovimiento()->GetPalabraEstado());
        EXPECT_EQ(GrabaBloque(d), a);
        d.QuitaBicho();
    }
}

TEST_F(GrabacionPatrulla, UnBloqueDanadoFallaSinQuedarseConNada) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    const size_t crudo = InicioCrudo(a);
    ASSERT_LT(crudo + 212, a.size());
    int32_t estado = 0;
    std::memcpy(&estado, a.data() + crudo, 4);
    ASSERT_EQ(estado, p->GetEstado()) << "the raw block is not where it belongs";
    const struct {
        const char* caso;
        size_t offset; // in the raw block; 0 cuts the block instead
        uint32_t valor;
    } casos[] = {
        {"cut short", 0, 0},
        {"route events past the bound", 120, 1u << 30},
        {"capacity past the bound", 140, 1000},
        {"more members than capacity", 136, 200},
        {"absentees past the capacity", 200, 70},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<uint8_t> b = a;
        if (c.offset == 0)
            b.resize(a.size() / 2);
        else
            std::memcpy(b.data() + crudo + c.offset, &c.valor, 4);
        EntePatrulla q;
        EXPECT_EQ(CargaBloque(q, b), 1);
        EXPECT_EQ(q.GetNumMiembros(), 0u);
        EXPECT_EQ(q.GetMiembro(0), nullptr);
        EXPECT_EQ(q.GetEventosRuta(), nullptr);
        q.Release();
    }
    // The soldier's block cut short leaves him inactive.
    const std::vector<uint8_t> s = GrabaBloque(*p->GetComporLider());
    ComporPatrullero d;
    EXPECT_EQ(CargaBloque(d, std::vector<uint8_t>(s.begin(), s.begin() + long(s.size() / 2))), 1);
    EXPECT_FALSE(d.IsActivo());
}

TEST_F(GrabacionPatrulla, LoQueNoEstaCargadoGrabaUnSoloByte) {
    EntePatrulla p;
    EXPECT_EQ(GrabaBloque(p), std::vector<uint8_t>{0});
    ComporPatrullero c;
    EXPECT_EQ(GrabaBloque(c), std::vector<uint8_t>{0});
    EntePatrulla q;
    EXPECT_EQ(CargaBloque(q, {0}), 0);
    EXPECT_EQ(q.GetNumMiembros(), 0u);
}

// A soldier saved while stunned, while tied, stripped with askers told and fading comes back in the
// same phase with the same ticks left, and saves the same bytes again.
TEST_F(GrabacionPatrulla, ElSoldadoAtontadoOAtadoVuelveEnLaMismaFase) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetNumMiembros(), 3u);
    Bicho* otros[2] = {p->GetMiembro(0), p->GetMiembro(2)};
    const struct {
        const char* caso;
        std::vector<int32_t> mensajes;
        int ticks;
        int32_t estado;
    } casos[] = {
        {"stunned", {146}, 6, ComporPatrullero::EPR_ATONTADO},
        {"pushed", {146, 153}, 3, ComporPatrullero::EPR_ATONTADO},
        {"tied", {146, 147}, 4, ComporPatrullero::EPR_ATADO},
        {"tied and being freed", {146, 147, 148}, 2, ComporPatrullero::EPR_ATADO},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        ComporPatrullero* c = p->GetComporMiembro(1);
        ASSERT_NE(c, nullptr);
        Bicho* b = c->GetBicho();
        for (int32_t m : k.mensajes) b->NotifyEvento(m, m == 148 ? intptr_t(otros[0]) : 0);
        for (int t = 0; t < k.ticks; t++) {
            GetEstadoPartida().cuadro++;
            c->Update();
        }
        ASSERT_EQ(c->estado, k.estado);
        b->NotifyEvento(149, 0);
        for (Bicho* q : otros) {
            PreguntaPosicion r;
            r.quien = q;
            b->NotifyEvento(233, intptr_t(&r));
        }
        b->NotifyEvento(98, intptr_t(otros[1]));
        b->NotifyEvento(271, 50);
        RefSegura::Set(&c->ultimoAgresor, otros[1]);
        c->ticksDesvanecer = 17;

        const std::vector<uint8_t> a = GrabaBloque(*c);
        ComporPatrullero d;
        ASSERT_EQ(CargaBloque(d, a), 0);
        EXPECT_EQ(d.estado, c->estado);
        EXPECT_EQ(d.faseAtontado, c->faseAtontado);
        EXPECT_EQ(d.ticksAtontado, c->ticksAtontado);
        EXPECT_EQ(d.empujado, c->empujado);
        EXPECT_EQ(d.despiertaYa, c->despiertaYa);
        EXPECT_EQ(d.faseAtado, c->faseAtado);
        EXPECT_EQ(d.ticksAtado, c->ticksAtado);
        EXPECT_EQ(d.flagsAtado, c->flagsAtado);
        EXPECT_EQ(d.enPatrulla, c->enPatrulla);
        EXPECT_EQ(d.ticksDesvanecer, 17);
        EXPECT_EQ(d.ticksDesvanecerTotal, 50);
        EXPECT_EQ(d.numDescubridores, 2);
        EXPECT_EQ(d.descubridores, c->descubridores);
        EXPECT_FLOAT_EQ(d.posDesnudo.x, b->pos[0]);
        EXPECT_EQ(d.posDesnudo.poligono, b->poligono);
        EXPECT_EQ(GetObjetivo<Bicho>(d.bichoIgnorado), otros[1]);
        EXPECT_EQ(GetObjetivo<Bicho>(d.ultimoAgresor), otros[1]);
        EXPECT_EQ(GrabaBloque(d), a);
        d.QuitaBicho();
        RefSegura::Reset(&c->ultimoAgresor);
    }
}

// The stripped place's counts are checked: more askers told than may be, or a list longer than
// any save holds, fail the load.
TEST_F(GrabacionPatrulla, LosDescubridoresFueraDeRangoFallan) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p->GetComporLider());
    StreamGrabacionEscritura w(64, 64);
    PosMundo vacia;
    ASSERT_EQ(SerializaPosMundo(1, vacia, &w), 0);
    const size_t largoPos = BytesEscritos(w).size();
    // From the end: tag, fading ticks, total, told count, the place, the list count.
    const size_t contados = a.size() - 16;
    const size_t lista = contados - largoPos - 4;
    const struct {
        const char* caso;
        size_t offset;
        uint32_t valor;
    } casos[] = {
        {"four told", contados, 4}, {"negative told", contados, 0xFFFFFFFFu}, {"list past the bound", lista, 1u << 28}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        std::vector<uint8_t> b = a;
        std::memcpy(b.data() + k.offset, &k.valor, 4);
        ComporPatrullero d;
        EXPECT_EQ(CargaBloque(d, b), 1);
        EXPECT_FALSE(d.IsActivo());
    }
}

// A patrol saved while it tells its soldiers about an entity keeps that entity, its stimulus and
// a perception that still knows its patrol; one saved on the invasion network keeps its step.
TEST_F(GrabacionPatrulla, LaPatrullaAvisandoVuelveConSuEstimulo) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    Bicho* avisado = p->GetMiembro(2);
    p->percepcion.RecibeMensaje(85, intptr_t(avisado));
    p->Update();
    ASSERT_EQ(p->GetObjetivoAviso(), avisado);
    ASSERT_EQ(p->GetEstimulo().tipo, 51);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    EntePatrulla q;
    ASSERT_EQ(CargaBloque(q, a), 0);
    EXPECT_EQ(q.GetEstado(), p->GetEstado());
    EXPECT_EQ(q.GetObjetivoAviso(), avisado);
    EXPECT_EQ(q.GetEstimulo().tipo, 51);
    EXPECT_EQ(q.GetEstimulo().GetBicho(), avisado);
    EXPECT_EQ(q.GetEstimulo().valido, 1);
    EXPECT_FLOAT_EQ(q.GetEstimulo().pos.x, p->GetEstimulo().pos.x);
    EXPECT_EQ(q.GetEstimulo().duracion, p->GetEstimulo().duracion);
    EXPECT_TRUE(q.percepcion.IsInicializada());
    EXPECT_EQ(GrabaBloque(q), a);
    q.Release();

    // On the invasion network.
    p->Arranca();
    p->SetModo(2);
    for (int n = 0; n < 4 && p->GetPasoInvasion().tipo == PASO_MAPA_NINGUNO; n++) p->ContinuaRuta();
    ASSERT_NE(p->GetPasoInvasion().tipo, PASO_MAPA_NINGUNO);
    const std::vector<uint8_t> i = GrabaBloque(*p);
    EntePatrulla r;
    ASSERT_EQ(CargaBloque(r, i), 0);
    EXPECT_EQ(r.GetPasoInvasion().tipo, p->GetPasoInvasion().tipo);
    EXPECT_FLOAT_EQ(r.GetPasoInvasion().posicion.x, p->GetPasoInvasion().posicion.x);
    EXPECT_EQ(r.GetPasoInvasion().bicho, p->GetPasoInvasion().bicho);
    EXPECT_EQ(GrabaBloque(r), i);
    r.Release();
}

// A patrol saved with a live perception (level, ignored kinds, queued and discarded records, known
// entities and targets, a snapshot) gets it back and saves the same bytes again.
TEST_F(GrabacionPatrulla, LaPercepcionVivaVuelveEnteraYGrabaLosMismosBytes) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetNumMiembros(), 3u);
    Bicho* a = p->GetMiembro(1);
    Bicho* b = p->GetMiembro(2);
    PercepcionPatrulla& v = p->percepcion;
    v.SetNivel(13);
    v.SetIgnorado(44, 1);
    v.RecibeMensaje(85, intptr_t(a));
    v.AnadeConocido(b);
    EstimuloPatrulla d;
    d.Init();
    d.tipo = 30;
    d.SetBicho(a);
    d.duracion = 700;
    d.pos.x = 12.5f;
    v.Descarta(d);
    ObjetivoConocido k;
    k.objetivo.SetBichoPos(b, d.pos);
    v.GetObjetivosConocidos().push_back(k);
    v.GetInstantanea().Init();
    v.GetInstantanea().datos[2] = 77;
    const size_t enCola = v.GetCola().size();
    ASSERT_GE(enCola, 2u);

    const std::vector<uint8_t> bytes = GrabaBloque(*p);
    EntePatrulla q;
    ASSERT_EQ(CargaBloque(q, bytes), 0);
    const PercepcionPatrulla& w = q.percepcion;
    EXPECT_TRUE(w.IsInicializada());
    EXPECT_EQ(w.GetNivel(), 13u);
    EXPECT_FALSE(w.IsAdmisible(44));
    EXPECT_TRUE(w.IsAdmisible(20));
    ASSERT_EQ(w.GetCola().size(), enCola);
    for (size_t i = 0; i < enCola; i++) {
        EXPECT_EQ(w.GetCola()[i].tipo, v.GetCola()[i].tipo) << i;
        EXPECT_EQ(w.GetCola()[i].GetBicho(), v.GetCola()[i].GetBicho()) << i;
    }
    EXPECT_EQ(w.GetNumDescartados(), 1u);
    EXPECT_TRUE(w.IsConocido(b));
    EXPECT_FALSE(w.IsConocido(a));
    ASSERT_EQ(w.GetObjetivosConocidos().size(), 1u);
    EXPECT_EQ(w.GetObjetivosConocidos()[0].objetivo.GetBicho(), b);
    EXPECT_FLOAT_EQ(w.GetObjetivosConocidos()[0].objetivo.GetPosicion().x, 12.5f);
    EXPECT_TRUE(q.percepcion.GetInstantanea().IsActiva());
    EXPECT_EQ(q.percepcion.GetInstantanea().datos[2], 77u);
    EXPECT_EQ(GrabaBloque(q), bytes);
    q.Release();
}

// A stimulus or a known target on a handling point saves the point as its owner and loads back to
// the point that owner's dummy carries, saving the same bytes again; a point whose owner has no
// dummy loads as a record whose subject has gone.
TEST_F(GrabacionPatrulla, ElPuntoDeManejoSeGrabaPorSuDuenoYVuelveAlMismo) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    Bicho* dueno = p->GetMiembro(1);
    ASSERT_EQ(dueno->dummy, nullptr);
    auto* doble = new Dummy; // the world's from here on
    doble->cargado = 1;
    doble->bicho = dueno;
    dueno->dummy = doble;
    ASSERT_EQ(mundo.AddDummy(doble), 0);
    mundo.AplicaColas();
    PuntoManejo* punto = mundo.FindPuntoManejo(dueno);
    ASSERT_EQ(punto, &doble->puntoManejo);
    PuntoManejo sinDoble;
    sinDoble.dueno = p->GetMiembro(2);
    struct Caso {
        PuntoManejo* guardado;
        PuntoManejo* cargado;
    };
    for (const Caso& caso : {Caso{punto, punto}, Caso{&sinDoble, nullptr}}) {
        SCOPED_TRACE(caso.cargado ? "with a dummy" : "without");
        EstimuloPatrulla e;
        e.Init();
        e.tipo = 12;
        e.SetObjeto(caso.guardado);
        StreamGrabacionEscritura s(256, 256);
        ASSERT_EQ(e.Serializa(1, &s), 0);
        const std::vector<uint8_t> bytes = BytesEscritos(s);
        // The valid byte, heading, kind, data and life words, the valid byte again, an empty entity.
        StreamGrabacionEscritura n(64, 64);
        Bicho* nadie = nullptr;
        ASSERT_EQ(SerializaRefBicho(1, nadie, &n), 0);
        const size_t enPunto = 1 + 16 + 1 + BytesEscritos(n).size();
        ASSERT_GT(bytes.size(), enPunto + 4);
        uint32_t presente = 0;
        std::memcpy(&presente, bytes.data() + enPunto, 4);
        EXPECT_EQ(presente, 1u);
        EstimuloPatrulla f;
        auto l = Lector(bytes);
        ASSERT_EQ(f.Serializa(0, l.get()), 0);
        EXPECT_EQ(f.tipo, 12);
        EXPECT_EQ(f.GetObjeto(), caso.cargado);
        EXPECT_EQ(f.IsHuerfano(), caso.cargado == nullptr);
        if (caso.cargado) {
            StreamGrabacionEscritura otra(256, 256);
            ASSERT_EQ(f.Serializa(1, &otra), 0);
            EXPECT_EQ(BytesEscritos(otra), bytes);
        }

        ObjetivoConocido k;
        k.objetivo.SetPuntoManejo(caso.guardado);
        p->percepcion.GetObjetivosConocidos().push_back(k);
        const std::vector<uint8_t> a = GrabaBloque(*p);
        EntePatrulla q;
        ASSERT_EQ(CargaBloque(q, a), 0);
        ASSERT_EQ(q.percepcion.GetObjetivosConocidos().size(), 1u);
        const Objetivo& o = q.percepcion.GetObjetivosConocidos()[0].objetivo;
        EXPECT_EQ(o.GetPuntoManejo(), caso.cargado);
        if (caso.cargado) {
            EXPECT_EQ(GrabaBloque(q), a);
        }
        q.Release();
        p->percepcion.GetObjetivosConocidos().clear();
    }
}

// Damaged perception blocks fail and leave the perception empty, still knowing its patrol.
TEST_F(GrabacionPatrulla, UnaPercepcionDanadaFallaVacia) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    p->percepcion.RecibeMensaje(85, intptr_t(p->GetMiembro(1)));
    StreamGrabacionEscritura s(256, 256);
    ASSERT_EQ(p->percepcion.Serializa(1, &s), 0);
    const std::vector<uint8_t> a = BytesEscritos(s);
    const struct {
        const char* caso;
        size_t offset; // from the start, or from the end when negative
        long desdeFin;
        uint32_t valor;
    } casos[] = {
        {"queue count past the bound", 1, 0, 5000},
        {"queue count past the stream", 1, 0, 1000},
        {"level past 29", 0, 58, 30},
        {"stimulus kind 53", 1 + 4 + 1 + 4, 0, 53},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        std::vector<uint8_t> b = a;
        const size_t o = k.desdeFin ? b.size() - size_t(k.desdeFin) : k.offset;
        std::memcpy(b.data() + o, &k.valor, 4);
        PercepcionPatrulla r;
        r.SetPatrulla(p);
        auto l = Lector(b);
        EXPECT_EQ(r.Serializa(0, l.get()), 1);
        EXPECT_FALSE(r.IsInicializada());
        EXPECT_TRUE(r.GetCola().empty());
    }
}

// The raw block keeps its reserved byte and word, its texts end in zeros, the member array holds
// capacity + 1 names with the null slots empty; tags, texts, an even capacity and a member name that
// finds no one fail the load.
TEST_F(GrabacionPatrulla, ElBloqueCrudoYLosMiembrosVuelvenComoSeGrabaron) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    const size_t crudo = InicioCrudo(a);
    ASSERT_EQ(std::string(a.begin() + long(crudo) - 4, a.begin() + long(crudo)), "ENTE");
    // The sergeant's animation: its name, then zeros to the end of its 32 bytes.
    const char* anim = reinterpret_cast<const char*>(a.data() + crudo + 52);
    ASSERT_STREQ(anim, "ALECABO.ANI");
    for (size_t i = std::strlen(anim); i < 32; i++) EXPECT_EQ(anim[i], 0) << i;

    // The reserved word and byte come back and are saved again as they were read.
    std::vector<uint8_t> reservados = a;
    const uint32_t palabra = 0xA5A5A5A5u;
    std::memcpy(reservados.data() + crudo + 124, &palabra, 4);
    reservados[crudo + 159] = 0x5A;
    {
        EntePatrulla q;
        ASSERT_EQ(CargaBloque(q, reservados), 0);
        EXPECT_EQ(GrabaBloque(q), reservados);
        q.Release();
    }

    // The members: a presence word, then capacity + 1 names after the route events.
    const size_t eventos = crudo + 212;
    uint32_t presente = 0;
    std::memcpy(&presente, a.data() + eventos, 4);
    ASSERT_EQ(presente, 1u);
    size_t o = eventos + 4 + 4 * p->GetNumEventosRuta();
    std::memcpy(&presente, a.data() + o, 4);
    ASSERT_EQ(presente, 1u);
    o += 4;
    const size_t primerMiembro = o;
    uint32_t llenos = 0, vacios = 0;
    for (uint32_t i = 0; i <= p->GetCapacidad(); i++) {
        uint32_t largo = 0;
        std::memcpy(&largo, a.data() + o, 4);
        (largo > 1 ? llenos : vacios)++; // an empty name is its terminator alone
        o += 4 + largo;
    }
    EXPECT_EQ(llenos, p->GetNumMiembros());
    EXPECT_GT(vacios, 0u);
    {
        EntePatrulla q;
        ASSERT_EQ(CargaBloque(q, a), 0);
        for (uint32_t i = 0; i < p->GetNumMiembros(); i++) EXPECT_EQ(q.GetMiembro(i), p->GetMiembro(i)) << i;
        EXPECT_EQ(q.GetMiembro(p->GetNumMiembros()), nullptr);
        q.Release();
    }

    uint32_t largoPrimero = 0;
    std::memcpy(&largoPrimero, a.data() + primerMiembro, 4);
    ASSERT_GT(largoPrimero, 1u);
    const struct {
        const char* caso;
        size_t pos;
        std::string bytes;
    } casos[] = {
        {"opening tag", crudo - 4, "ENTX"},
        {"closing tag", a.size() - 4, "XNTE"},
        {"invasion node without terminator", crudo + 20, std::string(32, 'N')},
        {"call zone without terminator", crudo + 168, std::string(32, 'Z')},
        {"even capacity", crudo + 140, std::string("\x0e\0\0\0", 4)},
        {"member nobody is called", primerMiembro + 4, "#"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        std::vector<uint8_t> b = a;
        std::memcpy(b.data() + k.pos, k.bytes.data(), k.bytes.size());
        EntePatrulla q;
        EXPECT_EQ(CargaBloque(q, b), 1);
        EXPECT_EQ(q.GetNumMiembros(), 0u);
        EXPECT_EQ(q.GetMiembro(0), nullptr);
        q.Release();
    }
}

// A loaded patrol in alarm puts its members in alarm again: their blocks do not keep it.
TEST_F(GrabacionPatrulla, LosMiembrosOyenLaAlarmaDeLaPatrullaCargada) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    p->SetAlarma(true);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) p->GetComporMiembro(i)->SetAlarmaPatrulla(false);
    EntePatrulla q;
    ASSERT_EQ(CargaBloque(q, a), 0);
    EXPECT_TRUE(q.IsAlarma());
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) EXPECT_EQ(p->GetComporMiembro(i)->alarmaPatrulla, 1) << i;
    q.Release();
}

// The soldier's 22-word state block at its offsets, with zeroed padding; three askers told where
// he was stripped save as n = 3 and come back in order; a wrong tag fails.
TEST_F(GrabacionPatrulla, ElBloqueDeEstadoYTresDescubridores) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetNumMiembros(), 4u);
    ComporPatrullero* c = p->GetComporMiembro(1);
    ASSERT_NE(c, nullptr);
    const std::vector<Bicho*> tres = {p->GetMiembro(3), p->GetMiembro(0), p->GetMiembro(2)};
    c->descubridores = tres;
    c->numDescubridores = 3;
    c->mascaraListas = 0x1234;
    c->opcionModelo = 1;
    c->empujado = 1;
    c->fasePuesto = 6;
    c->reservado2 = -1;
    c->tiempoAtontado = 700;
    c->tiempoAtontadoFacil = 1400;
    c->tiempoEmpujado = 90;
    RefSegura::Set(&c->bichoVisto, p->GetMiembro(2));
    const std::vector<uint8_t> a = GrabaBloque(*c);

    const size_t tag = 1 + 4 + std::strlen(c->GetBicho()->GetNombreToken()) + 1;
    ASSERT_EQ(std::string(a.begin() + long(tag), a.begin() + long(tag) + 4), "CPAT");
    const size_t bloque = tag + 4 + 8;
    auto palabra = [&](size_t i) {
        uint32_t v = 0;
        std::memcpy(&v, a.data() + bloque + 4 * i, 4);
        return v;
    };
    EXPECT_EQ(palabra(0), uint32_t(c->estado));
    EXPECT_EQ(palabra(6), 1u) << "the pushed byte, padded with zeros";
    EXPECT_EQ(palabra(7), 700u) << "the stun lengths: normal, easy, pushed";
    EXPECT_EQ(palabra(8), 1400u);
    EXPECT_EQ(palabra(9), 90u);
    EXPECT_EQ(palabra(14), 6u);
    EXPECT_EQ(palabra(15), 0xFFFFFFFFu);
    EXPECT_EQ(palabra(16), uint32_t(c->enPatrulla) | 0x100u) << "in-patrol and option bytes, then two zeros";
    EXPECT_EQ(palabra(19), c->bitsEstado);
    EXPECT_EQ(palabra(20), uint32_t(c->armaActual));
    EXPECT_EQ(palabra(21), 0x1234u);

    // n and the three names come before the stripped place and the three closing words and tag.
    StreamGrabacionEscritura w(64, 64);
    PosMundo sitio = c->posDesnudo;
    ASSERT_EQ(SerializaPosMundo(1, sitio, &w), 0);
    size_t nombres = 0;
    for (Bicho* b : tres) nombres += 4 + std::strlen(b->GetNombreToken()) + 1;
    const size_t cuenta = a.size() - 16 - BytesEscritos(w).size() - nombres - 4;
    uint32_t n = 0;
    std::memcpy(&n, a.data() + cuenta, 4);
    EXPECT_EQ(n, 3u);

    ComporPatrullero d;
    ASSERT_EQ(CargaBloque(d, a), 0);
    EXPECT_EQ(d.descubridores, tres);
    EXPECT_EQ(d.numDescubridores, 3);
    EXPECT_EQ(d.mascaraListas, 0x1234);
    EXPECT_EQ(d.opcionModelo, 1);
    EXPECT_EQ(d.empujado, 1);
    EXPECT_EQ(d.reservado2, -1);
    EXPECT_EQ(d.tiempoAtontado, 700);
    EXPECT_EQ(d.tiempoAtontadoFacil, 1400);
    EXPECT_EQ(d.tiempoEmpujado, 90);
    EXPECT_EQ(GetObjetivo<Bicho>(d.bichoVisto), p->GetMiembro(2)) << "the sighted target travels by name";
    EXPECT_EQ(GrabaBloque(d), a);
    d.QuitaBicho();

    for (size_t pos : {tag, a.size() - 4}) {
        SCOPED_TRACE(pos);
        std::vector<uint8_t> b = a;
        b[pos] = 'X';
        ComporPatrullero e;
        EXPECT_EQ(CargaBloque(e, b), 1);
        EXPECT_FALSE(e.IsActivo());
    }
}

} // namespace

// The soldier's owner and the references inside his components must find their characters, as his
// own references must: a block naming a soldier the world no longer knows fails the load, naming
// him, and loads again once the name is back.
TEST_F(GrabacionPatrulla, ElDuenoYSusComponentesHallanSuPersonaje) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    ComporPatrullero* c = p->GetComporMiembro(1);
    ASSERT_NE(c, nullptr);
    Bicho* b = c->GetBicho();
    const std::vector<uint8_t> a = GrabaBloque(*c);
    const std::string nombre = b->GetNombreToken();
    b->SetNombreToken("NADIE_ASI");
    {
        ComporPatrullero d;
        auto l = Lector(a);
        EXPECT_NE(d.Serializa(0, l.get()), 0);
        EXPECT_NE(std::string(l->GetError()).find(nombre), std::string::npos) << l->GetError();
        EXPECT_FALSE(d.IsActivo());
        EXPECT_EQ(d.GetBicho(), nullptr);
    }
    b->SetNombreToken(nombre.c_str());
    ComporPatrullero e;
    ASSERT_EQ(CargaBloque(e, a), 0);
    EXPECT_EQ(e.GetBicho(), b);
    ASSERT_NE(e.GetGestorMovimiento(), nullptr);
    e.QuitaBicho();
}

// The fade's ticks load only as a count down from the total to -1: a count below -1 (which would
// never reach the end) or ticks left above the total fail the load.
TEST_F(GrabacionPatrulla, LosTicksDelDesvanecidoFueraDeRangoFallan) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    ComporPatrullero* c = p->GetComporMiembro(1);
    ASSERT_NE(c, nullptr);
    const int32_t quedan = c->ticksDesvanecer, total = c->ticksDesvanecerTotal;
    const struct {
        int32_t quedan, total;
        bool carga;
    } casos[] = {{-1, 0, true},  {-1, -1, true},  {50, 50, true}, {0, 50, true},
                 {-5, 0, false}, {60, 50, false}, {3, -3, false}, {1, 0, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.quedan) + " of " + std::to_string(k.total));
        c->ticksDesvanecer = k.quedan;
        c->ticksDesvanecerTotal = k.total;
        const std::vector<uint8_t> a = GrabaBloque(*c);
        ComporPatrullero d;
        auto l = Lector(a);
        EXPECT_EQ(d.Serializa(0, l.get()) == 0, k.carga);
        EXPECT_EQ(d.IsActivo(), k.carga);
        if (k.carga) {
            EXPECT_EQ(d.ticksDesvanecer, k.quedan);
            d.QuitaBicho();
        }
    }
    c->ticksDesvanecer = quedan;
    c->ticksDesvanecerTotal = total;
}
