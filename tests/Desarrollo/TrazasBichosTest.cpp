// The character and volume overlays over a small world: the lists' crosses and volumes, the general
// page's trace colours, the colliding radii, the character grids, the velocity arrows and the
// dummies.
#include "comun/CamaraCenitalTrazas.h"
#include "Desarrollo/TrazasBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/Poligono.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "comun/LienzoPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// A motor that reports a fixed velocity.
class MotorTrazasBichosPrueba : public Motor {
public:
    float GetVelocidad() override { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
    const float* GetVectorVelocidad() override { return v; }
    float v[3] = {};
};

class TrazasBichosMundoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lienzo_.error, 0);
        lienzo_.Llena(0);
        cilindro_.Set(10, 20);
        // A at pixel (100, 100) with a cylinder; B at (250, 100) without a volume; C in another
        // scenario at (350, 100).
        a_.volumen = &cilindro_;
        b_.pos[0] = 150;
        c_.pos[0] = 250;
        c_.escenario = 1;
        c_.volumen = &cilindro_;
    }
    void TearDown() override {
        for (Bicho* b : {&a_, &b_, &c_}) b->volumen = nullptr, b->motor = nullptr;
    }
    // The colours within the pixel columns [x0, x1) and rows [y0, y1).
    std::set<uint16_t> Colores(int32_t x0, int32_t x1, int32_t y0 = 0, int32_t y1 = -1) {
        std::set<uint16_t> s;
        for (int32_t y = y0; y < (y1 < 0 ? lienzo_.alto : y1); y++)
            for (int32_t x = x0; x < x1; x++) s.insert(lienzo_.Pixel(x, y));
        return s;
    }

    Mundo mundo_;
    ColisionCilindro cilindro_;
    Bicho a_{"A"}, b_{"B"}, c_{"C"};
    vista_prueba::LienzoMemoria lienzo_{400, 200};
    GEAreaDibujo& area_ = lienzo_.area;
};

TEST_F(TrazasBichosMundoTest, CadaListaDibujaSusBichosEnSuColor) {
    const std::set<uint16_t> vacio{0};
    for (const ListaBichosTraza& l : kListasBichosTraza) {
        ListaEnlazada<Bicho*>* lista = const_cast<ListaEnlazada<Bicho*>*>(GetListaBichosTraza(mundo_, l.id));
        ASSERT_NE(lista, nullptr) << l.id;
        for (Bicho* b : {&a_, &b_, &c_}) lista->Add(b);
        const uint16_t color = area_.GetColor(l.r, l.g, l.b);
        // Only this overlay's list holds them.
        for (const ListaBichosTraza& otra : kListasBichosTraza) {
            lienzo_.Llena(0);
            DibujaListaBichosTraza(area_, CamaraCenitalTrazas(), *GetListaBichosTraza(mundo_, otra.id), color);
            if (otra.id != l.id) {
                EXPECT_EQ(Colores(0, 400), vacio) << l.id << " " << otra.id;
                continue;
            }
            // A: cross and cylinder (the ring reaches 20 pixels out); B: a cross only; C: nothing.
            EXPECT_EQ(Colores(0, 160), (std::set<uint16_t>{0, color})) << l.id;
            EXPECT_EQ(lienzo_.Pixel(120, 100), color) << l.id;
            EXPECT_EQ(Colores(244, 257), (std::set<uint16_t>{0, color})) << l.id;
            EXPECT_EQ(Colores(230, 244), vacio) << l.id;
            EXPECT_EQ(Colores(300, 400), vacio) << l.id;
        }
        lista->Vacia();
    }
    EXPECT_EQ(GetListaBichosTraza(mundo_, 10), nullptr);
    EXPECT_EQ(GetListaBichosTraza(mundo_, 18), nullptr);
}

