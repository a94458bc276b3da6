// The player unit's costumes: each kind put on and taken off, the spy's uniform, losing a costume
// to a busy soldier or to aiming, the blink, the wear and the developer text of the unit bits.
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixture for units and costumes built from description text. Unidad gives a character its player
// unit and NuevoTraje builds the costume object that PonTraje receives; each test detaches the
// unit with QuitaBicho before its character goes out of scope.
class TrajeUsuarioTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        // A copy of the whole game state, put back in TearDown, because the wear test switches
        // invulnerability in the shared one.
        partida = GetEstadoPartida();
        // Four scraps per uniform unit is what the wear test counts with: two units make a wear of
        // 8.
        ASSERT_TRUE(parametros.Escribe("( MAXUNIFORMES INT 3 ) ( MAXRETALESUNIFORME INT 4 )"));
    }
    void TearDown() override {
        GetEstadoPartida() = partida;
        g_Mundo = anteriorMundo;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // A unit on a character of that name, on the allied side.
    std::unique_ptr<ComporUsuario> Unidad(Bicho& b) {
        auto u = std::make_unique<ComporUsuario>();
        EXPECT_EQ(u->Init(Nodo("[ ]")), 0);
        b.bando = b.bandoOriginal = BANDO_ALIADO;
        EXPECT_EQ(u->SetBicho(&b), 0);
        return u;
    }
    // A costume object read from its description.
    struct Traje {
        Traje(const char* descripcion, NodoMsb* n) : objeto("TRAJE") {
            EXPECT_EQ(compor.Init(n), 0) << descripcion;
            compor.PostInit();
            EXPECT_EQ(compor.SetBicho(&objeto), 0);
        }
        // The behaviour lets go of the object while both still exist. As the later member it is
        // destroyed first, so datosTipo is cleared to leave nothing set on the object that
        // outlives it.
        ~Traje() {
            compor.QuitaBicho();
            objeto.datosTipo = nullptr;
        }
        Bicho objeto;
        ComporTraje compor;
    };
    std::unique_ptr<Traje> NuevoTraje(const char* texto) { return std::make_unique<Traje>(texto, Nodo(texto)); }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    EstadoPartida partida;
    ParametrosPrueba parametros;
};

} // namespace

