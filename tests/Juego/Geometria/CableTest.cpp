// Cables: reading entries, heights and sag, the characters on them, sparks (their life, place and
// drawing) and the save block.
#include "comun/JuegoInstalado.h"
#include "comun/LienzoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two nodes 100 apart along x at heights 0 and 20, both with 10 of cable height.
const char* const kDosNodos = "[ .ESC A .TOKEN C1 .NODOS ( [ .POS ( 0 0 0 ) .ALTURA 10 ] [ .POS ( 100 0 20 ) .ALTURA "
                              "10 ] ) ";

// Loads a world with a single scenario, A, from the installed game, so that cables written as text
// in the tests can name it. Nodo parses a text, Lee makes a cable from it and Colgante makes a
// character that can hang on one. The fixture keeps each parsed document until TearDown, because
// the nodes belong to it.
class CablePrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        // The previous global world is kept and put back in TearDown, so that the tests do not
        // disturb one another.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        const NodoMsb* m = Nodo("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\" ] ) ]");
        ASSERT_EQ(mundo.LoadMision(m, nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
    }
    void TearDown() override {
        // The world is released while it is still the global one, and before the documents it was
        // loaded from.
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        // The caller receives only a node inside the document, so the document is recorded here to
        // be freed later.
        docs.push_back(d);
        return d->GetRaiz();
    }
    std::unique_ptr<Cable> Lee(const std::string& texto) {
        auto c = std::make_unique<Cable>();
        // Load returns 0 even for an entry that it rejects; IsCargado tells whether the cable can
        // be used.
        EXPECT_EQ(c->Load(Nodo(texto)), 0);
        return c;
    }
    // A character that may hang on a cable: it has a motor (not its own, as it is never loaded).
    std::unique_ptr<Bicho> Colgante(const char* token, float x, float y) {
        auto b = std::make_unique<Bicho>(token);
        b->SetMotor(&motor);
        b->pos[0] = x;
        b->pos[1] = y;
        return b;
    }

    // Declared first, so it is destroyed after the motor and the world that follow it.
    JuegoInstalado juego;
    Motor motor;
    ::Mundo mundo;
    ::Mundo* anterior = nullptr;
    std::vector<DocumentoMsb*> docs;
};

TEST_F(CablePrueba, SumaCamposTramoEsLaAlturaColgadaYCeroFueraDeLosNodos) {
    auto c = Lee(std::string(kDosNodos) + "]");
    ASSERT_EQ(c->GetNumNodos(), 2u);
    // A node's hanging height is its z plus its own cable height: the two nodes have the same 10
    // but different z.
    EXPECT_FLOAT_EQ(SumaCamposTramo(*c, 0), c->GetNodo(0).z + 10);
    EXPECT_FLOAT_EQ(SumaCamposTramo(*c, 1), c->GetNodo(1).z + 10);
    // The valid indices are 0 and 1; one past the end and a negative one both give 0 and read no
    // node.
    EXPECT_EQ(SumaCamposTramo(*c, 2), 0.0f);
    EXPECT_EQ(SumaCamposTramo(*c, -1), 0.0f);
}