TEST_F(TrazasBichosMundoTest, GeneralEnElColorDeSuTipoYSinContenidos) {
    Bicho d{"D"};
    d.pos[0] = 200;
    d.contenedor = &a_;                  // held in A's contents
    a_.tipoTraza = 3, a_.valorTraza = 2; // blue, with the green subtype on the top
    b_.tipoTraza = 99;                   // an unknown type is the first one, white
    d.volumen = &cilindro_;
    RegistraBichos(mundo_, {&a_, &b_, &c_, &d});
    DibujaBichosGeneralTraza(area_, CamaraCenitalTrazas(), mundo_);
    const uint16_t azul = area_.GetColor(0, 0, 255), verde = area_.GetColor(0, 255, 0);
    EXPECT_EQ(Colores(0, 160), (std::set<uint16_t>{0, azul, verde}));
    EXPECT_EQ(Colores(244, 257), (std::set<uint16_t>{0, 0xFFFF}));
    EXPECT_EQ(Colores(270, 400), (std::set<uint16_t>{0}));
    d.volumen = nullptr;
    VaciaBichos(mundo_);
}

TEST_F(TrazasBichosMundoTest, TokensConSusContenidosYOcupantes) {
    // A, of a living type at (100, 100), holds a bag that holds a pistol, and carries a pilot in its
    // compartment; the bag is in the world too, but held.
    Bicho bolsa{"BOLSA"}, pistola{"PISTOLA"}, piloto{"PILOTO"};
    a_.tipo = 8;
    ContenidoBicho deA, deBolsa;
    deA.Init(&a_), deBolsa.Init(&bolsa);
    a_.contenido = &deA, bolsa.contenido = &deBolsa;
    ASSERT_EQ(deA.AddEntrada(new EntradaContenido{&bolsa, 0, 0}), 0);
    ASSERT_EQ(deBolsa.AddEntrada(new EntradaContenido{&pistola, 0, 0}), 0);
    Habitaculo h;
    h.cargado = 1;
    h.ocupantes.push_back(std::make_unique<OcupanteHabitaculo>());
    h.ocupantes.back()->bicho = &piloto;
    a_.habitaculo = &h;
    RegistraBichos(mundo_, {&a_, &bolsa});
    const uint16_t amarillo = area_.GetColor(255, 255, 0), rosa = area_.GetColor(255, 0, 128),
                   verde = area_.GetColor(0, 255, 0);
    struct Caso {
        int32_t clase, opciones;
        bool nombre, contenidos;
    } casos[] = {{1, 0, true, false}, {1, 0x10, true, true}, {1, 0x1F, true, true}, {2, 0x10, false, false}};
    for (const Caso& k : casos) {
        lienzo_.Llena(0);
        DibujaTokensBichosTraza(area_, CamaraCenitalTrazas(), mundo_, k.clase, k.opciones);
        EXPECT_EQ(Colores(100, 140, 100, 112).count(amarillo) > 0, k.nombre) << k.opciones;
        // The bag one line down and a level in, the pistol a line further and a level deeper, the
        // pilot below them a level in.
        EXPECT_EQ(Colores(110, 140, 112, 124).count(rosa) > 0, k.contenidos) << k.opciones;
        EXPECT_EQ(Colores(100, 110, 112, 124).count(rosa), 0u) << k.opciones;
        EXPECT_EQ(Colores(120, 150, 124, 136).count(rosa) > 0, k.contenidos) << k.opciones;
        EXPECT_EQ(Colores(100, 120, 124, 136).count(rosa), 0u) << k.opciones;
        EXPECT_EQ(Colores(110, 140, 136, 148).count(verde) > 0, k.contenidos) << k.opciones;
        // Nothing else is drawn: the held bag has no name of its own on the world's walk.
        std::set<uint16_t> todos{0, amarillo, rosa, verde};
        for (uint16_t c : Colores(0, 400)) EXPECT_TRUE(todos.count(c)) << c;
        EXPECT_EQ(Colores(0, 100), (std::set<uint16_t>{0})) << k.opciones;
    }
    h.ocupantes.clear();
    h.cargado = 0;
    a_.habitaculo = nullptr, a_.contenido = nullptr, bolsa.contenido = nullptr;
    a_.tipo = 0;
    VaciaBichos(mundo_);
}

