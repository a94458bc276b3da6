// Hittable walls: their records as the mission reads them, the areas built over them, the tooltip
// and the saved forms of both.
#include "comun/JuegoInstalado.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/ParedGolpeable.h"
#include "utils/DocumentoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs wall records and their areas through text loading, area building and save round trips,
// against the world that g_Mundo points to while a test runs. Nodo parses a piece of text, Carga
// wraps wall entries in a mission with two scenarios and loads it, and Areas picks the wall areas
// out of the world. A mission has to be loaded first, because a record turns its scenario name
// into an index and a saved area finds its wall through that world. Load and Serializa answer 0 on
// success; Serializa writes with 1 and reads with 0.
class ParedesGolpeables : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The world is released while g_Mundo still points to it, and before the documents it was read
    // from are freed.
    void TearDown() override {
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    // The node belongs to its document, so docs keeps the document and the pointer stays good
    // until TearDown. Text that does not parse gives null, which a record's Load answers with 1.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    // A world of scenarios A and B with the given section.
    int Carga(const std::string& paredes) {
        // A gets index 0 and B index 1; the tests below rely on that order when they expect
        // scenario 1. The result is that of LoadMision, 0 when the mission was read.
        return mundo.LoadMision(Nodo("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\" ] "
                                     "[ .NOMBRE B .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\" ] ) "
                                     ".PAREDES_GOLPEABLES ( " +
                                     paredes + " ) ]"),
                                nullptr, "DATA\\MISIONES\\PUERTO\\");
    }
    std::vector<ParedGolpeable*> Areas() const {
        std::vector<ParedGolpeable*> r;
        for (Area* a : mundo.areas)
            if (auto* p = dynamic_cast<ParedGolpeable*>(a)) r.push_back(p);
        return r;
    }

    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::vector<DocumentoMsb*> docs;
};

std::string Pared(const std::string& resto) { return "[ " + resto + " ]"; }

// Low byte first, whatever the host's order: 3 becomes 03 00 00 00.
void Anade32(std::vector<uint8_t>& v, uint32_t x) {
    for (int k = 0; k < 4; k++) v.push_back(uint8_t(x >> (8 * k)));
}

// Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and goes in as 00 00
// 80 3F.
void AnadeFloat(std::vector<uint8_t>& v, float f) {
    uint32_t x = 0;
    std::memcpy(&x, &f, 4);
    Anade32(v, x);
}

} // namespace

