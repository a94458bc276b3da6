// The order dispatcher: the type table, the packed form of every parameter kind, what unpacking
// makes of cut or foreign bytes, and the two roads (at once, or queued for a turn's message).
#include "comun/JuegoInstalado.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GrabadorInput.h"
#include "utils/BufferMemoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps a copy of every order it is handed.
class ComporApuntaOrdenes : public Compor {
public:
    // The parameter is read as an order only for the order event, since other events may carry
    // something else. The order is copied, so the list does not depend on how long the sender's
    // object lives.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == DespachadorOrdenes::kEventoOrden) recibidas.push_back(*reinterpret_cast<const Orden*>(parametro));
    }
    std::vector<Orden> recibidas;
};

// The dispatcher asks about the network through a plain function pointer, which can carry no
// state, so the answer sits in a global that SetUp lowers again for each test.
bool g_redPrueba = false;
bool RedPrueba() { return g_redPrueba; }

std::vector<uint8_t> BytesPaquete(const BufferMemoria& b) { return {b.GetDatos(), b.GetDatos() + b.GetUsado()}; }

// The bytes are widened to unsigned before shifting, so a high top byte does not shift into a sign
// bit. Four 0xff bytes give -1.
int32_t PalabraLE(const std::vector<uint8_t>& v, size_t i) {
    return int32_t(uint32_t(v[i]) | uint32_t(v[i + 1]) << 8 | uint32_t(v[i + 2]) << 16 | uint32_t(v[i + 3]) << 24);
}

// The world holds one of each thing an order can refer to: polygons, entities, a facade, a cable,
// a dummy and an item placed in a grid. Unpacking finds references by looking them up here, so
// whatever is not registered reads back null.
struct DespachadorPrueba : ::testing::Test {
    // The characters outlive the world that lists them.
    Bicho comando{"COMANDO"}, marino{"MARINO"}, llave{"LLAVE"};
    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ComporApuntaOrdenes orComando, orMarino;
    DescFachada fachada{42};
    Cable cable{"CABLE1"};
    Dummy* dummy = nullptr;
    CuadriculaMochila mochila;
    DespachadorOrdenes d;

    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The second sector gets four polygons, so index 3 is its last one.
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {3, 1, 4}}), 0);
        mundo.tablaSectores = &sectores;
        RegistraBichos(mundo, {&comando, &marino, &llave});
        comando.compor = &orComando;
        marino.compor = &orMarino;
        mundo.fachadas.push_back(&fachada);
        mundo.cables.push_back(&cable);
        // The dummy and marino point at each other. The fixture never deletes the dummy itself;
        // TearDown leaves that to BorraDummies and then clears marino's pointer to it.
        dummy = new Dummy;
        dummy->cargado = 1;
        dummy->bicho = &marino;
        marino.dummy = dummy;
        mundo.AddDummy(dummy);
        mundo.AplicaColas();
        // The grid is 4 wide and 3 high and belongs to comando. The key sits at 1, 1 so that a
        // placement of it can be found.
        ASSERT_EQ(mochila.Init(&comando, 4, 3, 5), 0);
        comando.cuadricula = &mochila;
        llave.contenedor = &comando;
        mochila.AddItem(&llave, 1, 1, false);
        g_redPrueba = false;
        // The hook is static and therefore shared by all dispatchers. It must be in place before
        // Init, which asks it once; d thus starts off the network, and network tests raise the
        // flag and then start a dispatcher of their own.
        DespachadorOrdenes::s_EnRed = RedPrueba;
        ASSERT_EQ(d.Init(), 0);
    }
    void TearDown() override {
        // The hook is cleared so that no later test asks through it.
        DespachadorOrdenes::s_EnRed = nullptr;
        comando.compor = marino.compor = nullptr;
        comando.cuadricula = nullptr;
        llave.contenedor = nullptr;
        // The facade and the cable are members of the fixture, and the world lists only pointers
        // to them, so the lists are emptied and nothing is deleted.
        mundo.fachadas.clear();
        mundo.cables.clear();
        mundo.BorraDummies();
        marino.dummy = nullptr;
        g_Mundo = anterior;
    }
    PoligonoSuelo* Poligono(int32_t sector, uint32_t i) { return sectores.GetSector(sector)->GetPoligonoGlobal(i); }

    std::vector<uint8_t> Empaqueta(const Bicho* b, const Orden& o) {
        // The caller owns the buffer that EmpaquetaOrden returns. A refused order gives null,
        // which comes out here as an empty vector.
        std::unique_ptr<BufferMemoria> p(d.EmpaquetaOrden(b, o));
        return p ? BytesPaquete(*p) : std::vector<uint8_t>{};
    }
    // Unpacks the bytes; the count of bytes read goes in *leidos.
    int Desempaqueta(std::vector<uint8_t> v, Bicho*& b, Orden& o, int32_t* leidos = nullptr) {
        BufferMemoria m;
        // A buffer that cannot be set up returns -1, so it is not mistaken for the dispatcher's
        // own 0 for success or 1 for failure.
        if (m.Set(int32_t(v.size()), v.empty() ? nullptr : v.data(), BufferMemoria::COPIA)) return -1;
        const int r = d.DesempaquetaOrden(m, b, o);
        if (leidos) *leidos = m.GetPosicion();
        return r;
    }
};