TEST_F(TrajeUsuarioTest, CadaTipoSePoneYSeQuita) {
    // One costume and what wearing it must show. The bit columns hold only the bits gained;
    // "detectable" is visibility bit 0x2, and "actual" tells whether the costume becomes
    // trajeActual and is marked as worn.
    struct Caso {
        const char* traje;
        uint32_t unidad, estado; // bits set while worn
        bool detectable, actual;
    };
    const Caso casos[] = {
        {"[ .TIPOTRAJE TRAJENIEVE ]", 0, 0x400000, true, true},
        {"[ .TIPOTRAJE TRAJENIEVE .ESDENIEVE 1 ]", 0x80, 0x400000, true, true},
        {"[ .TIPOTRAJE TRAJEBUZO ]", 0x20, 0, true, true},
        {"[ .TIPOTRAJE VESTIDORAVEVUR ]", 0x40, 0x2000, false, true},
        {"[ .TIPOTRAJE UNIFORME ]", 0x4, 0x400000, true, true},
        // The allied snow suit marks the unit but is not the worn costume.
        {"[ .TIPOTRAJE TRAJENIEVEALIADO ]", 0x160, 0, true, false},
        // No costume: nothing at all.
        {"[ .TIPOTRAJE NINGUNTRAJE ]", 0, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.traje);
        Bicho b("COMANDO");
        auto u = Unidad(b);
        auto t = NuevoTraje(c.traje);
        // Taken before the costume goes on: masking with their complement isolates the bits it
        // adds, and comparing with them after QuitaTraje shows that each one was removed.
        const uint32_t estadoAntes = b.flagsEstado, unidadAntes = u->flagsUnidad;
        u->IniciaParpadeo();
        u->PonTraje(&t->objeto);
        EXPECT_EQ(u->flagsUnidad & ~unidadAntes, c.unidad);
        EXPECT_EQ(b.flagsEstado & ~estadoAntes, c.estado);
        EXPECT_EQ((b.flagsVisibilidad & 0x2) != 0, c.detectable);
        EXPECT_EQ(u->trajeActual, c.actual ? &t->objeto : nullptr);
        EXPECT_EQ(t->compor.GetDatos().IsPuesto(), c.actual);
        EXPECT_EQ(b.bando, BANDO_ALIADO);
        // Only the spy takes the uniform's rank; taking a disguise off drops any rank.
        EXPECT_EQ(b.rango, 0);
        // A rank is planted by hand so that its removal can be seen. The costumes with state bit
        // 0x400000 drop it to 0, the others leave the 2 in place.
        b.rango = 2;
        u->QuitaTraje();
        EXPECT_FALSE(t->compor.GetDatos().IsPuesto());
        const bool disfraz = c.estado & 0x400000;
        EXPECT_EQ(b.rango, disfraz ? 0 : 2);
        b.rango = 0;
        // This also covers the allied snow suit, whose 0x160 has to be cleared although
        // trajeActual was never set for it.
        EXPECT_EQ(u->flagsUnidad, unidadAntes);
        EXPECT_EQ(b.flagsEstado, estadoAntes);
        EXPECT_TRUE(b.flagsVisibilidad & 0x2);
        EXPECT_EQ(u->trajeActual, nullptr);
        u->QuitaBicho();
    }
    // Prisoner clothes set the costume zone while worn; an object that is no costume changes nothing.
    Bicho b("COMANDO");
    auto u = Unidad(b);
    auto preso = NuevoTraje("[ .TIPOTRAJE TRAJEPRESO ]");
    // The zone is written straight into the costume's data; SetTraje copies it to the unit, and a
    // null costume puts the unit back to -1, no zone.
    preso->compor.GetDatos().Zona() = 3;
    u->SetTraje(&preso->objeto);
    EXPECT_EQ(u->zonaTraje, 3);
    u->SetTraje(nullptr);
    EXPECT_EQ(u->zonaTraje, -1);
    Bicho piedra("PIEDRA");
    u->PonTraje(&piedra);
    u->PonTraje(nullptr);
    EXPECT_EQ(u->trajeActual, nullptr);
    // Putting on the allied snow suit takes off the worn costume first.
    auto nieve = NuevoTraje("[ .TIPOTRAJE TRAJENIEVE ]");
    auto aliado = NuevoTraje("[ .TIPOTRAJE TRAJENIEVEALIADO ]");
    u->PonTraje(&nieve->objeto);
    u->PonTraje(&aliado->objeto);
    EXPECT_EQ(u->trajeActual, nullptr);
    EXPECT_FALSE(b.flagsEstado & 0x400000);
    // All three bits of 0x160 (0x100, 0x40 and 0x20) must be there, not just one of them.
    EXPECT_EQ(u->flagsUnidad & 0x160, 0x160u);
    u->QuitaBicho();
}

