// The objectives page and the objective notebook of the manual window, over a mission that the
// test describes through the window's services.
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEFuente.h"
#include "comun/FicherosTemporales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A font whose printable characters all share glyph 0, so text layout depends on how many
// characters a text has and not on which ones, and the tests need no font file.
class FuenteFija : public GEFuenteFNM {
public:
    FuenteFija() {
        cargada = true;
        espaciado = 0;
        glifos.push_back({5, 10, 8, 0});
        std::memset(mapa, 255, sizeof mapa);
        // Codes 32 to 126 are 95 characters, the value given to numCaracteres below; the rest of
        // the map keeps the 255 fill.
        for (int c = 32; c < 127; ++c) mapa[c] = 0;
        numCaracteres = 95;
    }
};

struct Info {
    int32_t grupo;
    bool visible, conseguido;
};

// Stands in for the game behind the window. Questions are answered from the public fields, which a
// test fills before Open, and the viewer calls are only recorded so that their number and order
// can be checked.
class MisionPrueba : public ServiciosManual {
public:
    bool HayVisores() const override { return true; }
    void GuardaVisores() override { ++guardados; }
    void RestauraVisores() override { ++restaurados; }
    void SetLayoutVisores(int32_t l) override { layouts.push_back(l); }
    void AbreVisor(int32_t visor, const PeticionVisor& p) override { abiertos.push_back({visor, p.camara}); }
    bool HayPartida() const override { return true; }
    const char* GetDirectorioMision() const override { return "PUERTO"; }
    const char* GetNombreMision() const override { return nombre.c_str(); }
    const char* GetFicheroLibreta() const override { return "LIBRETA.TXT"; }
    // An unknown name returns false and leaves the three outputs untouched.
    bool GetInfoJugador(const char* n, int32_t& g, bool& v, bool& c) const override {
        auto it = info.find(n);
        if (it == info.end()) return false;
        g = it->second.grupo;
        v = it->second.visible;
        c = it->second.conseguido;
        return true;
    }
    // The pointer belongs to the string stored in textos, so it holds only while that entry is
    // neither changed nor erased.
    const char* GetTextoMision(const char* id) const override {
        auto it = textos.find(id);
        return it == textos.end() ? nullptr : it->second.c_str();
    }
    // A negative liberados makes the variable not exist, which is a different case from a variable
    // that holds 0.
    bool GetVariableMision(const char* n, int32_t& v) const override {
        if (std::strcmp(n, "PRIS_LIBERADOS") != 0 || liberados < 0) return false;
        v = liberados;
        return true;
    }
    int32_t CuentaPersonajesFlag(uint32_t flag) const override { return flag == 0x400 ? 5 : 0; }
    // Only EXTERIOR exists. SOTANO, named by the notebook's third entry, gets -1.
    int32_t FindEscenario(const char* n) const override { return std::strcmp(n, "EXTERIOR") == 0 ? 0 : -1; }
    int32_t GetNumDirecciones(int32_t e) const override { return e == 0 ? 4 : 0; }
    bool GetDireccion(int32_t, int32_t i, uint32_t& giro, uint32_t& incl, float& ox, float& oy,
                      int32_t& tipo) const override {
        if (i < 0 || i > 3) return false;
        // The four directions split the 32-bit range into quarters: index 1 gives 0x40000000, a
        // turn of 90 degrees. The cast comes before the shift because 3 << 30 does not fit in a
        // signed 32-bit integer.
        giro = uint32_t(i) << 30;
        incl = 0;
        ox = oy = 0;
        tipo = i;
        return true;
    }

    std::string nombre = "PUERTO";
    std::map<std::string, Info> info;
    std::map<std::string, std::string> textos;
    int32_t liberados = -1;
    int guardados = 0, restaurados = 0;
    std::vector<int32_t> layouts;
    std::vector<std::pair<int32_t, int32_t>> abiertos;
};

// Each .NOMBRE must match a key of info and each .FLITXT a key of textos, both filled in SetUp.
// The entries differ in what a click opens: HECHO has one viewer, DOS two, and EXPLICADO names a
// text page that Inicia loads.
const char* const kLibreta = R"([
  .NOMBRE_MISION PUERTO
  .LIBRETA ( [ .FACTOR 0.5 .OFFSETX 10 .OFFSETY 20 ] )
  .BRIEFING (
    [ .NOMBRE LARGO .FLITXT OB00 ]
    [ .NOMBRE HECHO .FLITXT OB01 .POSMAPA ( 100 0 50 )
      .INFOVISORPRINCIPAL [ .ESCENARIO EXTERIOR .POS ( 1 2 3 ) .CAMARA 1 ] ]
    [ .NOMBRE DOS .FLITXT OB02 .INFOVISORPRINCIPAL [ .ESCENARIO EXTERIOR ] .INFOVISORSECUNDARIO [ .ESCENARIO SOTANO ] ]
    [ .NOMBRE EXPLICADO .FLITXT OB03 .TEXTO_EXPLICATIVO EXPLICA ]
    [ .NOMBRE OCULTO .FLITXT OB04 ]
    [ .NOMBRE REPARTE_UNIFORMES .FLITXT OB05 ]
  )
])";

} // namespace

class LibretaManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to agree with what GetDirectorioMision and GetFicheroLibreta answer. It
        // does not depend on nombre, so a test can change the mission's name and still read this
        // notebook.
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/MISIONES/PUERTO/LIBRETA.TXT", kLibreta));
        ASSERT_EQ(parser.Init(), 0);
        parserAnterior = g_ParserMsb;
        g_ParserMsb = &parser;
        // The first number is the group, then visible, then accomplished. All three groups are
        // present, and the only hidden entry shares group 1 with visible ones.
        m.info = {{"LARGO", {1, true, false}},   {"HECHO", {1, true, true}},
                  {"DOS", {2, true, false}},     {"EXPLICADO", {0, true, false}},
                  {"OCULTO", {1, false, false}}, {"REPARTE_UNIFORMES", {1, true, false}}};
        std::string largo;
        // 160 times five characters makes a text of 800, long enough to spill from the objectives
        // page onto an extension page.
        for (int i = 0; i < 160; ++i) largo += "long ";
        m.textos = {{"OB00", largo},       {"OB01", "done"},   {"OB02", "second"},
                    {"OB03", "explained"}, {"OB04", "hidden"}, {"OB05", "uniforms"}};
        v.fuente = &fuente;
        v.servicios = &m;
    }
    void TearDown() override {
        v.Libera();
        // The global pointer is put back before the parser is freed, so it never points at a
        // parser that has been released.
        g_ParserMsb = parserAnterior;
        parser.Free();
    }
    // The explanatory page is read before Open. The function returns void because the ASSERT
    // macros need it; a failed one leaves only this helper, and the test body goes on.
    void Inicia() {
        ASSERT_EQ(v.Init(), 0);
        const char* texto = "EXPLICA\nTEXTFMT ---- 0 0\n\"why\"\nENDTEXTFMT\nENDTOKEN\n";
        v.LeeTextos(texto, std::strlen(texto));
        v.Open();
    }
    // The entry whose text starts so, on any page.
    std::pair<int32_t, size_t> Busca(const std::string& inicio) {
        for (int32_t p = 0; p < v.GetNumPaginas(); ++p)
            for (size_t i = 0; i < v.GetPagina(p)->elementos.size(); ++i) {
                auto* t = dynamic_cast<ElementoTexto*>(v.GetPagina(p)->elementos[i].get());
                // rfind with position 0 can match only at the start, so this is a prefix test.
                // Graphic elements give a null t and are skipped.
                if (t && t->texto.rfind(inicio, 0) == 0) return {p, i};
            }
        return {-1, 0};
    }
    // Clicks an entry through the normal input path. Its page is made current first, and the point
    // is taken from the entry's first laid-out line, 30 to the right and 5 less in y. The
    // static_cast holds because Busca returns the index of a text element.
    void Pulsa(const std::string& inicio) {
        auto [p, i] = Busca(inicio);
        ASSERT_GE(p, 0);
        v.SetPagina(p);
        auto& t = static_cast<ElementoTexto&>(*v.GetPagina(p)->elementos[i]);
        const LineaManual& l = v.GetLinea(t.lineaInicio);
        EventoInput e;
        e.tipo = EVT_IZQ_ABAJO;
        e.a = l.x + 30;
        e.b = l.y - 5;
        v.OnInput(e);
    }
    void Tecla(int32_t k, uint32_t mods = 0) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = k;
        e.modificadores = mods;
        v.OnInput(e);
    }

    FicherosTemporales ficheros;
    ParserMsb parser;
    ParserMsb* parserAnterior = nullptr;
    FuenteFija fuente;
    MisionPrueba m;
    // Declared last and so destroyed first, while the font and the services it points to still
    // exist.
    VentanaManual v;
};

TEST_F(LibretaManualTest, GruposYMarcaQueSigueASuObjetivo) {
    Inicia();
    int32_t obj = -1;
    for (int32_t i = 0; i < v.GetNumPaginas(); ++i)
        if (v.GetPagina(i)->nombre == "OBJETIVOS") obj = i;
    ASSERT_GE(obj, 0);
    EXPECT_EQ(v.GetIndiceActual(), obj);
    ASSERT_EQ(v.GetPagina(obj + 1)->nombre, "EXTENSION");
    // The long entry is split; the accomplished entry after it moves with its mark.
    auto [p, i] = Busca("done");
    EXPECT_EQ(p, obj + 1);
    // Guards the i - 1 below: the index is unsigned and would wrap round at 0.
    ASSERT_GE(i, 1u);
    auto* ok = dynamic_cast<ElementoGrafico*>(v.GetPagina(p)->elementos[i - 1].get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->nombre, "Ok");
    EXPECT_TRUE(ok->anclado);
    // Hidden entries are left out; the groups come in the order 1, 2, 0.
    EXPECT_EQ(Busca("hidden").first, -1);
    // The pairs compare by page and then by element index, which is the reading order.
    EXPECT_LT(Busca("uniforms"), Busca("second"));
    EXPECT_LT(Busca("second"), Busca("explained"));
    // Close removes the objectives pages, the next Open builds them again.
    int32_t n = v.GetNumPaginas();
    v.Close();
    // Equality with obj shows that the objectives pages sit at the end of the list: removing them
    // leaves just the pages before them.
    EXPECT_EQ(v.GetNumPaginas(), obj);
    v.Open();
    EXPECT_EQ(v.GetNumPaginas(), n);
}