TEST_F(ParedesGolpeables, ElRegistroLoDecideLaAltura) {
    ASSERT_EQ(Carga(""), 0);
    struct Caso {
        const char* texto;
        // What Load returns, 1 for a refused record. Refusal does not undo the fields already
        // read: the rows with heights 0 and -5 still expect the name P1 and scenario 1.
        int resultado;
        const char* nombre;
        int32_t escenario;
    } casos[] = {
        {".NOMBRE P1 .ESCENARIO B .BASEIZ ( 1 2 3 ) .BASEDER ( 4 5 6 ) .ALTURA 10", 0, "P1", 1},
        {".NOMBRE P1 .ESCENARIO B .ALTURA 0", 1, "P1", 1},
        {".NOMBRE P1 .ESCENARIO B .ALTURA -5", 1, "P1", 1},
        // Nameless or in an unknown scenario, a positive height still makes it valid.
        {".ESCENARIO B .ALTURA 10", 0, "", 0},
        {".NOMBRE P1 .ESCENARIO NINGUNO .ALTURA 10", 0, "P1", 0},
        {"", 1, "", 0},
    };
    for (const Caso& k : casos) {
        ParedGolpeableDesc d;
        EXPECT_EQ(d.Load(Nodo(Pared(k.texto))), k.resultado) << k.texto;
        EXPECT_EQ(d.IsValida(), k.resultado == 0) << k.texto;
        EXPECT_EQ(d.GetNombre(), k.nombre) << k.texto;
        EXPECT_EQ(d.GetEscenario(), k.escenario) << k.texto;
    }
    ParedGolpeableDesc d;
    EXPECT_EQ(d.Load(nullptr), 1);

    // A reload clears what the previous one read.
    ASSERT_EQ(d.Load(Nodo(Pared(".NOMBRE P1 .ESCENARIO B .BASEIZ ( 1 2 3 ) .BASEDER ( 4 5 6 ) .ALTURA 10"))), 0);
    float izq[3] = {}, der[3] = {};
    d.GetBase3D(izq, der);
    EXPECT_EQ(std::vector<float>(izq, izq + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(der, der + 3), (std::vector<float>{4, 5, 6}));
    // One output missing: the other is left as it was.
    float solo[3] = {-1, -1, -1};
    // solo stands once for the left end and once for the right; no coordinate of the wall is -1,
    // so a write would show.
    d.GetBase2D(solo, nullptr);
    d.GetBase3D(nullptr, solo);
    EXPECT_EQ(std::vector<float>(solo, solo + 3), (std::vector<float>{-1, -1, -1}));
    d.GetBase2D(izq, der);
    EXPECT_EQ(der[0], 4.0f);
    // Only the height is given, so the name, the scenario and both ends have to fall back to empty
    // and 0.
    EXPECT_EQ(d.Load(Nodo(Pared(".ALTURA 1"))), 0);
    EXPECT_EQ(d.GetNombre(), "");
    EXPECT_EQ(d.GetEscenario(), 0);
    d.GetBase3D(izq, der);
    EXPECT_EQ(der[0], 0.0f);
}

TEST_F(ParedesGolpeables, UnaAlturaCeroCortaLaSeccion) {
    // The third entry stops the reading; the two before it stay, each with its area.
    ASSERT_EQ(Carga(""), 0);
    // Called directly with the bare list, on a world that already has its scenarios. P4 has a good
    // height but follows P3, whose 0 ends the reading, so it never becomes a record.
    EXPECT_NE(mundo.LoadParedesGolpeables(
                  Nodo("( " + Pared(".NOMBRE P1 .ESCENARIO A .BASEIZ ( 0 0 0 ) .BASEDER ( 100 0 0 ) .ALTURA 50") +
                       Pared(".ESCENARIO B .BASEIZ ( 0 0 0 ) .BASEDER ( 0 100 0 ) .ALTURA 50") +
                       Pared(".NOMBRE P3 .ALTURA 0") + Pared(".NOMBRE P4 .ALTURA 50") + " )")),
              0);
    ASSERT_EQ(mundo.paredesGolpeables.size(), 2u);
    EXPECT_EQ(mundo.paredesGolpeables[0]->GetNombre(), "P1");
    EXPECT_EQ(Areas().size(), 2u);
    // Read as part of a mission, the failure fails the world's read.
    mundo.LiberaSiCargado();
    EXPECT_NE(Carga(Pared(".NOMBRE P1 .ALTURA 50") + Pared(".NOMBRE P3 .ALTURA 0")), 0);
    EXPECT_STREQ(mundo.GetSeccionFallida(), "PAREDES_GOLPEABLES");
}

TEST_F(ParedesGolpeables, ElAreaSeLevantaSobreLaBase) {
    ASSERT_EQ(Carga(""), 0);
    struct Caso {
        float x, y; // the right end, the left one at the origin
        // Binary angle in which 2^32 is a full turn, so 0x40000000 is a quarter. Turning the base
        // a quarter counter-clockwise adds a quarter: +x gives 0x40000000, +y 0x80000000, -x
        // 0xC0000000, and -y wraps round to 0.
        uint32_t angulo;
    } casos[] = {
        {100, 0, 0x40000000u},
        {0, 100, 0x80000000u},
        {-100, 0, 0xC0000000u},
        {0, -100, 0x00000000u},
        // Equal ends: the screen takes a zero-width rectangle.
        {0, 0, 0x40000000u},
    };
    for (const Caso& k : casos) {
        const std::string desc = ".NOMBRE UN_NOMBRE_DE_PARED_MUY_LARGO_QUE_PASA_DE_31 .ESCENARIO B .BASEIZ ( 0 0 5 ) "
                                 ".BASEDER ( " +
                                 std::to_string(k.x) + " " + std::to_string(k.y) + " 5 ) .ALTURA 80";
        ParedGolpeableDesc d;
        ASSERT_EQ(d.Load(Nodo(Pared(desc))), 0);
        auto* a = static_cast<ParedGolpeable*>(RegistroAreas::Create("ParedGolpeable"));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->InitDesdePared(&d), 0) << k.x << " " << k.y;
        EXPECT_EQ(a->GetAngulo(), k.angulo) << k.x << " " << k.y;
        // The area keeps a pointer to the record, not a copy, so the record has to outlive it; d
        // is still in scope when the area is destroyed below.
        EXPECT_EQ(a->GetPared(), &d);
        EXPECT_EQ(a->tipo, ParedGolpeable::kTipo);
        EXPECT_TRUE(a->flags & ParedGolpeable::kFlagPared);
        EXPECT_EQ(a->escenario, 1);
        EXPECT_STREQ(a->nombre, "UN_NOMBRE_DE_PARED_MUY_LARGO_QU");
        auto* m = dynamic_cast<Mampara*>(a->volumen);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->alto, 80.0f);
        EXPECT_EQ(m->p2[0], k.x);
        RegistroAreas::Destruye(a);
    }
    // No wall, or one that did not load: no area.
    ParedGolpeable a;
    EXPECT_EQ(a.InitDesdePared(nullptr), 1);
    ParedGolpeableDesc mala;
    EXPECT_EQ(mala.Load(Nodo(Pared(".NOMBRE X .ALTURA 0"))), 1);
    EXPECT_EQ(a.InitDesdePared(&mala), 1);
    EXPECT_EQ(a.volumen, nullptr);
}