TEST_F(TrajeUsuarioTest, EspiaDeUniformeYSoldadoOcupadoConEl) {
    Bicho b("ESPIA");
    auto u = Unidad(b);
    auto t = NuevoTraje("[ .TIPOTRAJE UNIFORME .RANGO RANGO_CABO ]");
    u->PonTraje(&t->objeto);
    // The spy's uniform changes his side and gives him the rank of its description, here 2. It
    // marks him with 0x2000 instead of the 0x400000 that other characters get.
    EXPECT_EQ(b.bando, BANDO_ALEMAN);
    EXPECT_EQ(b.rango, 2);
    EXPECT_FALSE(b.flagsVisibilidad & 0x2);
    EXPECT_TRUE(b.flagsEstado & 0x2000);
    EXPECT_FALSE(b.flagsEstado & 0x400000);
    // Not aiming: the spy is not re-marked disguised, and no soldier is busy with him.
    u->UpdateTraje();
    EXPECT_EQ(u->trajeActual, &t->objeto);
    EXPECT_FALSE(b.flagsEstado & 0x400000);
    // The spy does not wear his uniform out.
    const int32_t desgaste = t->compor.GetDatos().Desgaste();
    u->UpdateDesgasteTraje();
    EXPECT_EQ(t->compor.GetDatos().Desgaste(), desgaste);

    ContadoresBicho contadores;
    b.contadores = &contadores;
    // One count in the B counter stands for a soldier busy with the spy, which is enough for the
    // next UpdateTraje to take the uniform off and start the blink.
    contadores.IncB();
    u->UpdateTraje();
    // The counters are local to the test, so the character lets go of them before they are
    // destroyed.
    b.contadores = nullptr;
    EXPECT_EQ(u->trajeActual, nullptr);
    EXPECT_EQ(b.bando, BANDO_ALIADO);
    EXPECT_EQ(b.rango, 0);
    EXPECT_TRUE(b.flagsVisibilidad & 0x2);
    EXPECT_FALSE(b.flagsEstado & 0x2000);
    EXPECT_TRUE(u->parpadeoActivo);
    EXPECT_EQ(u->parpadeoPasos, 6);
    EXPECT_EQ(u->parpadeoTicks, 4);
    u->QuitaBicho();
}

TEST_F(TrajeUsuarioTest, UniformeAlApuntar) {
    // The first pair is the situation, the second the result: whether the uniform stays on and
    // whether the disguise bit is set after one UpdateTraje. Only aiming while discovered costs
    // the uniform; aiming alone keeps it but leaves the disguise bit off.
    struct Caso {
        bool apunta, descubierto;
        bool sigue, disfrazado;
    };
    const Caso casos[] = {
        {false, false, true, true},
        {false, true, true, true},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.apunta << c.descubierto);
        Bicho b("COMANDO");
        auto u = Unidad(b);
        auto t = NuevoTraje("[ .TIPOTRAJE UNIFORME ]");
        u->PonTraje(&t->objeto);
        // The disguise bit lost elsewhere comes back while not aiming.
        b.flagsEstado &= ~0x400000u;
        // Aiming is read from the unit's interface state and being discovered from the character's
        // state bits, so each is set in its own place.
        if (c.apunta) u->estadoInterfaz.p.flagsSituacion |= 0x20000000;
        if (c.descubierto) b.flagsEstado |= 0x4;
        u->UpdateTraje();
        EXPECT_EQ(u->trajeActual != nullptr, c.sigue);
        EXPECT_EQ((b.flagsEstado & 0x400000) != 0, c.disfrazado);
        // The blink goes with losing the uniform, so it runs only in the last case.
        EXPECT_EQ(u->parpadeoActivo != 0, !c.sigue);
        u->QuitaBicho();
    }
    // The diving suit is never lost this way.
    Bicho b("COMANDO");
    auto u = Unidad(b);
    auto buzo = NuevoTraje("[ .TIPOTRAJE TRAJEBUZO ]");
    u->PonTraje(&buzo->objeto);
    ContadoresBicho contadores;
    b.contadores = &contadores;
    // Uses the A counter, where the spy's test uses B.
    contadores.IncA();
    u->UpdateTraje();
    b.contadores = nullptr;
    EXPECT_EQ(u->trajeActual, &buzo->objeto);
    u->QuitaBicho();
}

