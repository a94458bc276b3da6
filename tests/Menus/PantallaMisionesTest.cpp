// The mission file list screen inside the main menu state: the scan of the mission folders,
// opening, starting a file and going back.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenusCampana.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaMisiones.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Writes empty mission files under the test folder, shows the mission screen and checks the rows
// it builds and the load request it leaves. Only the names and places of the files matter to the
// scan. The scan and the reading of profile and difficulty take place on opening, so a test
// prepares them before calling Misiones(). The screen object lives as long as the state, but its
// list is freed on closing, so a reference to the screen may be kept across openings and a pointer
// to its list may not.
EventoInput EventoMisiones(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

// Creates the missing parent folders first, because ofstream does not. With no data it leaves an
// empty file, which is all the mission scan needs.
void EscribeFicheroMisiones(const std::string& ruta, const std::vector<uint8_t>& datos = {}) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
}

class PantallaMisionesTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        EscribeFicheroMisiones(dir_ / "DATA/MENUS/MISSIONS.GRL", GrlMisionesDemo());
        // The options are replaced before the state is created, and the previous pointer is kept
        // because opciones_ dies with the fixture.
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
    }
    void TearDown() override {
        // The state goes first, before the options, fonts and parser it was set up with are
        // withdrawn.
        estado_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    void Mision(const std::string& relativa) { EscribeFicheroMisiones(dir_ / ("DATA/MISIONES/" + relativa)); }

    // Not a plain accessor: each call shows the screen again, which repeats the scan and rereads
    // the difficulty, so changes made to p before it can be lost.
    PantallaMisiones& Misiones() {
        estado_->SetVentana(estado_->pantallaMisiones);
        return *static_cast<PantallaMisiones*>(estado_->pantallaMisiones);
    }

    // The listed rows, as folder and name.
    std::vector<std::pair<std::string, std::string>> Filas(PantallaMisiones& p) {
        std::vector<std::pair<std::string, std::string>> filas;
        // A closed screen has a null lista, which gives no rows here instead of a crash.
        for (int32_t i = 0; p.lista && i < p.lista->GetNumItems(); i++) {
            auto* item = static_cast<ItemFicheroMision*>(p.lista->GetItem(i));
            filas.emplace_back(item->dir, item->nombre);
        }
        return filas;
    }

    ParserMsb parser_;
    Opciones opciones_;
    Opciones* antes_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

TEST_F(PantallaMisionesTest, LaBusquedaListaLosFicherosMisDeCadaCarpetaPorNombre) {
    // Of the files below, the scan takes those one folder deep that end in .mis in either case.
    // PUERTO.BAS and NOTAS.mis.txt fail on the ending, HONDA.MIS is a folder too deep and
    // SUELTA.MIS is in no folder.
    Mision("PUERTO/PUERTO.MIS");
    Mision("PUERTO/puerto2.mis");
    Mision("PUERTO/PUERTO.BAS");
    Mision("PUERTO/NOTAS.mis.txt");
    // A file that is nothing but the extension is still listed, and keeps its whole name instead
    // of becoming empty.
    Mision("PUERTO/.mis");
    Mision("PUERTO/SUB/HONDA.MIS");
    Mision("BASE/A.mis");
    Mision("VACIA/LEEME.TXT");
    Mision("SUELTA.MIS");
    // A name that makes the path longer than the scan takes is skipped.
    Mision("LARGA/" + std::string(240, 'X') + ".MIS");
    PantallaMisiones& p = Misiones();
    const std::vector<std::pair<std::string, std::string>> esperadas = {
        {"BASE", "A"}, {"PUERTO", ".mis"}, {"PUERTO", "PUERTO"}, {"PUERTO", "puerto2"}};
    EXPECT_EQ(Filas(p), esperadas);
    // A row shows folder, backslash, space and name, but when both are the same, as in
    // PUERTO/PUERTO.MIS, the name stands alone.
    const std::string textos[] = {"BASE\\ A", "PUERTO\\ .mis", "PUERTO", "PUERTO\\ puerto2"};
    for (size_t i = 0; i < esperadas.size(); i++)
        EXPECT_EQ(static_cast<ItemFicheroMision*>(p.lista->GetItem(int32_t(i)))->GetTextoFila(), textos[i]) << i;
    EXPECT_NE(estado_->imagenFondo, nullptr);
    EXPECT_NE(p.dificultad->imagenPulgar, nullptr);
    // Closing frees the list; reopening scans again.
    estado_->SetVentana(estado_->pantallaPrincipal);
    // p is still valid here, as closing frees the contents of the screen and not the screen
    // itself.
    EXPECT_EQ(p.lista, nullptr);
    EXPECT_EQ(p.dificultad->imagenPulgar, nullptr);
    Mision("BASE/B.MIS");
    EXPECT_EQ(Filas(Misiones()).size(), esperadas.size() + 1);
}

TEST_F(PantallaMisionesTest, SinCarpetaDeMisionesLaListaQuedaVacia) {
    // The fixture creates DATA/MENUS but no DATA/MISIONES, so the scan finds no folder. The list
    // must exist all the same, just empty.
    PantallaMisiones& p = Misiones();
    ASSERT_NE(p.lista, nullptr);
    EXPECT_EQ(p.lista->GetNumItems(), 0);
}

TEST_F(PantallaMisionesTest, AbrirTomaElPrimerPerfilLaDificultadYOlvidaLaMision) {
    // No profiles are loaded yet, so this id has to survive the opening, while the mission set on
    // the next line must not.
    g_SesionJuego->idPerfil = 77;
    g_SesionJuego->SetMision("PUERTO", "PUERTO");
    // Without profiles the session keeps its own.
    PantallaMisiones& p = Misiones();
    EXPECT_EQ(g_SesionJuego->idPerfil, 77);
    EXPECT_EQ(g_SesionJuego->GetNombreMision(), nullptr);
    EXPECT_EQ(p.dificultad->valor, 0);
    EXPECT_EQ(p.dificultad->maximo, 2);
    ASSERT_EQ(g_Perfiles->Load(), 0);
    ASSERT_GT(g_Perfiles->GetNumPerfiles(), 0);
    g_Perfiles->SetDificultad(2);
    // Loading the profiles does not touch a screen already open. It is left and opened again so
    // that it takes the first profile and the slider moves from 0 to 2.
    estado_->SetVentana(estado_->pantallaPrincipal);
    Misiones();
    EXPECT_EQ(g_SesionJuego->idPerfil, g_Perfiles->GetPerfil(0)->id);
    EXPECT_EQ(p.dificultad->valor, 2);
}

TEST_F(PantallaMisionesTest, EmpezarLanzaElFicheroElegidoConLaDificultadDelDeslizador) {
    Mision("BASE/A.mis");
    Mision("PUERTO/PUERTO.MIS");
    ASSERT_EQ(g_Perfiles->Load(), 0);
    // The values 0, 1 and 2 double as the slider's position, so each way of starting also tries a
    // different difficulty.
    enum { BOTON, INTRO, DOBLE_CLIC };
    for (int forma : {BOTON, INTRO, DOBLE_CLIC}) {
        SCOPED_TRACE(forma);
        g_Perfiles->SetDificultad(0);
        PantallaMisiones& p = Misiones();
        // The rows are sorted by folder, so 0 is BASE/A and 1 is PUERTO/PUERTO.
        p.lista->SetSeleccion(1);
        p.dificultad->SetValor(forma);
        if (forma == BOTON) p.OnNotificaHija(p.botonStart, NOTIF_BOTON_ACTIVADO, 0);
        if (forma == INTRO) p.OnKey(0, EventoMisiones(EVT_TECLA_ABAJO, 13));
        if (forma == DOBLE_CLIC) p.OnNotificaHija(p.lista, NOTIF_LISTA_DOBLE_CLICK, 0);
        EXPECT_EQ(Perfiles::GetDificultadActual(), forma);
        auto* pet = dynamic_cast<const PeticionCargaMision*>(g_GestorAplicacion->GetPeticion());
        ASSERT_NE(pet, nullptr);
        EXPECT_STREQ(pet->directorio.Get(), "PUERTO");
        EXPECT_STREQ(pet->nombre.Get(), "PUERTO");
        EXPECT_FALSE(pet->previa);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        // Replaces the load request, so that the next pass cannot pass on this one's. The screen,
        // closed by the start, is opened again by Misiones().
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(PantallaMisionesTest, EmpezarSinFicheroElegidoSoloFijaLaDificultad) {
    ASSERT_EQ(g_Perfiles->Load(), 0);
    // An empty list, then a list with nothing selected.
    for (bool conFichero : {false, true}) {
        SCOPED_TRACE(conFichero);
        if (conFichero) Mision("PUERTO/PUERTO.MIS");
        g_Perfiles->SetDificultad(0);
        PantallaMisiones& p = Misiones();
        // Clears any selection made on opening, so in the second pass the file is there and just
        // not chosen.
        p.lista->seleccionado = -1;
        p.dificultad->SetValor(conFichero ? 1 : 2);
        p.OnKey(0, EventoMisiones(EVT_TECLA_ABAJO, 13));
        // The difficulty is stored even though nothing starts. Both values, 2 and then 1, differ
        // from the 0 set before, so the change must come from the slider.
        EXPECT_EQ(Perfiles::GetDificultadActual(), conFichero ? 1 : 2);
        EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisiones);
    }
}

TEST_F(PantallaMisionesTest, TeclasYRuedaMuevenLaSeleccionYEscapeOBotonDerechoVuelven) {
    for (const char* m : {"A", "B", "C", "D"}) Mision(std::string("M/") + m + ".MIS");
    PantallaMisiones& p = Misiones();
    p.lista->SetSeleccion(0);
    p.OnKey(0, EventoMisiones(EVT_TECLA_ABAJO, 40));
    EXPECT_EQ(p.lista->seleccionado, 1);
    EventoInput rueda = EventoMisiones(EVT_RUEDA);
    // Two notches down take the selection from 1 to 3. There is no long first step in this screen:
    // a notch is one row from the start.
    rueda.c = -240;
    p.OnMouse(0, rueda);
    EXPECT_EQ(p.lista->seleccionado, 3);
    rueda.c = 120;
    p.OnMouse(0, rueda);
    EXPECT_EQ(p.lista->seleccionado, 2);
    // A modifier held: the key is not the screen's.
    EventoInput conShift = EventoMisiones(EVT_TECLA_ABAJO, 27);
    conShift.modificadores = MOD_SHIFT;
    // Returning false tells the caller that the key was not used; with Shift held, Escape must not
    // close the screen.
    EXPECT_FALSE(p.OnKey(0, conShift));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisiones);
    p.OnKey(0, EventoMisiones(EVT_TECLA_ABAJO, 27));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
    // Escape has just left for the main screen, so Misiones() opens this one again before the
    // right button is tried.
    Misiones().OnMouse(0, EventoMisiones(EVT_DCHO_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
}

} // namespace
