// The tutorial list and the tutorial desktop inside the main menu state: the list's entries, the
// chain of replays, the desktop's hand and the way back.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/EscritorGrabacion.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/GrlTutoriales.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "Menus/AnimacionMenu.h"
#include "Menus/PantallaTutorial.h"
#include "Menus/PantallaTutoriales.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

EventoInput EventoTutorial(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

void EscribeFicheroTutorial(const std::string& ruta, const std::vector<uint8_t>& datos) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
}

// A 640 x 480 desktop of one colour in 5:6:5.
constexpr uint16_t kFondoEscritorioPrueba = 0x2104;
void EscritorioPruebaTutorial(GEBitmapPlano& b) {
    ASSERT_EQ(b.Crea(640, 480, 16), 0);
    for (int32_t y = 0; y < b.alto; y++) {
        uint16_t* fila = reinterpret_cast<uint16_t*>(b.GetFila(y));
        std::fill_n(fila, b.ancho, kFondoEscritorioPrueba);
    }
}

// The pixels of b that are not the desktop's colour, as (x, y) pairs in rows.
std::vector<std::pair<int32_t, int32_t>> CambiosEscritorioTutorial(GEBitmapPlano& b) {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (int32_t y = 0; y < b.alto; y++) {
        const uint16_t* fila = reinterpret_cast<const uint16_t*>(b.GetFila(y));
        for (int32_t x = 0; x < b.ancho; x++)
            if (fila[x] != kFondoEscritorioPrueba) r.emplace_back(x, y);
    }
    return r;
}

// The hand's current image drawn where the desktop draws it, onto a desktop.
std::vector<std::pair<int32_t, int32_t>> ManoSobreEscritorioTutorial(const AnimacionMenu& mano) {
    GEBitmapPlano b;
    EscritorioPruebaTutorial(b);
    GESuperficieMemoria s;
    GEAreaDibujo area;
    EXPECT_EQ(s.SetMemoria(b.datos, 2 * b.ancho, b.ancho, b.alto, 16, 0xF800, 0x07E0, 0x001F), 0);
    area.Init(&s);
    mano.Draw(area, PantallaTutorial::kManoX, PantallaTutorial::kManoY);
    return CambiosEscritorioTutorial(b);
}

class PantallaTutorialesTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        CargaCadenasPrueba(*g_TablaCadenas, {"TUXX", "TU01", "TU02", "TU16"});
        parser_.Init();
        g_ParserMsb = &parser_;
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        EscribeFicheroTutorial(dir_ / "DATA/MENUS/TUTORIALLISTA.GRL", GrlListaTutorialesDemo());
        for (int32_t n = 1; n <= kNumTutoriales; n++)
            EscribeFicheroTutorial(dir_ / ("DATA/TUTORIAL/tutorial_" + std::to_string(n) + ".GRL"),
                                   GrlEscritorioTutorialDemo(n));
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
    }
    void TearDown() override {
        estado_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    void Replay(int32_t fila) {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "DATA/TUTORIAL/RY%02d.ROL", int(fila + 1));
        EscribeFicheroTutorial(dir_ / nombre, {'x'});
    }

    PantallaTutoriales& Lista() {
        estado_->SetVentana(estado_->pantallaTutoriales);
        return *static_cast<PantallaTutoriales*>(estado_->pantallaTutoriales);
    }
    PantallaTutorial& Escritorio() { return *static_cast<PantallaTutorial*>(estado_->pantallaTutorial); }

    // The replay the application was asked for, or empty.
    std::string ReplayPedido() {
        auto* pet = dynamic_cast<const PeticionReproduceDemo*>(g_GestorAplicacion->GetPeticion());
        if (!pet) return "";
        EXPECT_STREQ(pet->carpeta.Get(), "OUTPUT\\CAPTURAS\\");
        const uint8_t opciones[5] = {0, 1, 0, 1, 0};
        EXPECT_TRUE(std::equal(opciones, opciones + 5, pet->opciones));
        std::string fichero = pet->fichero.Get();
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
        return fichero;
    }

    // The state comes back to the menus after a replay, as the application does.
    void VuelveDelReplay() {
        estado_->Desactiva();
        estado_->vueltaIntro = false;
        estado_->Activa();
    }

    ParserMsb parser_;
    Opciones opciones_;
    Opciones* antes_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