TEST_F(TrajeUsuarioTest, ParpadeoDeSeisPasosDeCuatroTicks) {
    Bicho b("COMANDO");
    auto u = Unidad(b);
    u->IniciaParpadeo();
    // 6 steps of 4 ticks make 24. The blink is checked before each update, so it is still active
    // going into tick 24 and ends within it.
    for (int tick = 1; tick <= 24; tick++) {
        EXPECT_TRUE(u->parpadeoActivo) << tick;
        u->UpdateParpadeo();
        // Steps left drop on every fourth tick: 5 after tick 4, 1 after tick 20. Tick 24 is left
        // to the checks after the loop.
        if (tick % 4 == 0 && tick < 24) {
            EXPECT_EQ(u->parpadeoPasos, 6 - tick / 4) << tick;
        }
    }
    EXPECT_FALSE(u->parpadeoActivo);
    EXPECT_EQ(u->parpadeoPasos, 0);
    u->UpdateParpadeo();
    EXPECT_FALSE(u->parpadeoActivo);
    u->QuitaBicho();
}

TEST_F(TrajeUsuarioTest, DesgasteDelUniformePuesto) {
    Bicho b("COMANDO");
    auto u = Unidad(b);
    auto t = NuevoTraje("[ .TIPOTRAJE UNIFORME .NUMUNIDADES 2 ]");
    DatosTraje& d = t->compor.GetDatos();
    // 2 units of 4 scraps each.
    ASSERT_EQ(d.Desgaste(), 8);
    u->PonTraje(&t->objeto);
    // No wear while invulnerable.
    GetEstadoPartida().invulnerableProtas = true;
    u->UpdateDesgasteTraje();
    EXPECT_EQ(d.Desgaste(), 8);
    GetEstadoPartida().invulnerableProtas = false;
    // Each call takes one scrap: 8 - 7 = 1. A unit partly worn still counts as one, so Unidades is
    // 1 and the uniform stays on.
    for (int i = 0; i < 7; i++) u->UpdateDesgasteTraje();
    EXPECT_EQ(d.Desgaste(), 1);
    EXPECT_EQ(d.Unidades(), 1);
    EXPECT_EQ(u->trajeActual, &t->objeto);
    // The last scrap goes, and the uniform comes off with its disguise bits.
    u->UpdateDesgasteTraje();
    EXPECT_EQ(u->trajeActual, nullptr);
    EXPECT_FALSE(b.flagsEstado & 0x400000);
    EXPECT_EQ(u->flagsUnidad & 0x4, 0u);
    u->QuitaBicho();
}

TEST_F(TrajeUsuarioTest, TextoDeLosBitsDeLaUnidad) {
    struct Caso {
        uint32_t flags;
        const char* texto;
    };
    // Bits 0x1, 0x8, 0x80 and 0x100 have no text: 0x160 gives only the lines for 0x20 and 0x40.
    // Names come out in rising bit order, each ended by a line break.
    const Caso casos[] = {
        {0, ""},
        {0x160, "FL_DE_BUZO\nFL_VESTIDORAVEVUR\n"},
        {0x7f, "FL_ENCARCELADO\nFL_DISFRAZADO\nFL_APUNTANDO_POR_VENTANA\nFL_DE_BUZO\nFL_VESTIDORAVEVUR\n"},
        {0x1 | 0x8 | 0x80, ""},
    };
    for (const Caso& c : casos) {
        // Starts with text in it, so an empty result proves that the call wrote the terminator.
        char texto[128] = "x";
        ComporUsuario::GetTextoEstado(c.flags, texto, sizeof texto);
        EXPECT_STREQ(texto, c.texto) << c.flags;
    }
    // Cut to the buffer, always terminated.
    char corto[8];
    // Eight bytes hold seven characters and the terminator, so the name stops at "FL_ENCA".
    ComporUsuario::GetTextoEstado(0x2, corto, sizeof corto);
    EXPECT_EQ(std::string(corto), "FL_ENCA");
    // A null buffer must be accepted even with a size that is not zero; returning without a crash
    // is the whole check.
    ComporUsuario::GetTextoEstado(0x2, nullptr, 10);
}
