// The keyboard configuration screen over the demo's key data: the groups it lists, the key
// capture with its questions, the reset to the defaults and the mapping written on leaving.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/EscritorMapeado.h"
#include "ConstructorDatos/GrlOpciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/MenuConfTeclado.h"
#include "Ventanas/V_Deslizador.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Ventanas/V_BotonGrafico.h"
#include "comun/LienzoPrueba.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class MenuConfTecladoTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"PKEY", "UKEY", "IKEY"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        ASSERT_EQ(EscribeMapeadoDemo(dir_.Ruta()), 0);
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(InterfazDemo())));
        ASSERT_TRUE(
            EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/GRUPOSACCIONES.MSB", TextoGruposAcciones(GruposAccionesDemo())));
        const std::vector<uint8_t> botones = GrlBotonesDemo();
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/BOTONES.GRL", botones.data(), botones.size()));
        const std::vector<uint8_t> grl = GrlConfTecladoDemo();
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MENUS/ConfTeclado.GRL", grl.data(), grl.size()));
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "OUTPUT/.keep", ""));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        principal_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(principal_->Init(), 0);
    }
    void TearDown() override {
        principal_.reset();
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    MenuConfTeclado& Abre() {
        principal_->SetVentana(principal_->configuracionTeclas);
        return *static_cast<MenuConfTeclado*>(principal_->configuracionTeclas);
    }
    // The letters of the listed groups, '*' for none.
    static std::string Letras(const MenuConfTeclado& p) {
        std::string s;
        for (int32_t g : p.filas) s += p.GetTeclaGrupo(g) ? char(p.GetTeclaGrupo(g)) : '*';
        return s;
    }
    // The pop-up's answer to the pending question, sent back as the pop-up does.
    static void Responde(MenuConfTeclado& p, int32_t respuesta) {
        PeticionConfirmacion* q = p.GetPeticion();
        ASSERT_NE(q, nullptr);
        q->respuesta = respuesta;
        q->dueno->OnNotificaHija(q->hija, q->codigo, q->valor);
    }
    static int32_t TipoPendiente(MenuConfTeclado& p) {
        PeticionConfirmacion* q = p.GetPeticion();
        return q ? q->tipo : -1;
    }

    ParserMsb parser_;
    std::unique_ptr<EstadoMenuPrincipal> principal_;
};

TEST_F(MenuConfTecladoTest, ListaLosGruposConSusLetrasYOcultaLasAccionesReservadas) {
    MenuConfTeclado& p = Abre();
    // Knife and pistol share a group, the eye and the map another; each diving suit has its own,
    // but taking the suit off is element 54, one of the hidden actions.
    EXPECT_EQ(Letras(p), "KOB");
    ASSERT_EQ(p.filas.size(), 3u);
    for (const EntradaConfTecla& e : p.datos.entradas) {
        if (e.accion != "BOTON_QUITAR_TRAJE_BUZO") continue;
        EXPECT_EQ(e.elemento, 54);
        EXPECT_EQ(std::count(p.filas.begin(), p.filas.end(), e.grupo), 0);
    }
    EXPECT_NE(p.botonReset->grafico, nullptr);
    for (int32_t elemento : {5, 20, 54, 57}) EXPECT_TRUE(MenuConfTeclado::IsOculta(elemento));
    for (int32_t elemento : {0, 4, 6, 21, 55, 58}) EXPECT_FALSE(MenuConfTeclado::IsOculta(elemento));
    // The hidden actions are the second buttons of the pairs, by their element names.
    for (const char* n : {"CUCHILLO_LANZABLE", "RIFLE_ASOMADO", "QUITAR_TRAJE_BUZO", "QUITAR_VESTIDORAVEVUR"}) {
        EXPECT_TRUE(MenuConfTeclado::IsOculta(GetIdElemento(n))) << n;
        EXPECT_TRUE(ConfiguracionTeclas::IsSegundoDePar(GetIdElemento(n))) << n;
    }
    EXPECT_FALSE(ConfiguracionTeclas::IsSegundoDePar(GetIdElemento("PONER_TRAJE_BUZO")));
    EntradaConfTecla oculta = std::move(p.datos.entradas[0]);
    EXPECT_TRUE(MenuConfTeclado::IsMostrada(oculta));
    oculta.elemento = 54;
    EXPECT_FALSE(MenuConfTeclado::IsMostrada(oculta));
}