TEST_F(CablePrueba, EntradasQueSeCarganYLasQueNo) {
    struct Caso {
        const char* nombre;
        std::string texto;
        bool cargado;
        uint32_t nodos;
        float elasticidad;
    };
    // A cable needs a known scenario and at least two nodes. Elasticity is kept only with exactly
    // two: the entry with three nodes loads, but its 6 becomes 0.
    const Caso casos[] = {
        {"dos nodos elasticos", std::string(kDosNodos) + ".ELASTICIDAD 6 ]", true, 2, 6},
        {"un nodo", "[ .ESC A .NODOS ( [ .POS ( 0 0 0 ) ] ) .ELASTICIDAD 6 ]", false, 0, 0},
        {"tres nodos sin elasticidad",
         "[ .ESC A .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 50 0 0 ) ] [ .POS ( 100 0 0 ) ] ) .ELASTICIDAD 6 ]", true, 3,
         0},
        {"sin ESC", "[ .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 50 0 0 ) ] ) ]", false, 0, 0},
        {"escenario desconocido", "[ .ESC NADA .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 50 0 0 ) ] ) ]", false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto cable = Lee(c.texto);
        EXPECT_EQ(cable->IsCargado(), c.cargado);
        EXPECT_EQ(cable->GetNumNodos(), c.nodos);
        EXPECT_FLOAT_EQ(cable->GetElasticidad(), c.elasticidad);
        // Spark slots are built whether or not the entry loaded.
        EXPECT_GE(cable->GetNumChispas(), 1);
    }
    auto cable = Lee("[ .ESC A .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 50 0 0 ) ] ) ]");
    // An entry without a .TOKEN gets this default name.
    EXPECT_STREQ(cable->GetNombre(), "Desconocido");
}

TEST_F(CablePrueba, AlturaEnLosNodosYEnMedio) {
    auto cable = Lee("[ .ESC A .NODOS ( [ .POS ( 0 0 0 ) .ALTURA 10 ] [ .POS ( 100 0 20 ) .ALTURA 10 ] "
                     "[ .POS ( 100 0 40 ) .ALTURA 5 ] [ .POS ( 200 0 40 ) .ALTURA 5 ] ) ]");
    ASSERT_TRUE(cable->IsCargado());
    struct Caso {
        float x;
        bool bajado;
        float z;
    };
    // The third node is straight above the second: a segment without horizontal length.
    const Caso casos[] = {{0, false, 10}, {100, false, 30}, {50, false, 20}, {50, true, -30}, {200, false, 45}};
    // Between heights 10 and 30 the middle gives 20, and the lowered form is 50 below it, at -30.
    // At x = 100 the answer is 30, from the first segment, and the vertical one causes no division
    // by its zero length.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        // The -999 must be overwritten, so a height that was never calculated cannot pass.
        float p[3] = {c.x, 0, -999};
        cable->AlturaEnPunto(p, c.bajado);
        EXPECT_FLOAT_EQ(p[2], c.z);
    }
    float p[3] = {100, 0, 0};
    // The result is the node that opens the segment under the point and not the closest one: x =
    // 100 is the end of the segment that opens at node 0, though nodes 1 and 2 stand right there.
    EXPECT_EQ(cable->FindNodoCercano(p), 0);
    p[0] = 150;
    EXPECT_EQ(cable->FindNodoCercano(p), 2);
}