Orden CreaOrden(int32_t tipo, int32_t valor = 0, int32_t jugador = 0) {
    Orden o;
    o.tipo = tipo;
    o.valor = valor;
    o.jugador = jugador;
    return o;
}

// A point takes 16 parameter bytes: three floats at d, d + 4 and d + 8, then its polygon at d +
// 12. With d = 4 the polygon is at 16, and a second point can start at 20.
void PuntoOrden(Orden& o, int32_t d, float x, float y, float z, PoligonoSuelo* p) {
    o.SetFloat(d, x);
    o.SetFloat(d + 4, y);
    o.SetFloat(d + 8, z);
    o.SetRef(d + 12, p);
}

} // namespace

TEST(TablaTiposOrden, FilasEnSuSitioYTiposPorClase) {
    std::map<int32_t, int32_t> porClase;
    for (int32_t i = 0; i < kNumTiposOrden; i++) {
        const TipoOrden* t = GetTipoOrden(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->indice, i);
        EXPECT_EQ(t->byteExtra, 1);
        // Three types depart from the plain packed form of their class: 208 has variant 1, and 343
        // and 348 have variant 2.
        EXPECT_EQ(t->variante, i == 208 ? 1 : i == 343 || i == 348 ? 2 : 0) << i;
        porClase[t->clase]++;
    }
    // Class on the left, number of types on the right. The counts add up to the 351 types of the
    // table, and class 21 has none.
    const std::map<int32_t, int32_t> esperado = {
        {0, 125}, {1, 55}, {2, 121}, {3, 10}, {4, 3},  {5, 1},  {6, 2},  {7, 2},  {8, 10}, {9, 2},  {10, 1},
        {11, 1},  {12, 2}, {13, 4},  {14, 3}, {15, 1}, {16, 2}, {17, 1}, {18, 1}, {19, 2}, {20, 1}, {22, 1}};
    EXPECT_EQ(porClase, esperado);
    EXPECT_STREQ(GetTipoOrden(0)->nombre, "V_NULO");
    EXPECT_STREQ(GetTipoOrden(20)->nombre, "V_VETE_A_PUNTO");
    EXPECT_STREQ(GetTipoOrden(343)->nombre, "V_ABRE_INVENTARIO");
    EXPECT_STREQ(GetTipoOrden(350)->nombre, "V_CANCELA_PROPUESTA_INTERCAMBIO");
    EXPECT_EQ(GetTipoOrden(-1), nullptr);
    EXPECT_EQ(GetTipoOrden(351), nullptr);
}

TEST_F(DespachadorPrueba, InitTomaLaRedYLaCapacidad) {
    EXPECT_TRUE(d.IsInicializado());
    EXPECT_FALSE(d.IsRed());
    EXPECT_EQ(d.capacidad, DespachadorOrdenes::kCapacidad);
    // The flag goes up after d was started, so d stays off the network while a dispatcher started
    // now is on it.
    g_redPrueba = true;
    DespachadorOrdenes r;
    EXPECT_EQ(r.Init(), 0);
    EXPECT_TRUE(r.IsRed());
    r.Libera();
    EXPECT_FALSE(r.IsInicializado());
}

