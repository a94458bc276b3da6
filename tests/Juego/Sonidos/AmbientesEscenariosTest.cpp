// Ambient sources: grouping by scenario, occasional sources' delay cycle, loops started and stopped
// with the main viewer's scenario, muting, sources of no scenario or without delays, and the saved
// form.
#include "Juego/Sonidos/AmbientesEscenarios.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "comun/StreamsGrabacion.h"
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
            PasaTicks(2);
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

// Saved halfway through a delay, loaded elsewhere: the same bytes, the running loop's id, and the
// occasional source plays on its old cycle; bad counts fail and leave no group.
TEST_F(Ambientes, FormaGuardadaSigueDondeIba) {
    Carga("( [ .ESC BOSQUE .FLISONIDO BOTO .OMNIPRESENTE 1 .RETARDOS ( 100 50 ) ] "
          "[ .ESC BOSQUE .FLISONIDO RIOS .CONTINUO 1 .XYZ ( ( -100 0 0 ) ( 100 0 0 ) ) .VOL 0.8 ] )");
    Suena(120, ClaveSonido("BOTO"));
    const int32_t loop = a.GetGrupo(0)[1].loop;
    ASSERT_NE(loop, 0);
    const std::vector<uint8_t> bytes = GrabaBloque(a);
    // Header 13, groups' presence 4; group 0: count and presence 8, then the first source's 36.
    ASSERT_GE(bytes.size(), 13u + 4 + 8 + 36);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[8], 2); // the scenario count

    AmbientesEscenarios b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(GrabaBloque(b), bytes);
    ASSERT_EQ(b.GetGrupo(0).size(), 2u);
    EXPECT_EQ(b.GetGrupo(0)[1].loop, loop);
    EXPECT_EQ(b.GetGrupo(0)[1].numPuntos, 2);
    EXPECT_EQ(b.GetGrupo(0)[0].cuenta, a.GetGrupo(0)[0].cuenta);
    // The loaded groups go on as the saved ones would: no new loop, the next sound at tick 150.
    a = std::move(b);
    EXPECT_EQ(Suena(40, ClaveSonido("BOTO")), (std::vector<int32_t>{30}));
    EXPECT_EQ(a.GetGrupo(0)[1].loop, loop);

    struct Caso {
        const char* nombre;
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {{"scenarios", 8, 100000},    {"active", 4, 7},
                          {"sources", 17, 1000000},    {"delays", 25 + 20, -1},
                          {"delay index", 25 + 24, 9}, {"points", 25 + 32, 1 << 28},
                          {"cut", bytes.size() - 3, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> roto = bytes;
        if (c.offset + 4 <= roto.size() - 3)
            for (int i = 0; i < 4; i++) roto[c.offset + size_t(i)] = uint8_t(uint32_t(c.valor) >> (8 * i));
        else
            roto.resize(c.offset);
        AmbientesEscenarios m;
        auto l = Lector(roto);
        EXPECT_NE(m.Serializa(0, l.get()), 0);
        EXPECT_EQ(m.numEscenarios, 0);
        EXPECT_EQ(m.activo, -1);
    }
}