TEST_F(TrazasBichosMundoTest, VehiculosConTorretaSusLineasHastaElContorno) {
    // A vehicle at the origin facing east, a square 40 wide and 30 high; its turret mounted 5 ahead
    // and turned a quarter: the yellow line runs from (105, 70) to the top's side at (105, 90), the
    // white one along the heading from (100, 100) to the side at (120, 100).
    Poligono casco;
    const Vertice2D q[4] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    ASSERT_EQ(casco.SetContorno(30, 4, q), 0);
    ColisionCilindro redondo;
    redondo.Set(30, 20);
    ControlGiro torreta;
    torreta.angulo = 0x40000000;
    DatosEspecificos datos;
    datos.posicion[0] = 5;
    a_.datosTipo = &datos;
    RegistraBichos(mundo_, {&a_});
    const uint16_t amarillo = area_.GetColor(255, 255, 0), blanco = area_.GetColor(255, 255, 255);
    struct Caso {
        int32_t tipoTraza, subtipo;
        bool comoRepresentacion, poligono, lineas;
    } casos[] = {
        {2, 6, true, true, true},   {2, 12, true, true, true},
        {2, 8, false, true, true},  {2, 6, true, false, true}, // a cylinder's outline is its circle
        {2, 13, true, true, false},                            // a barge: drawn as any other
        {3, 6, true, true, false},                             // not a vehicle by its trace type
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.tipoTraza << " " << k.subtipo << " " << k.poligono);
        a_.tipoTraza = k.tipoTraza;
        a_.volumen = k.poligono ? static_cast<VolColision*>(&casco) : &redondo;
        datos.SetTipo(k.subtipo);
        datos.representacion = k.comoRepresentacion ? &torreta : nullptr;
        datos.objeto = k.comoRepresentacion ? nullptr : &torreta;
        lienzo_.Llena(0);
        DibujaBichosGeneralTraza(area_, CamaraCenitalTrazas(), mundo_);
        EXPECT_EQ(lienzo_.Pixel(105, 80) == amarillo, k.lineas);
        EXPECT_EQ(Colores(104, 107, 92, 200).count(amarillo), 0u); // it stops at the outline
        EXPECT_EQ(lienzo_.Pixel(110, 100) == blanco, k.lineas);
        EXPECT_EQ(Colores(125, 400, 95, 105).count(blanco), 0u);
    }
    // Without a turret control only the white line.
    a_.tipoTraza = 2, a_.volumen = &casco;
    datos.SetTipo(6), datos.representacion = nullptr, datos.objeto = nullptr;
    lienzo_.Llena(0);
    DibujaBichosGeneralTraza(area_, CamaraCenitalTrazas(), mundo_);
    EXPECT_EQ(Colores(0, 400).count(amarillo), 0u);
    EXPECT_EQ(lienzo_.Pixel(110, 100), blanco);
    a_.datosTipo = nullptr, a_.tipoTraza = 0;
    VaciaBichos(mundo_);
}

TEST_F(TrazasBichosMundoTest, VolumenPoligonoConBaseYTechoYOtrosTiposNada) {
    Poligono p;
    const Vertice2D q[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    ASSERT_EQ(p.SetContorno(30, 4, q), 0);
    const float pos[3] = {0, 0, 0};
    DibujaVolumenTraza(area_, CamaraCenitalTrazas(), &p, pos, 0, 0xF800, 0x001F);
    EXPECT_EQ(lienzo_.Pixel(100, 110), 0xF800); // the base's near side
    EXPECT_EQ(lienzo_.Pixel(100, 60), 0x001F);  // the top's far side, 30 up
    EXPECT_EQ(lienzo_.Pixel(90, 95), 0xF800);   // a vertical edge
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0, 0xF800, 0x001F}));
    // Without a second colour the top is in the first.
    lienzo_.Llena(0);
    DibujaVolumenTraza(area_, CamaraCenitalTrazas(), &p, pos, 0, 0xF800, 0);
    EXPECT_EQ(lienzo_.Pixel(100, 60), 0xF800);
    // A plain volume of no drawn kind, and none at all.
    lienzo_.Llena(0);
    VolColision base;
    DibujaVolumenTraza(area_, CamaraCenitalTrazas(), &base, pos, 0, 0xF800, 0);
    DibujaVolumenTraza(area_, CamaraCenitalTrazas(), nullptr, pos, 0, 0xF800, 0);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
}