TEST_F(DespachadorPrueba, TamanosEmpaquetados) {
    // Thirty letters plus a distinct last one make names of 31 characters, which fill a 32-byte
    // token with their closing zero. The three names differ only in that last letter, so a shorter
    // token would confuse them.
    const std::string largo(31, 'L');
    Bicho a{(largo.substr(1) + "A").c_str()}, b{(largo.substr(1) + "B").c_str()}, c{(largo.substr(1) + "C").c_str()};
    Orden pasa = CreaOrden(53);
    pasa.SetRef(0, &a), pasa.SetRef(4, &b), pasa.SetRef(8, &c);
    Orden abre = CreaOrden(343);
    Orden abreCon = CreaOrden(343);
    abreCon.SetRef(0, &marino);
    Orden sal = CreaOrden(208);
    Orden mueve = CreaOrden(203);
    struct Caso {
        const char* que;
        const Bicho* a;
        Orden o;
        size_t tamano;
    };
    // The header is the name with its zero, two bytes of type, one of value and four of player: 8
    // + 7 = 15 for COMANDO. Type 20 adds 12 bytes of point and 8 of polygon and sector, giving 35.
    // The longest case is 39 of header, 96 for three tokens and 9 for the remaining values, giving
    // 144. Without an addressee the name is a lone zero, so 1 + 7 = 8.
    const Caso casos[] = {
        {"kind 1, 7 letters", &comando, CreaOrden(20), 35},
        {"kind 0", &comando, CreaOrden(0), 15},
        {"kind 5 as the header", &comando, CreaOrden(83), 15},
        {"kind 14, longest tokens", &a, pasa, 144},
        {"variant 2 without entity", &comando, abre, 16},
        {"variant 2 with entity", &comando, abreCon, 16 + 7},
        {"variant 1 has no polygon", &comando, sal, 15 + 4 + 12},
        {"kind 16", &comando, mueve, 15 + 4 + 12 + 8},
        {"no addressee", nullptr, CreaOrden(0), 8},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        const std::vector<uint8_t> v = Empaqueta(k.a, k.o);
        EXPECT_EQ(v.size(), k.tamano);
    }
    // Byte 15 is the first after COMANDO's header. When it is 1 the entity's token follows, which
    // adds 7 bytes for MARINO.
    EXPECT_EQ(Empaqueta(&comando, abre)[15], 0); // presence byte
    EXPECT_EQ(Empaqueta(&comando, abreCon)[15], 1);
    // A type past the table yields no buffer at all, not an empty one.
    EXPECT_EQ(d.EmpaquetaOrden(&comando, CreaOrden(351)), nullptr);
}

TEST_F(DespachadorPrueba, CabeceraEnOrdenLittleEndian) {
    // The type keeps both bytes, 0x15d as 5d 01. The value keeps only its low byte, so 0x101
    // travels as 01, and a value above 255 would not survive the trip. The player keeps four
    // bytes, -2 as fe ff ff ff.
    const std::vector<uint8_t> v = Empaqueta(&comando, CreaOrden(0x15d, 0x101, -2));
    const std::vector<uint8_t> esperado = {'C',  'O',  'M',  'A',  'N',  'D',  'O', 0,
                                           0x5d, 0x01, 0x01, 0xfe, 0xff, 0xff, 0xff};
    EXPECT_EQ(v, esperado);
}

TEST_F(DespachadorPrueba, PoligonoNuloYParesFueraDeLasTablas) {
    Orden o = CreaOrden(20);
    PuntoOrden(o, 0, 1, 2, 3, nullptr);
    std::vector<uint8_t> v = Empaqueta(&comando, o);
    ASSERT_EQ(v.size(), 35u);
    // The polygon index follows the 15 bytes of header and the 12 of the point, at 27, with the
    // sector at 31. The pair -1, -4947 stands for no polygon.
    EXPECT_EQ(PalabraLE(v, 27), -1);
    EXPECT_EQ(PalabraLE(v, 31), -4947);

    struct Caso {
        int32_t poligono, sector;
        PoligonoSuelo* esperado;
    };
    // Sector 1 has four polygons (three ground, one overlay); only the empty pair is special.
    const Caso casos[] = {{-1, -4947, nullptr}, {0, 0, Poligono(0, 0)}, {3, 1, Poligono(1, 3)},
                          {4, 1, nullptr},      {1, 0, nullptr},        {0, 2, nullptr},
                          {0, -4947, nullptr},  {-1, 1, nullptr},       {INT32_MIN, INT32_MAX, nullptr}};
    // Only these eight bytes change between rounds. A pair outside the tables must cost just the
    // polygon: unpacking still succeeds, and the addressee and the point come through. Index 4 is
    // one past sector 1's last, and sector 2 is one past the last sector.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.poligono << ", " << c.sector);
        for (int k = 0; k < 4; k++) {
            v[size_t(27 + k)] = uint8_t(uint32_t(c.poligono) >> (8 * k));
            v[size_t(31 + k)] = uint8_t(uint32_t(c.sector) >> (8 * k));
        }
        Bicho* b = nullptr;
        Orden leida;
        ASSERT_EQ(Desempaqueta(v, b, leida), 0);
        EXPECT_EQ(b, &comando);
        EXPECT_EQ(leida.GetRef<PoligonoSuelo>(12), c.esperado);
        EXPECT_EQ(leida.GetFloat(4), 2.0f);
    }
}