TEST_F(CablePrueba, LaCargaFlexionaElCableElastico) {
    struct Caso {
        const char* nombre;
        std::vector<float> xs;
        float flexion;
    };
    // The load bends the cable according to where the characters hang: one in the middle gives the
    // full elasticity of 6, while one at each end gives nothing.
    const Caso casos[] = {
        {"nadie", {}, 0},
        {"uno en medio", {50}, 6},
        {"uno en cada extremo", {0, 100}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto cable = Lee(std::string(kDosNodos) + ".ELASTICIDAD 6 ]");
        // The cable receives plain pointers, so this vector keeps the characters alive during the
        // case.
        std::vector<std::unique_ptr<Bicho>> bichos;
        for (float x : c.xs) {
            bichos.push_back(Colgante("B", x, 0));
            cable->AddBicho(bichos.back().get());
        }
        EXPECT_EQ(cable->GetNumBichos(), int32_t(c.xs.size()));
        // The bend is worked out here from the current positions, so it has to run after the
        // characters are added and before any height is read.
        cable->Actualiza();
        EXPECT_FLOAT_EQ(cable->GetCargaFlexion(), c.flexion);
        // In the middle the cable sags by half its elasticity plus half the load.
        float p[3] = {50, 0, 0};
        cable->AlturaEnPunto(p, false);
        // The straight line passes at 20. An empty cable hangs at 20 - 6 / 2 = 17, and with a
        // character in the middle at 20 - (6 + 6) / 2 = 14.
        EXPECT_FLOAT_EQ(p[2], 20 - (6 + (c.xs.empty() ? 0 : c.flexion)) * 0.5f);
    }
}

TEST_F(CablePrueba, SoloCuelgaQuienTieneMotorYLosMuertosSeQuitan) {
    auto cable = Lee(std::string(kDosNodos) + "]");
    Bicho sinMotor("QUIETO");
    // A character without a motor is ignored silently; only the count shows it.
    cable->AddBicho(&sinMotor);
    EXPECT_EQ(cable->GetNumBichos(), 0);
    auto a = Colgante("A", 10, 0);
    auto b = Colgante("B", 20, 0);
    auto c = Colgante("C", 30, 0);
    cable->AddBicho(a.get());
    cable->AddBicho(b.get());
    cable->AddBicho(c.get());
    // The character dies while it is still on the cable, which is not told about it.
    b.reset();
    // Removing C also drops the entry of the dead B, so the count falls from three to one.
    EXPECT_TRUE(cable->QuitaBicho(c.get()));
    EXPECT_EQ(cable->GetNumBichos(), 1);
    EXPECT_EQ(cable->GetBicho(0), a.get());
    EXPECT_FALSE(cable->QuitaBicho(c.get()));
}

TEST_F(CablePrueba, LasChispasSeRepitenEnCadaPartida) {
    // Gives the tick of the first spark of a new cable, or 0 if there is none in 40 ticks.
    auto primeraChispa = [&](const char* extra) {
        auto cable = Lee(std::string(kDosNodos) + extra + " ]");
        for (int tick = 1; tick <= 40; tick++) {
            cable->Actualiza();
            if (cable->GetChispasActivas() > 0) return tick;
        }
        return 0;
    };
    // A cable that can be electrified gives no sparks until it is.
    EXPECT_EQ(primeraChispa(".ELECTRIFICABLE 1"), 0);
    const int tick = primeraChispa(".ELECTRIFICADO 1");
    EXPECT_GE(tick, 5);
    EXPECT_LE(tick, 25);
    // A second cable sparks on the same tick, so its schedule does not continue from the numbers
    // the first one drew.
    EXPECT_EQ(primeraChispa(".ELECTRIFICADO 1"), tick);

    auto cable = Lee(std::string(kDosNodos) + ".ELECTRIFICABLE 1 ]");
    EXPECT_FALSE(cable->IsElectrificado());
    cable->Electrifica();
    EXPECT_TRUE(cable->IsElectrificado());
    // Thirty ticks are enough, as the first spark comes by tick 25 at the latest.
    for (int i = 0; i < 30 && cable->GetChispasActivas() == 0; i++) cable->Actualiza();
    ASSERT_GT(cable->GetChispasActivas(), 0);
    const Cable::Chispa& ch = cable->GetChispa(0);
    // On a cable from 0 to 100 a spark stays at least 10 away from each end; the 0.01 allows for
    // float rounding.
    EXPECT_GE(ch.pos[0], 10 - 0.01f);
    EXPECT_LE(ch.pos[0], 90 + 0.01f);
    float p[3] = {ch.pos[0], 0, 0};
    cable->AlturaEnPunto(p, false);
    // The spark sits on the hanging cable, at the height that AlturaEnPunto gives for its x.
    EXPECT_FLOAT_EQ(ch.pos[2], p[2]);
}

TEST_F(CablePrueba, ExtremoSoloParaSusVentanas) {
    Bicho* ventana = new Bicho("VENTANA1");
    ventana->escenario = 0;
    mundo.AddBicho(ventana);
    auto cable = Lee(std::string(kDosNodos) + ".VENTANAINICIO VENTANA1 ]");
    // The entry only names the window, so the character must already be in the world when the
    // references are resolved.
    cable->ResuelveReferencias2();
    ASSERT_EQ(cable->GetVentana(false), ventana);
    Bicho otra("OTRA");
    PosMundo pos;
    pos.x = 77;
    EXPECT_FALSE(cable->GetPosicionExtremo(&otra, pos));
    // A refused query leaves the caller's position as it was.
    EXPECT_FLOAT_EQ(pos.x, 77);
    EXPECT_TRUE(cable->GetPosicionExtremo(ventana, pos));
}

TEST_F(CablePrueba, GrabaYRecuperaElBloque) {
    // Its first node stands at (100, 0), where the other cable ends, so the two are joined by the
    // first node of this one.
    auto otro = Lee("[ .ESC A .TOKEN C2 .NODOS ( [ .POS ( 100 0 0 ) ] [ .POS ( 100 100 0 ) ] ) ]");
    // The world needs it in its list for C2 to be found by name. The test still owns it, so the
    // list is cleared at the end, before the world is released.
    mundo.cables.push_back(otro.get());
    auto cable = Lee(std::string(kDosNodos) + ".ELASTICIDAD 4 .ELECTRIFICABLE 1 .CABLE_FIN C2 ]");
    cable->ResuelveReferencias2();
    EXPECT_EQ(cable->GetCableUnido(true), otro.get());
    EXPECT_TRUE(cable->IsUnidoPorPrimerNodo(true));
    auto vivo = Colgante("VIVO", 10, 0);
    auto muerto = Colgante("MUERTO", 20, 0);
    cable->AddBicho(vivo.get());
    cable->AddBicho(muerto.get());
    // Destroyed while still listed, so that the save meets a dead character.
    muerto.reset();

    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(cable->SerializaEnMundo(1, &w), 0);
    // A dead character's node goes while saving.
    EXPECT_EQ(cable->GetNumBichos(), 1);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    Cable leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.SerializaEnMundo(0, r.get()), 0);
    EXPECT_TRUE(leido.IsCargado());
    EXPECT_STREQ(leido.GetNombre(), "C1");
    EXPECT_EQ(leido.GetNumNodos(), 2u);
    EXPECT_FLOAT_EQ(leido.GetElasticidad(), 4);
    EXPECT_TRUE(leido.IsElectrificable());
    // After a load the cable holds names and not pointers: first the characters, one here, and
    // then the references, hence the 1 before REF_CABLE_FIN.
    EXPECT_STREQ(leido.GetNombrePendiente(0), "VIVO");
    EXPECT_STREQ(leido.GetNombrePendiente(1 + Cable::REF_CABLE_FIN), "C2");
    // Turns the names into pointers, so the other cable has to be in the world by now.
    leido.ResuelveReferencias();
    EXPECT_EQ(leido.GetCableUnido(true), otro.get());
    // The restored generator is not seeded again and the spark countdown goes on.
    EXPECT_EQ(leido.GetCuentaChispa(), cable->GetCuentaChispa());

    // The fixed block: name (4-byte length + "C1" + terminator), then 28 bytes of fields.
    const size_t fijo = 1 + 4 + 3;
    // Guards the fixed offsets read below.
    ASSERT_GT(bytes.size(), fijo + 28);
    EXPECT_EQ(bytes[fijo + 0], 1);                     // electrifiable
    EXPECT_EQ(bytes[fijo + 3], 1);                     // end joined by its first node
    EXPECT_EQ(bytes[fijo + 9], 2);                     // the spark schedule and effects follow
    EXPECT_EQ(bytes[fijo + 10] | bytes[fijo + 11], 0); // padding
    EXPECT_EQ(bytes[fijo + 12], 2);                    // node count

    // A lying node count, a truncated block and an absurd character count all fail cleanly.
    struct Caso {
        const char* nombre;
        size_t desplazamiento;
        uint8_t valor;
        size_t corte;
    };
    // The node count takes four bytes from fijo + 12, so 0x7f in its high byte makes a huge
    // number. The last two words of the 16-byte schedule are the next slot, which must be 0 or 1
    // here, and the slot count, which must be 2 for this length.
    const Caso casos[] = {
        {"cuenta de nodos enorme", fijo + 15, 0x7f, 0},
        {"cuenta de nodos 1", fijo + 12, 1, 0},
        {"bloque cortado", 0, 0, bytes.size() - 3},
        // The schedule closes the block: 16 bytes, then two slots of 19 for a cable of 100.
        {"huecos de chispa que la longitud no da", bytes.size() - 2 * 19 - 4, 3, 0},
        {"siguiente hueco fuera", bytes.size() - 2 * 19 - 8, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> malo = bytes;
        // A case either cuts the block or changes one byte; a cut of 0 means the second.
        if (c.corte)
            malo.resize(c.corte);
        else
            malo[c.desplazamiento] = c.valor;
        Cable roto;
        auto rr = Lector(malo);
        EXPECT_EQ(roto.SerializaEnMundo(0, rr.get()), 1);
        // A failed load must leave an empty cable, without the nodes it may have read before the
        // error.
        EXPECT_FALSE(roto.IsCargado());
        EXPECT_EQ(roto.GetNumNodos(), 0u);
    }
    mundo.cables.clear();
}

TEST_F(CablePrueba, LasChispasRestauradasSiguenComoLasGuardadas) {
    SiembraAzarEfectos();
    auto cable = Lee(std::string(kDosNodos) + ".ELECTRIFICADO 1 ]");
    // Saved with a spark alive, so the restore must bring its life, slot and particles as well.
    for (int i = 0; i < 60 && cable->GetChispasActivas() == 0; i++) cable->Actualiza();
    ASSERT_GT(cable->GetChispasActivas(), 0);
    // A game saves the effects' generator beside the world.
    auto graba = [](Cable& c) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(c.SerializaEnMundo(1, &w), 0);
        // The generator is written after the cable, and the reload below has to read the two in
        // that order.
        EXPECT_EQ(SerializaAzarEfectos(1, &w), 0);
        return BytesEscritos(w);
    };
    const std::vector<uint8_t> bytes = graba(*cable);

    struct Paso {
        int32_t activas, cuenta;
        bool operator==(const Paso&) const = default;
    };
    std::vector<Paso> seguido;
    for (int tick = 0; tick < 80; tick++) {
        cable->Actualiza();
        seguido.push_back({cable->GetChispasActivas(), cable->GetCuentaChispa()});
    }
    // Saved again after the 80 ticks, to be compared with the copy once it has run as many.
    const std::vector<uint8_t> final = graba(*cable);

    // The generator is put on another sequence first, so the copy can match only if the saved
    // state really replaces it.
    SiembraAzarEfectos("OTRA");
    Cable leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.SerializaEnMundo(0, r.get()), 0);
    ASSERT_EQ(SerializaAzarEfectos(0, r.get()), 0);
    leido.ResuelveReferencias();
    for (int tick = 0; tick < 80; tick++) {
        SCOPED_TRACE(tick);
        leido.Actualiza();
        // Compared on every tick, so a failure shows the first one on which the two runs part.
        ASSERT_EQ((Paso{leido.GetChispasActivas(), leido.GetCuentaChispa()}), seguido[size_t(tick)]);
    }
    // The activity counts could agree by chance while positions or particles differ; equal bytes
    // rule that out for all that is saved.
    EXPECT_EQ(graba(leido), final) << "the same slots and the same particles";

    // A block of the first schedule form (byte 1: slots without their particles) loads; a running
    // spark starts its effect again where it was.
    std::vector<uint8_t> sinEfectos;
    {
        SiembraAzarEfectos();
        auto otro = Lee(std::string(kDosNodos) + ".ELECTRIFICADO 1 ]");
        for (int i = 0; i < 60 && otro->GetChispasActivas() == 0; i++) otro->Actualiza();
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(otro->SerializaEnMundo(1, &w), 0);
        sinEfectos = BytesEscritos(w);
        // The states of the live effects close the block. Each is saved on its own only to learn
        // its size, and the total tells how many bytes to cut from the end.
        size_t cola = 0;
        for (int32_t i = 0; i < otro->GetNumChispas(); i++)
            if (const auto& e = otro->GetChispa(i).efecto) {
                StreamGrabacionEscritura we(64, 64);
                ASSERT_EQ(e->SerializaEstado(1, &we), 0);
                cola += size_t(we.GetTamano());
            }
        ASSERT_GT(cola, 0u);
        sinEfectos.resize(sinEfectos.size() - cola);
    }
    const size_t fijo = 1 + 4 + 3;
    // This byte gives the form of the schedule: 0 for none, 1 for slots alone and 2 for slots with
    // their effects. It has to agree with the bytes just removed.
    sinEfectos[fijo + 9] = 1;
    Cable primero;
    auto rp = Lector(sinEfectos);
    ASSERT_EQ(primero.SerializaEnMundo(0, rp.get()), 0);
    EXPECT_EQ(rp->GetRestante(), 0);
    primero.ResuelveReferencias();
    // One spark was running when the block was saved, so exactly one slot must get an effect
    // again, and the idle one none.
    ASSERT_EQ(primero.GetChispasActivas(), 1);
    int32_t conEfecto = 0;
    for (int32_t i = 0; i < primero.GetNumChispas(); i++) conEfecto += primero.GetChispa(i).efecto ? 1 : 0;
    EXPECT_EQ(conEfecto, 1);

    // A block without the schedule (padding byte 0, as earlier saves have it) still loads; its
    // sparks start again at the shortest countdown.
    auto fresco = Lee(std::string(kDosNodos) + ".ELECTRIFICADO 1 ]");
    StreamGrabacionEscritura wf(256, 256);
    // Saved before any tick, so no spark is alive and the block ends exactly with the schedule: 16
    // bytes and two slots of 19, 54 in all.
    ASSERT_EQ(fresco->SerializaEnMundo(1, &wf), 0);
    const std::vector<uint8_t> sinSpark = BytesEscritos(wf);
    // Dropping those 54 bytes and clearing the form byte gives a block without a schedule.
    std::vector<uint8_t> antiguo(sinSpark.begin(), sinSpark.end() - (16 + 2 * 19));
    antiguo[fijo + 9] = 0;
    Cable viejo;
    auto rv = Lector(antiguo);
    ASSERT_EQ(viejo.SerializaEnMundo(0, rv.get()), 0);
    EXPECT_EQ(rv->GetRestante(), 0);
    viejo.ResuelveReferencias();
    EXPECT_EQ(viejo.GetCuentaChispa(), 5);
    EXPECT_EQ(viejo.GetChispasActivas(), 0);

    // A slot count that does not match the active slots is refused.
    std::vector<uint8_t> mentira = sinSpark;
    // Twelve bytes before the slots is the count of active ones. Neither slot is active in this
    // block, so a 1 contradicts them.
    mentira[mentira.size() - 2 * 19 - 12] = 1; // one active, no slot active
    Cable roto;
    auto rr = Lector(mentira);
    EXPECT_EQ(roto.SerializaEnMundo(0, rr.get()), 1);
    EXPECT_FALSE(roto.IsCargado());
}

