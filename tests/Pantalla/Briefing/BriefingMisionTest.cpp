// The in-mission briefing: one order per tick, waits, elements by name, and what fails a load.
#include "Pantalla/Briefing/BriefingMision.h"

#include "Juego/Mision/ServiciosMision.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts from the in-mission briefing reach a briefing player, as the tutorial state passes them.
struct ServiciosTutorial : ServiciosMision {
    void NotificaEvento(const char* t) override {
        if (reproductor) reproductor->NotificaMensaje(t);
    }
    ReproductorBriefing* reproductor = nullptr;
};

class BriefingMisionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        SetServiciosMision(&servicios);
    }
    void TearDown() override {
        SetServiciosMision(nullptr);
        parser.Free();
    }
    int Carga(const std::string& ordenes, const std::string& briefing = ".BRIEFING PRUEBA.MSB") {
        const std::string t = "[ .ORDENES ( " + ordenes + " ) " + briefing + " ]";
        DocumentoMsb* d = parser.ParseTexto(t.c_str(), nullptr);
        if (!d) return -1;
        const int r = b.LoadDocumento(d->GetRaiz());
        parser.FreeDocumento(d);
        return r;
    }
    ParserMsb parser;
    ServiciosTutorial servicios;
    BriefingMision b;
};

} // namespace

TEST_F(BriefingMisionTest, UnaOrdenPorTickYEsperaDeTiempo) {
    ASSERT_EQ(Carga("IGNORADO $ ESPERAR_TIEMPO 1 $ si_controla $ esperar_tiempo 2 $ NO_CONTROLA"), 0);
    EXPECT_STREQ(b.GetNombreBriefing(), "PRUEBA.MSB");
    ASSERT_EQ(b.GetNumOrdenes(), 4);
    b.Update(); // ESPERAR_TIEMPO 1 runs
    EXPECT_FALSE(b.control);
    b.Update(); // its wait ends; SI_CONTROLA runs in the same tick
    EXPECT_TRUE(b.control);
    EXPECT_EQ(b.indice, 1);
    b.Update(); // ESPERAR_TIEMPO 2
    b.Update();
    EXPECT_TRUE(b.control);
    b.Update();
    EXPECT_FALSE(b.control);
    EXPECT_FALSE(b.terminado);
    b.Update();
    EXPECT_TRUE(b.terminado);
}

TEST_F(BriefingMisionTest, TextosYElementosPorNombre) {
    ReproductorBriefing rep;
    servicios.reproductor = &rep;
    DocumentoMsb* d =
        parser.ParseTexto("[ .LINEAS ( ( WAITMENSAJETEXTO [ .MENSAJE Listo ] ) ( WAIT [ .TIMER 50 ] ) ) ]", nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(rep.LoadDocumento(d->GetRaiz(), "prueba"), 0);
    parser.FreeDocumento(d);
    rep.Update();
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 0);
    ASSERT_EQ(Carga("$ PON_TEXTO AVISO HOLA $ PON_TEXTO aviso ADIO $ QUITA_TEXTO Aviso $ NOTIFICA_BRIEFING LISTO "
                    "$ ESPERAR_FIN_WAV NINGUNO $ GLOG FIN"),
              0);
    b.Update();
    b.Update();
    ASSERT_EQ(b.GetElementos().size(), 2u);
    b.Update(); // only the first of the two named alike goes
    ASSERT_EQ(b.GetElementos().size(), 1u);
    EXPECT_EQ(b.GetElementos()[0]->nombre, "aviso");
    b.Update(); // the text reaches the player's wait in another letter case
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 1);
    b.Update(); // a wait for a sound that is not there ends at once
    EXPECT_EQ(b.GetElementos().size(), 1u);
    b.Update();
    EXPECT_EQ(b.indice, 5);
    EXPECT_FALSE(b.terminado);
    b.Update(); // past the last order: the elements go in the same tick
    EXPECT_TRUE(b.terminado);
    EXPECT_TRUE(b.GetElementos().empty());
}

TEST_F(BriefingMisionTest, LosNombresGuardanSusPrimeras31Letras) {
    const std::string largo(40, 'N'), otro = std::string(31, 'N') + "XYZ";
    ASSERT_EQ(Carga("$ PON_TEXTO " + largo + " HOLA $ PON_TEXTO CORTO HOLA $ QUITA_TEXTO " + otro), 0);
    b.Update();
    b.Update();
    ASSERT_EQ(b.GetElementos().size(), 2u);
    EXPECT_EQ(b.GetElementos()[0]->nombre, std::string(31, 'N'));
    b.Update(); // a name that agrees in its first 31 letters finds it
    ASSERT_EQ(b.GetElementos().size(), 1u);
    EXPECT_EQ(b.GetElementos()[0]->nombre, "CORTO");
}

TEST_F(BriefingMisionTest, EsperasDeEventoYDeBichoAusente) {
    ASSERT_EQ(Carga("$ ESPERAR_EVENTO ABRE $ ESPERAR_BICHO_MUERTO NADIE $ PON_MARCA_GRAFICA M NADIE $ SI_CONTROLA"), 0);
    b.Update();
    b.Update();
    b.OnEvento(CodigoCuatroLetras("ABRX"));
    b.Update();
    EXPECT_EQ(b.indice, 0);
    b.OnEvento(CodigoCuatroLetras("ABRE"));
    b.Update(); // the event ended the wait; the next order runs
    EXPECT_EQ(b.indice, 1);
    b.Update(); // an entity that is not there: its wait ends
    EXPECT_EQ(b.indice, 2);
    EXPECT_EQ(b.GetElementos().size(), 1u);
    b.Update();
    EXPECT_TRUE(b.control);
}

TEST_F(BriefingMisionTest, CargasQueFallan) {
    const char* malas[] = {
        "$ NO_EXISTE",
        "$ ESPERAR_TIEMPO",
        "$ PON_TEXTO SOLO",
        "$ LANZAR_WAV A \"..\\X.WAV\"",
        "$ LANZAR_WAV A C:X.WAV",
        "$ VISOR_VE_A_POS ( 1 2 3 MUELLE )",
        "$ ESPERAR_BICHO_EN_SECTOR B ( 1 2 )",
        "$ $ SI_CONTROLA",
    };
    for (const char* m : malas) {
        EXPECT_EQ(Carga(m), 1) << m;
        EXPECT_FALSE(b.cargado);
        b.Update();
        EXPECT_FALSE(b.terminado); // a briefing that failed never finishes by itself
    }
    EXPECT_EQ(Carga("$ SI_CONTROLA", ""), 1); // no BRIEFING
    EXPECT_EQ(b.Load("..\\X.MSB"), 1);
    EXPECT_EQ(b.Load("NOHAY.MSB"), 1);
    // No "$": no orders; the first update finishes.
    ASSERT_EQ(Carga("SOLO TEXTO"), 0);
    EXPECT_EQ(b.GetNumOrdenes(), 0);
    b.Update();
    EXPECT_TRUE(b.terminado);
}