TEST_F(TrazasBichosMundoTest, RadiosDeLosChocablesConRadio) {
    ColisionCilindro sinRadio;
    sinRadio.Set(10, 0);
    b_.volumen = &sinRadio;
    ListaEnlazada<Bicho*>& chocables = const_cast<ListaEnlazada<Bicho*>&>(*GetListaBichosTraza(mundo_, 11));
    for (Bicho* b : {&a_, &b_, &c_}) chocables.Add(b);
    DibujaRadiosChocablesTraza(area_, CamaraCenitalTrazas(), mundo_);
    const uint16_t color = area_.GetColor(0, 128, 255);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0, color}));
    EXPECT_EQ(lienzo_.Pixel(120, 100), color);
    EXPECT_EQ(lienzo_.Pixel(100, 100), 0); // a ring, not a cross
    EXPECT_EQ(Colores(130, 400), (std::set<uint16_t>{0}));
    chocables.Vacia();
}

TEST_F(TrazasBichosMundoTest, RejillaRellenaLasCeldasUsadasYCuenta) {
    RejillaBichos r;
    ASSERT_EQ(r.Init(-64, -64, 64, 64, 64), 0);
    r.AddBicho(&a_); // at (0, 0): the cell from (0, 0) to (64, 64)
    DibujaRejillaBichosTraza(area_, CamaraCenitalTrazas(), r, 0);
    const uint16_t borde = area_.GetColor(144, 144, 255);
    EXPECT_EQ(lienzo_.Pixel(164, 120), borde);
    EXPECT_NE(lienzo_.Pixel(130, 130), 0); // filled
    EXPECT_EQ(lienzo_.Pixel(70, 70), 0);   // an empty cell
    EXPECT_EQ(lienzo_.Pixel(240, 120), 0); // beyond the grid
    EXPECT_EQ(TextoRejillaBichosTraza(r), "NumBichos:         1\nNumDummys:         0\nNum Celdas Usadas: 1");
    // An unbuilt grid draws nothing.
    lienzo_.Llena(0);
    RejillaBichos nueva;
    DibujaRejillaBichosTraza(area_, CamaraCenitalTrazas(), nueva, 0);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
}

TEST_F(TrazasBichosMundoTest, FisicaPartidaSegunElRumbo) {
    struct Caso {
        int32_t tipoMotor;
        float vx, vy;
        uint32_t flagsEstado;
        int32_t escenario;
        bool cian, rojo, azul;
    } casos[] = {
        // Along or across the heading the part drawn last covers the whole arrow.
        {0, 2, 0, 0, 0, false, true, false},       {1, 0, 2, 0, 0, false, false, true},
        {5, 1.5f, -1.5f, 0, 0, true, true, true},  // both parts
        {2, -2, 0.005f, 0, 0, false, true, false}, // a lateral part of 0.05 is not drawn
        {4, 2, 0, 0, 0, false, false, false},      // a motor kind not shown
        {6, 2, 0, 0, 0, false, false, false},      {0, 2, 0, 1, 0, false, false, false}, // deactivated
        {0, 2, 0, 0, 1, false, false, false},                                            // another scenario
        {0, 0.005f, 0, 0, 0, false, false, false},                                       // too slow
    };
    MotorTrazasBichosPrueba motor;
    a_.motor = &motor;
    RegistraBichos(mundo_, {&a_, &b_});
    const uint16_t cian = area_.GetColor(0, 255, 255), rojo = area_.GetColor(255, 0, 0),
                   azul = area_.GetColor(0, 0, 255);
    for (const Caso& k : casos) {
        motor.tipoMotor = k.tipoMotor;
        motor.v[0] = k.vx, motor.v[1] = k.vy;
        a_.flagsEstado = k.flagsEstado;
        a_.escenario = k.escenario;
        lienzo_.Llena(0);
        DibujaFisicaTraza(area_, CamaraCenitalTrazas(), mundo_);
        const std::set<uint16_t> s = Colores(0, 400);
        EXPECT_EQ(s.count(cian) > 0, k.cian) << k.tipoMotor << " " << k.vx << " " << k.vy;
        EXPECT_EQ(s.count(rojo) > 0, k.rojo) << k.tipoMotor << " " << k.vx << " " << k.vy;
        EXPECT_EQ(s.count(azul) > 0, k.azul) << k.tipoMotor << " " << k.vx << " " << k.vy;
    }
    // The arrow is the velocity times ten.
    motor.tipoMotor = 0, motor.v[0] = 3, motor.v[1] = 0;
    a_.flagsEstado = 0, a_.escenario = 0;
    lienzo_.Llena(0);
    DibujaFisicaTraza(area_, CamaraCenitalTrazas(), mundo_);
    EXPECT_EQ(lienzo_.Pixel(128, 100), rojo);
    EXPECT_EQ(lienzo_.Pixel(135, 100), 0);
    VaciaBichos(mundo_);
}