TEST_F(DespachadorPrueba, CadaClaseIdaYVuelta) {
    PoligonoSuelo* p0 = Poligono(0, 0);
    PoligonoSuelo* p1 = Poligono(1, 2);
    AristaPoligono* arista = p1->GetArista(3);
    ColocacionMochila* colocacion = mochila.FindItem(&llave);
    ASSERT_NE(colocacion, nullptr);
    std::vector<Orden> ordenes;
    // Every order gets value 1 and player 3, both different from the defaults CreaOrden uses, so a
    // header field lost on the way shows up.
    auto add = [&](int32_t tipo, auto rellena) {
        Orden o = CreaOrden(tipo, 1, 3);
        rellena(o);
        ordenes.push_back(o);
    };
    add(20, [&](Orden& o) { PuntoOrden(o, 0, 1.5f, -2, 3, p1); });
    add(19, [&](Orden& o) { o.SetRef(0, &marino); });
    add(343, [&](Orden&) {});
    add(11, [&](Orden& o) { o.SetRef(0, dummy); });
    add(22, [&](Orden& o) { o.SetPalabra(0, -123456); });
    add(276, [&](Orden& o) { o.SetPalabra(0, 7); });
    add(346, [&](Orden& o) { o.SetPalabra(0, 0x41424344); });
    add(123, [&](Orden& o) { o.SetPalabra(0, 5), o.SetPalabra(4, -6); });
    add(35, [&](Orden& o) { o.SetPalabra(0, 1), o.SetPalabra(4, 2); });
    add(98, [&](Orden& o) { o.SetRef(0, arista), PuntoOrden(o, 4, 4, 5, 6, p1); });
    // Facade at 0, first point from 4 to 19, second from 20 to 35. The second has no polygon, so
    // one order carries both a real pair and the empty one.
    add(201,
        [&](Orden& o) { o.SetRef(0, &fachada), PuntoOrden(o, 4, 1, 1, 1, p0), PuntoOrden(o, 20, 2, 2, 2, nullptr); });
    // Two points fill bytes 0 to 31, and the facade and the cable follow at 32 and 36.
    add(199, [&](Orden& o) {
        PuntoOrden(o, 0, 1, 1, 1, p0), PuntoOrden(o, 16, 2, 2, 2, p1);
        o.SetRef(32, &fachada), o.SetRef(36, &cable);
    });
    // Slot 32 is left empty here, and slot 36 holds an entity where type 199 has a cable.
    add(200, [&](Orden& o) { PuntoOrden(o, 0, 1, 1, 1, p0), PuntoOrden(o, 16, 2, 2, 2, p1), o.SetRef(36, &marino); });
    add(50, [&](Orden& o) { PuntoOrden(o, 0, 1, 1, 1, p0), PuntoOrden(o, 16, 9, 9, 9, p1); });
    add(46, [&](Orden& o) { o.SetRef(0, &marino), o.SetRef(4, &llave); });
    // The value 200 does not fit a signed byte, so it must come back without turning negative.
    add(53, [&](Orden& o) {
        o.SetRef(0, &llave), o.SetRef(4, &comando), o.SetRef(8, &marino);
        o.SetPalabra(12, 3), o.SetPalabra(16, -4), o.SetPalabra(20, 200);
    });
    add(54, [&](Orden& o) { o.SetRef(0, &llave), o.SetRef(4, &comando), o.SetPalabra(8, 2), o.SetPalabra(12, 1); });
    add(203, [&](Orden& o) { o.SetRef(0, &fachada), PuntoOrden(o, 4, 3, 2, 1, p0); });
    // Variant 1 sends the facade and three floats but no polygon, so the slot after the floats
    // must read back null.
    add(208, [&](Orden& o) { o.SetRef(0, &fachada), o.SetFloat(4, 3), o.SetFloat(8, 2), o.SetFloat(12, 1); });
    add(299, [&](Orden& o) { o.SetRef(0, &marino), o.SetRef(4, &comando); });
    // A placement travels by its item and is found again in the grid, so the pointer read must be
    // the very one FindItem gave.
    add(58, [&](Orden& o) { o.SetRef(0, colocacion), o.SetPalabra(4, 8), o.SetPalabra(8, 9); });
    add(257, [&](Orden& o) { o.SetRef(0, &comando), o.SetRef(4, &marino), PuntoOrden(o, 8, 7, 7, 7, p0); });
    add(83, [&](Orden&) {});
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(GetTipoOrden(o.tipo)->nombre);
        const std::vector<uint8_t> v = Empaqueta(&marino, o);
        ASSERT_FALSE(v.empty());
        EXPECT_LE(v.size(), size_t(DespachadorOrdenes::kCapacidad));
        Bicho* b = nullptr;
        Orden leida;
        int32_t leidos = 0;
        ASSERT_EQ(Desempaqueta(v, b, leida, &leidos), 0);
        // Orders follow one another in a message with nothing between them. If one read too few or
        // too many bytes, the next would start in the wrong place.
        EXPECT_EQ(leidos, int32_t(v.size()));
        EXPECT_EQ(b, &marino);
        EXPECT_EQ(leida.tipo, o.tipo);
        EXPECT_EQ(leida.valor, 1);
        EXPECT_EQ(leida.jugador, 3);
        // The whole parameter block is compared, including bytes the type does not use, so
        // unpacking must leave those as in a fresh order. References are checked apart, one slot
        // for every four parameter bytes.
        EXPECT_EQ(std::memcmp(leida.parametros, o.parametros, sizeof o.parametros), 0);
        for (int32_t i = 0; i < kTamanoParametrosOrden / 4; i++) EXPECT_EQ(leida.referencias[i], o.referencias[i]) << i;
    }
}

