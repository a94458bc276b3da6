// The key configuration data: entries from the interface buttons, the groups and the mapping, and
// the player's mapping file written from them.
#include "Menus/ConfiguracionTeclas.h"

#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/EscritorMapeado.h"
#include "ConstructorDatos/Ordenes.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Sonido/MapeadorInput.h"
#include "comun/FicherosTemporales.h"
#include "comun/Proceso.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test drives one ConfiguracionTeclas, conf_, over data files in a temporary directory. SetUp
// writes the demo set, a test may then overwrite or delete a file, and Carga turns the files into
// conf_.entradas. Graba goes the other way and writes OUTPUT/MAPEADOINPUT.MSB. Carga must come
// after the files it should see.
class ConfTeclas : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous global parser is kept so that TearDown can restore it; otherwise
        // g_ParserMsb would point into a destroyed fixture.
        anterior_ = g_ParserMsb;
        g_ParserMsb = &parser_;
        EscribeDatos();
    }
    // The demo's key data, written afresh.
    void EscribeDatos() {
        ASSERT_TRUE(EscribeMapeadoDemo(Dir().Ruta()) == 0);
        ASSERT_TRUE(Escribe("DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(InterfazDemo())));
        ASSERT_TRUE(Escribe("DATA/INTERFAZ/GRUPOSACCIONES.MSB", TextoGruposAcciones(GruposAccionesDemo())));
        std::vector<uint8_t> grl = GrlBotonesDemo();
        ASSERT_TRUE(EscribeFicheroDatos(Dir() / "DATA/INTERFAZ/BOTONES.GRL", grl.data(), grl.size()));
        // Any file here makes OUTPUT exist before Graba writes into it. No player mapping is
        // written, so a test that wants one adds it itself.
        ASSERT_TRUE(Escribe("OUTPUT/.keep", ""));
    }
    void TearDown() override { g_ParserMsb = anterior_; }
    const DirTemporal& Dir() const { return ficheros_.Dir(); }
    bool Escribe(const std::string& nombre, const std::string& texto) const {
        return EscribeFicheroDatos(Dir() / nombre, texto);
    }
    // Returns the first entry with that action, or null. The pointer goes into conf_.entradas, so
    // look it up again after each Carga.
    const EntradaConfTecla* Busca(const char* accion) const {
        for (const EntradaConfTecla& e : conf_.entradas)
            if (e.accion == accion) return &e;
        return nullptr;
    }
    EntradaConfTecla* Busca(const char* accion) {
        // The cast to const picks the other overload; without it this one would call itself for
        // ever. Casting the const away again is valid because conf_ is not const here.
        return const_cast<EntradaConfTecla*>(static_cast<const ConfTeclas*>(this)->Busca(accion));
    }

    FicherosTemporales ficheros_;
    ParserMsb parser_;
    ParserMsb* anterior_ = nullptr;
    ConfiguracionTeclas conf_;
};

TEST_F(ConfTeclas, EntradasDeLosTresFicheros) {
    ASSERT_EQ(conf_.Carga(false), 0);
    // The entries with an input action: the configurable buttons, not the panels' page elements.
    std::vector<const EntradaConfTecla*> conAccion;
    // The pointers stay good because entradas is not reloaded during the test.
    for (const EntradaConfTecla& e : conf_.entradas)
        if (!e.accion.empty()) conAccion.push_back(&e);
    // Six configurable buttons and the posture buttons, which share the crouch key (only the one
    // shown takes it), and the food can.
    ASSERT_EQ(conAccion.size(), 12u);
    // duenos is a bit mask: 510 sets bits 1 to 8, which takes in the knife's 256 (bit 8) and the
    // diving suits' 8 (bit 3), but not the eye's 1 (bit 0) or 512 (bit 9).
    const struct {
        const char* accion;
        uint8_t tecla;
        int32_t grupo;
        int32_t duenos;
        const char* elemento;
        const char* ayuda;
    } casos[] = {
        {"BOTON_CUCHILLO", 'K', 1, 256, "CUCHILLO", "HCUC"},
        {"BOTON_PISTOLA", 'G', 1, 510, "PISTOLA", "HPIS"},
        {"BOTON_PONER_TRAJE_BUZO", 'B', -1, 8, "PONER_TRAJE_BUZO", "HBUZ"},
        // A combination shows as no key.
        {"BOTON_QUITAR_TRAJE_BUZO", 0, -1, 8, "QUITAR_TRAJE_BUZO", "HBUZ"},
        {"OJO", 'O', 2, 1 | 512, "OJO", "HOJO"},
        {"MAPA", 'M', 2, 1, "MAPA", "HMAP"},
    };
    // The bound is the number of rows in casos and must grow with the table.
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(casos[i].accion);
        const EntradaConfTecla* buscada = nullptr;
        // Matching by action keeps the test free of the order of the entries.
        for (const EntradaConfTecla* c : conAccion)
            if (c->accion == casos[i].accion) buscada = c;
        ASSERT_NE(buscada, nullptr);
        const EntradaConfTecla& e = *buscada;
        EXPECT_EQ(e.accion, casos[i].accion);
        EXPECT_EQ(e.tecla, casos[i].tecla);
        EXPECT_EQ(e.grupo, casos[i].grupo);
        EXPECT_EQ(e.duenos, casos[i].duenos);
        EXPECT_EQ(e.elemento, GetIdElemento(casos[i].elemento));
        // The comparison above would also hold with 0 on both sides, so 0 is ruled out here.
        EXPECT_NE(e.elemento, 0);
        EXPECT_EQ(e.textoAyuda, EmpaquetaIdTexto(casos[i].ayuda));
        EXPECT_NE(e.imagen, nullptr);
    }
}

