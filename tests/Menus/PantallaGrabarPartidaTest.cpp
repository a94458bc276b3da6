// The save-game screen in the in-game menu: the list that always ends with a free slot, naming and
// saving a slot, the question before a used slot is overwritten, Escape while naming, and a slot
// whose file cannot be written.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenuJuego.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaGrabarPartida.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/MensajePantalla.h"
#include "utils/ParserMsb.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

EventoInput EventoGrabar(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

class PantallaGrabarPartidaTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"UNUS", "CONF", "MING", "MSGA"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        const std::vector<uint8_t> grl = GrlGrabarPartidaDemo();
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        std::ofstream(dir_ / "DATA/MENUS/save_game.GRL", std::ios::binary)
            .write(reinterpret_cast<const char*>(grl.data()), std::streamsize(grl.size()));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        juego_ = std::make_unique<EstadoMenuJuego>();
        ASSERT_EQ(juego_->Init(), 0);
        id_ = g_Perfiles->GetPerfil(0)->id;
        // A new profile comes with free slots; these tests start from none.
        Perf()->huecos.clear();
        g_SesionJuego->idPerfil = id_;
    }
    void TearDown() override {
        juego_.reset();
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    Perfil* Perf() { return g_Perfiles->FindPorId(id_); }
    PantallaGrabarPartida& Abre() {
        juego_->SetVentanaC(juego_->pantallaGrabarPartida);
        return *static_cast<PantallaGrabarPartida*>(juego_->GetPantallaActual());
    }
    std::vector<std::string> Filas(PantallaGrabarPartida& p) {
        std::vector<std::string> f;
        for (int i = 0; i < p.lista->GetNumItems(); i++) {
            auto* item = static_cast<ItemPartida*>(p.lista->GetItem(i));
            f.push_back(item->nombre + (item->usado ? "*" : "") + std::to_string(item->numero));
        }
        return f;
    }
    // The profile's slots as description (or "-" when free) and slot number.
    std::vector<std::string> Huecos() {
        std::vector<std::string> f;
        for (int i = 0; i < Perf()->GetNumHuecos(); i++) {
            const HuecoPartida* h = Perf()->GetHueco(i);
            f.push_back((h->descripcion ? *h->descripcion : "-") + std::to_string(i));
        }
        return f;
    }
    void Escribe(PantallaGrabarPartida& p, const std::string& texto) {
        for (char c : texto) p.OnKey(0, EventoGrabar(EVT_CARACTER, c));
    }
    void Tecla(PantallaGrabarPartida& p, int32_t codigo) { p.OnKey(0, EventoGrabar(EVT_TECLA_ABAJO, codigo)); }
    std::string Grabada() const {
        auto* g = dynamic_cast<const PeticionGrabaPartida*>(g_GestorAplicacion->GetPeticion());
        return g && g->fichero.Get() ? g->fichero.Get() : "";
    }
    std::string Fichero(int n) const {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "P%04d%03d.SAV", int(id_), n);
        return nombre;
    }

    ParserMsb parser_;
    std::unique_ptr<EstadoMenuJuego> juego_;
    int32_t id_ = -1;
};

TEST_F(PantallaGrabarPartidaTest, LaListaTerminaSiempreEnUnHuecoLibre) {
    {
        PantallaGrabarPartida& p = Abre();
        EXPECT_EQ(Filas(p), (std::vector<std::string>{"UNUS0"}));
        EXPECT_EQ(Huecos(), (std::vector<std::string>{"-0"}));
    }
    // A free last slot is not doubled; a used one gets a free one after it.
    EXPECT_EQ(Filas(Abre()), (std::vector<std::string>{"UNUS0"}));
    g_Perfiles->SetHuecoPerfil(id_, 0, "PUERTO tarde", "12/14/26", "10:11:12");
    EXPECT_EQ(Filas(Abre()), (std::vector<std::string>{"PUERTO tarde*0", "UNUS1"}));
    EXPECT_EQ(Huecos(), (std::vector<std::string>{"PUERTO tarde0", "-1"}));
    // Without a profile the list is empty and saving does nothing.
    g_SesionJuego->idPerfil = -1;
    PantallaGrabarPartida& p = Abre();
    EXPECT_EQ(p.lista->GetNumItems(), 0);
    Tecla(p, 13);
    p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(p.IsEditando());
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
}