TEST_F(DespachadorPrueba, ReferenciasPerdidasSeLeenNulas) {
    // None of these three is registered in the world. They still pack, but nothing is found for
    // them on arrival.
    Bicho fuera{"FUERA"};
    DescFachada sinMundo{7};
    Cable otroCable{"CABLE2"};
    Orden o = CreaOrden(199);
    PuntoOrden(o, 0, 1, 1, 1, nullptr), PuntoOrden(o, 16, 2, 2, 2, nullptr);
    o.SetRef(32, &sinMundo), o.SetRef(36, &otroCable);
    Orden pasa = CreaOrden(53);
    pasa.SetRef(0, &fuera), pasa.SetRef(4, nullptr), pasa.SetRef(8, &marino);
    for (const Orden& x : {o, pasa}) {
        Bicho* b = nullptr;
        Orden leida;
        ASSERT_EQ(Desempaqueta(Empaqueta(&fuera, x), b, leida), 0);
        EXPECT_EQ(b, nullptr); // read in step, nobody to deliver to
        for (int32_t i = 0; i < 11; i++) {
            // Slot 2 is parameter byte 8, where type 53 holds marino, the one reference that can
            // be found. That it survives shows that the lost ones before it were still read at
            // their full length.
            if (i != 2 || x.tipo != 53) {
                EXPECT_EQ(leida.referencias[i], nullptr) << i;
            }
        }
        if (x.tipo == 53) {
            EXPECT_EQ(leida.GetRef<Bicho>(8), &marino);
        }
    }
}