TEST_F(PantallaTutorialesTest, LaListaDaUnaPrimeraEntradaYUnaPorTutorial) {
    PantallaTutoriales& l = Lista();
    ASSERT_NE(l.lista, nullptr);
    ASSERT_EQ(l.lista->GetNumItems(), kNumTutoriales + 1);
    EXPECT_NE(l.botonStart->grafico, nullptr);
    EXPECT_NE(estado_->imagenFondo, nullptr);
    struct Caso {
        int32_t entrada;
        const char* texto;
        const char* libreria;
        int32_t fila;
    };
    const Caso casos[] = {{0, "TUXX", "", 0},
                          {1, "TU01", "tutorial_1.GRL", 0},
                          {2, "TU02", "tutorial_2.GRL", 1},
                          {16, "TU16", "tutorial_16.GRL", 15}};
    for (const Caso& c : casos) {
        auto* item = static_cast<ItemTutorial*>(l.lista->GetItem(c.entrada));
        EXPECT_EQ(item->texto, g_TablaCadenas->GetCadenaNombre(c.texto)) << c.entrada;
        EXPECT_EQ(item->libreria, c.libreria) << c.entrada;
        EXPECT_EQ(item->fila, c.fila) << c.entrada;
    }
    // An entry without a text shows its library's name.
    ItemTutorial sinTexto("", "tutorial_3.GRL", 2, nullptr);
    EXPECT_EQ(sinTexto.GetTextoFila(), "tutorial_3.GRL");
    estado_->SetVentana(estado_->pantallaPrincipal);
    EXPECT_EQ(l.lista, nullptr);
    EXPECT_EQ(l.botonStart->grafico, nullptr);
}

TEST_F(PantallaTutorialesTest, LaPrimeraEntradaYLaSegundaAbrenElPrimerTutorial) {
    Replay(0);
    enum { BOTON, INTRO, DOBLE_CLIC };
    for (int32_t entrada : {0, 1})
        for (int forma : {BOTON, INTRO, DOBLE_CLIC}) {
            SCOPED_TRACE(entrada * 10 + forma);
            PantallaTutoriales& l = Lista();
            l.lista->SetSeleccion(entrada);
            if (forma == BOTON) l.OnNotificaHija(l.botonStart, NOTIF_BOTON_ACTIVADO, 0);
            if (forma == INTRO) l.OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 13));
            if (forma == DOBLE_CLIC) l.OnNotificaHija(l.lista, NOTIF_LISTA_DOBLE_CLICK, 0);
            ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
            EXPECT_EQ(Escritorio().indice, 0);
            EXPECT_EQ(Escritorio().indiceMostrado, 0);
            EXPECT_NE(estado_->imagenFondo, nullptr);
            // The desktop of the chosen tutorial waits for the player.
            estado_->Update();
            EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
        }
}

TEST_F(PantallaTutorialesTest, UnReplayDesdeLaListaLlevaAlSiguienteYElUltimoALaLista) {
    for (int32_t k = 0; k < kNumTutoriales; k++) Replay(k);
    PantallaTutoriales& l = Lista();
    l.lista->SetSeleccion(15); // row 14
    l.OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 13));
    ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
    Escritorio().OnMouse(0, EventoTutorial(EVT_IZQ_ABAJO));
    EXPECT_EQ(ReplayPedido(), "DATA\\TUTORIAL\\RY15.ROL");
    EXPECT_TRUE(estado_->vueltaTutorial);
    // The replay ends: the desktop shows row 15 and starts its replay by itself.
    VuelveDelReplay();
    ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
    EXPECT_EQ(Escritorio().indice, 15);
    estado_->Update();
    EXPECT_EQ(ReplayPedido(), "DATA\\TUTORIAL\\RY16.ROL");
    EXPECT_TRUE(estado_->vueltaTutoriales);
    EXPECT_FALSE(estado_->vueltaTutorial);
    // After the last one the list comes back.
    VuelveDelReplay();
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutoriales);
}