TEST_F(LibretaManualTest, UniformesPorRepartir) {
    struct Caso {
        const char* mision;
        int32_t liberados;
        const char* texto;
    };
    // Five characters carry the flag. In CZ the number is 5 less those freed: 2 freed leaves 3, 5
    // freed leaves none and drops the brackets, and a missing variable counts as 0 freed. Another
    // mission keeps the plain text.
    const Caso casos[] = {
        {"CZ", 2, "uniforms (3)"},
        {"CZ", 5, "uniforms"},
        {"CZ", -1, "uniforms (5)"},
        {"PUERTO", 0, "uniforms"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mision + std::to_string(c.liberados));
        // Name and count are set before Inicia because the entry's text is composed when the pages
        // are built.
        m.nombre = c.mision;
        m.liberados = c.liberados;
        Inicia();
        auto [p, i] = Busca("uniforms");
        ASSERT_GE(p, 0);
        EXPECT_EQ(static_cast<ElementoTexto&>(*v.GetPagina(p)->elementos[i]).texto, c.texto);
        v.Close();
    }
}

TEST_F(LibretaManualTest, LibretaCambiaYDevuelveLosVisores) {
    Inicia();
    EXPECT_EQ(m.guardados, 1);
    Pulsa("done");
    ASSERT_NE(v.GetPaginaActual(), nullptr);
    EXPECT_EQ(v.GetPaginaActual()->nombre, "LIBRETAMANUAL");
    EXPECT_TRUE(v.IsVisoresCambiados());
    EXPECT_EQ(m.layouts, std::vector<int32_t>{0});
    ASSERT_EQ(m.abiertos.size(), 1u);
    EXPECT_EQ(m.abiertos[0], std::make_pair(0, 1));
    // Map and pointer for direction 1.
    PaginaManual& libreta = *v.GetPaginaActual();
    ASSERT_EQ(libreta.elementos.size(), 2u);
    EXPECT_EQ(static_cast<ElementoGrafico&>(*libreta.elementos[0]).nombre, "Manual_Libreta_090");
    EXPECT_EQ(static_cast<ElementoGrafico&>(*libreta.elementos[0]).fichero, "Manual_libreta_090_PUERTO.GRL");
    EXPECT_EQ(static_cast<ElementoGrafico&>(*libreta.elementos[1]).nombre, "APUNTADOR");
    EXPECT_EQ(libreta.direccionMapa, 1);

    // Four quarter turns come back to direction 1, and each one opens the viewer again: 1 + 4 = 5
    // requests.
    for (int i = 0; i < 4; ++i) Tecla(37, MOD_ALT);
    EXPECT_EQ(libreta.direccionMapa, 1);
    EXPECT_EQ(libreta.rotacionMapa, 90);
    EXPECT_EQ(m.abiertos.size(), 5u);
    Tecla(39, MOD_ALT);
    EXPECT_EQ(libreta.direccionMapa, 0);

    // Leaving the notebook restores the viewers, so the later Close must not do it a second time
    // and the count stays at 1.
    Tecla(27);
    EXPECT_EQ(v.GetPaginaActual()->nombre, "OBJETIVOS");
    EXPECT_EQ(m.restaurados, 1);
    EXPECT_FALSE(v.IsVisoresCambiados());
    v.Close();
    EXPECT_EQ(m.restaurados, 1);
}

TEST_F(LibretaManualTest, DosVisoresYPaginaExplicativa) {
    Inicia();
    Pulsa("second");
    EXPECT_EQ(m.layouts, std::vector<int32_t>{5});
    // Both viewers are requested, 2 before 1, although SOTANO is not a known scenario.
    ASSERT_EQ(m.abiertos.size(), 2u);
    EXPECT_EQ(m.abiertos[0].first, 2);
    EXPECT_EQ(m.abiertos[1].first, 1);
    Tecla(27);
    EXPECT_EQ(m.restaurados, 1);
    Pulsa("explained");
    ASSERT_NE(v.GetPaginaActual(), nullptr);
    EXPECT_EQ(v.GetPaginaActual()->nombre, "EXPLICA");
    // The viewers were put back already: closing leaves them.
    v.Close();
    EXPECT_EQ(m.restaurados, 1);
}
