// The enemy soldier's invasion walk and wire cutting: the cut on the animation's mark standing or
// lying, the walk on afterwards, the same step resumed after an action, two cutters at one fence,
// the lying down after being shot at, and the fields the saved block carries.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets; it keeps the last order.
struct GestorInvasionDoble : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int GoToPos(const PosMundo& p, float v, uint8_t c, int32_t e, uint8_t, int32_t, int32_t) override {
        return Orden(p, v, c, e);
    }
    int GoToPosYGirar(const PosMundo& p, float v, uint8_t c, int32_t e, uint8_t, int32_t, int32_t) override {
        return Orden(p, v, c, e);
    }
    int GoToObjeto(Transfer* t, float v, uint8_t c, int32_t e, int32_t, int32_t) override {
        objeto = t;
        return Orden(t ? t->GetPosicion() : PosMundo{}, v, c, e);
    }
    uint32_t CambiarPostura(int32_t e, Bicho*) override {
        postura = e;
        return 0;
    }
    int Orden(const PosMundo& p, float v, uint8_t c, int32_t e) {
        destino = p, velocidad = v, corre = c, estilo = e, ordenes++;
        return rechaza;
    }
    int32_t estadoForzado = GM::EN_CURSO;
    int rechaza = 0;
    int ordenes = 0;
    PosMundo destino;
    float velocidad = 0;
    uint8_t corre = 0;
    int32_t estilo = -1;
    int32_t postura = -1;
    Transfer* objeto = nullptr;
};

// The fence, keeping every event it is sent.
struct AlambradaContada : ComporAlambrada {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        eventos.emplace_back(evento, int32_t(parametro));
        ComporAlambrada::Mensaje(evento, parametro);
    }
    int Cuenta(int32_t evento, int32_t parametro) const {
        int n = 0;
        for (const auto& e : eventos) n += e.first == evento && e.second == parametro;
        return n;
    }
    std::vector<std::pair<int32_t, int32_t>> eventos;
};

// A soldier at ease with the demo's soldier figure (or none), a posture record and the test's
// movement manager.
struct Invasor {
    explicit Invasor(const char* token) : b(token) {}
    Bicho b;
    EstadoLogico logico;
    Animador animador;
    CAS s;
    GestorInvasionDoble* gm = nullptr;
};