// Draws the spark objects of the cable's scene into a small canvas seen from above (screen x =
// world x, screen y = 16 - world y): the number of pixels painted.
int32_t PintaChispas(const Cable& cable, vista_prueba::LienzoMemoria& l, int32_t sello) {
    GEProyeccion p;
    p.InitPunto(0, ANGULO_90, Vec2{0, 16});
    VistaDibujo v{0, ANGULO_90, &p};
    // The canvas is cleared at each call, so the result counts only what this call painted.
    l.Llena(0);
    for (int32_t i = 0; i < cable.GetNumChispas(); i++) {
        GEObjeto3D* o = cable.GetChispa(i).objeto;
        // The views skip hidden objects.
        if (!o || (o->flags & GEObjeto3D::FLAG_OCULTO)) continue;
        // Each object is prepared for the view before it is drawn, and the stamp identifies the
        // drawing pass.
        o->Prepara(0, v, ZoomPar{}, sello);
        o->Dibuja(l.area, 0, v, Vec2{}, 0, 0);
        o->DibujaMascara(l.area, 0, v, Vec2{}, nullptr);
    }
    int32_t n = 0;
    for (uint16_t px : l.Pixeles()) n += px ? 1 : 0;
    return n;
}

TEST_F(CablePrueba, LaChispaSeVeDondeSaltaYSeApagaAlAcabar) {
    SiembraAzarEfectos();
    GEEscena* escena = mundo.GetEscenario(0)->escena.get();
    ASSERT_NE(escena, nullptr);
    // The scene may hold objects of its own, so the later checks count from this number and not
    // from zero.
    const int32_t antes = escena->GetListaTipo(0)->GetNumElementos();
    {
        auto cable = Lee(std::string(kDosNodos) + ".ELECTRIFICADO 1 ]");
        const int32_t n = cable->GetNumChispas();
        ASSERT_EQ(n, 2) << "a cable of 100 has two slots";
        // The slots put their objects in the scene on loading, hidden, before there is any spark.
        EXPECT_EQ(escena->GetListaTipo(0)->GetNumElementos(), antes + n) << "one scene object per slot";
        for (int32_t i = 0; i < n; i++) {
            const GEObjeto3D* o = cable->GetChispa(i).objeto;
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->escenario, 0);
            EXPECT_TRUE(o->flags & GEObjeto3D::FLAG_OCULTO);
            EXPECT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
        }
        vista_prueba::LienzoMemoria l(128, 32);
        ASSERT_EQ(l.error, 0);
        int tick = 0;
        while (cable->GetChispasActivas() == 0 && tick < 30) {
            cable->Actualiza();
            tick++;
            // This covers the tick on which the spark starts too: its particles appear only with
            // the next Actualiza.
            EXPECT_EQ(PintaChispas(*cable, l, tick), 0) << "nothing before the first spark";
        }
        ASSERT_EQ(cable->GetChispasActivas(), 1);
        const Cable::Chispa& c = cable->GetChispa(0);
        ASSERT_NE(c.efecto, nullptr);
        ASSERT_NE(c.objeto, nullptr);
        EXPECT_FALSE(c.objeto->flags & GEObjeto3D::FLAG_OCULTO);
        EXPECT_FLOAT_EQ(c.objeto->posicion.x, c.pos[0]);
        EXPECT_FLOAT_EQ(c.objeto->posicion.z, c.pos[2]);
        // The slot owns the effect and the part in the scene object only points to it, so both
        // must name the same one.
        auto* parte = dynamic_cast<ParteEfecto*>(c.objeto->GetObjeto(0));
        ASSERT_NE(parte, nullptr);
        EXPECT_EQ(parte->efecto, c.efecto.get());
        // Copied now because c refers to the live slot, whose life goes down with each tick.
        const int32_t vida = c.vida;
        EXPECT_GE(vida, 3);
        EXPECT_LE(vida, 7);

        // Its first particles fly out of the cable's point, just under the cable.
        cable->Actualiza();
        tick++;
        ASSERT_GT(PintaChispas(*cable, l, tick), 0);
        // The canvas is seen from above with y reversed: a spark at y = 0 falls on row 16.
        const int32_t sx = int32_t(c.pos[0]), sy = 16 - int32_t(c.pos[1]);
        // Painted pixels up to 8 away from the spark in both directions count as near and the
        // others as far, so one stray pixel is enough to fail.
        int32_t cerca = 0, lejos = 0;
        for (int32_t y = 0; y < 32; y++)
            for (int32_t x = 0; x < 128; x++)
                if (l.Pixel(x, y)) (std::abs(x - sx) <= 8 && std::abs(y - sy) <= 8 ? cerca : lejos)++;
        EXPECT_GT(cerca, 0);
        EXPECT_EQ(lejos, 0);

        // The life runs out, the effect stops and, its particles dead, frees the slot: hidden,
        // showing nothing, its object kept for the next spark.
        int pasos = 1;
        while (!cable->GetChispa(0).parando && pasos < 20) cable->Actualiza(), pasos++;
        // The count starts at 1 because the Actualiza before the drawing had already used one tick
        // of the life.
        EXPECT_EQ(pasos, vida) << "stopped when its life reaches 0";
        int restantes = 0;
        while (cable->GetChispa(0).efecto && restantes < 40) cable->Actualiza(), restantes++;
        EXPECT_FALSE(cable->GetChispa(0).efecto);
        // One tick more than a particle's life, for the last one born as the effect stops.
        EXPECT_LE(restantes, 13) << "the last particles live 12 ticks";
        EXPECT_TRUE(cable->GetChispa(0).objeto->flags & GEObjeto3D::FLAG_OCULTO);
        // The part is taken out of the object because the effect it points to no longer exists.
        EXPECT_EQ(cable->GetChispa(0).objeto->GetObjeto(0), nullptr);
        EXPECT_EQ(escena->GetListaTipo(0)->GetNumElementos(), antes + n);

        // The slot's next spark shows as the first did (its effect and part come back).
        int espera = 0;
        while (!cable->GetChispa(0).efecto && espera < 200) cable->Actualiza(), espera++;
        // Checked before the part is compared with it, as the wait above also ends when no spark
        // comes in 200 ticks.
        ASSERT_TRUE(cable->GetChispa(0).efecto);
        auto* otra = dynamic_cast<ParteEfecto*>(cable->GetChispa(0).objeto->GetObjeto(0));
        ASSERT_NE(otra, nullptr);
        EXPECT_EQ(otra->efecto, cable->GetChispa(0).efecto.get());
        EXPECT_FALSE(cable->GetChispa(0).objeto->flags & GEObjeto3D::FLAG_OCULTO);
        cable->Actualiza();
        // A stamp of 1000 is above those of the earlier drawings, so it repeats none of them.
        EXPECT_GT(PintaChispas(*cable, l, 1000), 0);
    }
    // The inner block has ended and destroyed the cable, and its slot objects must have left the
    // scene with it.
    EXPECT_EQ(escena->GetListaTipo(0)->GetNumElementos(), antes) << "the cable takes its objects away";

    // An entry that does not load puts nothing in the scene.
    auto roto = Lee("[ .ESC A .NODOS ( [ .POS ( 0 0 0 ) ] ) .ELECTRIFICADO 1 ]");
    // The entry asks for electricity but has a single node, so it is rejected and its slots get no
    // objects.
    EXPECT_EQ(escena->GetListaTipo(0)->GetNumElementos(), antes);
}

