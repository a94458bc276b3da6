// Ambient sources: grouping by scenario, occasional sources' delay cycle, loops started and stopped
// with the main viewer's scenario, muting, and sources of no scenario or without delays.
#include "Juego/Sonidos/AmbientesEscenarios.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "utils/DocumentoMsb.h"
#include "utils/TextoSinCaso.h"

namespace {

struct ServiciosAmbientes : ServiciosSonidosPrueba {
    int32_t GetNumEscenarios() const override { return 2; }
    int32_t FindEscenario(const char* n) const override {
        return IgualTextoSinCaso(n, "BOSQUE") ? 0 : IgualTextoSinCaso(n, "RIO") ? 1 : -1;
    }
};

class Ambientes : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        SetServiciosSonidos(&sv);
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Oyente(1, 1.0f, 1);
    }
    void TearDown() override {
        g_Mundo = anterior;
        EntornoSndFis::TearDown();
    }
    void Carga(const char* texto) {
        DocumentoMsb* doc = parser.ParseTexto(texto, nullptr);
        ASSERT_NE(doc, nullptr);
        documentos.push_back(doc);
        a.Carga(doc->GetRaiz());
    }
    // Ticks at which a one-shot sound of the key started, over n updates.
    std::vector<int32_t> Suena(int32_t n, int32_t clave) {
        std::vector<int32_t> ticks;
        for (int32_t t = 1; t <= n; t++) {
            a.Update();
            for (int32_t c = 0; c < 16; c++) {
                const CanalStatic& cs = estatico.GetCanalStatic(c);
                if (cs.activo && !cs.reproduccion.loop && cs.reproduccion.claveSonido == clave) ticks.push_back(t);
            }
            Mezcla();
            snd.Update();
        }
        return ticks;
    }

    ServiciosAmbientes sv;
    Mundo mundo;
    Mundo* anterior = nullptr;
    AmbientesEscenarios a;
};

} // namespace

TEST_F(Ambientes, OcasionalSigueSusRetardosEnCiclo) {
    Carga("( [ .ESC BOSQUE .FLISONIDO BOTONES .OMNIPRESENTE 1 .RETARDOS ( 100 50 ) .VOL 0.5 ] "
          "[ .ESC NINGUNO .FLISONIDO BOTO .OMNIPRESENTE 1 .RETARDOS ( 1 ) ] )");
    ASSERT_EQ(a.GetGrupo(0).size(), 1u);
    EXPECT_TRUE(a.GetGrupo(1).empty());
    EXPECT_EQ(a.GetGrupo(0)[0].clave, ClaveSonido("BOTO"));
    EXPECT_FLOAT_EQ(a.GetGrupo(0)[0].volumen, 0.5f);
    EXPECT_EQ(Suena(300, ClaveSonido("BOTO")), (std::vector<int32_t>{100, 150, 250, 300}));
    // Away and back: the counter goes on where it was.
    sv.visible = 1;
    Suena(10, ClaveSonido("BOTO"));
    sv.visible = 0;
    EXPECT_EQ(Suena(100, ClaveSonido("BOTO")), (std::vector<int32_t>{100}));
}

TEST_F(Ambientes, SinRetardosSuenaUnaVezYClaveCorta) {
    Carga("( [ .ESC BOSQUE .FLISONIDO BOTO .OMNIPRESENTE 1 ] [ .ESC BOSQUE .FLISONIDO AB ] )");
    EXPECT_EQ(a.GetGrupo(0)[1].clave, int32_t(0x41420000));
    EXPECT_EQ(Suena(20, ClaveSonido("BOTO")), (std::vector<int32_t>{1}));
    // A viewer that shows no scenario runs no group.
    sv.visible = -1;
    a.Update();
    EXPECT_EQ(a.activo, -1);
}

TEST_F(Ambientes, ContinuasArrancanYParanConElVisor) {
    Carga("( [ .ESC RIO .FLISONIDO RIOS .CONTINUO 1 .XYZ ( ( -100 0 0 ) ( 100 0 0 ) ) .VOL 0.8 ] "
          "[ .ESC BOSQUE .FLISONIDO MOTO .CONTINUO 1 .OMNIPRESENTE 1 ] )");
    a.Update();
    int32_t motor = a.GetGrupo(0)[0].loop;
    ASSERT_NE(motor, 0);
    EXPECT_TRUE(snd.IsSonandoLoop(motor));
    sv.visible = 1;
    a.Update();
    EXPECT_FALSE(snd.IsSonandoLoop(motor));
    const FuenteAmbiente& rio = a.GetGrupo(1)[0];
    ASSERT_NE(rio.loop, 0);
    EXPECT_EQ(snd.FindLoop(rio.loop)->numPosiciones, 2);
    // Muted twice, restored once: back at its volume.
    a.SilenciaTodas();
    EXPECT_EQ(snd.FindLoop(rio.loop)->volumen, 0.0f);
    a.SilenciaTodas();
    a.RestauraTodas();
    EXPECT_FLOAT_EQ(snd.FindLoop(rio.loop)->volumen, 0.8f);
    // A muted change stops the old loops and starts none.
    a.SetSilencio(true);
    sv.visible = 0;
    a.Update();
    EXPECT_EQ(snd.FindLoop(rio.loop), nullptr);
    EXPECT_EQ(a.GetGrupo(0)[0].loop, 0);
    sv.visible = 1;
    a.SetSilencio(false);
    a.Update();
    EXPECT_NE(a.GetGrupo(1)[0].loop, 0);
}
