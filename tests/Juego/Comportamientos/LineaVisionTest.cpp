// Eye points and lines of sight against walls, occluders and the leaves of interior doors; the
// button capability table.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

namespace {

// A floor from 0 to 200 in x and y, with a raised block from 120 to 140 in x, 150 to 200 in y.
std::unique_ptr<TablaSectores> Suelo() {
    // Vertices are numbered from 0 in the order given, and each polygon lists its corners by
    // number. The raised block is 6 7 8 5, at height 80. Vertices 6 and 7 lie on the straight edge
    // y = 150 and are listed in the southern strip too, so that each northern polygon shares a
    // whole edge with it.
    return CargaFuenteSector("V 0 0\nV 200 0\nV 200 150\nV 0 150\nV 0 200\nV 120 200\nV 120 150\nV 140 150\n"
                             "V 140 200\nV 200 200\n"
                             "POLIGONO 0 1 2 7 6 3 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 3 6 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 6 7 8 5 ALTURA 80 FLAGS TRANSITABLE\n"
                             "POLIGONO 7 2 9 8 ALTURA 0 FLAGS TRANSITABLE\n");
}

// Gives the sight tests a current world over the floor above. The node parsing of PruebaNodosMsb
// is needed as well, because the door test builds its behaviour from a description.
class LineaVision : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = Suelo();
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.gestorSndFis = &sonidos;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The southern strip, which covers y from 0 to 150. Sight tests that pass it as the
        // starting polygon must keep their eye point inside that range.
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the sector table and the sound manager go
        // before the world. Detaching them here keeps the world from holding pointers to destroyed
        // objects.
        mundo.gestorSndFis = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorSndFis sonidos;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
};

} // namespace

TEST_F(LineaVision, PuntoDeLosOjos) {
    ColisionCilindro alto, coche;
    alto.Set(18, 3);
    coche.Set(25, 10);
    Bicho solo{"SOLO"}, conVolumen{"ALTO"}, vehiculo{"COCHE"}, pasajero{"PASAJERO"};
    solo.pos[0] = 5, solo.pos[2] = 2;
    conVolumen.pos[2] = 2, conVolumen.volumen = &alto;
    vehiculo.pos[0] = 70, vehiculo.pos[2] = 1, vehiculo.volumen = &coche;
    pasajero.pos[2] = 40, pasajero.volumen = &alto, pasajero.dentroDe = &vehiculo;
    // The eye is the entity's z plus dz, or plus the height of its volume when dz is 0: 2 + 18 =
    // 20, but 2 + 5 = 7. A passenger takes the vehicle's place and height, 1 + 25 = 26, and its
    // own z of 40 does not count.
    struct Caso {
        const char* nombre;
        const Bicho* b;
        float dz, x, z;
    } casos[] = {
        {"sin volumen ni dz", &solo, 0, 5, 2},
        {"con volumen", &conVolumen, 0, 0, 20},
        {"dz manda sobre el volumen", &conVolumen, 5, 0, 7},
        {"desde el vehiculo", &pasajero, 0, 70, 26},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        float p[3];
        GetPosOjosBicho(p, c.b, c.dz);
        EXPECT_EQ(p[0], c.x);
        EXPECT_EQ(p[2], c.z);
    }
    pasajero.tipoMotor = 39; // looks from its own place
    float p[3];
    GetPosOjosBicho(p, &pasajero, 0);
    EXPECT_EQ(p[0], 0);
    // Its own z and volume now count: 40 + 18.
    EXPECT_EQ(p[2], 58);
}