TEST_F(ParedesGolpeables, ElRotuloEsPagoSeaCualSeaElNombre) {
    TablaCadenas cadenas;
    ASSERT_EQ(cadenas.Load("DATA\\STR\\", "GLOBAL.STR"), 0);
    TablaCadenas* antes = g_TablaCadenas;
    g_TablaCadenas = &cadenas;
    ASSERT_EQ(Carga(Pared(".NOMBRE P1 .ESCENARIO A .BASEIZ ( 0 0 0 ) .BASEDER ( 100 0 0 ) .ALTURA 50")), 0);
    ASSERT_EQ(Areas().size(), 1u);
    // The label is not the wall's name: the wall is called P1, yet its area answers with the
    // table's text for the packed id of PAGO.
    const char* rotulo = Areas()[0]->GetNombre();
    EXPECT_STREQ(rotulo, cadenas.GetCadena(uint32_t(EmpaquetaIdTexto("PAGO"))));
    EXPECT_STREQ(rotulo, "Pared");
    // cadenas is a local, so the global has to stop pointing to it before the test returns.
    g_TablaCadenas = antes;
}

TEST_F(ParedesGolpeables, RegistroYAreaGrabanCarganYGrabanIgual) {
    ASSERT_EQ(Carga(Pared(".NOMBRE P1 .ESCENARIO B .BASEIZ ( 0 0 0 ) .BASEDER ( 0 100 0 ) .ALTURA 50") +
                    Pared(".ESCENARIO A .BASEIZ ( 1 1 1 ) .BASEDER ( 2 2 2 ) .ALTURA 5")),
              0);
    ASSERT_EQ(mundo.paredesGolpeables.size(), 2u);
    for (ParedGolpeableDesc* d : mundo.paredesGolpeables) {
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(d->Serializa(1, &w), 0);
        // The name is saved with its terminator, so P1 takes 3 bytes. The named record comes to 1
        // + 4 + 4 + 3 + 32 = 44 bytes; the nameless one has no length word and comes to 1 + 4 + 32
        // = 37.
        const std::vector<uint8_t> a = BytesEscritos(w);
        // Valid byte, name presence word and counted name, 32-byte block.
        EXPECT_EQ(a.size(), d->GetNombre().empty() ? 1u + 4 + 32 : 1u + 4 + 4 + 3 + 32);
        ParedGolpeableDesc e;
        auto r = Lector(a);
        ASSERT_EQ(e.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(r->GetRestante(), 0);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(e.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), a);
        // Tries each shorter prefix, from the valid byte alone to one byte missing. Wherever the
        // data ends, the record must come out not valid, even though its valid byte said 1.
        for (size_t n = 1; n < a.size(); n++) {
            ParedGolpeableDesc f;
            auto corto = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(n)));
            EXPECT_NE(f.Serializa(0, corto.get()), 0) << n;
            EXPECT_FALSE(f.IsValida()) << n;
        }
        // A saved height of 0 is a damaged save.
        std::vector<uint8_t> b = a;
        // The height is the last field, and four zero bytes there read as 0.0f.
        for (size_t i = b.size() - 4; i < b.size(); i++) b[i] = 0;
        ParedGolpeableDesc g;
        auto malo = Lector(b);
        EXPECT_NE(g.Serializa(0, malo.get()), 0);
    }
    // The area finds its wall again by name.
    ParedGolpeable* area = Areas()[0];
    StreamGrabacionEscritura w(512, 512);
    ASSERT_EQ(area->Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    ParedGolpeable b;
    auto r = Lector(a);
    ASSERT_EQ(b.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    // Compared as pointers: the loaded area must refer to the world's own record, not to an equal
    // one.
    EXPECT_EQ(b.GetPared(), mundo.paredesGolpeables[0]);
    EXPECT_EQ(b.GetAngulo(), 0x80000000u);
    StreamGrabacionEscritura w2(512, 512);
    ASSERT_EQ(b.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    for (size_t n = 1; n < a.size(); n++) {
        ParedGolpeable c;
        auto corto = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(n)));
        EXPECT_NE(c.Serializa(0, corto.get()), 0) << n;
        EXPECT_EQ(c.volumen, nullptr) << n;
    }
    // A wall the world does not hold fails the load and keeps no volume.
    delete mundo.paredesGolpeables[0];
    mundo.paredesGolpeables.erase(mundo.paredesGolpeables.begin());
    ParedGolpeable d;
    auto otra = Lector(a);
    EXPECT_NE(d.Serializa(0, otra.get()), 0);
    EXPECT_EQ(d.volumen, nullptr);
    EXPECT_EQ(d.GetPared(), nullptr);
}

