// Tools and lures: the marks they leave on their entity, the blowtorch's text, the detector's reach,
// the syringe's doses, fish food portions, the bottle's flight and drugging, the whistle's dog and the saved blocks.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporHerramientas.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the tools and lures by the marks, texts and counters they leave on the entity that
// carries them. The fixture registers an object, a thrower and a dog in its own world, which is
// the global one while a test runs. Crea initialises a tool, attaches it to the object and sets
// the object's compor, so that events sent with NotifyEvento reach the tool. The save tests load a
// block into a fresh tool and compare a second save byte by byte.
class HerramientasMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The dog has to be registered, since the whistle finds it in the world by its token,
        // PERRO_1.
        RegistraBichos(mundo, {&objeto, &comando, &perro});
    }
    void TearDown() override {
        // Emptied while this world is still the global one.
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A template, so that each test can pass its tool by its concrete type. The default text has
    // no keys and leaves the tool with its default values.
    template <class C> void Crea(C& c, const char* texto = "[ ]") {
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&objeto), 0);
        objeto.compor = &c;
    }
    // Applies the queued list changes before it looks, so a call also moves the world on and is
    // not a mere query.
    bool EnLista(const Bicho& b, uint32_t lista) {
        mundo.AplicaColas();
        return (b.listasMundo & lista) != 0;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho objeto{"OBJETO"}, comando{"COMANDO"}, perro{"PERRO_1"};
};

using BorraHerramienta = DestruyeComporRegistrado;

} // namespace

// One entity goes through all nine rows, so a mark that a tool left behind would be noticed. Four
// of the tools share the category 0x40000 and are told apart by their type alone.
TEST_F(HerramientasMundo, CadaHerramientaMarcaSuBichoYLoDejaAlIrse) {
    const struct {
        const char* clase;
        uint32_t tipo;
        uint32_t categoria;
    } casos[] = {
        {"ComporSoplete", 34, 0x400},       {"ComporPrismaticos", 42, 0x4000}, {"ComporDetector", 38, 0x8000},
        {"ComporSilbato", 44, 0x20000},     {"ComporGanzua", 48, 0x40000},     {"ComporLlave", 83, 0x40000},
        {"ComporComidaPeces", 60, 0x40000}, {"ComporBotella", 17, 0x40},       {"ComporJeringuilla", 49, 0x40000}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clase);
        // Create hands over an object that the test must give back, so the pointer carries the
        // matching deleter.
        std::unique_ptr<Compor, BorraHerramienta> c(RegistroCompor::Create(k.clase));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(c->SetBicho(&objeto), 0);
        EXPECT_EQ(objeto.tipo, k.tipo);
        // Only the tool's own bits are compared here; after QuitaBicho the whole word has to be
        // zero.
        EXPECT_EQ(objeto.flagsC & k.categoria, k.categoria);
        // The bottle points at no item data; every other tool at its own record.
        EXPECT_EQ(objeto.datosTipo == nullptr, k.tipo == 17);
        // The tools answer nothing they are not meant to.
        c->Mensaje(MSG_USADO, 0);
        EXPECT_EQ(objeto.tipo, k.tipo);
        c->QuitaBicho();
        EXPECT_EQ(objeto.tipo, 0u);
        EXPECT_EQ(objeto.datosTipo, nullptr);
        EXPECT_EQ(objeto.flagsC, 0u);
    }
}

TEST_F(HerramientasMundo, ElSopleteMuestraSusUsosEnRojoPorDebajoDeDos) {
    ComporSoplete s;
    Crea(s);
    EXPECT_EQ(s.datos.palabras[0], 3);
    // The text is a tab, three digits and the number of uses. The digits are 999 from two uses up
    // and 900 below, so 2 gives 9992 and 1 gives 9001.
    const struct {
        int32_t usos;
        const char* texto;
    } casos[] = {{3, "\t9993"}, {2, "\t9992"}, {1, "\t9001"}, {0, "\t9000"}};
    for (const auto& k : casos) {
        s.datos.palabras[0] = k.usos;
        char texto[16] = {};
        ASSERT_TRUE(s.GetTextoInfo(texto, sizeof texto));
        EXPECT_STREQ(texto, k.texto);
    }
    // A buffer too small gives no text.
    char corto[4] = {};
    // The text needs 6 bytes, the tab, four digits and the terminator, and this buffer has 4.
    EXPECT_FALSE(s.GetTextoInfo(corto, sizeof corto));
}