class InvasionSoldado : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        tabla = CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS "
                                  "TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        mundo.gestoresMapa = &gestores;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        gestores.bancoPosiciones = std::make_unique<BancoPosiciones>();
        ASSERT_EQ(gestores.bancoPosiciones->Load(Nodo("( [ .NOMBRE ESPERA1 .POS [ .ESC PRUEBA .XYZ ( 260 120 0 ) ] ]"
                                                      " [ .NOMBRE ESPERA2 .POS [ .ESC PRUEBA .XYZ ( 260 80 0 ) ] ] )")),
                  0);
        valla.poligono = suelo;
        valla.pos[0] = 300, valla.pos[1] = 100;
        ASSERT_EQ(alambrada.Init(Nodo("[ .ESC 0 .POSA ( 290 100 0 ) .POSB ( 310 100 0 ) "
                                      ".POSESPERA ( ESPERA1 ESPERA2 ) ]")),
                  0);
        ASSERT_EQ(valla.SetComportamiento(&alambrada), 0);
        alambrada.PostInit();
        // The scenario's vision, once the places and the fence have found their floor.
        mundo.gestorEscenarios = &escenarios;
        RegistraBichos(mundo, {&valla, &uno.b, &dos.b});
        Prepara(uno, 100, 100, true);
        Prepara(dos, 120, 140, false);
        // Three nodes west to east, the fence on the middle leg.
        PosMundo a{100, 100, 0, suelo}, bn{400, 100, 0, suelo}, c{700, 100, 0, suelo};
        NodoMapaInvasion* na = mapa.AddNodo("A", a);
        NodoMapaInvasion* nb = mapa.AddNodo("B", bn);
        NodoMapaInvasion* nc = mapa.AddNodo("C", c);
        ASSERT_TRUE(mapa.AddArista(1, na, nb));
        ASSERT_TRUE(mapa.AddArista(2, nb, nc));
        mundo.mapaInvasion = &mapa;
    }
    void TearDown() override {
        for (Invasor* x : {&uno, &dos}) {
            x->s.Detach();
            x->b.animador = nullptr;
            x->b.estadoLogico = nullptr;
            x->animador.Libera();
        }
        VaciaBichos(mundo);
        mundo.mapaInvasion = nullptr;
        mundo.gestoresMapa = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    void Prepara(Invasor& x, float px, float py, bool figura) {
        x.b.pos[0] = px, x.b.pos[1] = py, x.b.pos[2] = 0;
        x.b.poligono = suelo;
        x.logico.Init(nullptr);
        x.b.estadoLogico = &x.logico;
        if (figura) {
            ASSERT_EQ(x.animador.Init("PRUEBA", nullptr, 1, 1), 0);
            ASSERT_EQ(x.animador.LoadRepresentacion("ALEMET.ANI"), 0);
            x.b.animador = &x.animador;
        }
        ASSERT_EQ(x.s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(x.s.Attach(&x.b), 0);
        x.s.gestorMovimiento->Release();
        x.s.gestorMovimiento.reset(x.gm = new GestorInvasionDoble);
        x.gm->SetBicho(&x.b);
        x.gm->SetDisparador(x.s.GetDisparador());
        x.s.GetVigilador()->SetGestorMovimiento(x.gm);
        x.s.GetMuerte()->SetGestorMovimiento(x.gm);
        x.s.tiempoEsperaGmovFallado = 3;
        x.s.Update();
        ASSERT_EQ(x.s.modo, CAS::MSA_POR_DEFECTO);
    }
    // One tick of the walk or the instruction, then the animation player, as the soldier's update
    // runs them.
    static void Tick(Invasor& x, int32_t estado) {
        x.gm->estadoForzado = estado;
        x.s.cadenaScript = 0;
        if (x.s.modo == CAS::MSA_INVASION) x.s.ActualizaInvasion();
        if (x.s.modo == CAS::MSA_SCRIPT) x.s.ActualizaInstruccion();
        x.s.GetReproductorAnim()->Update();
    }
    // The soldier invades from the step of kind `tipo` towards `hacia`, over the fence when given.
    static void Invade(Invasor& x, int32_t tipo, const PosMundo& hacia, Bicho* valla) {
        x.s.nodoInvasion = PasoMapa{};
        x.s.nodoInvasion.tipo = tipo;
        x.s.nodoInvasion.posicion = hacia;
        x.s.nodoInvasion.bicho = valla;
        x.s.EntraModoInvasion(2);
    }
    PosMundo Punto(float x, float y) const { return PosMundo{x, y, 0, suelo}; }
    const Transfer* Espera(const char* nombre) const { return gestores.bancoPosiciones->FindTransfer(nombre); }

    std::vector<DocumentoMsb*> documentos;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    GestorEscenarios escenarios;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    MapaInvasion mapa;
    Bicho valla{"ALAMBRE1"};
    AlambradaContada alambrada;
    Invasor uno{"INVASOR1"};
    Invasor dos{"INVASOR2"};
};

} // namespace