TEST_F(MenuConfTecladoTest, LaCapturaSoloAceptaLetrasYPreguntaAntesDeRobarUna) {
    const struct {
        const char* caso;
        int32_t fila;
        int32_t tecla;
        int32_t respuestaUsada; // 0: no second question expected
        const char* letras;
    } casos[] = {
        {"digit", 0, '1', 0, "KOB"},
        {"enter", 0, 3, 0, "KOB"},
        {"escape", 1, 1, 0, "KOB"},
        {"F1", 1, 112, 0, "KOB"},
        {"own letter", 0, 'K', 0, "KOB"},
        {"free letter", 0, 'Z', 0, "ZOB"},
        {"used, no", 0, 'O', PeticionConfirmacion::RESPUESTA_NO, "KOB"},
        {"used, yes swaps", 0, 'O', PeticionConfirmacion::RESPUESTA_SI, "OKB"},
        {"used, yes swaps with the suit row", 2, 'K', PeticionConfirmacion::RESPUESTA_SI, "BOK"},
        {"own letter of the suit row", 2, 'B', 0, "KOB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MenuConfTeclado& p = Abre();
        p.EditaFila(c.fila);
        ASSERT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_TECLA);
        Responde(p, c.tecla);
        const bool letra = c.tecla >= 'A' && c.tecla <= 'Z';
        if (!letra) {
            EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_ACEPTAR);
            Responde(p, PeticionConfirmacion::RESPUESTA_ACEPTAR);
        } else if (c.respuestaUsada) {
            EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_SI_NO);
            EXPECT_NE(p.grupoEditado, -1);
            Responde(p, c.respuestaUsada);
        }
        EXPECT_EQ(TipoPendiente(p), -1);
        EXPECT_EQ(p.grupoEditado, -1);
        EXPECT_EQ(p.teclaCapturada, MenuConfTeclado::kSinTecla);
        EXPECT_EQ(Letras(p), c.letras);
        // Leaving writes the letters; the next case starts from the defaults again.
        principal_->SetVentana(principal_->pantallaOpciones);
        std::filesystem::remove(dir_ / "OUTPUT/MAPEADOINPUT.MSB");
    }
}

TEST_F(MenuConfTecladoTest, SalirGrabaLasLetrasYElResetDevuelveLasDeDefecto) {
    MenuConfTeclado& p = Abre();
    p.EditaFila(0);
    Responde(p, 'Z');
    p.OnKey(0, [] {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = 27;
        return e;
    }());
    EXPECT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(Letras(Abre()), "ZOB");
    p.OnNotificaHija(p.botonReset, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(Letras(p), "KOB");
    EventoInput dcho;
    dcho.tipo = EVT_DCHO_ABAJO;
    p.OnMouse(0, dcho);
    EXPECT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(Letras(Abre()), "KOB");
}

TEST_F(MenuConfTecladoTest, UnClicEnUnaFilaDibujadaPreguntaLaTeclaYFueraNo) {
    MenuConfTeclado& p = Abre();
    vista_prueba::LienzoMemoria lienzo;
    p.Draw(lienzo.area);
    const int32_t x = p.margenIzquierdo + MenuConfTeclado::kXLista;
    const int32_t y1 = p.altoFila + p.margenSuperior + MenuConfTeclado::kYLista;
    EXPECT_EQ(p.GetFilaEn(x, y1), 1);
    EXPECT_EQ(p.GetFilaEn(400, y1), -1);
    // Below the last row of the list.
    EXPECT_EQ(p.GetFilaEn(x, MenuConfTeclado::kFinYLista - p.margenSuperior), -1);
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    e.a = x;
    e.b = y1;
    p.OnMouse(0, e);
    EXPECT_EQ(p.filaResaltada, 1);
    EXPECT_EQ(p.grupoEditado, p.filas[1]);
    EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_TECLA);
    p.Draw(lienzo.area);
}

