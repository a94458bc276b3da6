// What the menu screens show as drawn with the demo's libraries and fonts: the first row of every
// list screen, the selected row apart from the others, and the in-game menu's buttons at rest.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenuJuego.h"
#include "ConstructorDatos/GrlMenusCampana.h"
#include "ConstructorDatos/GrlMenusRed.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaCampana.h"
#include "Menus/PantallaCargarPartida.h"
#include "Menus/PantallaConexion.h"
#include "Menus/PantallaGrabarPartida.h"
#include "Menus/PantallaInGame.h"
#include "Menus/PantallaJugadores.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/ParserMsb.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 640 x 480 picture of what a state draws.
class CuadroFilas {
public:
    // Draws the state once into a memory surface and keeps a copy of its pixels, so later changes
    // to the state leave the picture alone. The masks give 16-bit colour with 5 bits of red, 6 of
    // green and 5 of blue. A failure to create or lock the surface returns early with px_ empty,
    // which Vacio() reports.
    explicit CuadroFilas(EstadoAplicacion& estado) {
        if (s_.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F) != 0) return;
        GEAreaDibujo area;
        area.Init(&s_);
        estado.Draw(area);
        GEDatosSuperficie* d = nullptr;
        if (s_.Lock(d) != 0 || !d) return;
        px_.resize(640 * 480);
        // Copied row by row because the surface's pitch may be wider than the 1280 bytes of 640
        // pixels. The copy is packed, so pixel (x, y) lies at y * 640 + x.
        for (int y = 0; y < 480; y++) std::memcpy(&px_[size_t(y) * 640], d->pixels + y * d->pitch, 640 * 2);
        s_.Unlock(d);
    }
    // An empty picture reads as 0 everywhere. Otherwise the caller keeps x in 0..639 and y in
    // 0..479, as x = 640 would give the first pixel of the next row.
    uint16_t Px(int32_t x, int32_t y) const { return px_.empty() ? 0 : px_[size_t(y) * 640 + size_t(x)]; }
    bool Vacio() const { return px_.empty(); }

private:
    GESuperficieMemoria s_;
    std::vector<uint16_t> px_;
};

// Pixels of a rectangle where two pictures differ.
int32_t DiferenciasFilas(const CuadroFilas& a, const CuadroFilas& b, const GERectangulo& r) {
    // The rectangle is clipped to the picture, so one that hangs over an edge counts just its
    // visible part.
    int32_t n = 0;
    for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.alto, 480); y++)
        for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.ancho, 640); x++) n += a.Px(x, y) != b.Px(x, y);
    return n;
}

// The pixels of a rectangle that are not its most common colour (the ink on a plain box).
std::vector<bool> TintaFilas(const CuadroFilas& c, const GERectangulo& r) {
    // The background is found by counting, so no colour has to be known beforehand. The rectangle
    // is not clipped here and must lie inside the picture.
    std::map<uint16_t, int32_t> cuenta;
    for (int32_t y = r.y; y < r.y + r.alto; y++)
        for (int32_t x = r.x; x < r.x + r.ancho; x++) cuenta[c.Px(x, y)]++;
    uint16_t fondo = 0;
    int32_t maximo = -1;
    // The map runs from the lowest colour value up and the comparison is strict, so on a tie the
    // lowest value becomes the background.
    for (const auto& [color, n] : cuenta)
        if (n > maximo) {
            maximo = n;
            fondo = color;
        }
    // One flag per pixel, row after row: pixel (x, y) is at (y - r.y) * r.ancho + (x - r.x). Two
    // results can be compared index by index if their rectangles have the same size.
    std::vector<bool> tinta;
    for (int32_t y = r.y; y < r.y + r.alto; y++)
        for (int32_t x = r.x; x < r.x + r.ancho; x++) tinta.push_back(c.Px(x, y) != fondo);
    return tinta;
}