TEST_F(ParedesGolpeables, ElBloqueDelRegistroCampoACampo) {
    ASSERT_EQ(Carga(""), 0);
    ParedGolpeableDesc d;
    ASSERT_EQ(d.Load(Nodo(Pared(".NOMBRE P1 .ESCENARIO B .BASEIZ ( 1 2 3 ) .BASEDER ( 4 5 6 ) .ALTURA 10"))), 0);
    // Offsets in the block: 0 the valid byte, 1 the name presence word, 5 the name length, 9 the
    // name with its terminator, 12 the scenario, 16 the six base coordinates and 40 the height, 44
    // bytes together. Saves depend on this order and these widths.
    std::vector<uint8_t> esperado = {1};
    Anade32(esperado, 1);
    Anade32(esperado, 3);
    esperado.insert(esperado.end(), {'P', '1', 0});
    Anade32(esperado, 1);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 10.0f}) AnadeFloat(esperado, f);
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(d.Serializa(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), esperado);

    // A record that is not valid is its valid byte alone, and loads as not valid.
    ParedGolpeableDesc vacia;
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(vacia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), std::vector<uint8_t>{0});
    // Read into d, which still holds the valid P1, so the load has to clear the old name as well
    // as the valid flag.
    auto r = Lector({0});
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_FALSE(d.IsValida());
    EXPECT_EQ(d.GetNombre(), "");

    // A name length past the field, or a height that is not a number, fails the load.
    std::vector<uint8_t> largo = esperado;
    largo[5] = 200;
    std::vector<uint8_t> nan = esperado;
    // NaN compares false with every number, so a check written only as height <= 0 would let it
    // through.
    const float n = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nan.data() + nan.size() - 4, &n, 4);
    for (const auto& malo : {largo, nan}) {
        ParedGolpeableDesc e;
        auto rm = Lector(malo);
        EXPECT_NE(e.Serializa(0, rm.get()), 0);
        EXPECT_FALSE(e.IsValida());
    }
}

