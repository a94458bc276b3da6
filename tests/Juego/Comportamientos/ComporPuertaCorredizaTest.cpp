// Sliding doors over four floor squares: the leaves' steps and travel, reversals, occupied and live
// refusals, the polygons' flags at each end, hooked leaves, facades, the interlock and the saved
// block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuertaCorrediza.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corrediza = ComporPuertaCorrediza;

// The closed leaf lies over the east square (0..100), the open one over the west square; the two
// north squares are their escapes.
const char* const kSuelo = "VERSION 0\n"
                           "V -100 0\nV 0 0\nV 100 0\nV -100 100\nV 0 100\nV 100 100\nV -100 200\nV 0 200\nV 100 200\n"
                           "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                           "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                           "POLIGONO 4 5 8 7 ALTURA 0 FLAGS TRANSITABLE\n"
                           "POLIGONO 3 4 7 6 ALTURA 0 FLAGS TRANSITABLE\n";

const char* const kListas = ".SECTORES_DEBAJO ( ( 50 50 0 ) ) .SECTORES_ESCAPE ( ( 50 150 0 ) )"
                            " .SECTORES_DEBAJO_ABIERTA ( ( -50 50 0 ) ) .SECTORES_ESCAPE_ABIERTA ( ( -50 150 0 ) )";

std::string Puerta(const std::string& extra) {
    return "[ .ESCENARIO PRUEBA .PUNTO_A ( 0 50 0 ) .PUNTO_B ( 100 50 0 ) .ALTURA 60 .GROSOR 2 " +
           std::string(kListas) + " " + extra + " ]";
}

