// The world's lights on the demo world: beams in the scenarios' scenes, the saved beam word, the
// light mode and footprint tone read from the mission, and the lighting of points and objects.
#include "comun/MundoPuerto.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GELuzEscena.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/ZonaLuz.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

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
