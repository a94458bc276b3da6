// The world's lights on the demo world: beams in the scenarios' scenes, the saved beam word, the
// light mode and footprint tone read from the mission, the lighting of points and objects, and what
// each light lists as lit every tick; the radius query over the character grids on a plain sector.
#include "comun/MundoPuerto.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GELuzEscena.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/ZonaLuz.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const float kLuz[3] = {0, 0, 10}, kObjetivo[3] = {100, 0, 10};

class MundoLuces : public MundoPuerto {
protected:
    GEEscena* Escena(int32_t i) { return mundo.GetEscenario(i) ? mundo.GetEscenario(i)->escena.get() : nullptr; }
    const NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    void TearDown() override {
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

TEST_F(MundoLuces, LaMisionDiceElModoYElTono) {
    EXPECT_EQ(mundo.modoLuz, 0);
    EXPECT_EQ(mundo.IsNocturno(), 0);
    EXPECT_EQ(mundo.tonoHuellas, Mundo::TONO_GRIS);
}

TEST_F(MundoLuces, HazEnLaEscenaDeSuEscenario) {
    ASSERT_TRUE(Escena(0) && Escena(1));
    const int32_t enEscena = Escena(0)->luces.GetNumElementos();
    LuzDinamica* l = mundo.CreaLuz("FOCO", 1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(mundo.FindLuz("foco"), l);
    l->Coloca(0, kLuz, kObjetivo, 25);
    EXPECT_EQ(l->GetHaz(), nullptr); // off
    l->Enciende(1);
    ASSERT_NE(l->GetHaz(), nullptr);
    EXPECT_EQ(l->GetHaz()->escena, Escena(0));
    EXPECT_EQ(Escena(0)->luces.GetNumElementos(), enEscena + 1);
    l->Enciende(0);
    EXPECT_NE(l->GetHaz(), nullptr);
    // Another scenario while off: the beam leaves the old scene and none is made.
    l->Coloca(1, kLuz, kObjetivo, 25);
    EXPECT_EQ(l->GetHaz(), nullptr);
    EXPECT_EQ(Escena(0)->luces.GetNumElementos(), enEscena);
    l->Enciende(1);
    ASSERT_NE(l->GetHaz(), nullptr);
    EXPECT_EQ(l->GetHaz()->escena, Escena(1));

    // The saved word brings the beam back in the loaded light's scenario.
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(l->SerializaRegistro(1, &w), 0);
    ASSERT_EQ(l->Serializa(1, &w), 0);
    LuzDinamica* copia = mundo.CreaLuz("COPIA", 1);
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(copia->SerializaRegistro(0, r.get()), 0);
    ASSERT_EQ(copia->Serializa(0, r.get()), 0);
    ASSERT_NE(copia->GetHaz(), nullptr);
    EXPECT_EQ(copia->GetHaz()->escena, Escena(1));
    EXPECT_EQ(copia->escenario, 1);

    // A torch that is not shown never gets a beam.
    LuzDinamica* linterna = mundo.CreaLuz("LINTERNA", 0);
    linterna->Coloca(0, kLuz, kObjetivo, 25);
    linterna->Enciende(1);
    EXPECT_EQ(linterna->GetHaz(), nullptr);

    const int32_t enEscena1 = Escena(1)->luces.GetNumElementos();
    EXPECT_EQ(mundo.QuitaLuz(l), 0);
    EXPECT_EQ(Escena(1)->luces.GetNumElementos(), enEscena1 - 1);
    EXPECT_EQ(mundo.FindLuz("FOCO"), copia); // the loaded record carried the name
    mundo.BorraLuces();
    EXPECT_TRUE(mundo.luces.empty());
    EXPECT_EQ(Escena(1)->luces.GetNumElementos(), enEscena1 - 2);

    // A load that names a scenario the mission lacks fails.
    StreamGrabacionEscritura w2(256, 256);
    LuzDinamica fuera("FUERA");
    fuera.escenario = 3;
    ASSERT_EQ(fuera.SerializaRegistro(1, &w2), 0);
    auto r2 = Lector(BytesEscritos(w2));
    LuzDinamica leida("LEIDA");
    EXPECT_EQ(leida.SerializaRegistro(0, r2.get()), 1);
}

TEST_F(MundoLuces, ModoDeLuzAmbiente) {
    struct Caso {
        const char* texto;
        int32_t modo;
        uint8_t rojo;
    } casos[] = {
        {"[ ]", 0, 0},
        {"[ .NOCTURNA 1 ]", 1, 0},
        {"[ .NOCTURNA 1 .VIRADO_SEPIA 1 ]", 2, 0},
        {"[ .NOCTURNA 1 .VIRADO_SEPIA 1 .COLORIZE ( 200 20 30 ) ]", 3, 200},
        {"[ .NOCTURNA 1 .VIRADO_SEPIA 1 .COLORIZE ( 200 20 ) ]", 2, 0},
        {"[ .NOCTURNA 0 .COLORIZE ( 10 20 30 40 ) ]", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        mundo.colorColorize[0] = 0;
        const NodoMsb* n = Nodo(c.texto);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(mundo.LoadLuzAmbiente(n), 0);
        EXPECT_EQ(mundo.modoLuz, c.modo);
        EXPECT_EQ(mundo.IsNocturno(), c.modo == 1 ? 1 : 0);
        EXPECT_EQ(mundo.colorColorize[0], c.rojo);
    }
}

TEST_F(MundoLuces, TonoDeHuellas) {
    struct Caso {
        const char* texto;
        int32_t tono;
    } casos[] = {
        {"[ .TONO_HUELLAS TONO_NEGRO ]", 1}, {"[ .TONO_HUELLAS TONO_AZULADO ]", 4},
        {"[ .TONO_HUELLAS TONO_AZUL ]", 3},  {"[ .TONO_HUELLAS tono_gris ]", 0}, // compared exactly
        {"[ .TONO_HUELLAS OTRO ]", 0},       {"[ ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        mundo.tonoHuellas = 2;
        EXPECT_EQ(mundo.LoadHuellas(Nodo(c.texto)), 0);
        EXPECT_EQ(mundo.tonoHuellas, c.tono);
    }
    mundo.tonoHuellas = 2;
    EXPECT_EQ(mundo.LoadHuellas(nullptr), 0);
    EXPECT_EQ(mundo.tonoHuellas, 2); // no section: unchanged
}

TEST_F(MundoLuces, PuntosYObjetosIluminados) {
    Escenario* e = mundo.GetEscenario(0);
    ASSERT_NE(e, nullptr);
    LuzDinamica* l = mundo.CreaLuz("FOCO", 0);
    l->Coloca(0, kLuz, kObjetivo, 10);
    l->Enciende(1);
    LuzDinamica* otra = mundo.CreaLuz("OTRA", 0); // same spot, other scenario
    otra->Coloca(1, kLuz, kObjetivo, 10);
    otra->Enciende(1);
    const float dentro[3] = {120, 0, 0}, banda[3] = {170, 0, 0}, fuera[3] = {400, 0, 0};
    struct Caso {
        const char* nombre;
        int32_t modo, modoVisual;
        const float* p;
        int enPunto;
        LuzDinamica* luzPunto;
        uint8_t iluminado;
        LuzDinamica* luzObjeto;
    } casos[] = {
        {"day", 0, Escenario::MODO_NORMAL, fuera, 1, nullptr, 1, nullptr},
        {"sepia", 2, Escenario::MODO_NORMAL, dentro, 0, nullptr, 0, nullptr},
        {"night mode, day scenario", 1, Escenario::MODO_NORMAL, fuera, 1, nullptr, 1, nullptr},
        {"night, lit", 1, Escenario::MODO_NOCHE, dentro, 1, l, 1, l},
        {"night, band", 1, Escenario::MODO_NOCHE, banda, 0, nullptr, 0, l},
        {"night, dark", 1, Escenario::MODO_NOCHE, fuera, 0, nullptr, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mundo.modoLuz = c.modo;
        e->modoVisual = c.modoVisual;
        LuzDinamica* luz = otra;
        EXPECT_EQ(mundo.LuzEnPunto(c.p, 0, &luz), c.enPunto);
        EXPECT_EQ(luz, c.luzPunto);
        Mundo::IluminacionObjeto r;
        mundo.IluminaObjeto(c.p, 0, r);
        EXPECT_EQ(r.iluminado, c.iluminado);
        EXPECT_EQ(r.luz, c.luzObjeto);
        if (!c.luzObjeto) {
            EXPECT_FLOAT_EQ(r.valor1, e->anguloSombra);
            EXPECT_FLOAT_EQ(r.valor2, e->elongSombra);
        } else {
            float angulo = e->anguloSombra, elong = e->elongSombra;
            ZonaLuz::Calcula(*l, c.p, angulo, elong, !c.iluminado);
            EXPECT_FLOAT_EQ(r.valor1, angulo);
            EXPECT_FLOAT_EQ(r.valor2, elong);
        }
    }
    // A first light whose band holds the point, and a later one that lights it: the later one.
    LuzDinamica* segunda = mundo.CreaLuz("SEGUNDA", 0);
    const float encima[3] = {170, 0, 100}, suelo[3] = {170, 0, 0};
    segunda->Coloca(0, encima, suelo, 10);
    segunda->Enciende(1);
    Mundo::IluminacionObjeto r;
    mundo.IluminaObjeto(banda, 0, r);
    EXPECT_EQ(r.iluminado, 1);
    EXPECT_EQ(r.luz, segunda);
    e->modoVisual = Escenario::MODO_NORMAL;
    mundo.modoLuz = 0;
}

TEST_F(MundoLuces, ChuminadasLeidasYBuscadas) {
    mundo.VaciaChuminadas();
    // An unknown class ends the section with a failure, after what was read before it.
    EXPECT_EQ(mundo.LoadChuminadas(Nodo("( ( CHUMINADA [ ] ) ( NO_EXISTE [ ] ) ( CHUMINADA [ ] ) )")), 1);
    ASSERT_EQ(mundo.chuminadas.size(), 1u);
    EXPECT_EQ(mundo.LoadChuminadas(nullptr), 0);
    ASSERT_EQ(mundo.LoadChuminadas(Nodo("( ( CHUMINADA [ ] ) )")), 0);
    ASSERT_EQ(mundo.chuminadas.size(), 2u);
    AnimadorEscenario* primera = mundo.chuminadas[0];
    AnimadorEscenario* segunda = mundo.chuminadas[1];
    EXPECT_NE(primera->GetId(), segunda->GetId());
    EXPECT_EQ(mundo.FindChuminadaClave(primera->GetId()), primera);
    EXPECT_EQ(mundo.FindChuminadaClave(segunda->GetId()), segunda);
    EXPECT_EQ(mundo.FindChuminadaClave(-1), nullptr);
    mundo.VaciaChuminadas();
    EXPECT_TRUE(mundo.chuminadas.empty());
}

TEST_F(MundoLuces, BoteDeHumoEntraEnElMundo) {
    Sector* s = mundo.GetSector(1);
    ASSERT_NE(s, nullptr);
    PoligonoSuelo* pol = s->GetPoligono(0);
    const float p[3] = {5, 6, 7};
    Bicho* bote = mundo.CreaBoteHumo(p, pol, 0x1000u);
    ASSERT_NE(bote, nullptr);
    EXPECT_EQ(std::string(bote->GetNombreToken()).rfind("BOTE_DE_HUMO", 0), 0u);
    EXPECT_EQ(bote->escenario, 1);
    EXPECT_EQ(bote->poligono, pol);
    EXPECT_EQ(bote->angulo, 0x1000u);
    EXPECT_NE(bote->flagsEstado & Mundo::kEstadoBoteHumo, 0u);
    EXPECT_EQ(bote->bando, BANDO_NEUTRAL);
    ASSERT_NE(bote->GetComportamiento(), nullptr);
    mundo.AplicaColas();
    EXPECT_TRUE(mundo.bichos.miembros.Contiene(bote));
    EXPECT_TRUE(mundo.categorias[6].miembros.Contiene(bote)); // EJEC
}

// In the demo's tick a light lists the character standing in its spot, with the day's light mode
// and before any character's own turn could list itself.
TEST_F(MundoLuces, ElTickDejaEnLaListaDeLaLuzAlBichoIluminado) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    ASSERT_EQ(mundo.modoLuz, 0);
    const float encima[3] = {comando->pos[0], comando->pos[1], comando->pos[2] + 200};
    LuzDinamica* foco = mundo.CreaLuz("FOCO", 0);
    foco->Coloca(comando->escenario, encima, comando->pos, 20);
    foco->Enciende(1);
    // The same lamp a long way off lights nobody.
    const float lejos[3] = {comando->pos[0] + 2000, comando->pos[1], comando->pos[2]};
    const float encimaLejos[3] = {lejos[0], lejos[1], lejos[2] + 200};
    LuzDinamica* apartado = mundo.CreaLuz("APARTADO", 0);
    apartado->Coloca(comando->escenario, encimaLejos, lejos, 20);
    apartado->Enciende(1);
    ObjetivoLuz o;
    o.bicho = comando;
    mundo.Actualiza();
    EXPECT_TRUE(foco->IluminaA(&o));
    EXPECT_EQ(foco->bichosIluminados.GetNumElementos(), 1);
    EXPECT_TRUE(apartado->bichosIluminados.IsVacia());
    // Switched off, it lists nothing from the next tick on.
    foco->Enciende(0);
    mundo.Actualiza();
    EXPECT_FALSE(foco->IluminaA(&o));
    mundo.BorraLuces();
}

namespace {

// A plain 640 x 640 sector as scenario 0, its characters registered and shown to the grids.
class RadioYLuces : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        suelo = tabla->GetSector(0)->GetPoligono(0);
    }
    void TearDown() override {
        mundo.BorraLuces();
        mundo.BorraDummies();
        for (auto& b : bichos) mundo.QuitaBichoDeListas(b.get(), LISTA_VISI);
        mundo.AplicaColas();
        mundo.bichos.VaciaYAplica();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    // A character standing at (x, y) on the floor; in the grids unless told otherwise.
    Bicho* Pon(const char* nombre, float x, float y, bool enRejilla = true) {
        bichos.push_back(std::make_unique<Bicho>(nombre));
        Bicho* b = bichos.back().get();
        b->pos[0] = x, b->pos[1] = y;
        b->poligono = suelo;
        b->escenario = 0;
        mundo.AddBicho(b);
        mundo.AplicaColas();
        if (enRejilla) mundo.AddBichoAListas(b, LISTA_VISI);
        mundo.AplicaColas();
        return b;
    }
    // An active dummy of the character standing at (x, y).
    Dummy* PonDummy(Bicho* dueno, float x, float y) {
        auto* d = new Dummy;
        d->cargado = 1;
        d->bicho = dueno;
        d->pos[0] = x, d->pos[1] = y;
        d->poligono = suelo;
        mundo.AddDummy(d);
        mundo.AplicaColas();
        mundo.ActivaDummy(d);
        return d;
    }
    static std::vector<std::string> Nombres(const std::vector<Bicho*>& v) {
        std::vector<std::string> n;
        for (const Bicho* b : v) n.push_back(b->GetNombreToken());
        std::sort(n.begin(), n.end());
        return n;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    std::vector<std::unique_ptr<Bicho>> bichos;
};

} // namespace

TEST_F(RadioYLuces, BichosEnRadioDeLaRejilla) {
    Pon("A", 100, 100);
    Pon("B", 150, 100); // 50 from A, in the next column of cells
    Pon("C", 300, 300);
    Pon("D", 639, 10);
    Pon("E", 700, 10); // beyond the grid's bounds: kept in its border cell
    Pon("F", 100, 101, false);
    Dummy* d = PonDummy(bichos[2].get(), 110, 100);
    mundo.RellenaRejillasBichos();
    struct Caso {
        float x, y, radio;
        int32_t escenario;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {100, 100, 50, 0, {"A", "B"}}, // bounds included
        {100, 100, 49.9f, 0, {"A"}},
        {125, 100, 30, 0, {"A", "B"}}, // over two cells
        {300, 300, 0, 0, {"C"}},
        {690, 10, 15, 0, {"E"}}, // a circle wholly beyond the grid
        {0, 0, 1e9f, 0, {"A", "B", "C", "D", "E"}},
        {100, 100, -1, 0, {}},
        {std::nanf(""), 100, 50, 0, {}},
        {100, 100, 50, 1, {}},
        {100, 100, 50, -1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " r " << c.radio << " esc " << c.escenario);
        std::vector<Bicho*> lista;
        const float p[3] = {c.x, c.y, 0};
        mundo.FindBichosEnRadio(p, c.escenario, c.radio, lista);
        EXPECT_EQ(Nombres(lista), c.esperado);
    }
    // The dummies of the grid, when asked for, by their own place.
    std::vector<Bicho*> lista;
    std::vector<Dummy*> dummies;
    const float p[3] = {120, 100, 0};
    mundo.FindBichosEnRadio(p, 0, 10, lista, &dummies);
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(dummies, std::vector<Dummy*>{d});
}

// Every tick each switched-on light lists the characters and dummies its spot holds; not those in
// its band or beyond, nor a hidden character, nor one the grids do not show.
TEST_F(RadioYLuces, CadaTickLaLuzListaLoQueIlumina) {
    LuzDinamica* l = mundo.CreaLuz("FAROL", 0);
    const float encima[3] = {300, 300, 200}, pie[3] = {300, 300, 0};
    l->Coloca(0, encima, pie, 20);
    l->Enciende(1);
    Bicho* iluminado = Pon("ILUMINADO", 310, 300);
    Bicho* enBanda = Pon("BANDA", 330, 300);
    Bicho* lejos = Pon("LEJOS", 500, 500);
    Bicho* oculto = Pon("OCULTO", 305, 300);
    oculto->visible = 0;
    Bicho* fuera = Pon("FUERA_DE_REJILLA", 300, 305, false);
    Dummy* d = PonDummy(lejos, 295, 305);
    auto Tick = [&] {
        l->Actualiza();
        mundo.RellenaRejillasBichos();
        mundo.RecogeIluminados();
    };
    auto Ilumina = [&](Bicho* b) {
        ObjetivoLuz o;
        o.bicho = b;
        return l->IluminaA(&o);
    };
    Tick();
    EXPECT_TRUE(Ilumina(iluminado));
    for (Bicho* b : {enBanda, lejos, oculto, fuera}) EXPECT_FALSE(Ilumina(b)) << b->GetNombreToken();
    EXPECT_EQ(l->bichosIluminados.GetNumElementos(), 1);
    ObjetivoLuz o;
    o.objeto = d;
    EXPECT_TRUE(l->IluminaA(&o));
    // The lists follow the characters from tick to tick.
    iluminado->pos[0] = 500;
    lejos->pos[0] = 300, lejos->pos[1] = 300;
    Tick();
    EXPECT_FALSE(Ilumina(iluminado));
    EXPECT_TRUE(Ilumina(lejos));
    // A light that is off lists nothing.
    l->Enciende(0);
    Tick();
    EXPECT_TRUE(l->bichosIluminados.IsVacia());
    EXPECT_TRUE(l->objetosIluminados.IsVacia());
}