TEST_F(ConfTeclas, TeclaDelMapeoDelJugadorSalvoConDefecto) {
    // MAPA appears twice on purpose: the first entry is F5, which gives 0, and if the second one
    // counted the key would be 'M'.
    const char* jugador = "[ .MAPEADO_JVKEYS ( ( BOTON_CUCHILLO ( KEY_X ) ) ( BOTON_PISTOLA ( KEY_* ) )"
                          " ( OJO ( KEY_0 ) ) ( MAPA ( KEY_F5 ) ) ( MAPA ( KEY_M ) ) ) ]";
    ASSERT_TRUE(Escribe("OUTPUT/MAPEADOINPUT.MSB", jugador));
    ASSERT_EQ(conf_.Carga(false), 0);
    EXPECT_EQ(Busca("BOTON_CUCHILLO")->tecla, 'X');
    EXPECT_EQ(Busca("BOTON_PISTOLA")->tecla, 0); // "KEY_*"
    EXPECT_EQ(Busca("OJO")->tecla, '0');
    EXPECT_EQ(Busca("MAPA")->tecla, 0);                   // only the first entry of an action counts
    // The default here is 'B'. Once the player has a mapping, an action missing from it has no key
    // and does not fall back to the default.
    EXPECT_EQ(Busca("BOTON_PONER_TRAJE_BUZO")->tecla, 0); // no entry
    // The player's file is still on disk, but true makes Carga pass over it, so the knife goes
    // from 'X' back to 'K'.
    ASSERT_EQ(conf_.Carga(true), 0);
    EXPECT_EQ(Busca("BOTON_CUCHILLO")->tecla, 'K');
}