TEST_F(DespachadorPrueba, MensajesCortadosOTiposFueraDeLaTabla) {
    Orden pasa = CreaOrden(53);
    pasa.SetRef(0, &llave), pasa.SetRef(4, &comando), pasa.SetRef(8, &marino);
    const std::vector<uint8_t> v = Empaqueta(&marino, pasa);
    // Every length short of the whole is tried, so the cut falls inside each field in turn: name,
    // type, value, player, the three tokens and the last values.
    for (size_t n = 1; n < v.size(); n++) {
        SCOPED_TRACE(n);
        // The addressee and the type start out filled, so the checks prove that a failed read
        // clears them and leaves no half-read order behind.
        Bicho* b = &comando;
        Orden leida;
        leida.tipo = 99;
        EXPECT_EQ(Desempaqueta(std::vector<uint8_t>(v.begin(), v.begin() + std::ptrdiff_t(n)), b, leida), 1);
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(leida.tipo, 0);
    }
    // Types past the table, and a token with no zero within its 32 bytes.
    for (uint16_t tipo : {uint16_t(351), uint16_t(0xffff)}) {
        std::vector<uint8_t> w = Empaqueta(&marino, CreaOrden(0));
        // MARINO and its zero take bytes 0 to 6, so the type sits at 7 and 8, low byte first: 351
        // is 5f 01.
        w[7] = uint8_t(tipo), w[8] = uint8_t(tipo >> 8);
        Bicho* b = nullptr;
        Orden leida;
        EXPECT_EQ(Desempaqueta(w, b, leida), 1) << tipo;
    }
    // The run is longer than the 32 bytes of a token, so the failure comes from the missing zero
    // and not from running out of bytes.
    std::vector<uint8_t> largo(40, 'A');
    Bicho* b = nullptr;
    Orden leida;
    EXPECT_EQ(Desempaqueta(largo, b, leida), 1);
}

TEST_F(DespachadorPrueba, ColocacionSoloDentroDeSuCuadricula) {
    struct Caso {
        int32_t x, y;
        uint8_t rotado;
        bool escrita;
    };
    // The key is 1x1 in a 4x3 grid.
    const Caso casos[] = {{3, 2, 1, true},  {0, 0, 0, true},   {4, 0, 0, false},
                          {0, 3, 0, false}, {-1, 0, 0, false}, {INT32_MAX, 0, 0, false}};
    // The positions allowed run from 0, 0 to 3, 2. The largest int32 is tried because adding the
    // item's width to it would overflow.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The key goes back to 1, 1 unrotated before each round; otherwise a refused position
        // could not be told from one left by the round before.
        mochila.MueveItem(&llave, 1, 1, false);
        // The placement sent is a local one that is not in the grid. Unpacking finds the key's
        // real placement by its item, writes the position sent onto it if it fits, and refers to
        // the real one in either case. With 3, 2 the key moves there; with 4, 0 it stays at 1, 1
        // and the order still arrives.
        ColocacionMochila enviada{c.x, c.y, c.rotado, 0, &llave};
        Orden o = CreaOrden(59);
        o.SetRef(0, &enviada);
        o.SetPalabra(4, 11), o.SetPalabra(8, 12);
        Bicho* b = nullptr;
        Orden leida;
        ASSERT_EQ(Desempaqueta(Empaqueta(&comando, o), b, leida), 0);
        ColocacionMochila* real = mochila.FindItem(&llave);
        EXPECT_EQ(leida.GetRef<ColocacionMochila>(0), real);
        EXPECT_EQ(leida.GetPalabra(4), 11);
        EXPECT_EQ(leida.GetPalabra(8), 12);
        EXPECT_EQ(real->x, c.escrita ? c.x : 1);
        EXPECT_EQ(real->y, c.escrita ? c.y : 1);
        EXPECT_EQ(real->rotado, c.escrita ? c.rotado : 0);
    }
    // A null placement packs an empty token and reads back null.
    Orden sin = CreaOrden(58);
    // Comando has a grid with the key in it, so a null here means that no item was named, not that
    // there was nowhere to look.
    Bicho* b = nullptr;
    Orden leida;
    ASSERT_EQ(Desempaqueta(Empaqueta(&comando, sin), b, leida), 0);
    EXPECT_EQ(leida.GetRef<ColocacionMochila>(0), nullptr);
}

TEST_F(DespachadorPrueba, UnJugadorEntregaEnLaLlamada) {
    Orden o = CreaOrden(20, 1);
    PuntoOrden(o, 0, 1, 2, 3, Poligono(0, 0));
    // Off the network the order reaches the entity's behaviour before DaOrden returns, with its
    // pointers as given, and nothing is left waiting.
    EXPECT_EQ(d.DaOrden(&comando, o), 0);
    ASSERT_EQ(orComando.recibidas.size(), 1u);
    EXPECT_EQ(orComando.recibidas[0].GetRef<PoligonoSuelo>(12), Poligono(0, 0));
    EXPECT_EQ(d.GetNumPendientes(), 0);
    EXPECT_EQ(d.DaOrden(nullptr, o), 0); // nobody: nothing happens
}