TEST_F(PantallaTutorialesTest, LaManoCargaSuHojaYCorreHastaSuUltimoFrame) {
    EscribeFicheroTutorial(dir_ / "DATA/TUTORIAL/MANOTUTO.ABI", ModeloManoTutorialDemo());
    AnimacionMenu mano;
    ASSERT_EQ(mano.Init(PantallaTutorial::kFicheroMano, false), 0);
    ASSERT_TRUE(mano.IsModeloCargado());
    // The sheet is the model's own 256 x 256 paper, untouched without a capture.
    ASSERT_NE(mano.GetHoja(), nullptr);
    EXPECT_EQ(mano.GetHoja()[0], 230);
    // Started backward on frame 0, the ping-pong hand turns at once and renders once.
    const GECanalAnimacion3d& canal = mano.GetAnimacion()->canal1;
    EXPECT_FLOAT_EQ(canal.frame, 1.0f);
    EXPECT_FALSE(canal.IsAtras());
    EXPECT_EQ(mano.numRenders, 1);
    int32_t pasos = 0;
    while (!mano.IsFin() && pasos < 100) {
        mano.Actualiza(false, 1.0f);
        pasos++;
    }
    EXPECT_EQ(pasos, int32_t(kFramesManoTutorial) - 2);
    EXPECT_EQ(mano.numRenders, 1 + pasos);
    // A step that does not move the frame draws nothing new, unless forced.
    mano.Actualiza(false, 0.0f);
    EXPECT_EQ(mano.numRenders, 1 + pasos);
    mano.Actualiza(true, 0.0f);
    EXPECT_EQ(mano.numRenders, 2 + pasos);
    // Animations: a missing index is refused; -1 backward is the last frame; B keeps the frame.
    EXPECT_EQ(mano.SetAnimacion(1, 0.0f, true), 1);
    EXPECT_EQ(mano.SetAnimacion(0, 3.0f, true), 0);
    EXPECT_FLOAT_EQ(canal.frame, 3.0f);
    EXPECT_EQ(mano.SetAnimacionB(0, false), 0);
    EXPECT_FLOAT_EQ(canal.frame, 3.0f);
    EXPECT_TRUE(canal.IsAtras());
    EXPECT_EQ(mano.SetAnimacion(0, -1.0f, false), 0);
    EXPECT_FLOAT_EQ(canal.frame, float(kFramesManoTutorial - 1));
    EXPECT_TRUE(mano.IsFin());
    mano.SetAnimacion(0, 0.0f, true);
    mano.Salta();
    EXPECT_TRUE(mano.IsFin());
    mano.Libera();
    EXPECT_FALSE(mano.IsModeloCargado());
    EXPECT_EQ(mano.GetHoja(), nullptr);
}

TEST_F(PantallaTutorialesTest, LaManoSeVeEnElEscritorioYSubeConSusFrames) {
    EscribeFicheroTutorial(dir_ / "DATA/TUTORIAL/MANOTUTO.ABI", ModeloManoTutorialDemo());
    AnimacionMenu mano;
    ASSERT_EQ(mano.Init(PantallaTutorial::kFicheroMano, false), 0);
    ASSERT_NE(mano.GetImagen(), nullptr);
    const auto primero = ManoSobreEscritorioTutorial(mano);
    // Drawn at its place, the hand covers a fair part of the lower left of the desktop.
    ASSERT_GT(primero.size(), 1000u);
    for (const auto& [x, y] : primero) {
        EXPECT_LT(x, 400);
        EXPECT_GT(y, 200);
    }
    mano.Salta();
    const auto ultimo = ManoSobreEscritorioTutorial(mano);
    ASSERT_FALSE(ultimo.empty());
    // Between its first and last frames the hand rises (rows run top to bottom).
    EXPECT_LT(ultimo.front().second, primero.front().second);
    EXPECT_LT(ultimo.back().second, primero.back().second);
    mano.Libera();
    EXPECT_EQ(mano.GetImagen(), nullptr);
}