TEST_F(ConfTeclas, DuenosTodosReemplazaLoAnterior) {
    InterfazEscrita i = InterfazDemo();
    i.duenos[0][0].kestrovan = {"ALIADOS", "TODOS"};
    i.duenos[0][1].kestrovan = {"TODOS", "ALIADOS", "NADIE", "espia"};
    ASSERT_TRUE(Escribe("DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(i)));
    ASSERT_EQ(conf_.Carga(false), 0);
    EXPECT_EQ(conf_.entradas[0].duenos, 510);
    EXPECT_EQ(conf_.entradas[1].duenos, 510 | 512);
}

TEST_F(ConfTeclas, ElBotonRepetidoTomaLaUltimaImagenYSinBmpsNoHayMas) {
    InterfazEscrita i = InterfazDemo();
    i.botones.push_back({"BCUCHILLO", "BMAPA", "BOTONES.GRL"});
    // This is the map's entry. Without bitmaps the rest of it is not taken: the action stays, but
    // the image is null and the owners are 0 instead of the demo's 1.
    i.duenos[2][1].bmps.clear();
    i.duenos[2].push_back({"SIN", "", "", "", "", {}}); // an entry with nothing at all
    // Page elements also become entries, so the panels are emptied to make the count and the fixed
    // indexes below hold.
    for (auto& p : i.paneles) p.clear();                // the configurable buttons alone
    ASSERT_TRUE(Escribe("DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(i)));
    ASSERT_EQ(conf_.Carga(false), 0);
    // The knife, pistol, badge and decoy remote, the two diving suits, the eye, the map and SIN.
    ASSERT_EQ(conf_.entradas.size(), 9u);
    const EntradaConfTecla& cuchillo = conf_.entradas[0];
    ASSERT_NE(cuchillo.libreria, nullptr);
    EXPECT_EQ(cuchillo.imagen, cuchillo.libreria->GetBitmap("BMAPA"));
    const EntradaConfTecla& mapa = conf_.entradas[7];
    EXPECT_EQ(mapa.accion, "MAPA");
    EXPECT_EQ(mapa.imagen, nullptr);
    EXPECT_EQ(mapa.duenos, 0);
    EXPECT_TRUE(conf_.entradas[8].accion.empty());
}

TEST_F(ConfTeclas, SinUnaSeccionNoHayEntradas) {
    const struct {
        const char* fichero;
        const char* texto;
    } casos[] = {
        {"DATA/INTERFAZ/GRUPOSACCIONES.MSB", "[ .OTRA ( ) ]"},
        {"DATA/INTERFAZ/INTERFAZ.MSB", "[ .BOTONES ( ) ]"},
        {"DATA/INTERFAZ/MAPEADOINPUT.MSB", "[ .RANGOS_JOYSTICK ( 0 1 2 ) ]"},
        {"DATA/INTERFAZ/INTERFAZ.MSB", "esto no es texto estructurado ( ["},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Restores all the demo files, so that each case breaks just one of them and not also
        // those of the cases before it.
        EscribeDatos();
        ASSERT_TRUE(Escribe(c.fichero, c.texto));
        // With true the default mapping is the one read, which is what the third case spoils.
        EXPECT_EQ(conf_.Carga(true), 1);
        EXPECT_TRUE(conf_.entradas.empty());
    }
}

TEST_F(ConfTeclas, GrabaElFicheroDelJugadorQueElMapeadorLee) {
    ASSERT_EQ(conf_.Carga(true), 0);
    Busca("BOTON_PISTOLA")->tecla = '0';
    Busca("BOTON_CUCHILLO")->tecla = 0; // cleared: the action loses its binding
    // The default for this action is a combination. Graba keeps it as it was, so the file must
    // show SHIFT with B and no Q.
    Busca("BOTON_QUITAR_TRAJE_BUZO")->tecla = 'Q';
    Busca("OJO")->tecla = 'J';
    ASSERT_EQ(conf_.Graba(), 0);
    std::string t = LeeFichero(Dir() / "OUTPUT/MAPEADOINPUT.MSB");
    // rfind from position 0 can only match at the very start, so this checks how the file begins.
    EXPECT_EQ(t.rfind("[\n  .RANGOS_JOYSTICK ( 0 32767 65535 )\n  .MAPEADO_JVKEYS \n  (\n", 0), 0u);
    EXPECT_NE(t.find("    ( BOTON_PISTOLA ( KEY_0 ) )\n"), std::string::npos);
    EXPECT_EQ(t.find("BOTON_CUCHILLO"), std::string::npos);
    EXPECT_NE(t.find("    ( BOTON_QUITAR_TRAJE_BUZO ( KEY_SHIFT KEY_B ) )\n"), std::string::npos);
    EXPECT_EQ(t.find("KEY_Q"), std::string::npos);
    EXPECT_NE(t.find("    ( ZOOM_NORMAL ( KEY_HOME KEY_Z ) )\n"), std::string::npos);
    // The closing text is exactly six characters: line break, two spaces, bracket, line break,
    // bracket.
    EXPECT_EQ(t.substr(t.size() - 6), "\n  )\n]");

    // Reading the file back through the input mapper proves that the format is accepted. OJO comes
    // out as J, not the default O, so the player's file is the one in use.
    MapeadorInput m;
    ASSERT_EQ(m.Carga(), 0);
    // The key table names keys without their "KEY_" prefix.
    auto teclas = [&](const char* accion) {
        std::vector<std::string> v;
        for (const auto& b : m.GetBindings(FindAccionInput(accion))) {
            std::string s;
            for (int i = 0; i < b.numTeclas; ++i) s += (i ? "+" : "") + m.GetTecla(b.teclas[i]).nombre;
            v.push_back(s);
        }
        return v;
    };
    EXPECT_EQ(teclas("BOTON_PISTOLA"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(teclas("OJO"), (std::vector<std::string>{"J"}));
    EXPECT_TRUE(teclas("BOTON_CUCHILLO").empty());
    EXPECT_EQ(teclas("BOTON_QUITAR_TRAJE_BUZO"), (std::vector<std::string>{"SHIFT+B"}));
    EXPECT_EQ(teclas("MAPA"), (std::vector<std::string>{"M"}));
}

TEST_F(ConfTeclas, AccionSinEntradaPorDefectoVaAlFinal) {
    InterfazEscrita i = InterfazDemo();
    // The default mapping has no line for this action, so there is no place to keep and it is
    // added after the others.
    i.duenos[2].push_back({"NIEVE", "BOTON_PONER_TRAJENIEVE", "BMAPA", "MAPA", "HNIE", {"TODOS"}});
    ASSERT_TRUE(Escribe("DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(i)));
    ASSERT_EQ(conf_.Carga(true), 0);
    Busca("BOTON_PONER_TRAJENIEVE")->tecla = 'N';
    std::string t = conf_.TextoMapeado();
    EXPECT_NE(t.find("    ( BOTON_PONER_TRAJENIEVE ( KEY_N ) )\n\n  )\n]"), std::string::npos);
}

TEST_F(ConfTeclas, SinMapeoPorDefectoElFicheroDelJugadorSeQueda) {
    ASSERT_TRUE(Escribe("OUTPUT/MAPEADOINPUT.MSB", "[ .MAPEADO_JVKEYS ( ( OJO ( KEY_O ) ) ) ]"));
    ASSERT_EQ(conf_.Carga(false), 0);
    // The default mapping is removed after Carga because Graba needs it again. Graba must fail
    // before it touches the player's file, which the last check compares whole.
    ASSERT_EQ(std::remove((Dir() / "DATA/INTERFAZ/MAPEADOINPUT.MSB").c_str()), 0);
    EXPECT_EQ(conf_.Graba(), 1);
    EXPECT_EQ(LeeFichero(Dir() / "OUTPUT/MAPEADOINPUT.MSB"), "[ .MAPEADO_JVKEYS ( ( OJO ( KEY_O ) ) ) ]");
}

} // namespace
