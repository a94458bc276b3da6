// Mission music: the table from the mission's "MUSICA" section, the piece of the scenario shown,
// pieces asked for by name, the music option and failed starts.
#include "Juego/Sonidos/GestorMusica.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "comun/NodosMsb.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"

namespace {

struct ServiciosMusica : ServiciosSonidosPrueba {
    int32_t GetNumEscenarios() const override { return 3; }
    const char* GetMusicaEscenario(int32_t e) const override { return musicas[e]; }
    const char* musicas[3] = {"", "", ""};
};

class Musicas : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        SetServiciosSonidos(&sv);
        for (const char* f : {"M_DEFECT.WAV", "UNO.WAV", "DOS.WAV"})
            ASSERT_TRUE(e.EscribeWAVSonidos(f, Wav8Mono(22050, Patron(40000))));
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        opcionesAnteriores = g_Opciones;
        g_Opciones = &opciones;
    }
    void TearDown() override {
        // mundo and opciones are members of the fixture, so the globals must stop pointing at them
        // before it is destroyed.
        g_Mundo = anterior;
        g_Opciones = opcionesAnteriores;
        EntornoSndFis::TearDown();
    }
    // Returns null when the text does not parse, which Carga takes as a mission without the
    // section and still answers 0. The index checks after it are what would show a mistyped text.
    const NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* doc = parser.ParseTexto(texto, nullptr);
        if (doc) documentos.push_back(doc);
        return doc ? doc->GetRaiz() : nullptr;
    }
    // Gives "" when no stream has the id in m.stream. The text belongs to the stream itself, so
    // compare it before the next call that may stop that stream.
    const char* Sonando() const {
        const StreamMundo* s = nullptr;
        for (const StreamMundo& x : snd.GetStreams())
            if (x.id == m.stream) s = &x;
        return s ? s->nombre.c_str() : "";
    }

    ServiciosMusica sv;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Opciones opciones;
    Opciones* opcionesAnteriores = nullptr;
    GestorMusica m;
};

} // namespace

TEST_F(Musicas, SinSeccionSuenaLaDeDefectoEnTodas) {
    ASSERT_EQ(m.Carga(nullptr), 0);
    EXPECT_EQ(m.GetMusicaEscenario(), (std::vector<int32_t>{0, 0, 0}));
    m.Update();
    EXPECT_EQ(m.stream, 0);
    // Asked for by name before the reset: nothing.
    m.PlayMusica("ACUCHILLAR");
    EXPECT_EQ(m.estado, GestorMusica::ESTADO_PARADO);
    m.Reset();
    m.Update();
    EXPECT_STREQ(Sonando(), "M_DEFECT.WAV");
    int32_t primero = m.stream;
    sv.visible = 2;
    m.Update();
    // Scenario 2 has the same piece as scenario 0, so the stream goes on with its id instead of
    // starting again.
    EXPECT_EQ(m.stream, primero);
}

TEST_F(Musicas, NombresSinCasoYPiezasPorEscenario) {
    sv.musicas[1] = "uno";
    sv.musicas[2] = "NINGUNA";
    ASSERT_EQ(m.Carga(Nodo("[ .MUSICAS ( ( UNO.WAV UNO ) ( DOS.WAV Dos ) ) .MUSICA_POR_DEFECTO defecto ]")), 0);
    // The first listed piece, UNO, gets index 2, not 0 or 1; NINGUNA is in no row and gives -1.
    EXPECT_EQ(m.GetMusicaEscenario(), (std::vector<int32_t>{0, 2, -1}));
    m.Reset();
    m.Update();
    EXPECT_STREQ(Sonando(), "M_DEFECT.WAV");
    sv.visible = 1;
    m.Update();
    EXPECT_STREQ(Sonando(), "UNO.WAV");
    EXPECT_EQ(snd.GetStreams().size(), 1u);
    m.PlayMusica("dos");
    EXPECT_STREQ(Sonando(), "DOS.WAV");
    EXPECT_EQ(m.estado, GestorMusica::ESTADO_PEDIDA);
    // Once a piece is asked for by name, a change of scenario no longer replaces it.
    sv.visible = 0;
    m.Update();
    EXPECT_STREQ(Sonando(), "DOS.WAV");
    // A piece that is not in the table stops the music.
    m.PlayMusica("NINGUNA");
    EXPECT_EQ(m.estado, GestorMusica::ESTADO_APAGADO);
    EXPECT_TRUE(snd.GetStreams().empty());
}

TEST_F(Musicas, DefectoDesconocidoFallaLaCarga) {
    EXPECT_EQ(m.Carga(Nodo("[ .MUSICAS ( ( UNO.WAV UNO ) ) .MUSICA_POR_DEFECTO OTRA ]")), 1);
    EXPECT_EQ(m.cargado, 0);
}

TEST_F(Musicas, OpcionApagadaSigueElEscenarioYAlEncenderArranca) {
    sv.musicas[1] = "UNO";
    ASSERT_EQ(m.Carga(Nodo("[ .MUSICAS ( ( UNO.WAV UNO ) ) .MUSICA_POR_DEFECTO DEFECTO ]")), 0);
    opciones.musicaJuego = false;
    m.Reset();
    sv.visible = 1;
    m.Update();
    // With the option off, Update still records the piece of scenario 1 in actual, so
    // SetMusicaActiva(true) knows what to start.
    EXPECT_EQ(m.actual, 2);
    EXPECT_EQ(m.stream, 0);
    opciones.musicaJuego = true;
    m.SetMusicaActiva(true);
    EXPECT_STREQ(Sonando(), "UNO.WAV");
    m.SetMusicaActiva(false);
    EXPECT_TRUE(snd.GetStreams().empty());
    EXPECT_EQ(m.actual, 2);
    m.Para();
    EXPECT_EQ(m.estado, GestorMusica::ESTADO_PARADO);
}