// Adds to the menus' data what drawing needs: fonts, picture libraries, a parser, a network
// session and the two menu states that own the screens.
class FilasMenusTest : public EntornoMenus {
protected:
    // The order matters: the base creates the globals first, the fonts are written before they are
    // loaded, and the libraries, campaign and profiles are in place before the two states are
    // initialised. A failed ASSERT here keeps the test body from running, while TearDown still
    // runs.
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"DEFA", "NUSE", "CONF", "MPLA", "MMIS", "MING", "MSGA", "MSDA", "UNUS",
                                             "MT01", "MT03", "PREV", "NODI"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        const std::pair<const char*, std::vector<uint8_t>> grls[] = {
            {"PLAYERS.GRL", GrlJugadoresDemo()},      {"MISSIONS.GRL", GrlMisionesDemo()},
            {"LOADSAVE.GRL", GrlCargarPartidaDemo()}, {"save_game.GRL", GrlGrabarPartidaDemo()},
            {"INGAME.GRL", GrlMenuJuegoDemo()},       {"CONECION.GRL", GrlConexionDemo()}};
        for (const auto& [nombre, datos] : grls)
            ASSERT_TRUE(EscribeFicheroDatos(dir_ / (std::string("DATA/MENUS/") + nombre), datos.data(), datos.size()));
        // Two missions, so that the campaign list has a second row to move the selection to.
        Campana("(\n  [ .MIS PUERTO .HTIT MT01 .TIPO_MISION PRINCIPAL ]\n"
                "  [ .MIS PUENTE .HTIT MT03 .TIPO_MISION PRINCIPAL ]\n)\n");
        ASSERT_EQ(g_Perfiles->Load(), 0);
        // The folder comes first and the mission name second. They are equal here because the
        // entry has no DIR.
        g_SesionJuego->SetMision("PUERTO", "PUERTO");
        // The previous pointer is kept because sesion_ is a member and dies with the fixture, so
        // the global must not go on pointing at it.
        anterior_ = g_SesionRed;
        sesion_.Init();
        g_SesionRed = &sesion_;
        principal_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(principal_->Init(), 0);
        juego_ = std::make_unique<EstadoMenuJuego>();
        ASSERT_EQ(juego_->Init(), 0);
    }
    // Undoes SetUp from the end: the states go while the session, fonts and parser still exist,
    // and the base deletes its managers last.
    void TearDown() override {
        juego_.reset();
        principal_.reset();
        g_SesionRed = anterior_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    ParserMsb parser_;
    SesionRed sesion_;
    SesionRed* anterior_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> principal_;
    std::unique_ptr<EstadoMenuJuego> juego_;
};

} // namespace

// Every list screen drawn with its first row selected shows that row's text over the background,
// and the selected row looks apart from the same row unselected.
TEST_F(FilasMenusTest, LaPrimeraFilaSeleccionadaSeVe) {
    // abre puts the screen up and returns its list. estado is the state that gets drawn, so it
    // must be the one that owns that screen.
    struct Caso {
        const char* pantalla;
        std::function<V_ListaItems*()> abre;
        EstadoAplicacion* estado;
    };
    // The first profile, set as the session's profile before the campaign, load and save screens
    // are opened.
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    const Caso casos[] = {
        {"jugadores",
         [&] {
             principal_->SetVentana(principal_->pantallaJugadores);
             return static_cast<PantallaJugadores*>(principal_->pantallaJugadores)->lista;
         },
         principal_.get()},
        {"campana",
         [&] {
             g_SesionJuego->idPerfil = id;
             principal_->SetVentana(principal_->pantallaCampana);
             return static_cast<PantallaCampana*>(principal_->pantallaCampana)->lista;
         },
         principal_.get()},
        {"cargar partida",
         [&] {
             g_SesionJuego->idPerfil = id;
             principal_->SetVentana(principal_->pantallaCargarPartida);
             return static_cast<PantallaCargarPartida*>(principal_->pantallaCargarPartida)->lista;
         },
         principal_.get()},
        {"grabar partida",
         [&] {
             g_SesionJuego->idPerfil = id;
             juego_->SetVentanaC(juego_->pantallaGrabarPartida);
             return static_cast<PantallaGrabarPartida*>(juego_->pantallaGrabarPartida)->lista;
         },
         juego_.get()},
        {"conexion",
         [&] {
             principal_->SetVentana(principal_->pantallaConexion);
             return static_cast<PantallaConexion*>(principal_->pantallaConexion)->lista;
         },
         principal_.get()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pantalla);
        V_ListaItems* lista = c.abre();
        ASSERT_NE(lista, nullptr);
        ASSERT_GT(lista->GetNumItems(), 0);
        ASSERT_EQ(lista->seleccionado, 0);
        // Row 0 is the top strip of the list box, as wide as the box and one row high.
        const GERectangulo fila{lista->rect.x, lista->rect.y, lista->rect.ancho, lista->altoFila};
        const CuadroFilas conFila(*c.estado);
        ASSERT_FALSE(conFila.Vacio());
        // A list with a single row has nowhere to move the selection, so this comparison is left
        // out for it. Otherwise row 0 is drawn again unselected and must differ in at least one
        // pixel.
        if (lista->GetNumItems() > 1) {
            lista->SetSeleccion(1);
            EXPECT_GT(DiferenciasFilas(conFila, CuadroFilas(*c.estado), fila), 0) << "the selection does not show";
        }
        // Emptying the list leaves what lies behind the row. This comes last because it destroys
        // the rows the check above needs.
        lista->Clear(true);
        EXPECT_GT(DiferenciasFilas(conFila, CuadroFilas(*c.estado), fila), 20) << "the first row is not drawn";
    }
}