TEST_F(TrazasBichosMundoTest, DummysDelSectorConYSinVolumen) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{2, 0, 4}, {1, 0, 4}}), 0);
    Dummy conVolumen, sinVolumen, otroSector, sinPoligono;
    // The dummy gives its volume back to the shapes' registry, which made it.
    auto* v = dynamic_cast<ColisionCilindro*>(RegistroFormas::Create("Cilindro"));
    ASSERT_NE(v, nullptr);
    v->Set(10, 20);
    conVolumen.volcolision = v;
    conVolumen.poligono = tabla.GetSector(0)->GetPoligono(0);
    sinVolumen.poligono = tabla.GetSector(0)->GetPoligono(1);
    sinVolumen.pos[0] = 150;
    otroSector.poligono = tabla.GetSector(1)->GetPoligono(0);
    otroSector.pos[0] = 250;
    sinPoligono.pos[0] = 250;
    ListaEnlazada<Dummy*> lista;
    for (Dummy* d : {&conVolumen, &sinVolumen, &otroSector, &sinPoligono}) lista.Add(d);
    const uint16_t azul = area_.GetColor(0, 0, 255);
    DibujaDummysTraza(area_, CamaraCenitalTrazas(), lista, tabla.GetSector(0), azul);
    EXPECT_EQ(Colores(0, 160), (std::set<uint16_t>{0, azul}));
    EXPECT_EQ(lienzo_.Pixel(120, 100), azul);
    std::set<uint16_t> elipse = Colores(240, 261);
    EXPECT_GT(elipse.size(), 1u); // the small ellipse of the dummy without a volume
    EXPECT_EQ(elipse.count(azul), 0u);
    EXPECT_EQ(Colores(300, 400), (std::set<uint16_t>{0}));
    lienzo_.Llena(0);
    DibujaDummysTraza(area_, CamaraCenitalTrazas(), lista, nullptr, azul);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
    lista.Vacia();
}