TEST_F(PantallaGrabarPartidaTest, UnHuecoLibreSeNombraYSeGrabaConFechaYHora) {
    // Typed name, a blank name (the slot keeps "UNUS"), and the save button acting as Enter.
    const struct {
        const char* escrito;
        bool conBoton;
        const char* nombre;
    } casos[] = {{"MUELLE NORTE", false, "MUELLE NORTE"}, {"   ", false, "UNUS"}, {"GRUA", true, "GRUA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        Perf()->huecos.clear();
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
        PantallaGrabarPartida& p = Abre();
        p.OnNotificaHija(p.lista, NOTIF_LISTA_DOBLE_CLICK, 0);
        ASSERT_TRUE(p.IsEditando());
        EXPECT_EQ(p.GetPeticion(), nullptr); // a free slot asks nothing
        Escribe(p, c.escrito);
        if (c.conBoton)
            p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
        else
            Tecla(p, 13);
        EXPECT_FALSE(p.IsEditando());
        EXPECT_NE(Grabada().find(Fichero(0)), std::string::npos);
        const HuecoPartida* h = Perf()->GetHueco(0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->descripcion.value_or(""), c.nombre);
        ASSERT_TRUE(h->fecha && h->hora);
        EXPECT_EQ(h->fecha->size(), 8u);
        EXPECT_EQ(h->hora->size(), 8u);
        auto* item = static_cast<ItemPartida*>(p.lista->GetItem(0));
        EXPECT_EQ(item->nombre, c.nombre);
        EXPECT_TRUE(item->usado);
        EXPECT_EQ(item->fecha, *h->fecha);
        EXPECT_EQ(item->hora, *h->hora);
    }
}

TEST_F(PantallaGrabarPartidaTest, UnHuecoUsadoPreguntaYEscapeNoGrabaNada) {
    Perf()->AddHueco("PUERTO tarde", "12/14/26", "10:11:12");
    PantallaGrabarPartida& p = Abre();
    p.lista->SetSeleccion(0);
    // No: nothing is edited.
    Tecla(p, 13);
    ASSERT_NE(p.GetPeticion(), nullptr);
    EXPECT_FALSE(p.IsEditando());
    p.SetRespuesta(PeticionConfirmacion::RESPUESTA_NO);
    p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(p.IsEditando());
    // Yes: the edit starts from the slot's name; Escape ends it and keeps everything.
    Tecla(p, 13);
    p.SetRespuesta(PeticionConfirmacion::RESPUESTA_SI);
    p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(p.IsEditando());
    EXPECT_STREQ(p.lista->editado->GetTexto(), "PUERTO tarde");
    Escribe(p, " BIS");
    Tecla(p, 27);
    EXPECT_FALSE(p.IsEditando());
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"PUERTO tarde*0", "UNUS1"}));
    EXPECT_EQ(Perf()->GetHueco(0)->hora.value_or(""), "10:11:12");
    EXPECT_EQ(juego_->GetPantallaActual(), &p);
    // A second Escape goes back to the in-game menu.
    Tecla(p, 27);
    EXPECT_EQ(juego_->GetPantallaActual(), juego_->pantallaInGame);
}

TEST_F(PantallaGrabarPartidaTest, UnFicheroQueNoSePuedeEscribirDejaElHuecoComoEstaba) {
    Perf()->AddHueco("PUERTO tarde", "12/14/26", "10:11:12");
    // A folder where the slot file should go cannot be replaced by a file.
    std::filesystem::create_directories(dir_ / ("OUTPUT/" + Fichero(0)));
    std::filesystem::create_directories(dir_ / ("OUTPUT/" + Fichero(1)));
    // The player is told in the table's words, with the file's name.
    const std::string cadenas = "UNUS UNUS\r\nCONF CONF\r\nMING MING\r\nMSGA MSGA\r\nNPGE Sin grabar: %s\r\n";
    g_TablaCadenas->LoadTexto(cadenas.data(), cadenas.size());
    MensajePantalla aviso;
    aviso.Init();
    MensajePantalla* avisoAnterior = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    PantallaGrabarPartida& p = Abre();
    for (int32_t n : {0, 1}) {
        SCOPED_TRACE(n);
        aviso.Init();
        p.lista->SetSeleccion(n);
        p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
        if (p.GetPeticion()) {
            p.SetRespuesta(PeticionConfirmacion::RESPUESTA_SI);
            p.OnNotificaHija(p.botonGrabar, NOTIF_BOTON_ACTIVADO, 0);
        }
        ASSERT_TRUE(p.IsEditando());
        Escribe(p, "OTRO");
        Tecla(p, 13);
        EXPECT_FALSE(p.IsEditando());
        EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_EQ(std::string(aviso.GetTexto()), "Sin grabar: OUTPUT\\" + Fichero(n));
    }
    g_MensajePantalla = avisoAnterior;
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"PUERTO tarde*0", "UNUS1"}));
    EXPECT_EQ(Huecos(), (std::vector<std::string>{"PUERTO tarde0", "-1"}));
    EXPECT_EQ(Perf()->GetHueco(0)->fecha.value_or(""), "12/14/26");
}

} // namespace