TEST_F(PantallaTutorialesTest, UnModeloSinHojaSeAnimaYSeVe) {
    DescripcionFigura d;
    d.huesos = {"MANO"};
    d.posiciones = {{0.0f, 10.0f, 40.0f}};
    d.animaciones = {{"MANO", 6}};
    EscribeFicheroTutorial(dir_ / "DATA/TUTORIAL/SINHOJA.ABI", EscribeModelo(ModeloFigura(d)));
    AnimacionMenu mano;
    ASSERT_EQ(mano.Init("DATA\\TUTORIAL\\SINHOJA.ABI", true), 0);
    ASSERT_TRUE(mano.IsModeloCargado());
    EXPECT_EQ(mano.GetHoja(), nullptr);
    ASSERT_NE(mano.GetImagen(), nullptr);
    EXPECT_FALSE(ManoSobreEscritorioTutorial(mano).empty());
    // Started backward on frame 0, a plain animation stands; run forward it moves and renders.
    ASSERT_EQ(mano.SetAnimacion(0, 0.0f, true), 0);
    mano.Actualiza(false, 1.0f);
    EXPECT_EQ(mano.numRenders, 2);
    EXPECT_FALSE(ManoSobreEscritorioTutorial(mano).empty());
}

TEST_F(PantallaTutorialesTest, ElZoomEmpiezaConLaManoSobreElEscritorio) {
    EscribeFicheroTutorial(dir_ / "DATA/TUTORIAL/MANOTUTO.ABI", ModeloManoTutorialDemo());
    GEBitmapPlano fondo, inicio;
    EscritorioPruebaTutorial(fondo);
    AnimacionMenu mano;
    ASSERT_EQ(mano.Init(PantallaTutorial::kFicheroMano, false), 0);
    // The hand's first frame over the desktop, pixel for pixel as the desktop draws it.
    ASSERT_EQ(PantallaTutorial::ComponeInicioZoom(&fondo, &mano, inicio), 0);
    ASSERT_EQ(inicio.ancho, 640);
    ASSERT_EQ(inicio.alto, 480);
    const auto conMano = CambiosEscritorioTutorial(inicio);
    EXPECT_FALSE(conMano.empty());
    EXPECT_EQ(conMano, ManoSobreEscritorioTutorial(mano));
    // Without a hand the picture is the desktop alone; without a desktop there is none.
    ASSERT_EQ(PantallaTutorial::ComponeInicioZoom(&fondo, nullptr, inicio), 0);
    EXPECT_TRUE(CambiosEscritorioTutorial(inicio).empty());
    EXPECT_EQ(PantallaTutorial::ComponeInicioZoom(nullptr, &mano, inicio), 1);
    EXPECT_EQ(inicio.datos, nullptr);
}

TEST_F(PantallaTutorialesTest, SinModeloLaManoNoHaceEsperar) {
    for (const char* ruta : {"", "DATA\\TUTORIAL\\NADA.ABI"}) {
        SCOPED_TRACE(ruta);
        AnimacionMenu mano;
        EXPECT_EQ(mano.Init(ruta, true), 0);
        EXPECT_EQ(mano.inicializado, 1);
        EXPECT_FALSE(mano.IsModeloCargado());
        EXPECT_TRUE(mano.IsFin());
        mano.Actualiza(true, 1.0f);
        EXPECT_EQ(mano.numRenders, 0);
        EXPECT_EQ(mano.GetImagen(), nullptr);
        EXPECT_EQ(mano.SetAnimacion(0, 0.0f, true), 1);
    }
}

TEST_F(PantallaTutorialesTest, ElEscritorioPresentadoEsperaALaManoOAUnClic) {
    EscribeFicheroTutorial(dir_ / "DATA/TUTORIAL/MANOTUTO.ABI", ModeloManoTutorialDemo());
    for (int32_t k = 0; k < 3; k++) Replay(k);
    auto hayReplay = [] { return dynamic_cast<const PeticionReproduceDemo*>(g_GestorAplicacion->GetPeticion()); };
    for (bool clic : {false, true}) {
        SCOPED_TRACE(clic);
        PantallaTutoriales& l = Lista();
        l.lista->SetSeleccion(1); // row 0
        l.OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 13));
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
        // Picked from the list the desktop has no hand.
        EXPECT_FALSE(Escritorio().mano->IsModeloCargado());
        Escritorio().OnMouse(0, EventoTutorial(EVT_IZQ_ABAJO));
        EXPECT_EQ(ReplayPedido(), "DATA\\TUTORIAL\\RY01.ROL");
        VuelveDelReplay();
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
        ASSERT_TRUE(Escritorio().mano->IsModeloCargado());
        estado_->Update();
        EXPECT_FALSE(hayReplay());
        int32_t updates = 1;
        if (clic) {
            // A click hurries the hand on: the next update starts the replay.
            Escritorio().OnMouse(0, EventoTutorial(EVT_IZQ_ABAJO));
            EXPECT_FALSE(hayReplay());
        }
        while (!hayReplay() && updates < 100) {
            estado_->Update();
            updates++;
        }
        EXPECT_EQ(updates, clic ? 2 : int32_t(kFramesManoTutorial) - 2);
        EXPECT_EQ(ReplayPedido(), "DATA\\TUTORIAL\\RY02.ROL");
        // Back to the list for the next round; the hand is let go with the desktop.
        Escritorio().OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 27));
        EXPECT_FALSE(Escritorio().mano->IsModeloCargado());
    }
}