// With the pointer away and no button focused, the in-game menu shows every button at rest, each
// with the caption its highlighted look shows in the same place.
TEST_F(FilasMenusTest, ElMenuDeJuegoMuestraTodasSusFilasSinElPuntero) {
    juego_->Activa();
    auto& menu = *static_cast<PantallaInGame*>(juego_->pantallaInGame);
    ASSERT_EQ(juego_->GetPantallaActual(), &menu);
    // Focus is taken away before the resting picture is drawn, as that picture is the reference
    // for every button below.
    menu.SetEnfocada(nullptr);
    const CuadroFilas reposo(*juego_);
    for (V_BotonGrafico* b : menu.botones) {
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->rect.y);
        ASSERT_FALSE(b->resaltado);
        // The flag is set directly, without pointer events, and cleared right after the drawing,
        // so each picture has one highlighted button at most.
        b->resaltado = true;
        const CuadroFilas resaltado(*juego_);
        b->resaltado = false;
        // Each look gets its own background colour, so the two boxes may differ in colour and the
        // caption's shape is still comparable.
        const std::vector<bool> enReposo = TintaFilas(reposo, b->rect), enResalte = TintaFilas(resaltado, b->rect);
        int32_t tinta = 0, coincide = 0;
        for (size_t i = 0; i < enResalte.size(); i++) {
            tinta += enResalte[i];
            coincide += enResalte[i] && enReposo[i];
        }
        // Requires a real caption first, since with no ink the ratio below would hold trivially as
        // 0 >= 0.
        ASSERT_GT(tinta, 100);
        // At least 90 % of the highlighted ink must also be ink at rest, in whole numbers: with
        // 200 ink pixels, 180 shared ones pass (1800 >= 1800) and 179 fail.
        EXPECT_GE(coincide * 10, tinta * 9) << coincide << " of " << tinta;
    }
}