TEST_F(MenuConfTecladoTest, LaRuedaSobreLaListaYElMandoMuevenUnaFila) {
    MenuConfTeclado& p = Abre();
    ASSERT_GE(p.filas.size(), 3u);
    // A short page, so that the list scrolls.
    p.filasPorPagina = 1;
    const int32_t maximo = int32_t(p.filas.size()) - 1;
    EventoInput rueda;
    rueda.tipo = EVT_RUEDA;
    rueda.a = MenuConfTeclado::kXLista + 10;
    rueda.b = MenuConfTeclado::kYLista + 10;
    EventoInput mando;
    mando.tipo = EVT_USUARIO_PULSA;
    const struct {
        bool esRueda;
        int32_t valor, x, desde, fila;
    } casos[] = {
        {true, -120, 0, 0, 1}, // down one row, whatever the size of the turn
        {true, -480, 0, 1, 2},
        {true, 240, 0, 2, 1},            // up one row
        {true, 120, 0, 0, 0},            // not above the first row
        {true, -120, 0, maximo, maximo}, // not below the last page
        {true, 0, 0, 1, 1},              // no turn
        {true, -120, 400, 1, 1},         // outside the list (the character panel)
        {false, 5, 0, 0, 1},             // the controller's down
        {false, 4, 0, 1, 0},             // and up
        {false, 4, 0, 0, 0},
        {false, 9, 0, 1, 1}, // other codes do nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.esRueda << " " << c.valor << " " << c.x << " " << c.desde);
        p.primeraFila = c.desde;
        if (c.esRueda) {
            rueda.c = c.valor;
            rueda.a = c.x ? c.x : MenuConfTeclado::kXLista + 10;
            p.OnMouse(0, rueda);
        } else {
            mando.a = c.valor;
            p.Notifica(0, mando);
        }
        EXPECT_EQ(p.primeraFila, c.fila);
    }
}

TEST_F(MenuConfTecladoTest, LaBarraYSusFlechasMuevenLaListaYLaSiguen) {
    MenuConfTeclado& p = Abre();
    ASSERT_NE(p.barraLista, nullptr);
    EXPECT_NE(p.barraLista->imagenPulgar, nullptr);
    EXPECT_EQ(p.barraLista->maximo, std::max(0, int32_t(p.filas.size()) - p.filasPorPagina));
    EXPECT_EQ(p.barraLista->valor, 0);
    ASSERT_GE(p.filas.size(), 3u);
    p.filasPorPagina = 1;
    p.barraLista->SetRango(0, int32_t(p.filas.size()) - 1, 0);
    // The bar sets the first visible row.
    p.barraLista->valor = 2;
    p.OnNotificaHija(p.barraLista, NOTIF_SLIDER_V_MUEVE, 0);
    EXPECT_EQ(p.primeraFila, 2);
    // The arrows and the keys move a row and the bar follows.
    EventoInput clic;
    clic.tipo = EVT_IZQ_ABAJO;
    const struct {
        int32_t x, y, fila;
    } flechas[] = {{280, 95, 1}, {280, 95, 0}, {280, 95, 0}, {280, 390, 1}, {300, 390, 1}, {330, 200, 1}};
    for (const auto& f : flechas) {
        SCOPED_TRACE(::testing::Message() << f.x << "," << f.y);
        clic.a = f.x;
        clic.b = f.y;
        p.OnMouse(0, clic);
        EXPECT_EQ(p.primeraFila, f.fila);
        EXPECT_EQ(p.barraLista->valor, f.fila);
    }
    EXPECT_EQ(TipoPendiente(p), -1);
    EventoInput tecla;
    tecla.tipo = EVT_TECLA_ABAJO;
    tecla.a = 40;
    p.OnKey(0, tecla);
    EXPECT_EQ(p.barraLista->valor, 2);
    // The reset lays the list out again from the top.
    p.OnNotificaHija(p.botonReset, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(p.primeraFila, 0);
    EXPECT_EQ(p.barraLista->valor, 0);
    // Leaving lets go of the thumb's image.
    EventoInput dcho;
    dcho.tipo = EVT_DCHO_ABAJO;
    p.OnMouse(0, dcho);
    ASSERT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(p.barraLista->imagenPulgar, nullptr);
}

} // namespace