TEST_F(TrazasBichosMundoTest, ZonasDeSeleccionSegunLasOpciones) {
    // A's zone: a ring of 20 pixels around (100, 100); C's in another scenario; an area's at (250, 0).
    Esfera zonaA, zonaC, zonaArea;
    zonaA.radio = zonaC.radio = zonaArea.radio = 20;
    zonaC.pos[0] = c_.pos[0];
    zonaArea.pos[0] = 150;
    a_.zonaSeleccion = &zonaA, c_.zonaSeleccion = &zonaC;
    ListaEnlazada<Bicho*>& seleccionables = mundo_.GetListaCategoria(LISTA_SELE)->miembros;
    for (Bicho* b : {&a_, &b_, &c_}) seleccionables.Add(b);
    Area area;
    area.volumen = &zonaArea;
    mundo_.areas.push_back(&area);
    const uint16_t cian = area_.GetColor(0, 255, 255), anillo = area_.GetColor(0, 100, 100),
                   rojo = area_.GetColor(255, 0, 0);
    struct Caso {
        int32_t opciones;
        uint16_t contorno; // the colour left on the ring
        bool muestras;
    } casos[] = {{0, cian, false}, {1, cian, false}, {2, anillo, false}, {3, anillo, true}};
    for (const Caso& k : casos) {
        lienzo_.Llena(0);
        DibujaZonasSeleccionTraza(area_, CamaraCenitalTrazas(), mundo_, k.opciones);
        EXPECT_EQ(lienzo_.Pixel(100, 120), k.contorno) << k.opciones;
        EXPECT_EQ(lienzo_.Pixel(250, 120), k.contorno) << k.opciones; // the area's
        // The four occlusion samples, as small red pentagons on the ring's axes.
        EXPECT_EQ(Colores(97, 104).count(rojo) > 0, k.muestras) << k.opciones;
        EXPECT_EQ(Colores(300, 400), (std::set<uint16_t>{0})) << k.opciones;
        EXPECT_EQ(Colores(130, 220), (std::set<uint16_t>{0})) << k.opciones; // B has no zone
    }
    // Option 3 without a commando draws only the zones.
    lienzo_.Llena(0);
    DibujaZonasSeleccionTraza(area_, CamaraCenitalTrazas(), mundo_, 4);
    const uint16_t verde = area_.GetColor(0, 255, 0), celeste = area_.GetColor(0, 128, 255);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0, cian}));
    // With one facing A from 50 units: A in green, and the cone's sides 400 long at 60 degrees.
    Bicho comando{"COMANDO"};
    comando.pos[0] = -50;
    a_.flagsA = 1;
    RegistraBichos(mundo_, {&comando});
    lienzo_.Llena(0);
    DibujaZonasSeleccionTraza(area_, CamaraCenitalTrazas(), mundo_, 4);
    EXPECT_EQ(lienzo_.Pixel(100, 120), verde);
    EXPECT_EQ(lienzo_.Pixel(250, 120), cian); // the area is not a character
    EXPECT_GT(Colores(74, 77, 140, 146).count(celeste), 0u);
    EXPECT_GT(Colores(74, 77, 54, 60).count(celeste), 0u);
    seleccionables.Vacia();
    mundo_.areas.clear();
    area.volumen = nullptr;
    a_.zonaSeleccion = c_.zonaSeleccion = nullptr;
    VaciaBichos(mundo_);
}

TEST_F(TrazasBichosMundoTest, BandaDeVistaSobreLaSuperficieDelSuelo) {
    // From an eye 40 up at the origin to a character 60 east, 40 high: the band's upper edge runs
    // level at pixel row 60; its lower edge falls from the eye to the foot (160, 100) unless the
    // floor, 20 up, holds it: then it meets the floor half way (130, 80) and runs on it.
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}}), 0);
    PoligonoSuelo* suelo = tabla.GetSector(0)->GetPoligono(0);
    suelo->flags |= PoligonoSuelo::kPlano;
    suelo->c = 20;
    const Vec3 ojo{0, 0, 40}, alto{60, 0, 40}, base{60, 0, 0};
    const uint16_t color = area_.GetColor(0, 192, 0);
    struct Caso {
        PoligonoSuelo* inicio;
        bool bajoElSuelo; // (150, 90), under the floor's height
    } casos[] = {{nullptr, true}, {suelo, false}};
    for (const Caso& k : casos) {
        lienzo_.Llena(0);
        DibujaBandaVistaTraza(area_, CamaraCenitalTrazas(), ojo, alto, base, k.inicio, color);
        EXPECT_NE(lienzo_.Pixel(150, 70), 0) << (k.inicio != nullptr);
        EXPECT_NE(lienzo_.Pixel(120, 65), 0) << (k.inicio != nullptr);
        EXPECT_EQ(lienzo_.Pixel(120, 78), 0) << (k.inicio != nullptr); // below the falling edge
        EXPECT_EQ(lienzo_.Pixel(150, 90) != 0, k.bajoElSuelo) << (k.inicio != nullptr);
        EXPECT_EQ(Colores(0, 400, 0, 55), (std::set<uint16_t>{0})) << (k.inicio != nullptr);
    }
    // A floor below the foot changes nothing.
    suelo->c = -5;
    lienzo_.Llena(0);
    DibujaBandaVistaTraza(area_, CamaraCenitalTrazas(), ojo, alto, base, suelo, color);
    EXPECT_NE(lienzo_.Pixel(150, 90), 0);
}