TEST_F(DespachadorPrueba, EnRedLlegaConSuTurnoYEnSuOrden) {
    g_redPrueba = true;
    DespachadorOrdenes red;
    ASSERT_EQ(red.Init(), 0);
    Bicho fantasma{"FANTASMA"};
    const int32_t tipos[] = {20, 23, 4, 276};
    int32_t total = 0;
    // On the network DaOrden returns the packed size of the order, so the sum must match both the
    // pending total and the length of the message.
    for (int32_t t : tipos) total += red.DaOrden(&comando, CreaOrden(t, 0, 2));
    total += red.DaOrden(&fantasma, CreaOrden(23, 0, 2)); // unknown on arrival
    total += red.DaOrden(&comando, CreaOrden(24, 0, 5));  // another player's order in this message
    total += red.DaOrden(&marino, CreaOrden(25, 0, 2));
    // Nothing is delivered to the sender's own entities when the order is given; they get it from
    // the message like everyone else.
    EXPECT_TRUE(orComando.recibidas.empty());
    EXPECT_EQ(red.GetNumPendientes(), 7);
    EXPECT_EQ(red.GetTotalPendiente(), total);

    BufferMemoria mensaje;
    // The buffer has exactly the room the orders need. One byte more than announced and they would
    // not all fit.
    ASSERT_EQ(mensaje.Set(total, nullptr, BufferMemoria::ESCRITURA), 0);
    EXPECT_EQ(red.VuelcaOrdenes(mensaje), 7);
    EXPECT_EQ(mensaje.GetUsado(), total);
    // Writing the orders out empties the queue, so the next turn's message does not repeat them.
    EXPECT_EQ(red.GetNumPendientes(), 0);
    EXPECT_EQ(red.GetTotalPendiente(), 0);

    BufferMemoria leido;
    ASSERT_EQ(leido.Set(mensaje.GetUsado(), mensaje.GetDatos(), BufferMemoria::PRESTADO), 0);
    // All seven reads succeed, though only five orders are delivered. The one for the unknown
    // entity and the one signed by player 5, read as player 2's message, are passed over, but
    // their bytes are still consumed so that the following ones stay in step.
    for (int i = 0; i < 7; i++) EXPECT_EQ(red.RecibeOrden(leido, 2), 0);
    EXPECT_EQ(leido.GetPosicion(), total);
    // Comando was given five orders and receives the four of player 2, in the order they were
    // given.
    ASSERT_EQ(orComando.recibidas.size(), 4u);
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(orComando.recibidas[i].tipo, tipos[i]);
    ASSERT_EQ(orMarino.recibidas.size(), 1u);
    EXPECT_EQ(orMarino.recibidas[0].tipo, 25);
    EXPECT_EQ(red.RecibeOrden(leido, 2), 1); // nothing left
}

TEST_F(DespachadorPrueba, ElLogAbiertoRecibeLaLinea) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    std::filesystem::create_directories(juego.Dir() / "OUTPUT");
    GrabadorInput grabador;
    GestorEventosInput eventos;
    GrabadorInput* grabadorAnterior = g_GrabadorInput;
    GestorEventosInput* eventosAnterior = g_GestorEventosInput;
    // Both globals point at locals of this test, so the former ones are put back before it ends.
    g_GrabadorInput = &grabador;
    g_GestorEventosInput = &eventos;
    d.DaOrden(&comando, CreaOrden(23)); // no log open: nothing
    // The first recording opens no log and the second does. With the order given earlier, three
    // orders reach comando and only the last one leaves a line.
    for (bool conLog : {false, true}) {
        ASSERT_EQ(eventos.EmpiezaGrabacion("D", "M", conLog ? "OUTPUT\\L.ROL" : "OUTPUT\\N.ROL", false, false, conLog),
                  0);
        d.DaOrden(&comando, CreaOrden(23));
        eventos.TerminaGrabacion();
    }
    g_GrabadorInput = grabadorAnterior;
    g_GestorEventosInput = eventosAnterior;
    EXPECT_EQ(orComando.recibidas.size(), 3u);
    // Opened as binary so that the carriage return in the line is compared as written.
    std::ifstream f(juego.Dir() / "OUTPUT/DebugInfo.Rec", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), "ORDEN: \r\n");
}