// The sparks step with the world: drawing them every tick or never changes neither the cable's
// schedule nor the effects' numbers.
TEST_F(CablePrueba, DibujarLasChispasNoCambiaLaPartida) {
    std::vector<int32_t> pasos[2];
    int32_t azar[2] = {};
    int32_t pintados = 0;
    for (int dibujada = 0; dibujada < 2; dibujada++) {
        // Both runs start from the same seed, which leaves the drawing as their only difference.
        SiembraAzarEfectos();
        auto cable = Lee(std::string(kDosNodos) + ".ELECTRIFICADO 1 ]");
        vista_prueba::LienzoMemoria l(128, 32);
        for (int tick = 0; tick < 120; tick++) {
            cable->Actualiza();
            if (dibujada) pintados += PintaChispas(*cable, l, tick + 1);
            // Packs both numbers into one: one active spark and a countdown of 12 give 1012.
            pasos[dibujada].push_back(cable->GetChispasActivas() * 1000 + cable->GetCuentaChispa());
        }
        // Takes the next number of the generator. If drawing had used up even one, the two runs
        // would normally differ here.
        azar[dibujada] = AzarEfectos();
    }
    // Without painted pixels the equal results below would prove nothing about drawing.
    EXPECT_GT(pintados, 0);
    EXPECT_EQ(pasos[0], pasos[1]);
    EXPECT_EQ(azar[0], azar[1]);
}

} // namespace