class PuertasCorredizas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector(kSuelo);
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Sector* s = tabla->GetSector(0);
        cerrada = s->FindPoligono(50, 50);
        abierta = s->FindPoligono(-50, 50);
        ASSERT_NE(cerrada, nullptr);
        ASSERT_NE(abierta, nullptr);
        ASSERT_NE(cerrada, abierta);
        dueno.escenario = 0;
        dueno.pos[0] = 50, dueno.pos[1] = 50;
        dueno.poligono = cerrada;
        RegistraBichos(mundo, {&dueno});
    }
    void TearDown() override {
        c.Libera();
        VaciaBichos(mundo);
        mundo.volumenesEspeciales.Vacia();
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Crea(Corrediza& p, Bicho& b, const std::string& texto) {
        ASSERT_EQ(p.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(p.SetBicho(&b), 0);
        p.PostInit();
    }
    // Sends 226 or 227 with an answer byte; the answer.
    int32_t Envia(Corrediza& p, int32_t codigo) {
        uint8_t r = 7;
        p.Mensaje(codigo, reinterpret_cast<intptr_t>(&r));
        return r;
    }
    int32_t TicksHastaParar(Corrediza& p, int32_t limite = 100) {
        for (int32_t t = 1; t <= limite; t++) {
            p.Update();
            if (!p.IsMoviendose()) return t;
        }
        return -1;
    }
    static bool Libre(const PoligonoSuelo* p) { return (p->flags & PoligonoSuelo::kTransitable) != 0; }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* cerrada = nullptr;
    PoligonoSuelo* abierta = nullptr;
    Bicho dueno{"PC_PRUEBA"};
    Corrediza c;
};

std::vector<uint8_t> GrabaCorrediza(Corrediza& p) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(p.Serializa(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

} // namespace

TEST_F(PuertasCorredizas, DiezUnidadesPorTickYVueltaAtrasEnLosMismosTicks) {
    Crea(c, dueno, Puerta(".VEL_REC 10 .DIST_REC 100"));
    EXPECT_EQ(dueno.tipo, 87u);
    EXPECT_EQ(dueno.datosTipo, &c.GetDatos());
    VolumenEspecial* v = c.GetVolumen(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(c.GetVolumen(1), nullptr);
    EXPECT_EQ(v->flags, 0u);
    // Both lists carry the under-door flag; the closed side is shut, the open side free.
    EXPECT_TRUE(cerrada->flags & Corrediza::kFlagDebajo);
    EXPECT_TRUE(abierta->flags & Corrediza::kFlagDebajo);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(Libre(cerrada));
    EXPECT_TRUE(Libre(abierta));

    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    // Opening frees the closed side at once and asks to close the open side.
    EXPECT_TRUE(Libre(cerrada));
    // Open, and registered with the world's event objects while it slides.
    EXPECT_EQ(v->flags, 1u | VolumenEspecial::kEnEventos);
    EXPECT_TRUE(abierta->flags & Corrediza::kFlagMoviendose);
    c.Update();
    EXPECT_FLOAT_EQ(v->pos[0], -10.0f);
    EXPECT_EQ(TicksHastaParar(c), 9);
    EXPECT_FLOAT_EQ(v->pos[0], -100.0f);
    EXPECT_EQ(c.GetPoligonoVolumen(0), abierta);
    EXPECT_FALSE(abierta->flags & Corrediza::kFlagMoviendose);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(Libre(abierta));
    // Already open: refused.
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 0);

    // Closing, reversed after 4 ticks, comes back in 4.
    EXPECT_EQ(Envia(c, MSG_APAGAR), 1);
    for (int i = 0; i < 4; i++) c.Update();
    EXPECT_FLOAT_EQ(v->pos[0], -60.0f);
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    EXPECT_EQ(c.GetTicksRestantes(), 4);
    EXPECT_EQ(TicksHastaParar(c), 4);
    EXPECT_FLOAT_EQ(v->pos[0], -100.0f);
    EXPECT_TRUE(c.IsAbierta());

    // Closed: the closed side shuts once the leaf is back.
    EXPECT_EQ(Envia(c, MSG_APAGAR), 1);
    EXPECT_EQ(TicksHastaParar(c), 10);
    EXPECT_FLOAT_EQ(v->pos[0], 0.0f);
    EXPECT_EQ(v->flags, 0u);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(Libre(cerrada));
    EXPECT_TRUE(Libre(abierta));
}

TEST_F(PuertasCorredizas, OcupadaOVivaNoSeMueve) {
    Crea(c, dueno, Puerta(".VEL_REC 10 .DIST_REC 100"));
    // A character on the open side: 227 answers 0 and nothing moves.
    Motor motor;
    Bicho soldado("SOLDADO_PRUEBA");
    soldado.motor = &motor;
    Ocupante enPuerta;
    enPuerta.SetBicho(&soldado);
    abierta->ocupantes.push_back(enPuerta);
    abierta->flags |= PoligonoSuelo::kConOcupantes;
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 0);
    EXPECT_FALSE(c.IsMoviendose());
    EXPECT_FALSE(abierta->flags & Corrediza::kFlagMoviendose);
    abierta->ocupantes.clear();
    abierta->flags &= ~PoligonoSuelo::kConOcupantes;
    soldado.motor = nullptr;

    // Live only when electrifiable and electrified.
    c.Mensaje(MSG_CORRIENTE_ON, 0);
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    EXPECT_EQ(TicksHastaParar(c), 10);

    // The door table makes it electrifiable and live.
    GestoresMapa gestores;
    gestores.puertas = std::make_unique<GestorPuertas>();
    ASSERT_EQ(gestores.puertas->LoadPostInit(
                  Nodo("[ .PUERTAS ( [ .TOKEN PC_VIVA .FLAGS ( ELECTRIFICABLE ELECTRIFICADA ) ] ) ]")),
              0);
    mundo.gestoresMapa = &gestores;
    Bicho otro("PC_VIVA");
    otro.escenario = 0, otro.poligono = cerrada;
    Corrediza viva;
    Crea(viva, otro, Puerta(".VEL_REC 10"));
    mundo.gestoresMapa = nullptr;
    EXPECT_EQ(viva.GetDatos().Electrificable, 1);
    EXPECT_EQ(viva.GetDatos().Electrificada, 1);
    EXPECT_EQ(Envia(viva, MSG_ENCENDER), 0);
    EXPECT_EQ(Envia(viva, MSG_APAGAR), 0);
    viva.Mensaje(MSG_CORRIENTE_OFF, 0);
    EXPECT_EQ(Envia(viva, MSG_ENCENDER), 1);
    viva.Libera();
}

TEST_F(PuertasCorredizas, SoloUnPersonajeEnElHuecoImpideCerrar) {
    Crea(c, dueno, Puerta(".VEL_REC 2 .DIST_REC 100"));
    ASSERT_EQ(Envia(c, MSG_ENCENDER), 1);
    ASSERT_EQ(TicksHastaParar(c), 2);
    // The closed side holds the door's own polygon, where the occupant builder lists the door.
    Motor motor;
    Bicho personaje("PERSONAJE"), caja("CAJA"), andando("ANDANDO");
    personaje.motor = &motor;
    andando.motor = &motor;
    dueno.motor = &motor; // even a door that has a motor does not block itself
    struct Caso {
        const char* que;
        std::vector<Bicho*> ocupantes;
        bool conFlag;
        int32_t respuesta;
    } casos[] = {
        {"nobody", {}, false, 1},
        {"flag without occupants", {}, true, 1},
        {"the door itself", {&dueno}, true, 1},
        {"an entity that does not move", {&caja}, true, 1},
        {"a character", {&personaje}, true, 0},
        {"the door and a character", {&dueno, &andando}, true, 0},
        // The list is read only while the builder's flag stands.
        {"a stale list", {&personaje}, false, 1},
    };
    for (const Caso& k : casos) {
        for (Bicho* b : k.ocupantes) {
            Ocupante o;
            o.SetBicho(b);
            cerrada->ocupantes.push_back(o);
        }
        if (k.conFlag) cerrada->flags |= PoligonoSuelo::kConOcupantes;
        EXPECT_EQ(Envia(c, MSG_APAGAR), k.respuesta) << k.que;
        EXPECT_EQ(c.IsAbierta(), k.respuesta == 0) << k.que;
        cerrada->ocupantes.clear();
        cerrada->flags &= ~PoligonoSuelo::kConOcupantes;
        if (k.respuesta) {
            EXPECT_EQ(TicksHastaParar(c), 2) << k.que;
            ASSERT_EQ(Envia(c, MSG_ENCENDER), 1) << k.que;
            ASSERT_EQ(TicksHastaParar(c), 2) << k.que;
        }
    }
    dueno.motor = nullptr;
    personaje.motor = andando.motor = nullptr;
}

TEST_F(PuertasCorredizas, PasosDeCadaForma) {
    struct Caso {
        const char* claves;
        float pasoA, pasoB; // along x
        int32_t ticks;
    } casos[] = {
        // The whole distance when DIST_REC is 0.
        {".VEL_REC 4", 25, 0, 4},
        // Double: each leaf covers half.
        {".VEL_REC 5 .DOBLE 1", 10, -10, 5},
        // Hooked: one leaf goes twice as fast, the same way.
        {".VEL_REC 5 .DOBLE 1 .ENGANCHADAS 1", 10, 20, 5},
        {".VEL_REC 5 .DOBLE 1 .ENGANCHADAS 1 .MOVER_HACIA_B 1", 20, 10, 5},
        // ENGANCHADAS without DOBLE is not read.
        {".VEL_REC 5 .ENGANCHADAS 1", 20, 0, 5},
        // VEL_REC 0 moves in one tick.
        {".VEL_REC 0", 100, 0, 1},
    };
    for (const Caso& k : casos) {
        Bicho b("PC_CASO");
        b.escenario = 0, b.poligono = cerrada;
        Corrediza p;
        Crea(p, b, Puerta(k.claves));
        EXPECT_NEAR(std::fabs(p.GetPaso(0)[0]), k.pasoA, 1e-4) << k.claves;
        EXPECT_NEAR(std::fabs(p.GetPaso(1)[0]), std::fabs(k.pasoB), 1e-4) << k.claves;
        EXPECT_EQ(Envia(p, MSG_ENCENDER), 1) << k.claves;
        EXPECT_EQ(TicksHastaParar(p), k.ticks) << k.claves;
        p.Libera();
    }
    // Coinciding points give zero steps, no NaN.
    Bicho b("PC_PUNTO");
    b.escenario = 0, b.poligono = cerrada;
    Corrediza p;
    Crea(p, b, "[ .ESCENARIO PRUEBA .PUNTO_A ( 50 50 0 ) .PUNTO_B ( 50 50 0 ) .VEL_REC 3 ]");
    for (int k = 0; k < 3; k++) EXPECT_EQ(p.GetPaso(0)[k], 0.0f);
    EXPECT_EQ(Envia(p, MSG_ENCENDER), 1);
    EXPECT_EQ(TicksHastaParar(p), 3);
    ASSERT_NE(p.GetVolumen(0), nullptr);
    EXPECT_FALSE(std::isnan(p.GetVolumen(0)->pos[0]));
    p.Libera();
}

TEST_F(PuertasCorredizas, EnganchadaDesplazaLaHojaBYLaMueveElDoble) {
    Crea(c, dueno, Puerta(".VEL_REC 5 .DOBLE 1 .ENGANCHADAS 1"));
    ASSERT_NE(c.GetVolumen(1), nullptr);
    // Leaf B stands beside A across the line: 2 x GROSOR + 0.1 to the left of +x.
    EXPECT_NEAR(c.GetVolumen(1)->pos[1], 54.1f, 1e-4);
    const float a0 = c.GetVolumen(0)->pos[0], b0 = c.GetVolumen(1)->pos[0];
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    EXPECT_EQ(TicksHastaParar(c), 5);
    EXPECT_NEAR(a0 - c.GetVolumen(0)->pos[0], 50.0f, 1e-3);
    EXPECT_NEAR(b0 - c.GetVolumen(1)->pos[0], 100.0f, 1e-3);
}

TEST_F(PuertasCorredizas, EmpiezaAbiertaConFachadasYEnclavamiento) {
    DescFachada fachada(7);
    mundo.fachadas.push_back(&fachada);
    // The associated sector door (type 52) gets 144 while this one is open.
    struct Testigo : Compor {
        void Mensaje(int32_t e, intptr_t) override { recibidos.push_back(e); }
        std::vector<int32_t> recibidos;
    } testigo;
    Bicho sector("PS_ASOCIADA");
    sector.tipo = 52;
    sector.compor = &testigo;
    RegistraBichos(mundo, {&sector});
    mundo.AplicaColas();
    Crea(c, dueno, Puerta(".VEL_REC 10 .EMPIEZA_ABIERTA 1 .FACHADAS ( 7 99 ) .PUERTA_ASOCIADA PS_ASOCIADA"));
    EXPECT_TRUE(c.IsAbierta());
    EXPECT_FLOAT_EQ(c.GetVolumen(0)->pos[0], -100.0f);
    EXPECT_FALSE(fachada.flags & Corrediza::kFachadaCerrada);
    ASSERT_EQ(testigo.recibidos, std::vector<int32_t>{MSG_ATRANCAR});
    EXPECT_EQ(Envia(c, MSG_APAGAR), 1);
    EXPECT_EQ(TicksHastaParar(c), 10);
    EXPECT_FLOAT_EQ(c.GetVolumen(0)->pos[0], 0.0f);
    EXPECT_TRUE(fachada.flags & Corrediza::kFachadaCerrada);
    EXPECT_EQ(testigo.recibidos, (std::vector<int32_t>{MSG_ATRANCAR, MSG_DESATRANCAR}));
    c.Libera();
    sector.compor = nullptr;
    mundo.fachadas.clear();
}

TEST_F(PuertasCorredizas, SoloMientrasSeMuevenLasHojasSonTramosDelMundo) {
    Crea(c, dueno, Puerta(".VEL_REC 10 .DOBLE 1"));
    EXPECT_TRUE(mundo.GetObjetosEventos().empty());
    EXPECT_FALSE(c.IsEnEventos());
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    const std::vector<VolumenEspecial*> hojas = {c.GetVolumen(0), c.GetVolumen(1)};
    EXPECT_EQ(mundo.GetObjetosEventos(), hojas);
    for (int i = 0; i < 3; i++) c.Update();
    // A reversal mid-way keeps them listed once.
    EXPECT_EQ(Envia(c, MSG_APAGAR), 1);
    EXPECT_EQ(mundo.GetObjetosEventos(), hojas);
    c.Update();
    // Each leaf is the wall segment itself: its own point, heading, outline and polygon.
    for (int i = 0; i < 2; i++) {
        const VolumenEspecial* v = c.GetVolumen(i);
        ASSERT_NE(v, nullptr) << i;
        EXPECT_TRUE(v->flags & VolumenEspecial::kEnEventos) << i;
        Ocupante o;
        o.SetObjeto(const_cast<VolumenEspecial*>(v));
        float pos[3];
        o.GetPosicion(pos);
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(pos[k], v->pos[k]) << i << k;
        EXPECT_EQ(o.GetAngulo(), v->angulo) << i;
        EXPECT_EQ(o.GetVolumen(), &v->forma) << i;
        EXPECT_EQ(o.GetPoligono(), c.GetPoligonoVolumen(i)) << i;
    }
    EXPECT_EQ(TicksHastaParar(c), 2);
    EXPECT_TRUE(mundo.GetObjetosEventos().empty());
    for (const VolumenEspecial* v : hojas) EXPECT_FALSE(v->flags & VolumenEspecial::kEnEventos);
    // Refused moves register nothing.
    EXPECT_EQ(Envia(c, MSG_APAGAR), 0);
    EXPECT_TRUE(mundo.GetObjetosEventos().empty());
    // Freed while moving: it leaves the world's list.
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    c.Libera();
    EXPECT_TRUE(mundo.GetObjetosEventos().empty());
}

TEST_F(PuertasCorredizas, HojaPerdidaSeBuscaDesdeLaPuertaYGuardaElRespaldo) {
    // Below the floor the leaf has no polygon to follow at first.
    Crea(c, dueno,
         "[ .ESCENARIO PRUEBA .PUNTO_A ( 0 50 -5 ) .PUNTO_B ( 100 50 -5 ) .ALTURA 60 .GROSOR 2 .VEL_REC 10 " +
             std::string(kListas) + " ]");
    EXPECT_EQ(c.GetPoligonoVolumen(0), nullptr);
    EXPECT_EQ(c.GetPoligonoRespaldo(0), nullptr);
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    c.Update();
    PoligonoSuelo* p = c.GetPoligonoRespaldo(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(c.GetPoligonoVolumen(0), p);
    EXPECT_EQ(c.GetVolumen(0)->poligonoDueno, p);
    // The fallback is saved with the leaf.
    const std::vector<uint8_t> a = GrabaCorrediza(c);
    Corrediza d;
    auto r = Lector(a);
    ASSERT_EQ(d.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(d.GetPoligonoRespaldo(0), p);
    EXPECT_EQ(d.GetVolumen(0)->poligonoDueno, p);
    EXPECT_TRUE(d.IsEnEventos());
    d.Libera();
}

TEST_F(PuertasCorredizas, BloqueGrabadoIdaYVuelta) {
    Crea(c, dueno, Puerta(".VEL_REC 10 .DOBLE 1 .HOJAS_OCLUSORAS 1 .FACHADAS ( 3 4 ) .PUERTA_ASOCIADA PS_X"));
    EXPECT_EQ(Envia(c, MSG_ENCENDER), 1);
    for (int i = 0; i < 3; i++) c.Update();
    const std::vector<uint8_t> a = GrabaCorrediza(c);
    Corrediza d;
    auto r = Lector(a);
    ASSERT_EQ(d.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(GrabaCorrediza(d), a);
    EXPECT_TRUE(d.IsMoviendose());
    EXPECT_EQ(d.GetTicksRestantes(), 7);
    ASSERT_NE(d.GetVolumen(1), nullptr);
    // Still sliding: the loaded leaf is registered again.
    EXPECT_EQ(d.GetVolumen(1)->flags, 3u | VolumenEspecial::kEnEventos);
    EXPECT_EQ(d.GetDebajoCerrada(), c.GetDebajoCerrada());
    EXPECT_EQ(d.GetFachadas(), (std::vector<int32_t>{3, 4}));
    // Loaded mid-move, its leaves join the world's moving pieces beside the saved door's.
    EXPECT_TRUE(d.IsEnEventos());
    EXPECT_EQ(mundo.GetObjetosEventos().size(), size_t(4));
    // The loaded door goes on where the saved one stood.
    d.Update();
    c.Update();
    EXPECT_FLOAT_EQ(d.GetVolumen(0)->pos[0], c.GetVolumen(0)->pos[0]);
    d.Libera();

    // Every cut of the block fails cleanly.
    for (size_t n = 1; n < a.size(); n += 7) {
        Corrediza e;
        auto corto = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(n)));
        EXPECT_NE(e.Serializa(0, corto.get()), 0) << n;
        EXPECT_FALSE(e.IsActivo()) << n;
    }
}

TEST_F(PuertasCorredizas, VivaTieneArcosQueSoloParpadeanConCorriente) {
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    mundo.gestorEscenarios = &escenarios;
    GestoresMapa gestores;
    gestores.puertas = std::make_unique<GestorPuertas>();
    ASSERT_EQ(gestores.puertas->LoadPostInit(Nodo("[ .PUERTAS ( [ .TOKEN PC_PRUEBA .FLAGS ( ELECTRIFICABLE ) ] ) ]")),
              0);
    mundo.gestoresMapa = &gestores;
    Crea(c, dueno, Puerta(".VEL_REC 10"));
    mundo.gestoresMapa = nullptr;
    // Electrifiable: five arcs along the leaves' line, asleep while it carries no current.
    ASSERT_TRUE(c.GetArcos().Hay());
    const auto& arcos = c.GetArcos().GetArcos();
    ASSERT_EQ(arcos.size(), size_t(ArcosElectricos::kNumArcos));
    const int32_t t = arcos[0].ticksOff;
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_EQ(arcos[0].contador, t);
    // With current the first arc lights after its period and burns three ticks.
    c.Mensaje(MSG_CORRIENTE_ON, 0);
    int32_t tick = 0;
    while (arcos[0].encendido == 0 && tick < 1000) c.Update(), tick++;
    EXPECT_EQ(tick, t);
    while (arcos[0].encendido == 1 && tick < 1000) c.Update(), tick++;
    EXPECT_EQ(tick, t + ArcosElectricos::kTicksArco);
    // A load builds them again from the same seed.
    const std::vector<uint8_t> a = GrabaCorrediza(c);
    Corrediza d;
    auto r = Lector(a);
    ASSERT_EQ(d.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_TRUE(d.GetArcos().Hay());
    EXPECT_EQ(d.GetArcos().GetArcos()[0].ticksOff, t);
    d.Libera();
    // A plain door has none.
    Bicho otro("PC_SIN_CORRIENTE");
    otro.escenario = 0, otro.poligono = cerrada;
    Corrediza sin;
    Crea(sin, otro, Puerta(".VEL_REC 10"));
    EXPECT_FALSE(sin.GetArcos().Hay());
    sin.Libera();
    c.Libera();
    mundo.gestorEscenarios = nullptr;
}

TEST_F(MundoPuerto, ElPortonDelAlmacenAtrancaLaOficinaMientrasEstaAbierto) {
    mundo.AplicaColas();
    Bicho* porton = mundo.FindBicho("PC_PORTON");
    Bicho* oficina = mundo.FindBicho("PS_OFICINA");
    ASSERT_NE(porton, nullptr);
    ASSERT_NE(oficina, nullptr);
    auto* c = dynamic_cast<ComporPuertaCorrediza*>(porton->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(porton->tipo, 87u);
    ASSERT_NE(c->GetVolumen(1), nullptr);
    auto* ps = dynamic_cast<ComporPuertaSector*>(oficina->GetComportamiento());
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->GetDatos().Atrancada, 0);
    // Closed, the ramp's end under the gate is barred; the ramp before it stays open.
    Sector* sector = mundo.GetSector(uint32_t(porton->escenario));
    ASSERT_NE(sector, nullptr);
    PoligonoSuelo* debajo = sector->FindPoligonoZ(346, 60, 28.8f);
    PoligonoSuelo* rampa = sector->FindPoligonoZ(300, 60, 15);
    ASSERT_NE(debajo, nullptr);
    ASSERT_NE(rampa, nullptr);
    ASSERT_NE(debajo, rampa);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(debajo->flags & PoligonoSuelo::kTransitable);
    EXPECT_TRUE(rampa->flags & PoligonoSuelo::kTransitable);
    uint8_t r = 0;
    porton->NotifyEvento(MSG_ENCENDER, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ps->GetDatos().Atrancada, 1);
    EXPECT_TRUE(debajo->flags & PoligonoSuelo::kTransitable);
    // Each leaf slides half the gate's width in 25 ticks, away from the middle.
    for (int i = 0; i < 25; i++) c->Update();
    EXPECT_FALSE(c->IsMoviendose());
    EXPECT_NEAR(c->GetVolumen(0)->pos[1], -40.0f, 1e-3);
    EXPECT_NEAR(c->GetVolumen(1)->pos[1], 160.0f, 1e-3);
    // The leaves' graphics slide with their volumes.
    for (int i = 0; i < 2; i++) {
        RepresentacionObjeto* g = c->GetGrafico(i);
        ASSERT_NE(g, nullptr) << i;
        ASSERT_NE(g->GetAnimacion(), nullptr) << i;
        EXPECT_STREQ(g->nombre, "PORTON.AN2");
        EXPECT_EQ(g->numVertices, 4);
        EXPECT_EQ(g->esCilindro, 0);
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(g->pos[k], c->GetVolumen(i)->pos[k]) << i << k;
    }
    // Saved with their data and back.
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    auto* datosPorton = porton->datosTipo;
    {
        ComporPuertaCorrediza copia;
        auto lector = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, lector.get()), 0) << lector->GetError();
        ASSERT_NE(copia.GetGrafico(1), nullptr);
        EXPECT_STREQ(copia.GetGrafico(1)->nombre, "PORTON.AN2");
        EXPECT_NE(copia.GetGrafico(1)->GetAnimacion(), nullptr);
        EXPECT_FLOAT_EQ(copia.GetGrafico(1)->pos[1], 160.0f);
        StreamGrabacionEscritura w2(4096, 4096);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        copia.Libera();
        porton->datosTipo = datosPorton;
    }
    porton->NotifyEvento(MSG_APAGAR, reinterpret_cast<intptr_t>(&r));
    for (int i = 0; i < 25; i++) c->Update();
    EXPECT_EQ(ps->GetDatos().Atrancada, 0);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(debajo->flags & PoligonoSuelo::kTransitable);
    EXPECT_FLOAT_EQ(c->GetGrafico(0)->pos[1], c->GetVolumen(0)->pos[1]);
}

// The gate asks for its closing as the mission is read; a saved game carries the closings still
// waiting, and reading them replaces whatever the world had waiting.
TEST_F(MundoPuerto, LosCierresQueEsperanViajanEnLaPartida) {
    mundo.AplicaColas();
    Bicho* porton = mundo.FindBicho("PC_PORTON");
    ASSERT_NE(porton, nullptr);
    Sector* sector = mundo.GetSector(uint32_t(porton->escenario));
    ASSERT_NE(sector, nullptr);
    PoligonoSuelo* debajo = sector->FindPoligonoZ(346, 60, 28.8f);
    PoligonoSuelo* rampa = sector->FindPoligonoZ(300, 60, 15);
    ASSERT_NE(debajo, nullptr);
    ASSERT_NE(rampa, nullptr);
    const int32_t n = mundo.GetNumCambiosAplazados();
    ASSERT_GE(n, 1);
    EXPECT_TRUE(debajo->flags & PoligonoSuelo::kTransitable);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(mundo.SerializaCambiosAplazados(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ASSERT_EQ(bytes.size(), size_t(4 + 24 * n));
    mundo.AplicaCambiosPoligono();
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);
    EXPECT_FALSE(debajo->flags & PoligonoSuelo::kTransitable);

    // Walkable again, the saved list read back closes it once more.
    PonFlagsPoligono(debajo, PoligonoSuelo::kTransitable);
    mundo.AplazaCambioPoligono(rampa, nullptr, 0, 1);
    auto r = Lector(bytes);
    ASSERT_EQ(mundo.SerializaCambiosAplazados(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), n);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(mundo.SerializaCambiosAplazados(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    mundo.AplicaCambiosPoligono();
    EXPECT_FALSE(debajo->flags & PoligonoSuelo::kTransitable);
    EXPECT_TRUE(rampa->flags & PoligonoSuelo::kTransitable);

    // An empty list read empties the world's.
    mundo.AplazaCambioPoligono(rampa, nullptr, 0, 1);
    auto vacia = Lector(std::vector<uint8_t>(4, 0));
    ASSERT_EQ(mundo.SerializaCambiosAplazados(0, vacia.get()), 0);
    EXPECT_EQ(mundo.GetNumCambiosAplazados(), 0);

    // Damaged: a count beyond the block or below 0, a change without its polygon, a polygon of a
    // sector the map lacks.
    struct Dano {
        const char* caso;
        size_t offset;
        int32_t valor;
    };
    const Dano danos[] = {{"count", 0, n + 1}, {"negative count", 0, -1}, {"polygon", 4, -1}, {"sector", 8, 9999}};
    for (const Dano& d : danos) {
        SCOPED_TRACE(d.caso);
        std::vector<uint8_t> v = bytes;
        std::memcpy(v.data() + d.offset, &d.valor, 4);
        if (d.offset == 4) std::memcpy(v.data() + 8, &d.valor, 4);
        auto m = Lector(v);
        EXPECT_EQ(mundo.SerializaCambiosAplazados(0, m.get()), 1);
    }
}