TEST_F(PantallaTutorialesTest, UnReplayQueFaltaSeNombraYElEscritorioSeQueda) {
    PantallaTutoriales& l = Lista();
    l.lista->SetSeleccion(2); // row 1, no replay written
    l.OnNotificaHija(l.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    Escritorio().OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 13));
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    EXPECT_FALSE(estado_->vueltaTutorial);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
    // Presented after a replay, a missing one stops the chain on the desktop too.
    Escritorio().indiceMostrado = 0;
    estado_->Update();
    estado_->Update();
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    EXPECT_EQ(Escritorio().indiceMostrado, 1);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
}

TEST_F(PantallaTutorialesTest, EscapeYBotonDerechoVuelvenAtras) {
    for (bool raton : {false, true}) {
        SCOPED_TRACE(raton);
        PantallaTutoriales& l = Lista();
        l.lista->SetSeleccion(3);
        l.OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 13));
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutorial);
        if (raton)
            Escritorio().OnMouse(0, EventoTutorial(EVT_DCHO_ABAJO));
        else
            Escritorio().OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 27));
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaTutoriales);
        EXPECT_FALSE(PantallaTutorial::saltaZoom);
        EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
        if (raton)
            Lista().OnMouse(0, EventoTutorial(EVT_DCHO_ABAJO));
        else
            Lista().OnKey(0, EventoTutorial(EVT_TECLA_ABAJO, 27));
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
    }
}

TEST(PantallaTutorial, ElZoomCentraLaImagenYLaSubeAlCrecer) {
    const struct {
        int32_t ancho, alto;
        float escala;
        int32_t x, y;
    } casos[] = {
        {640, 480, 1.0f, 0, 0},       {640, 480, 1.5f, -160, -111}, {640, 480, 1.25f, -80, -56},
        {641, 481, 1.5f, -160, -111}, {800, 600, 1.5f, -200, -141},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto << " " << c.escala);
        int32_t x = 1, y = 1;
        PantallaTutorial::PosZoom(c.ancho, c.alto, c.escala, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// Each lesson's replay holds moves of its own: no two recordings are alike, each gives input,
// and none plays the harbour that opens on its briefing.
TEST(PantallaTutorial, CadaLeccionTieneSusPropiosMovimientos) {
    std::set<std::string> grabaciones;
    for (int32_t n = 1; n <= kNumLeccionesTutorial; n++) {
        SCOPED_TRACE(n);
        const char* texto = ListaFramesLeccionTutorial(n);
        ASSERT_NE(texto, nullptr);
        ListaFrames frames;
        std::string error;
        ASSERT_TRUE(LeeListaFrames(texto, frames, error)) << error;
        EXPECT_NE(frames.mision, "PUERTO");
        EXPECT_EQ(frames.mision, frames.directorio);
        size_t eventos = 0;
        for (const FrameGrabado& f : frames.frames) eventos += f.lineas.size();
        EXPECT_GT(eventos, 0u);
        EXPECT_TRUE(grabaciones.insert(EscribeGrabacion(frames)).second);
    }
    EXPECT_EQ(ListaFramesLeccionTutorial(0), nullptr);
    EXPECT_EQ(ListaFramesLeccionTutorial(kNumLeccionesTutorial + 1), nullptr);
}

} // namespace