// The invader runs to the cutting point, plays the cut by his posture, and the fence hears 46 once,
// on the tick the animation stands at its mark; at the animation's end he walks on to the step's
// node and the fence hears it has no cutter any more. A soldier whose animation does not play (no
// figure) cuts at once on arrival.
TEST_F(InvasionSoldado, UnInvasorCortaLaAlambradaEnLaMarcaDeSuAnimacion) {
    struct Caso {
        int32_t logico;
        const char* anim;
        int32_t marca; // frames played when the fence is cut; -1: on arrival
        bool figura;
    };
    const Caso casos[] = {
        {0, "CORTAR_ALAMBRADA", 9, true},
        {5, "CORTAR_ALAMBRADA_EN_TIERRA", 11, true},
        {2, "CORTAR_ALAMBRADA_EN_TIERRA", 11, true},
        {0, "CORTAR_ALAMBRADA", -1, false},
    };
    const PosMundo nodo = Punto(400, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.anim) + " " + std::to_string(c.logico));
        alambrada.datos.cortada = alambrada.datos.avisada = 0;
        alambrada.eventos.clear();
        Invasor& x = c.figura ? uno : dos;
        x.logico.actual = c.logico;
        Invade(x, PASO_MAPA_ALAMBRADA, nodo, &valla);
        ASSERT_EQ(x.s.modo, CAS::MSA_INVASION);
        EXPECT_EQ(x.s.faseInvasion, 3);
        EXPECT_EQ(x.s.cortandoAlambrada, 1);
        EXPECT_EQ(alambrada.datos.avisada, 1) << "a cutter on his way";
        EXPECT_FLOAT_EQ(x.gm->destino.x, 290.0f) << "the cutting point";
        EXPECT_FLOAT_EQ(x.gm->velocidad, 5.5f);
        EXPECT_EQ(x.gm->corre, 1);
        Tick(x, GM::EN_CURSO);
        EXPECT_EQ(x.s.cortandoAlambrada, 1);
        const int32_t jugados = x.s.GetReproductorAnim()->GetFramesJugados();
        Tick(x, GM::HECHO);
        if (c.marca < 0) {
            EXPECT_EQ(alambrada.datos.cortada, 1);
            EXPECT_EQ(x.s.faseInvasion, 1);
            EXPECT_FLOAT_EQ(x.gm->destino.x, 400.0f);
            continue;
        }
        (void)jugados;
        EXPECT_EQ(x.s.animAccion, FindIdAnimacion(c.anim));
        const int32_t frames = x.s.GetReproductorAnim()->GetNumFrames(FindIdAnimacion(c.anim));
        ASSERT_GT(frames, c.marca);
        EXPECT_EQ(x.s.ticksCorte, frames);
        int32_t alCortar = -1;
        for (int32_t t = 0; t < frames && x.s.faseInvasion == 3; t++) {
            const int32_t antes = x.s.GetReproductorAnim()->GetFramesJugados();
            Tick(x, GM::HECHO);
            if (alCortar < 0 && alambrada.datos.cortada) alCortar = antes;
        }
        EXPECT_EQ(alCortar, c.marca);
        EXPECT_EQ(alambrada.Cuenta(46, 0), 1);
        EXPECT_EQ(x.s.faseInvasion, 1) << "walks on after the last frame";
        EXPECT_EQ(x.s.animAccion, -1);
        EXPECT_FLOAT_EQ(x.gm->destino.x, 400.0f);
        EXPECT_EQ(alambrada.datos.avisada, 0);
        EXPECT_EQ(alambrada.eventos.back(), std::make_pair(156, 0));
    }
}

// The follower gives the step to B; arrived, the one to C. An action then interrupts the walk: when
// it ends the soldier walks to C again (the same step), and the follower has not moved on.
TEST_F(InvasionSoldado, TrasUnaAccionReanudaElMismoPaso) {
    CAS& s = uno.s;
    s.seguidorRuta = std::make_unique<SeguidorRuta>();
    ASSERT_EQ(s.seguidorRuta->Init(&mapa, "A"), 0);
    s.EntraModoInvasion(3);
    ASSERT_EQ(s.modo, CAS::MSA_INVASION);
    EXPECT_EQ(s.faseInvasion, 1);
    EXPECT_FLOAT_EQ(uno.gm->destino.x, 400.0f);
    EXPECT_EQ(uno.b.flagsA, 0x2206u);
    Tick(uno, GM::EN_CURSO);
    EXPECT_FLOAT_EQ(uno.gm->destino.x, 400.0f);
    Tick(uno, GM::HECHO);
    EXPECT_FLOAT_EQ(uno.gm->destino.x, 700.0f);
    const AristaMapaInvasion* siguiente = s.seguidorRuta->aristaSiguiente;
    const int ordenes = uno.gm->ordenes;

    s.IniciaAccionSimple(42);
    ASSERT_EQ(s.modo, CAS::MSA_ACCION);
    s.AbandonaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_INVASION);
    EXPECT_EQ(s.faseInvasion, 1);
    EXPECT_EQ(uno.gm->ordenes, ordenes + 1);
    EXPECT_FLOAT_EQ(uno.gm->destino.x, 700.0f);
    EXPECT_EQ(s.seguidorRuta->aristaSiguiente, siguiente);
}