TEST_F(ParedesGolpeables, UnAreaSinNombreEncuentraSuParedPorElSitio) {
    // Two nameless walls in one scenario: the saved area finds the one it stands on.
    ASSERT_EQ(Carga(Pared(".ESCENARIO A .BASEIZ ( 0 0 0 ) .BASEDER ( 100 0 0 ) .ALTURA 50") +
                    Pared(".ESCENARIO A .BASEIZ ( 0 0 0 ) .BASEDER ( 0 100 0 ) .ALTURA 50")),
              0);
    ASSERT_EQ(Areas().size(), 2u);
    // The walls share scenario, left end and height and differ only in the right end, (100, 0)
    // against (0, 100), so a match on anything less than the whole base could pick the wrong one.
    for (size_t i = 0; i < 2; i++) {
        StreamGrabacionEscritura w(512, 512);
        ASSERT_EQ(Areas()[i]->Serializa(1, &w), 0);
        ParedGolpeable b;
        auto r = Lector(BytesEscritos(w));
        ASSERT_EQ(b.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(b.GetPared(), mundo.paredesGolpeables[i]) << i;
        b.BorraVolumen();
    }
    // With neither wall standing there, a nameless area has no wall to find.
    auto* m = dynamic_cast<Mampara*>(Areas()[0]->volumen);
    ASSERT_NE(m, nullptr);
    // Moves the saved right end from (100, 0) to (7, 0), which fits neither wall.
    m->p2[0] = 7;
    StreamGrabacionEscritura w(512, 512);
    ASSERT_EQ(Areas()[0]->Serializa(1, &w), 0);
    ParedGolpeable c;
    auto r = Lector(BytesEscritos(w));
    EXPECT_NE(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(c.volumen, nullptr);
}

TEST_F(ParedesGolpeables, LaListaDelMundoGrabaCargaYGrabaIgual) {
    ASSERT_EQ(Carga(Pared(".NOMBRE P1 .ESCENARIO B .BASEIZ ( 0 0 0 ) .BASEDER ( 0 100 0 ) .ALTURA 50") +
                    Pared(".ESCENARIO A .BASEIZ ( 1 1 1 ) .BASEDER ( 2 2 2 ) .ALTURA 5")),
              0);
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(mundo.SerializaListaBichos(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // After "LIST", the facade count, then the wall count.
    const char etiqueta[] = "LIST";
    // Searches for the four letters without the terminator, then skips 8 bytes: 4 of the tag and 4
    // of the facade count. If the tag is absent, the search gives the end and the sum passes
    // a.size(), which the next assertion catches.
    const size_t cuenta = size_t(std::search(a.begin(), a.end(), etiqueta, etiqueta + 4) - a.begin()) + 8;
    ASSERT_LT(cuenta + 4, a.size());
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + std::ptrdiff_t(cuenta), a.begin() + std::ptrdiff_t(cuenta) + 4),
              (std::vector<uint8_t>{2, 0, 0, 0}));

    Mundo otro;
    // An area's Serializa gets only the mode and the stream, so it looks for its wall in whichever
    // world this pointer names.
    g_Mundo = &otro;
    // No characters to name again.
    otro.tablaBichos = new TablaBichos;
    ASSERT_EQ(otro.tablaBichos->Init(0), 0);
    auto r = Lector(a);
    ASSERT_EQ(otro.SerializaListaBichos(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(otro.paredesGolpeables.size(), 2u);
    EXPECT_EQ(otro.paredesGolpeables[0]->GetNombre(), "P1");
    EXPECT_EQ(otro.paredesGolpeables[1]->GetAltura(), 5.0f);
    StreamGrabacionEscritura w2(4096, 4096);
    ASSERT_EQ(otro.SerializaListaBichos(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    delete otro.tablaBichos;
    otro.tablaBichos = nullptr;
    otro.LiberaSiCargado();
    // A world that never loaded a mission: what the restore read is freed here.
    otro.VaciaAreas();
    otro.VaciaParedesGolpeables();
    otro.VaciaFachadas();
    delete otro.gestorRuidos;
    otro.gestorRuidos = nullptr;
    delete otro.gestorSndFis;
    otro.gestorSndFis = nullptr;

    // A wall count past what the save holds, or none where the areas name one, fails the load.
    for (uint8_t valor : {uint8_t(0xFF), uint8_t(0)}) {
        std::vector<uint8_t> b = a;
        // Only the outer bytes of the count change. With 0xFF it becomes 0x7F0000FF, huge but
        // still positive as a signed integer; with 0 the list is empty while the saved areas still
        // refer to walls.
        b[cuenta] = valor;
        b[cuenta + 3] = valor == 0xFF ? 0x7F : 0;
        Mundo malo;
        g_Mundo = &malo;
        auto rm = Lector(b);
        EXPECT_NE(malo.SerializaListaBichos(0, rm.get()), 0) << int(valor);
        malo.VaciaAreas();
        malo.VaciaParedesGolpeables();
        malo.VaciaFachadas();
        delete malo.gestorSndFis;
        malo.gestorSndFis = nullptr;
    }
    // The worlds of the loop are gone by now, and TearDown releases the fixture's own world with
    // g_Mundo pointing to it.
    g_Mundo = &mundo;
}

TEST_F(MundoPuerto, LaParedDelAlmacenSePuedeGolpear) {
    ParedGolpeableDesc* p = mundo.FindParedGolpeable("PARED_ALMACEN");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetEscenario(), mundo.FindIndiceEscenario("PUERTO2"));
    EXPECT_EQ(p->GetAltura(), 80.0f);
    auto* a = dynamic_cast<ParedGolpeable*>(mundo.FindArea("PARED_ALMACEN"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetPared(), p);
    // A quarter turn, the angle a base running along +x gets in the table of
    // ElAreaSeLevantaSobreLaBase.
    EXPECT_EQ(a->GetAngulo(), 0x40000000u);
    EXPECT_EQ(a->tipo, ParedGolpeable::kTipo);
}