// A campaign entry whose mission file is missing is listed dimmed with the reason after its title
// and starts nothing, by its row or by its code; the entries whose files are there still start.
TEST_F(FilasMenusTest, UnaMisionSinFicherosSeMuestraDeshabilitadaConSuMotivo) {
    // Replaces the fixture's campaign. PUENTE gets a code, so that it can be tried by code as well
    // as by row, and no mission file.
    ListaMisiones& campana = Campana("(\n  [ .MIS PUERTO .HTIT MT01 .TIPO_MISION PRINCIPAL ]\n"
                                     "  [ .MIS PUENTE .HTIT MT03 .CLAVE_FACIL ARCO .TIPO_MISION PRINCIPAL ]\n)\n");
    const char mis[] = "(\n)\n";
    // sizeof counts the closing zero of the literal, so one is taken off and just the 4 characters
    // of text are written.
    ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MISIONES/PUERTO/PUERTO.MIS", mis, sizeof mis - 1));
    // Fills in ficheroFalta for each entry, so it runs before the campaign screen is opened and
    // its rows are examined.
    EXPECT_EQ(campana.CompruebaFicheros(), 1);
    EXPECT_EQ(campana.GetMision(0)->ficheroFalta, "");
    // Without a DIR the folder is the mission's own name, hence PUENTE twice. The path is kept
    // with backslashes.
    EXPECT_EQ(campana.GetMision(1)->ficheroFalta, "DATA\\MISIONES\\PUENTE\\PUENTE.MIS");

    g_SesionJuego->idPerfil = g_Perfiles->GetPerfil(0)->id;
    principal_->SetVentana(principal_->pantallaCampana);
    auto& c = *static_cast<PantallaCampana*>(principal_->pantallaCampana);
    ASSERT_EQ(c.lista->GetNumItems(), 2);
    auto* puerto = static_cast<ItemMisionCampana*>(c.lista->GetItem(0));
    auto* puente = static_cast<ItemMisionCampana*>(c.lista->GetItem(1));
    EXPECT_EQ(puerto->motivo, "");
    // The byte F3 is the accented o in the single-byte Western code page. The escape ends there
    // because n is not a hexadecimal digit.
    EXPECT_EQ(puente->motivo, "falta el fichero de misi\xF3n PUENTE\\PUENTE.MIS");

    // The reason is drawn after the title: the row's ink reaches well past the title alone.
    c.lista->SetSeleccion(0);
    // This is the second row, PUENTE's. Row 0 is selected, so the selection's look does not mix
    // with the dimming measured here.
    const GERectangulo fila{c.lista->rect.x, c.lista->rect.y + c.lista->altoFila, c.lista->rect.ancho,
                            c.lista->altoFila};
    // Gives the rightmost column with ink, or -1 if there is none. The flags run row by row, so
    // the index modulo the width is the column: with a width of 300, index 650 is column 50.
    auto ultimaColumna = [&](const CuadroFilas& cuadro) {
        const std::vector<bool> tinta = TintaFilas(cuadro, fila);
        int32_t ultima = -1;
        for (size_t i = 0; i < tinta.size(); i++)
            if (tinta[i]) ultima = std::max(ultima, int32_t(i % size_t(fila.ancho)));
        return ultima;
    };
    const CuadroFilas deshabilitada(*principal_);
    const int32_t conMotivo = ultimaColumna(deshabilitada);
    const std::string motivo = puente->motivo;
    // With no reason the same row is drawn as an enabled one, which gives the picture to compare
    // with. The copy is put back before the row is activated below.
    puente->motivo.clear();
    const CuadroFilas habilitada(*principal_);
    const int32_t sinMotivo = ultimaColumna(habilitada);
    puente->motivo = motivo;
    ASSERT_GT(sinMotivo, 0);
    EXPECT_GT(conMotivo, sinMotivo + 100);
    // The title itself is drawn dimmed.
    EXPECT_GT(DiferenciasFilas(deshabilitada, habilitada, {fila.x, fila.y, 60, fila.alto}), 20);

    // Its row and its code start nothing; the harbour still starts.
    c.lista->SetSeleccion(1);
    // Key code 13 is Enter, pressed on the disabled row.
    c.OnKey(0, EventoInput{EVT_TECLA_ABAJO, 13});
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    // The code is typed letter by letter as characters and then confirmed with the start button,
    // the other way to start a mission.
    for (char letra : std::string("ARCO")) c.OnKey(0, EventoInput{EVT_CARACTER, letra});
    c.OnNotificaHija(c.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    EXPECT_EQ(c.GetPeticion(), nullptr);
    // Four backspaces (code 8) take out the four letters of ARCO, so the code is gone before the
    // row is tried.
    for (int i = 0; i < 4; i++) c.OnKey(0, EventoInput{EVT_TECLA_ABAJO, 8});
    c.lista->SetSeleccion(0);
    c.OnKey(0, EventoInput{EVT_TECLA_ABAJO, 13});
    // The cast gives null both when there is no request and when it is of another kind, so the
    // check below covers both.
    const auto* p = dynamic_cast<const PeticionCargaMision*>(g_GestorAplicacion->GetPeticion());
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->nombre.Get(), "PUERTO");
}