// A failed move waits the configured ticks, then asks for the next step; a walk refused at once too.
TEST_F(InvasionSoldado, UnMovimientoFalladoEsperaYPideElSiguientePaso) {
    CAS& s = uno.s;
    s.seguidorRuta = std::make_unique<SeguidorRuta>();
    ASSERT_EQ(s.seguidorRuta->Init(&mapa, "A"), 0);
    s.EntraModoInvasion(3);
    Tick(uno, GM::FALLIDO);
    EXPECT_EQ(s.faseInvasion, 5);
    std::vector<int32_t> fases;
    for (int t = 0; t < 5; t++) {
        Tick(uno, GM::EN_CURSO);
        fases.push_back(s.faseInvasion);
    }
    EXPECT_EQ(fases, (std::vector<int32_t>{5, 5, 5, 1, 1}));
    uno.gm->rechaza = 1;
    Invade(uno, PASO_MAPA_NODO, Punto(400, 100), nullptr);
    EXPECT_EQ(s.faseInvasion, 5);
    EXPECT_EQ(s.ticksEsperaInvasion, 3);
}

// Two invaders at one fence: the first cuts it, the second runs to its last listed free waiting
// place and waits; once the fence is cut he walks on. When the first gives up before cutting, the
// second goes to cut it himself. With no free waiting place the step is skipped at the next tick.
TEST_F(InvasionSoldado, DeDosCortadoresUnoCortaYElOtroEspera) {
    const PosMundo nodo = Punto(400, 100);
    Invade(uno, PASO_MAPA_ALAMBRADA, nodo, &valla);
    Invade(dos, PASO_MAPA_ALAMBRADA, nodo, &valla);
    EXPECT_EQ(uno.s.faseInvasion, 3);
    EXPECT_EQ(dos.s.faseInvasion, 4);
    EXPECT_EQ(dos.gm->objeto, Espera("ESPERA2"));
    Tick(uno, GM::HECHO);
    while (uno.s.faseInvasion == 3) {
        Tick(dos, GM::HECHO);
        EXPECT_EQ(dos.s.faseInvasion, alambrada.datos.cortada ? 1 : 4);
        Tick(uno, GM::HECHO);
    }
    EXPECT_EQ(alambrada.datos.cortada, 1);
    Tick(dos, GM::HECHO);
    EXPECT_EQ(dos.s.faseInvasion, 1);
    EXPECT_FLOAT_EQ(dos.gm->destino.x, 400.0f);

    // The first cutter leaves for an action before he cuts.
    alambrada.datos.cortada = 0;
    Invade(uno, PASO_MAPA_ALAMBRADA, nodo, &valla);
    Invade(dos, PASO_MAPA_ALAMBRADA, nodo, &valla);
    ASSERT_EQ(dos.s.faseInvasion, 4);
    uno.s.IniciaAccionSimple(42);
    ASSERT_EQ(uno.s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(alambrada.datos.avisada, 0);
    Tick(dos, GM::EN_CURSO);
    EXPECT_EQ(dos.s.faseInvasion, 3);
    EXPECT_EQ(alambrada.datos.avisada, 1);
    EXPECT_FLOAT_EQ(dos.gm->destino.x, 290.0f);

    // Both waiting places taken: the second has nowhere to wait and takes the next step.
    Bicho ocupa1("OCUPA1"), ocupa2("OCUPA2");
    gestores.bancoPosiciones->FindTransfer("ESPERA1")->Ocupa(&ocupa1);
    gestores.bancoPosiciones->FindTransfer("ESPERA2")->Ocupa(&ocupa2);
    dos.s.IniciaAccionSimple(42);
    EXPECT_EQ(alambrada.datos.avisada, 0) << "his exit while cutting clears the cutter";
    dos.s.seguidorRuta = std::make_unique<SeguidorRuta>();
    ASSERT_EQ(dos.s.seguidorRuta->Init(&mapa, "A"), 0);
    Invade(uno, PASO_MAPA_ALAMBRADA, nodo, &valla);
    EXPECT_EQ(uno.s.faseInvasion, 3);
    Invade(dos, PASO_MAPA_ALAMBRADA, nodo, &valla);
    EXPECT_EQ(dos.s.nodoSinSalida, 1);
    Tick(dos, GM::EN_CURSO);
    EXPECT_EQ(dos.s.nodoSinSalida, 0);
    EXPECT_EQ(dos.s.nodoInvasion.tipo, PASO_MAPA_NODO);
    EXPECT_EQ(dos.s.faseInvasion, 1);
    gestores.bancoPosiciones->FindTransfer("ESPERA1")->Deja(&ocupa1);
    gestores.bancoPosiciones->FindTransfer("ESPERA2")->Deja(&ocupa2);
}

// Script kind 17: the first soldier cuts, the second waits at a waiting place and his script goes on
// at his first tick after the cut; a fence already cut is skipped at once.
TEST_F(InvasionSoldado, ElScriptCortaLaAlambradaOEsperaAlOtroCortador) {
    uno.s.IniciaCortarAlambrada(&valla);
    dos.s.IniciaCortarAlambrada(&valla);
    ASSERT_EQ(uno.s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(uno.s.instruccion, 17);
    EXPECT_EQ(uno.s.faseInstruccion, 13);
    EXPECT_EQ(uno.b.flagsA, 0x2206u);
    EXPECT_EQ(dos.s.faseInstruccion, 14);
    EXPECT_EQ(dos.gm->objeto, Espera("ESPERA2"));
    Tick(uno, GM::HECHO);
    while (!alambrada.datos.cortada && uno.s.modo == CAS::MSA_SCRIPT) {
        Tick(dos, GM::EN_CURSO);
        EXPECT_EQ(dos.s.instruccion, 17);
        EXPECT_EQ(dos.s.faseInstruccion, 14);
        Tick(uno, GM::HECHO);
    }
    EXPECT_EQ(alambrada.datos.cortada, 1);
    EXPECT_EQ(uno.s.modo, CAS::MSA_SCRIPT) << "the cut's animation plays on";
    EXPECT_EQ(dos.s.modo, CAS::MSA_SCRIPT);
    Tick(dos, GM::EN_CURSO);
    EXPECT_NE(dos.s.modo, CAS::MSA_SCRIPT) << "his script went on at his next tick";
    while (uno.s.modo == CAS::MSA_SCRIPT) Tick(uno, GM::HECHO);
    EXPECT_EQ(alambrada.Cuenta(46, 0), 1);
    EXPECT_EQ(alambrada.datos.avisada, 0) << "the exit clears the cutter";

    // Already cut: nothing is started.
    const int ordenes = dos.gm->ordenes;
    dos.s.IniciaCortarAlambrada(&valla);
    EXPECT_NE(dos.s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(dos.gm->ordenes, ordenes);
    dos.s.IniciaCortarAlambrada(nullptr);
    EXPECT_NE(dos.s.modo, CAS::MSA_SCRIPT);
}

// A soldier who leaves play while on his way to cut, by script or on the invasion walk, frees the
// fence for another cutter.
TEST_F(InvasionSoldado, QuienSaleDelJuegoCortandoLiberaLaAlambrada) {
    uno.s.IniciaCortarAlambrada(&valla);
    ASSERT_EQ(uno.s.faseInstruccion, 13);
    ASSERT_EQ(alambrada.datos.avisada, 1);
    uno.s.Mensaje(2, 0);
    EXPECT_EQ(alambrada.datos.avisada, 0);

    Invade(dos, PASO_MAPA_ALAMBRADA, Punto(400, 100), &valla);
    ASSERT_EQ(dos.s.faseInvasion, 3);
    ASSERT_EQ(alambrada.datos.avisada, 1);
    dos.s.Mensaje(2, 0);
    EXPECT_EQ(alambrada.datos.avisada, 0);
}

// A body found while invading throws him down (phase 6) for 375 ticks and he goes on walking low and
// slowly; leaving the walk while down takes the posture at once; when the ticks run out he stands.
TEST_F(InvasionSoldado, UnCadaverHallandoInvadiendoLoTumbaYSigueAgachado) {
    CAS& s = uno.s;
    Invade(uno, PASO_MAPA_NODO, Punto(400, 100), nullptr);
    s.latchAlerta = 1;
    Bicho muerto("MUERTO1");
    muerto.codigoMuerte = Bicho::kMuertoTumbado;
    muerto.pos[0] = 200, muerto.pos[1] = 100;
    muerto.poligono = suelo;
    Objetivo cuerpo;
    cuerpo.SetBichoPos(&muerto, Punto(200, 100));
    s.ReaccionaCadaver(cuerpo);
    EXPECT_EQ(s.modo, CAS::MSA_INVASION);
    EXPECT_EQ(s.ticksRuta, 375);
    EXPECT_EQ(s.faseInvasion, 1) << "back on the step";
    EXPECT_FLOAT_EQ(uno.gm->velocidad, 3.0f);
    EXPECT_EQ(uno.gm->corre, 0);
    EXPECT_EQ(uno.gm->estilo, 5);
    EXPECT_FLOAT_EQ(uno.gm->destino.x, 400.0f);

    s.EntraFaseLevantarse();
    EXPECT_EQ(s.faseInvasion, 7);
    EXPECT_EQ(uno.gm->postura, 0);
    s.ticksRuta = 1;
    s.EntraFaseTumbarse();
    EXPECT_EQ(uno.gm->postura, 5);
    s.ActualizaTemporizadores();
    EXPECT_EQ(s.ticksRuta, -1);
    EXPECT_EQ(s.faseInvasion, 7) << "stands up when the ticks run out";
    Tick(uno, GM::HECHO);
    EXPECT_EQ(s.faseInvasion, 1);
    EXPECT_FLOAT_EQ(uno.gm->velocidad, 5.5f);

    // Run out during an action, the slow walk ends as well: he runs when the walk resumes.
    s.ticksRuta = 1;
    s.IniciaAccionSimple(42);
    ASSERT_EQ(s.modo, CAS::MSA_ACCION);
    s.ActualizaTemporizadores();
    EXPECT_EQ(s.ticksRuta, -1);
    s.AbandonaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_INVASION);
    EXPECT_FLOAT_EQ(uno.gm->velocidad, 5.5f);
}

// The walk's fields travel in the saved block: the step, the follower, the fence and the cut.
TEST_F(InvasionSoldado, ElBloqueGuardaElPasoElSeguidorYElCorte) {
    CAS& s = uno.s;
    s.seguidorRuta = std::make_unique<SeguidorRuta>();
    ASSERT_EQ(s.seguidorRuta->Init(&mapa, "A"), 0);
    s.nodoInvasion.tipo = PASO_MAPA_ALAMBRADA;
    s.nodoInvasion.posicion = Punto(400, 100);
    s.nodoInvasion.bicho = &valla;
    s.EntraModoInvasion(2);
    ASSERT_EQ(s.faseInvasion, 3);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> bloque = BytesEscritos(w);
    CAS copia;
    auto l = Lector(bloque);
    ASSERT_EQ(copia.Serializa(0, l.get()), 0) << l->GetError();
    EXPECT_EQ(copia.faseInvasion, 3);
    EXPECT_EQ(copia.cortandoAlambrada, 1);
    EXPECT_EQ(copia.nodoInvasion.tipo, PASO_MAPA_ALAMBRADA);
    EXPECT_EQ(copia.nodoInvasion.bicho, &valla);
    EXPECT_FLOAT_EQ(copia.nodoInvasion.posicion.x, 400.0f);
    EXPECT_EQ(GetObjetivo<Bicho>(copia.obstaculoInvasion), &valla);
    ASSERT_TRUE(copia.seguidorRuta);
    EXPECT_EQ(copia.seguidorRuta->aristaActual, s.seguidorRuta->aristaActual);
    copia.Detach();
}