TEST_F(TrazasBichosMundoTest, VistaConoYBandasHastaLosVistos) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}, {1, 0, 4}}), 0);
    // An allied watcher at (0, 0) facing 0, its head turned 22.5 degrees, a 90-degree cone 100 long.
    Bicho vigia{"VIGIA"};
    vigia.poligono = tabla.GetSector(0)->GetPoligono(0);
    vigia.bandoOriginal = BANDO_ALIADO;
    VistaTriangular v;
    v.SetDueno(&vigia);
    v.tipo = 1;
    v.SetActiva(true);
    v.SetLongitud(100);
    v.SetAmplitud(0x40000000);
    v.SetDireccion(0x10000000);
    vigia.vista = &v;
    // It sees A, moved to (60, -40) with its 10-high cylinder: a band from (100, 100) to (160, 50-60).
    a_.pos[0] = 60, a_.pos[1] = -40;
    v.percibidos.emplace_back();
    RefSegura::Set(&v.percibidos.back().ref, &a_);
    RegistraBichos(mundo_, {&vigia});
    const uint16_t propio = area_.GetColor(0, 64, 255), celeste = area_.GetColor(0, 128, 255);
    auto medio = [&](uint16_t c) { return uint16_t((c & 0xF7DE) >> 1); };
    struct Caso {
        int32_t opciones;
        const Sector* sector;
        uint32_t flagsEstado;
        bool cono, banda;
    } casos[] = {
        {0, tabla.GetSector(0), 0, true, true},   {1, tabla.GetSector(0), 0, false, true},
        {2, tabla.GetSector(0), 0, true, true},   {0, tabla.GetSector(1), 0, false, false},
        {0, tabla.GetSector(0), 1, false, false},
    };
    for (const Caso& k : casos) {
        vigia.flagsEstado = k.flagsEstado;
        lienzo_.Llena(0);
        DibujaVistasTraza(area_, CamaraCenitalTrazas(), mundo_, k.sector, k.opciones);
        const std::set<uint16_t> s = Colores(0, 400);
        EXPECT_EQ(s.count(propio) > 0, k.cono) << k.opciones; // along the watcher's own facing
        EXPECT_EQ(Colores(150, 153, 95, 105).count(propio) > 0, k.cono) << k.opciones;
        EXPECT_EQ(Colores(117, 122, 143, 149).count(celeste) > 0, k.cono) << k.opciones; // the side at 67.5
        EXPECT_EQ(lienzo_.Pixel(140, 70), k.banda ? medio(area_.GetColor(0, 192, 0)) : 0) << k.opciones;
    }
    // An owner of another side: the band in red.
    vigia.flagsEstado = 0;
    vigia.bandoOriginal = BANDO_ALEMAN;
    lienzo_.Llena(0);
    DibujaVistasTraza(area_, CamaraCenitalTrazas(), mundo_, tabla.GetSector(0), 0);
    EXPECT_EQ(lienzo_.Pixel(140, 70), medio(area_.GetColor(192, 0, 0)));
    // An inactive vision draws nothing.
    v.flags = 0;
    lienzo_.Llena(0);
    DibujaVistasTraza(area_, CamaraCenitalTrazas(), mundo_, tabla.GetSector(0), 0);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
    v.percibidos.clear();
    vigia.vista = nullptr;
    VaciaBichos(mundo_);
}

} // namespace