TEST_F(HerramientasMundo, ElDetectorLlevaElCuadradoDelRadioGlobal) {
    ComporDetector d;
    {
        // The parameter exists only inside this block. The checks after it hold because the tool
        // has already squared and kept the value: 150 * 150 = 22500.
        ParametrosPrueba p;
        ASSERT_TRUE(p.Escribe("( RADIO_DETECTOR_MINAS FLOAT 150.0 )"));
        Crea(d);
    }
    EXPECT_FLOAT_EQ(d.GetRadio2(), 22500.0f);
    // The sweep reads the reach as the first data word's bits.
    ASSERT_NE(objeto.datosTipo, nullptr);
    // The word carries a float in an integer field, so it is read back by its bits; a numeric
    // conversion would give another value.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(objeto.datosTipo->palabras[0]), 22500.0f);
    // Without the parameter the reach is none, and the sweep takes its own default.
    ComporDetector sin;
    ASSERT_EQ(sin.Init(Nodo("[ ]")), 0);
    EXPECT_EQ(sin.GetRadio2(), 0.0f);
}

// The data word keeps what the text says until PostInit brings it between 1 and the limit of 5: 9
// becomes 5, 0 becomes 1, and a missing key counts as 3. The info text then shows the doses over
// the limit, as in 5/5.
TEST_F(HerramientasMundo, LaJeringuillaLeeSusDosisYLasCortaAlLimite) {
    ParametrosPrueba p;
    ASSERT_TRUE(p.Escribe("( MAXJERINGUILLAS INT 5 )"));
    const struct {
        const char* texto;
        int32_t leidas, activas;
        const char* info;
    } casos[] = {{"[ ]", 3, 3, "\t9993/5"},
                 {"[ .NUMDOSIS 3 ]", 3, 3, "\t9993/5"},
                 {"[ .NUMDOSIS 9 ]", 9, 5, "\t9995/5"},
                 {"[ .NUMDOSIS 0 ]", 0, 1, "\t9991/5"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporJeringuilla j;
        Crea(j, k.texto);
        ASSERT_EQ(objeto.datosTipo, &j.datos);
        EXPECT_EQ(objeto.datosTipo->palabras[0], k.leidas);
        j.PostInit();
        EXPECT_EQ(j.GetDosis(), k.activas);
        char info[16] = {};
        ASSERT_TRUE(j.GetTextoInfo(info, sizeof info));
        EXPECT_STREQ(info, k.info);
        char icono[16] = {};
        EXPECT_STREQ(j.GetNombreIcono(icono), "CJering");
        // The tool is local to the loop, so the entity lets go of it before it is destroyed.
        j.QuitaBicho();
        objeto.compor = nullptr;
    }
}

// Each row spends three portions: 5 goes down to 2, while 2 reaches 0 and stays there. Zero, a
// negative number and a missing key all mean unlimited, a value that must not be counted down.
TEST_F(HerramientasMundo, LaComidaDePecesGastaRacionesSalvoSiEsIlimitada) {
    const struct {
        const char* texto;
        int32_t inicial;
        int32_t trasTres;
    } casos[] = {{"[ .NUM_USOS 2 ]", 2, 0},
                 {"[ .NUM_USOS 5 ]", 5, 2},
                 {"[ .NUM_USOS 0 ]", ComporComidaPeces::kIlimitada, ComporComidaPeces::kIlimitada},
                 {"[ .NUM_USOS -4 ]", ComporComidaPeces::kIlimitada, ComporComidaPeces::kIlimitada},
                 {"[ ]", ComporComidaPeces::kIlimitada, ComporComidaPeces::kIlimitada}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporComidaPeces c;
        Crea(c, k.texto);
        EXPECT_EQ(objeto.datosTipo->palabras[0], k.inicial);
        for (int i = 0; i < 3; i++) objeto.NotifyEvento(ComporComidaPeces::kMsgRacion, 0);
        EXPECT_EQ(objeto.datosTipo->palabras[0], k.trasTres);
        c.QuitaBicho();
        objeto.compor = nullptr;
    }
}

// The expected ticks are the distance over 30 units, cut to a whole number and at least 1: 107.7 /
// 30 = 3.59 gives 3, 1000 / 30 = 33.3 gives 33, and 0 is raised to 1.
TEST_F(HerramientasMundo, LaBotellaLanzadaApareceDondeCaeTrasSuVuelo) {
    ComporBotella b;
    Crea(b);
    // The bottle is put in both lists first, so that its leaving them at the throw can be seen.
    mundo.AddBichoAListas(&objeto, LISTA_SELE | LISTA_VISI);
    EXPECT_EQ(b.idAyuda, uint32_t(IdCuatroLetras("TBOT")));
    EXPECT_EQ(b.idAyudaNarcotizada, uint32_t(IdCuatroLetras("TBOT")));
    EXPECT_NE(objeto.flagsA & ComporBotella::kBitLanzable, 0u);
    EXPECT_NE(objeto.flagsPercepcion2 & ComporBotella::kBitSenuelo, 0u);
    const struct {
        float destino[3];
        int32_t ticks;
    } casos[] = {
        {{0, 0, 0}, 1},     // at the thrower's feet: visible on the next tick
        {{90, 0, 0}, 3},    // 90 units: three ticks
        {{0, 100, 40}, 3},  // the height counts: 107.7 units
        {{600, 800, 0}, 33} // 1000 units, truncated
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ticks);
        // The row before ended with the bottle shown, so it is hidden again for visibleDeseado to
        // prove something.
        objeto.SetVisible(false);
        RegistroLanzamiento r;
        r.lanzador = &comando;
        std::memcpy(r.pos, k.destino, sizeof r.pos);
        objeto.NotifyEvento(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(b.cuentaVuelo, k.ticks);
        EXPECT_FALSE(EnLista(objeto, LISTA_SELE));
        EXPECT_FALSE(EnLista(objeto, LISTA_VISI));
        // Runs all the ticks but the last, and the bottle must still be out of the lists. For a
        // flight of 1 tick the loop does nothing.
        for (int32_t t = 1; t < k.ticks; t++) b.Update();
        EXPECT_FALSE(EnLista(objeto, LISTA_SELE));
        b.Update();
        EXPECT_TRUE(EnLista(objeto, LISTA_SELE));
        EXPECT_TRUE(EnLista(objeto, LISTA_VISI));
        EXPECT_TRUE(objeto.visibleDeseado);
    }
    // A landed bottle does nothing more on its ticks.
    b.Update();
    EXPECT_EQ(b.cuentaVuelo, 0);
}

TEST_F(HerramientasMundo, LaBotellaNarcotizadaCambiaDeTipoEIconoConElMismoTexto) {
    ComporBotella b;
    Crea(b);
    char icono[32] = {};
    EXPECT_STREQ(b.GetNombreIcono(icono), "CBotella");
    // Drugging changes the entity's type and the icon, while the help identifier stays TBOT.
    objeto.NotifyEvento(MSG_DROGADO, 0);
    EXPECT_EQ(objeto.tipo, ComporBotella::kTipoNarcotizada);
    EXPECT_EQ(objeto.datosTipo, nullptr);
    EXPECT_TRUE(b.IsNarcotizada());
    EXPECT_STREQ(b.GetNombreIcono(icono), "CBotellaNarcotizada");
    EXPECT_EQ(b.idAyudaNarcotizada, uint32_t(IdCuatroLetras("TBOT")));
    // Saved and loaded, the drugged type is the entity's own: the block does not set it back.
    b.cuentaVuelo = 4;
    const auto bytes = GrabaBloque(b);
    ComporBotella b2;
    auto r = Lector(bytes);
    ASSERT_EQ(b2.Serializa(0, r.get()), 0);
    EXPECT_EQ(objeto.tipo, ComporBotella::kTipoNarcotizada);
    EXPECT_EQ(b2.cuentaVuelo, 4);
    EXPECT_EQ(b2.idAyuda, uint32_t(IdCuatroLetras("TBOT")));
    EXPECT_EQ(GrabaBloque(b2), bytes);
}

// The whistle keeps the dog's token from its text and looks the dog up by it, in PostInit and
// again in PostCargaPartida.
TEST_F(HerramientasMundo, ElSilbatoEncuentraASuPerroTrasCargar) {
    ComporSilbato s;
    Crea(s, "[ .PERRO PERRO_1 ]");
    EXPECT_STREQ(s.datosSilbato.tokenPerro, "PERRO_1");
    // Found at the start too: the straight game saves the same dog as a loaded one.
    EXPECT_EQ(s.datosSilbato.perro, nullptr);
    s.PostInit();
    EXPECT_EQ(s.datosSilbato.perro, &perro);
    // Cleared by hand, so that the next call has to find the dog anew.
    s.datosSilbato.perro = nullptr;
    s.PostCargaPartida();
    EXPECT_EQ(s.datosSilbato.perro, &perro);
    const auto bytes = GrabaBloque(s);
    ComporSilbato s2;
    auto r = Lector(bytes);
    ASSERT_EQ(s2.Serializa(0, r.get()), 0);
    EXPECT_STREQ(s2.datosSilbato.tokenPerro, "PERRO_1");
    // Loading has turned the entity from the record of s to that of s2.
    EXPECT_EQ(objeto.datosTipo, &s2.datosSilbato);
    EXPECT_EQ(GrabaBloque(s2), bytes);
    // A dog no longer in the world is not found; no token finds nothing.
    QuitaBicho(mundo, &perro);
    s2.PostCargaPartida();
    EXPECT_EQ(s2.datosSilbato.perro, nullptr);
    ComporSilbato sin;
    ASSERT_EQ(sin.Init(Nodo("[ ]")), 0);
    sin.PostCargaPartida();
    EXPECT_EQ(sin.datosSilbato.perro, nullptr);
    // Goes back to the record of s, which was declared first and so outlives s2.
    objeto.datosTipo = &s.datosSilbato;
}

// Each of the five tools gets an entity of its own, because an entity has one type and one data
// pointer.
TEST_F(HerramientasMundo, BloquesGuardadosDeLasHerramientas) {
    auto p = std::make_unique<ParametrosPrueba>();
    ASSERT_TRUE(p->Escribe("( RADIO_DETECTOR_MINAS FLOAT 40.0 )"));
    ComporSoplete s;
    ComporDetector d;
    ComporComidaPeces c;
    ComporLlave l;
    ComporJeringuilla j;
    Bicho o1{"O1"}, o2{"O2"}, o3{"O3"}, o4{"O4"};
    Bicho* otros[4] = {&o1, &o2, &o3, &o4};
    RegistraBichos(mundo, {&o1, &o2, &o3, &o4});
    Crea(s);
    ASSERT_EQ(d.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(d.SetBicho(otros[0]), 0);
    ASSERT_EQ(c.Init(Nodo("[ .NUM_USOS 4 ]")), 0);
    ASSERT_EQ(c.SetBicho(otros[1]), 0);
    ASSERT_EQ(l.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(l.SetBicho(otros[2]), 0);
    ASSERT_EQ(j.Init(Nodo("[ .NUMDOSIS 2 ]")), 0);
    ASSERT_EQ(j.SetBicho(otros[3]), 0);
    // The parameters are gone before anything is saved or loaded, so the 40 * 40 = 1600 of the
    // loaded detector can only come from its block.
    p.reset();
    s.datos.palabras[0] = 1;
    s.datos.palabras[1] = 1;
    // Spends one portion of the 4, hence the 3 expected after the load.
    c.Mensaje(ComporComidaPeces::kMsgRacion, 0);

    const auto bs = GrabaBloque(s), bd = GrabaBloque(d), bc = GrabaBloque(c), bl = GrabaBloque(l);
    // The syringe's block is the frame's and its doses (4 bytes): the key's is the frame's alone.
    const auto bj = GrabaBloque(j);
    ASSERT_EQ(bj.size(), bl.size() + 4);
    // The 2 doses as a 4-byte integer, lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(bj.end() - 4, bj.end()), (std::vector<uint8_t>{2, 0, 0, 0}));
    ComporSoplete s2;
    ComporDetector d2;
    ComporComidaPeces c2;
    ComporLlave l2;
    auto rs = Lector(bs), rd = Lector(bd), rc = Lector(bc), rl = Lector(bl);
    ASSERT_EQ(s2.Serializa(0, rs.get()), 0);
    ASSERT_EQ(d2.Serializa(0, rd.get()), 0);
    ASSERT_EQ(c2.Serializa(0, rc.get()), 0);
    ASSERT_EQ(l2.Serializa(0, rl.get()), 0);
    EXPECT_EQ(s2.datos.palabras[0], 1);
    EXPECT_EQ(s2.datos.palabras[1], 1);
    EXPECT_FLOAT_EQ(d2.GetRadio2(), 1600.0f);
    EXPECT_EQ(c2.datos.palabras[0], 3);
    // Each load types its entity again.
    EXPECT_EQ(objeto.datosTipo, &s2.datos);
    EXPECT_EQ(otros[0]->datosTipo, &d2.datos);
    EXPECT_EQ(otros[1]->datosTipo, &c2.datos);
    EXPECT_EQ(otros[2]->tipo, ComporLlave::kTipo);
    EXPECT_EQ(GrabaBloque(s2), bs);
    EXPECT_EQ(GrabaBloque(d2), bd);
    EXPECT_EQ(GrabaBloque(c2), bc);
    EXPECT_EQ(GrabaBloque(l2), bl);
    ComporJeringuilla j2;
    auto rj = Lector(bj);
    ASSERT_EQ(j2.Serializa(0, rj.get()), 0);
    EXPECT_EQ(otros[3]->tipo, ComporJeringuilla::kTipo);
    EXPECT_EQ(otros[3]->datosTipo, &j2.datos);
    EXPECT_EQ(j2.GetDosis(), 2);
    EXPECT_EQ(GrabaBloque(j2), bj);
    // A cut block fails and leaves the tool inactive.
    ComporSoplete s3;
    // Drops the last byte only, so a reader that checked just the start of the block would be
    // caught.
    auto corto = Lector(std::vector<uint8_t>(bs.begin(), bs.end() - 1));
    EXPECT_EQ(s3.Serializa(0, corto.get()), 1);
    EXPECT_FALSE(s3.IsActivo());
    // A bottle block with a negative flight fails.
    ComporBotella b;
    ASSERT_EQ(b.Init(Nodo("[ ]")), 0);
    // Set directly, without a throw. Saving writes the count as it is, and it is the load that
    // refuses it.
    b.cuentaVuelo = -5;
    const auto bb = GrabaBloque(b);
    ComporBotella b2;
    auto rb = Lector(bb);
    EXPECT_EQ(b2.Serializa(0, rb.get()), 1);
    EXPECT_FALSE(b2.IsActivo());
    // o1 to o4 die with this body, before TearDown would empty the world.
    VaciaBichos(mundo);
}