// From inside another entity a character looks from its own dummy while the dummy is active, with
// the dummy's collision volume; otherwise from its holder.
TEST_F(LineaVision, DesdeDentroMiraPorSuDummyActivo) {
    ColisionCilindro coche, forma;
    coche.Set(25, 10);
    forma.Set(15, 3);
    Bicho vehiculo{"COCHE"}, pasajero{"PASAJERO"};
    vehiculo.pos[0] = 70, vehiculo.poligono = suelo, vehiculo.volumen = &coche;
    pasajero.dentroDe = &vehiculo;
    PoligonoSuelo* otro = tabla->GetSector(0)->FindPoligono(170, 170);
    Dummy d;
    d.pos[0] = 170, d.pos[1] = 170, d.pos[2] = 4;
    d.poligono = otro;
    pasajero.dummy = &d;
    // The holder gives 0 + 25 = 25 at x 70, the active dummy 4 + 15 = 19 at x 170. Without a
    // volume nothing is added, and the eye stays at the dummy's z of 4. The polygon returned must
    // follow the same choice, since a sight line starts from it.
    struct Caso {
        const char* nombre;
        uint32_t flags;
        VolColision* forma;
        float x, z;
        PoligonoSuelo* poligono;
    } casos[] = {
        {"inactive dummy: the holder", 0, &forma, 70, 25, suelo},
        {"active dummy", Dummy::FL_DUMMY_ACTIVO, &forma, 170, 19, otro},
        {"active dummy without a volume", Dummy::FL_DUMMY_ACTIVO, nullptr, 170, 4, otro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        d.flags = c.flags;
        d.volcolision = c.forma;
        float p[3];
        PoligonoSuelo* pol = nullptr;
        GetPosOjosBichoConPoligono(p, &pol, &pasajero, 0);
        EXPECT_EQ(p[0], c.x);
        EXPECT_EQ(p[2], c.z);
        EXPECT_EQ(pol, c.poligono);
    }
    d.volcolision = nullptr;
    // The dummy is declared after the passenger and so is destroyed first; the passenger must not
    // be left pointing at it.
    pasajero.dummy = nullptr;
}

// Behind the raised block nobody sees across; a character at a window looks from the window, and a
// handling point whose entity stands at a window is seen there.
TEST_F(LineaVision, LaVentanaEnUsoEsElPuntoDeVista) {
    ColisionCilindro alto;
    alto.Set(18, 3);
    PoligonoSuelo* oeste = tabla->GetSector(0)->FindPoligono(10, 175);
    PoligonoSuelo* este = tabla->GetSector(0)->FindPoligono(190, 175);
    ASSERT_NE(oeste, nullptr);
    ASSERT_NE(este, nullptr);
    Bicho mirador{"MIRADOR"}, blanco{"BLANCO"};
    mirador.pos[0] = 10, mirador.pos[1] = 175, mirador.poligono = oeste, mirador.volumen = &alto;
    blanco.pos[0] = 190, blanco.pos[1] = 175, blanco.poligono = este, blanco.volumen = &alto;
    // A window east of the block, close to the target.
    Bicho ventana{"VENTANA"};
    // Lives on the stack and is declared after the window entity, so the entity's pointer to it is
    // cleared at the end of the test.
    DatosVentana dv;
    ventana.tipo = TPB_VENTANA, ventana.datosTipo = &dv;
    dv.pos[0] = 150, dv.pos[1] = 175, dv.pos[2] = 10, dv.poligono = este;

    Objetivo alBlanco;
    alBlanco.SetBicho(&blanco);
    // The straight line at y = 175 crosses the block between x 120 and 140, and eyes at height 18
    // are far below its top at 80.
    EXPECT_FALSE(TestLineaVisionBichos(&mirador, alBlanco));
    mirador.ventana = &ventana;
    // Seen from the window at x 150, the block lies behind and the way to x 190 is open.
    EXPECT_TRUE(TestLineaVisionBichos(&mirador, alBlanco));
    mirador.ventana = nullptr;

    // The watcher's handling point lies west of the block.
    PuntoManejo punto;
    punto.dueno = &mirador;
    punto.pos = PosMundo{10, 175, 10, oeste};
    Objetivo alPunto;
    alPunto.SetPuntoManejo(&punto);
    // Now the target looks west towards the point at x 10, and the block is in between again.
    EXPECT_FALSE(TestLineaVisionBichos(&blanco, alPunto));
    mirador.ventana = &ventana;
    // The point itself has not moved; its owner standing at the window is what brings the place
    // looked at to x 150.
    EXPECT_TRUE(TestLineaVisionBichos(&blanco, alPunto));
    mirador.ventana = nullptr;
    ventana.datosTipo = nullptr;
}

TEST_F(LineaVision, MurosYOclusores) {
    ColisionCilindro barril;
    barril.Set(30, 5);
    Bicho oclusor{"BARRIL"}, ojo{"OJO"};
    oclusor.pos[0] = 60, oclusor.pos[1] = 50, oclusor.volumen = &barril;
    RegistraBichos(mundo, {&oclusor, &ojo});
    mundo.AddBichoAListas(&oclusor, LISTA_OCLU);
    // Must run before the sight tests, so that the barrel's entry in the occluder list is in
    // force.
    mundo.AplicaColas();
    const float a[3] = {10, 50, 10};
    // The barrel stands at x 60, y 50, with radius 5 and height 30. The open line passes x 60 at y
    // 33, well clear of it. The line that rises to 80 is already at height 45 there and goes over
    // the top.
    struct Caso {
        const char* nombre;
        float b[3];
        const Bicho* excluido;
        bool libre;
    } casos[] = {
        {"campo abierto", {100, 20, 10}, nullptr, true},
        {"contra el bloque alto", {130, 180, 10}, nullptr, false},
        {"tras el oclusor", {110, 50, 10}, nullptr, false},
        {"el oclusor excluido", {110, 50, 10}, &oclusor, true},
        {"por encima del oclusor", {110, 50, 80}, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The two functions take the excluded entity in different positions, fourth here and last
        // in the Ex form, and must agree on each case.
        EXPECT_EQ(TestLineaVision(a, suelo, c.b, c.excluido, nullptr), c.libre);
        EXPECT_EQ(TestLineaVisionEx(a, suelo, c.b, nullptr, c.excluido), c.libre);
    }
}

TEST_F(LineaVision, LaHojaDeUnaPuertaInteriorTapa) {
    Bicho puerta{"PUERTA"};
    RegistraBichos(mundo, {&puerta});
    ComporPuerta c;
    // Hinge at (100, 50), leaf 40 wide and 40 high: closed, it covers y 50 to 90 at x 100.
    ASSERT_EQ(c.Init(Nodo("[ .ABI HOJA .ANCHO 40 .ALTO 40 .EN_INTERIOR 1 .POS_GRAFICO ( 100 50 0 ) ]")), 0);
    ASSERT_EQ(c.SetBicho(&puerta), 0);
    c.PostInit();
    // The leaf runs from the hinge toward +y.
    const float a[3] = {50, 70, 10}, b[3] = {150, 70, 10}, bajo[3] = {50, 20, 10}, bajo2[3] = {150, 20, 10};
    // At y 70 and height 10 the line meets the leaf; at y 20 it passes beside the hinge.
    EXPECT_FALSE(TestLineaVision(a, suelo, b, nullptr, nullptr));
    EXPECT_TRUE(TestLineaVision(bajo, suelo, bajo2, nullptr, nullptr));
    // A volume that does not block sight is passed through.
    c.GetVolumenHoja(0)->flags = 0;
    EXPECT_TRUE(TestLineaVision(a, suelo, b, nullptr, nullptr));
    c.QuitaBicho();
    // The entity was never loaded: nothing else frees its selection zone.
    RegistroVolumenes::Destruye(puerta.zonaSeleccion);
    // Cleared because the zone has just been destroyed and the entity still has to go through its
    // own destructor.
    puerta.zonaSeleccion = nullptr;
}

TEST_F(LineaVision, EntreBichosDeSectoresDistintosNunca) {
    TablaSectores dos;
    ASSERT_EQ(InstalaSectoresPrueba(dos, {{1, 0, 3}, {1, 0, 3}}), 0);
    Bicho a{"A"}, b{"B"}, c{"C"};
    a.poligono = suelo;
    // A polygon from another table, in sector 1, while the watcher stands in sector 0. Both
    // entities are left at the origin, so distance and walls cannot be the reason for the refusal.
    b.poligono = dos.GetSector(1)->GetPoligono(0);
    c.poligono = suelo, c.pos[0] = 100, c.pos[1] = 20;
    Objetivo enOtro, enElMismo, vacio;
    enOtro.SetBicho(&b);
    enElMismo.SetBicho(&c);
    EXPECT_FALSE(TestLineaVisionBichos(&a, enOtro));
    EXPECT_TRUE(TestLineaVisionBichos(&a, enElMismo));
    // An objective with nothing set is simply not seen.
    EXPECT_FALSE(TestLineaVisionBichos(&a, vacio));
}

TEST(BotonesPorTipo, TablaDeCapacidades) {
    Personaje p;
    ResetPersonaje(&p);
    EXPECT_EQ(p.estadoPersonaje, 0x500000);
    EXPECT_EQ(p.idEscenario, -1);
    p.capacidades[0] = 1u << 7;
    // Capabilities are bits in 32-bit words: number 61 is bit 29 of word 1.
    p.capacidades[1] = 1u << (61 - 32);
    struct Caso {
        int32_t codigo;
        bool hay;
        uint8_t puede;
    } casos[] = {{2, true, 1}, {3, true, 1}, {108, true, 1}, {114, true, 0}, {50, true, 0}, {1, false, 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        uint8_t puede = 9;
        EXPECT_EQ(PuedeUsarBotonPorTipo(c.codigo, &p, puede), c.hay);
        EXPECT_EQ(puede, c.puede);
    }
}

TEST(BotonesPorTipo, ResetPersonajeDejaUnRegistroUsadoEnSusValoresIniciales) {
    Bicho ventana("VENTANA");
    Personaje p;
    // Each field checked below first gets a value other than its initial one, so a field that the
    // reset skipped would show. Some initial values are not zero: reservado4 returns to 8,
    // tipoTraje to 6 and reservado1 to -1.
    p.capacidades[2] = 0xffffffffu;
    p.estadoPersonaje = 0x100;
    p.idEscenario = 4;
    p.opcionesVentana = 0x2000;
    p.reservado1 = 2.0f;
    p.reservado4 = 0;
    // A real entity, so that the null checks after the reset prove the pointers were cleared.
    p.ventanaRemota1 = p.ventanaRemota2 = p.parVentanas[1] = p.dueno = &ventana;
    p.armaArpon = p.armaBazooka = 1;
    p.vida1 = p.vida2 = 0.5f;
    p.tipoTraje = 1;
    ResetPersonaje(&p);
    EXPECT_EQ(p.capacidades[2], 0u);
    EXPECT_EQ(p.estadoPersonaje, 0x500000);
    EXPECT_EQ(p.idEscenario, -1);
    EXPECT_EQ(p.opcionesVentana, 0u);
    EXPECT_FLOAT_EQ(p.reservado1, -1.0f);
    EXPECT_EQ(p.reservado4, 8u);
    EXPECT_EQ(p.ventanaRemota1, nullptr);
    EXPECT_EQ(p.ventanaRemota2, nullptr);
    EXPECT_EQ(p.parVentanas[1], nullptr);
    EXPECT_EQ(p.dueno, nullptr);
    EXPECT_EQ(p.armaArpon + p.armaBazooka, 0);
    EXPECT_FLOAT_EQ(p.vida1 + p.vida2, 0.0f);
    EXPECT_EQ(p.tipoTraje, 6);
}
