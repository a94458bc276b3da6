// The face player: request queueing, the early start five frames before a sequence ends, fades
// between sequences of one face, looping, speed; and the heads' aspect translations.
#include "Pantalla/Caras/AnimacionCara.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GestorMateriales.h"
#include "Pantalla/Caras/AspectosRetrato.h"
#include "Pantalla/Caras/RepresentacionesComando.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kCaraComando = 1, kCaraEspia = 5;
// The head's animations: A of 8 frames, B of 7, C of 6.
constexpr int32_t kA = 0, kB = 1, kC = 2;

class AnimacionCaraPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        parserAnterior = g_ParserMsb;
        g_ParserMsb = &parser;
        opcionesAnteriores = g_Opciones;
        g_Opciones = &opciones;
        opciones.caras3D = true;
        opciones.frameadoAdaptativo = false;
        DescripcionFigura d;
        d.huesos = {"Cabeza", "Boca"};
        d.materiales = {"PielCaraPrueba", "SangreCaraPrueba"};
        d.animaciones = {{"A", 8}, {"B", 7}, {"C", 6}};
        const std::vector<uint8_t> abi = EscribeModelo(ModeloFigura(d));
        ASSERT_TRUE(EscribeFicheroDatos(Ruta() + "/DATA/ANIMS/ABI/TRES.ABI", abi.data(), abi.size()));
        ASSERT_TRUE(EscribeFicheroDatos(Ruta() + "/DATA/ANIMS/SECUENCIAS3D.MSB",
                                        "[ .SECUENCIAS ( [ .ID \"CARACOMANDO\" .ABI \"TRES\" .DESPLAZAMIENTO ( 3 4 ) ]"
                                        " [ .ID \"CARAESPIA\" .ABI \"TRES\" ] ) ]"));
    }
    void TearDown() override {
        g_Opciones = opcionesAnteriores;
        g_ParserMsb = parserAnterior;
        parser.Free();
    }
    std::string Ruta() const { return ficheros.Dir().Ruta(); }
    void Carga() {
        ASSERT_EQ(libreria.Load(true), 0);
        ASSERT_EQ(libreria.Get(kCaraComando, kA), 8);
        ASSERT_EQ(cara.Init(100, 60, &libreria), 0);
    }
    // Draws until the current request changes (at most limite draws); the draws made.
    int32_t DibujaHastaCambio(int32_t limite = 50) {
        const PeticionCara* p = cara.GetActual();
        const int32_t clave = p ? p->id : -1, indice = p ? int32_t(p->variante) : -1;
        for (int32_t i = 1; i <= limite; ++i) {
            cara.Draw(lienzo.area);
            p = cara.GetActual();
            if (!p || p->id != clave || int32_t(p->variante) != indice) return i;
        }
        return -1;
    }

    FicherosTemporales ficheros;
    ParserMsb parser;
    ParserMsb* parserAnterior = nullptr;
    Opciones opciones;
    Opciones* opcionesAnteriores = nullptr;
    LibreriaSecuencias3d libreria;
    AnimacionCara cara;
    vista_prueba::LienzoMemoria lienzo{320, 200};
};

} // namespace

TEST_F(AnimacionCaraPrueba, CadaPeticionEmpiezaCincoFramesAntesDelFinDeLaAnteriorYLaUltimaSeRepite) {
    Carga();
    ASSERT_TRUE(cara.Pide(kCaraComando, kA, 0, 0, 0, 0));
    ASSERT_TRUE(cara.Pide(kCaraComando, kB, 0, 0, 0, 0));
    ASSERT_TRUE(cara.Pide(kCaraComando, kC, 0, 0, 0, 0));
    EXPECT_EQ(cara.GetActual()->variante, uint32_t(kA));
    EXPECT_EQ(cara.GetCola().size(), 2u);
    // A (8 frames) shows frames 0-3: B starts with five of A's frames left, fading in.
    EXPECT_EQ(DibujaHastaCambio(), 4);
    EXPECT_EQ(cara.GetActual()->variante, uint32_t(kB));
    EXPECT_EQ(cara.GetActual()->pasosTransicion, AnimacionCara::kFramesMezcla);
    EXPECT_EQ(cara.GetAnterior().id, kCaraComando);
    EXPECT_EQ(cara.GetAnterior().variante, uint32_t(kA));
    // B (7 frames) shows frames 0-2.
    EXPECT_EQ(DibujaHastaCambio(), 3);
    EXPECT_EQ(cara.GetActual()->variante, uint32_t(kC));
    // C is alone: it plays to its end and starts again.
    for (int32_t vuelta = 0; vuelta < 3; ++vuelta) {
        for (int32_t i = 0; i < 6; ++i) cara.Draw(lienzo.area);
        EXPECT_EQ(cara.GetActual()->variante, uint32_t(kC));
        EXPECT_EQ(cara.GetActual()->frame, 0u) << vuelta;
    }
    EXPECT_TRUE(cara.GetCola().empty());
}

TEST_F(AnimacionCaraPrueba, InterrumpirVaciaLaColaYSoloFundeEntreSecuenciasDeUnaCara) {
    Carga();
    const struct {
        int32_t clave, indice;
        int32_t mezcla;
        int32_t claveAnterior;
    } casos[] = {
        {kCaraComando, kB, AnimacionCara::kFramesMezcla, kCaraComando}, // same face, other sequence
        {kCaraComando, kA, 0, kCaraComando},                            // the same sequence again
        {kCaraEspia, kB, 0, -1},                                        // another face: no fade
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave * 10 + c.indice);
        cara.Vacia();
        cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
        cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
        cara.Draw(lienzo.area);
        ASSERT_TRUE(cara.Pide(c.clave, c.indice, 0, 0, 1, 0));
        EXPECT_TRUE(cara.GetCola().empty());
        EXPECT_EQ(cara.GetActual()->id, c.clave);
        EXPECT_EQ(cara.GetActual()->variante, uint32_t(c.indice));
        EXPECT_EQ(cara.GetActual()->frame, 0u);
        EXPECT_EQ(cara.GetActual()->pasosTransicion, c.mezcla);
        EXPECT_EQ(cara.GetAnterior().id, c.claveAnterior);
    }
}

TEST_F(AnimacionCaraPrueba, LimpiarYSiguienteReemplazanLoQueEsperaSinCortarLaActual) {
    Carga();
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    cara.Pide(kCaraComando, kB, 0, 0, 0, 0);
    cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
    // A follow-up of -1 queues one request and drops what waited; A plays on.
    ASSERT_TRUE(cara.PideConSiguiente(kCaraEspia, kB, 7, 9, 0, -1, 0, 0));
    ASSERT_EQ(cara.GetCola().size(), 1u);
    EXPECT_EQ(cara.GetActual()->variante, uint32_t(kA));
    EXPECT_EQ(cara.GetCola().front()->id, kCaraEspia);
    EXPECT_EQ(cara.GetCola().front()->byte, 7);
    EXPECT_EQ(cara.GetCola().front()->dato, 9);
    // With a follow-up both wait, in order.
    cara.PideConSiguiente(kCaraComando, kB, 0, 0, 0, kC, 1, 2);
    ASSERT_EQ(cara.GetCola().size(), 2u);
    EXPECT_EQ(cara.GetCola()[0]->variante, uint32_t(kB));
    EXPECT_EQ(cara.GetCola()[1]->variante, uint32_t(kC));
    EXPECT_EQ(cara.GetCola()[1]->dato, 2);
    // The interrupt byte of the first request starts it at once.
    cara.PideConSiguiente(kCaraEspia, kA, 0, 0, 1, kC, 0, 0);
    EXPECT_EQ(cara.GetActual()->id, kCaraEspia);
    ASSERT_EQ(cara.GetCola().size(), 1u);
    EXPECT_EQ(cara.GetCola().front()->variante, uint32_t(kC));
}

TEST_F(AnimacionCaraPrueba, UnaPeticionIgualALaUltimaNoSeEncola) {
    Carga();
    // An owner asking for its face on every frame: the face loops, nothing piles up.
    for (int32_t i = 0; i < 20; ++i) {
        cara.Pide(kCaraComando, kB, 0, 0, 0, 0);
        cara.Draw(lienzo.area);
        EXPECT_TRUE(cara.GetCola().empty()) << i;
    }
    cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
    cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
    EXPECT_EQ(cara.GetCola().size(), 1u);
    // Distinct requests keep their order.
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
    EXPECT_EQ(cara.GetCola().size(), 3u);
}

TEST_F(AnimacionCaraPrueba, SiguienteSinColaReiniciaYSinIniciarNadaResponde) {
    Carga();
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    cara.Draw(lienzo.area);
    cara.Draw(lienzo.area);
    EXPECT_EQ(cara.GetActual()->frame, 2u);
    cara.Siguiente();
    EXPECT_EQ(cara.GetActual()->frame, 0u);
    EXPECT_EQ(cara.GetActual()->variante, uint32_t(kA));

    AnimacionCara sinIniciar;
    EXPECT_FALSE(sinIniciar.Pide(kCaraComando, kA, 0, 0, 1, 0));
    EXPECT_FALSE(sinIniciar.PideConSiguiente(kCaraComando, kA, 0, 0, 1, kB, 0, 0));
    sinIniciar.Draw(lienzo.area);
    EXPECT_EQ(sinIniciar.GetActual(), nullptr);
    cara.Libera();
    EXPECT_FALSE(cara.Pide(kCaraComando, kA, 0, 0, 1, 0));
}

namespace {

// What a player stands on: its current request, the one it fades from and the waiting ones.
std::vector<int64_t> EstadoAnimacionCara(const AnimacionCara& c) {
    std::vector<int64_t> v;
    auto peticion = [&v](const PeticionCara& p) {
        v.insert(v.end(), {p.id, p.variante, p.pasosTransicion, p.frame, p.byte, p.dato, p.interrumpe});
    };
    if (c.GetActual()) peticion(*c.GetActual());
    peticion(c.GetAnterior());
    for (const auto& p : c.GetCola()) peticion(*p);
    return v;
}

} // namespace

// An owner that steps its face with the game (a step, then a draw of where it stands) shows what an
// owner that draws and steps at once shows, fades included, and a draw alone moves nothing.
TEST_F(AnimacionCaraPrueba, AvanzarYDibujarLoActualEsComoDibujar) {
    Carga();
    AnimacionCara porTicks;
    ASSERT_EQ(porTicks.Init(100, 60, &libreria), 0);
    vista_prueba::LienzoMemoria otro{320, 200};
    for (AnimacionCara* c : {&cara, &porTicks}) {
        c->Pide(kCaraComando, kA, 0, 0, 0, 0);
        c->Pide(kCaraComando, kB, 0, 0, 0, 0);
        c->Pide(kCaraComando, kC, 0, 0, 0, 0);
    }
    for (int32_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        lienzo.Llena(0x1234);
        otro.Llena(0x1234);
        cara.Draw(lienzo.area);
        porTicks.DrawActual(otro.area);
        ASSERT_NE(porTicks.GetImagen(), nullptr);
        EXPECT_EQ(otro.Pixeles(), lienzo.Pixeles());
        const std::vector<int64_t> antes = EstadoAnimacionCara(porTicks);
        porTicks.DrawActual(otro.area);
        EXPECT_EQ(EstadoAnimacionCara(porTicks), antes);
        porTicks.Avanza();
        EXPECT_EQ(EstadoAnimacionCara(porTicks), EstadoAnimacionCara(cara));
    }
}

// A face saved mid-fade with a request waiting comes back on the same frame, draws the same
// picture and runs on as the saved one does; a state its library cannot play is refused.
TEST_F(AnimacionCaraPrueba, GuardadaYCargadaSigueIgual) {
    Carga();
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    cara.Pide(kCaraComando, kB, 3, 7, 0, 0);
    cara.Pide(kCaraComando, kC, 0, 0, 0, 0);
    for (int32_t i = 0; i < 5; ++i) cara.Avanza();
    ASSERT_EQ(cara.GetActual()->variante, uint32_t(kB));
    ASSERT_GT(cara.GetActual()->pasosTransicion, 0);
    ASSERT_EQ(cara.GetCola().size(), 1u);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(cara.SerializaEstado(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    AnimacionCara cargada;
    ASSERT_EQ(cargada.Init(100, 60, &libreria), 0);
    cargada.Pide(kCaraEspia, kA, 0, 0, 0, 0);
    auto r = Lector(bytes);
    ASSERT_EQ(cargada.SerializaEstado(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(EstadoAnimacionCara(cargada), EstadoAnimacionCara(cara));
    vista_prueba::LienzoMemoria otro{320, 200};
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        lienzo.Llena(0x1234);
        otro.Llena(0x1234);
        cara.DrawActual(lienzo.area);
        cargada.DrawActual(otro.area);
        EXPECT_EQ(otro.Pixeles(), lienzo.Pixeles());
        cara.Avanza();
        cargada.Avanza();
        EXPECT_EQ(EstadoAnimacionCara(cargada), EstadoAnimacionCara(cara));
    }

    // After the present byte: the current request's key, sequence, fade steps and frame, its
    // carried byte, word and interrupt byte; then the queue's count.
    auto con = [&bytes](size_t pos, int32_t valor) {
        std::vector<uint8_t> b = bytes;
        for (size_t k = 0; k < 4; ++k) b[pos + k] = uint8_t(uint32_t(valor) >> (8 * k));
        return b;
    };
    std::vector<uint8_t> presencia = bytes;
    presencia[0] = 2;
    const struct {
        const char* que;
        std::vector<uint8_t> datos;
    } casos[] = {
        {"present byte 2", presencia},
        {"fade longer than a fade", con(9, AnimacionCara::kFramesMezcla + 1)},
        {"negative fade", con(9, -1)},
        {"frame past B's 7", con(13, 8)},
        {"queue longer than the most kept", con(23, AnimacionCara::kMaxCola + 1)},
        {"negative queue", con(23, -1)},
        {"cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        AnimacionCara mala;
        ASSERT_EQ(mala.Init(100, 60, &libreria), 0);
        auto lector = Lector(c.datos);
        EXPECT_NE(mala.SerializaEstado(0, lector.get()), 0);
        EXPECT_TRUE(lector->HayError());
    }
}

// A switch to another character's face fades from none, the place of the face left behind kept
// where it stood: that state is saved and loaded as it is.
TEST_F(AnimacionCaraPrueba, SinFundidoElSitioQueQuedaNoSeMira) {
    Carga();
    cara.Pide(kCaraComando, kB, 0, 0, 0, 0);
    for (int32_t i = 0; i < 4; ++i) cara.Avanza();
    cara.Pide(kCaraEspia, kA, 0, 0, 1, 0);
    ASSERT_EQ(cara.GetAnterior().id, -1);
    ASSERT_GT(cara.GetAnterior().frame, 1u);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(cara.SerializaEstado(1, &w), 0);
    AnimacionCara cargada;
    ASSERT_EQ(cargada.Init(100, 60, &libreria), 0);
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(cargada.SerializaEstado(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(EstadoAnimacionCara(cargada), EstadoAnimacionCara(cara));
}

TEST_F(AnimacionCaraPrueba, LaVelocidadCeroNoCambiaMas) {
    Carga();
    cara.SetVelocidad(0.6f);
    EXPECT_FLOAT_EQ(cara.GetVelocidad(), 0.6f);
    cara.SetVelocidad(0.0f);
    cara.SetVelocidad(1.0f);
    EXPECT_FLOAT_EQ(cara.GetVelocidad(), 0.0f);
}

TEST_F(AnimacionCaraPrueba, DibujaLaCabezaEnSuPosicionMasElDesplazamientoDeLaCara) {
    Carga();
    EXPECT_TRUE(cara.Is3d());
    lienzo.Llena(0x1234);
    cara.Draw(lienzo.area); // idle: nothing
    EXPECT_EQ(cara.GetImagen(), nullptr);
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    cara.Draw(lienzo.area);
    ASSERT_NE(cara.GetImagen(), nullptr);
    int32_t cambiados = 0;
    for (uint16_t p : lienzo.Pixeles()) cambiados += p != 0x1234;
    EXPECT_GT(cambiados, 0) << "the head is drawn";
    // The same frame of the other face lands 3 to the left and 4 higher (its offset is 0, 0).
    std::vector<uint16_t> comando = lienzo.Pixeles();
    lienzo.Llena(0x1234);
    cara.Pide(kCaraEspia, kA, 0, 0, 1, 0);
    cara.Draw(lienzo.area);
    const std::vector<uint16_t> espia = lienzo.Pixeles();
    int32_t iguales = 0, total = 0;
    for (int32_t y = 0; y < 196; ++y)
        for (int32_t x = 0; x < 317; ++x) {
            const uint16_t e = espia[size_t(y * 320 + x)];
            if (e == 0x1234) continue;
            ++total;
            iguales += comando[size_t((y + 4) * 320 + x + 3)] == e;
        }
    EXPECT_GT(total, 0);
    EXPECT_EQ(iguales, total);
}

// The hit test of the selected face's window: the frame the request stands on, where it is drawn,
// whether or not a frame was drawn since it moved.
TEST_F(AnimacionCaraPrueba, ElPixelOpacoEsElDelFrameActualDondeSeDibuja) {
    Carga();
    EXPECT_FALSE(cara.IsPixelOpaco(100, 60)) << "idle: nothing hit";
    cara.Pide(kCaraComando, kA, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) cara.Avanza();
    // Asked before any draw, then drawn: the same pixels.
    std::vector<uint8_t> golpes(320 * 200);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 320; ++x) golpes[size_t(y * 320 + x)] = cara.IsPixelOpaco(x, y);
    lienzo.Llena(0x1234);
    cara.DrawActual(lienzo.area);
    const std::vector<uint16_t> p = lienzo.Pixeles();
    int32_t pintados = 0, fallos = 0, fuera = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const bool pintado = p[i] != 0x1234;
        pintados += pintado;
        fallos += pintado && !golpes[i];
        fuera += !pintado && golpes[i];
    }
    ASSERT_GT(pintados, 0);
    EXPECT_EQ(fallos, 0) << "every pixel the head covers is hit";
    EXPECT_LT(fuera, pintados / 10) << "the blank around the head is not";
    EXPECT_FALSE(cara.IsPixelOpaco(-1000, -1000));
    cara.Vacia();
    EXPECT_FALSE(cara.IsPixelOpaco(100, 60));
}

TEST_F(AnimacionCaraPrueba, LosAspectosTraducenMaterialesPorSeccion) {
    ASSERT_TRUE(EscribeFicheroDatos(
        Ruta() + "/DATA/ANIMS/TRES.FAC",
        "[ .ASPECTOS ( [ .NOMBRE \"Herido\" .TRADUCCIONES ( ( \"PielCaraPrueba\" \"SangreCaraPrueba\" ) "
        "( \"NoExiste\" \"PielCaraPrueba\" ) ) ]"
        " [ .NOMBRE \"Normal\" ] [ .NOMBRE \"normal\" .TRADUCCIONES ( ( \"SangreCaraPrueba\" \"PielCaraPrueba\" ) ) ]"
        " ) ]"));
    EXPECT_EQ(AspectosRetrato::GetRutaAspectos("DATA\\ANIMS\\ABI\\TRES.ABI"), "DATA\\ANIMS\\TRES.FAC");
    AspectosRetrato cabeza;
    ASSERT_EQ(cabeza.Load("TRES.ABI", "DATA\\ANIMS\\ABI\\"), 0);
    ASSERT_TRUE(cabeza.IsValido());
    ASSERT_TRUE(cabeza.IsModeloCargado());
    const int32_t m = cabeza.GetNumMaterialesTabla();
    ASSERT_GT(m, 0);
    const GestorMateriales& gm = GetGestorMaterialesGlobal();
    const int32_t piel = gm.FindMaterial("PielCaraPrueba"), sangre = gm.FindMaterial("SangreCaraPrueba");
    ASSERT_GE(piel, 0);
    ASSERT_GE(sangre, 0);
    // Herido takes the first section, Normal the second; the small-letter entry is ignored.
    EXPECT_EQ(cabeza.GetBaseAspecto(3), 0);
    EXPECT_EQ(cabeza.GetBaseAspecto(0), m);
    for (int32_t i : {1, 2, 4}) EXPECT_EQ(cabeza.GetBaseAspecto(i), -1) << i;
    ASSERT_EQ(cabeza.GetTraducciones().size(), size_t(5 * m));
    EXPECT_EQ(cabeza.GetTraducciones()[size_t(piel)], sangre);
    EXPECT_EQ(cabeza.GetTraducciones()[size_t(sangre)], sangre);
    // Normal has no translations: the model's own materials.
    for (int32_t i = 0; i < m; ++i) EXPECT_EQ(cabeza.GetTraducciones()[size_t(m + i)], i);

    EXPECT_TRUE(cabeza.SetAspectoPorNombre("Herido"));
    EXPECT_EQ(cabeza.reproductor.params.remapMateriales, cabeza.GetTraducciones().data());
    // An aspect without a section keeps the current translation.
    EXPECT_FALSE(cabeza.SetAspecto(1));
    EXPECT_EQ(cabeza.reproductor.params.remapMateriales, cabeza.GetTraducciones().data());
    EXPECT_FALSE(cabeza.SetAspectoPorNombre("muy_herido"));
    EXPECT_FALSE(cabeza.SetAspecto(5));
    EXPECT_TRUE(cabeza.SetAspecto(0));
    EXPECT_EQ(cabeza.reproductor.params.remapMateriales, cabeza.GetTraducciones().data() + m);
    // Without the option nothing is selected.
    opciones.caras3D = false;
    EXPECT_FALSE(cabeza.SetAspecto(3));
}

TEST_F(AnimacionCaraPrueba, UnaCabezaSinFicheroDeAspectosOSinOpcionSigueValida) {
    AspectosRetrato cabeza;
    ASSERT_EQ(cabeza.Load("TRES.ABI", "DATA\\ANIMS\\ABI\\"), 0);
    EXPECT_TRUE(cabeza.IsModeloCargado());
    EXPECT_FALSE(cabeza.SetAspecto(0));
    EXPECT_EQ(cabeza.GetNumFrames("b"), 7u);
    EXPECT_EQ(cabeza.GetNumFrames("Z"), 0u);
    // Stepping: one frame a call, from the last frame back to the first.
    cabeza.reproductor.SetAnimacion(kC, 4.0f, true);
    cabeza.Avanza(1.0f);
    EXPECT_FLOAT_EQ(cabeza.reproductor.canal1.frame, 5.0f);
    cabeza.Avanza(1.0f);
    EXPECT_FLOAT_EQ(cabeza.reproductor.canal1.frame, 0.0f);
    EXPECT_NE(cabeza.GetImagen(true), nullptr);

    AspectosRetrato falta;
    EXPECT_EQ(falta.Load("NOESTA.ABI", "DATA\\ANIMS\\ABI\\"), 0);
    EXPECT_TRUE(falta.IsValido());
    EXPECT_FALSE(falta.IsModeloCargado());
    falta.Avanza(1.0f);
    EXPECT_EQ(falta.GetImagen(true), nullptr);
    opciones.caras3D = false;
    AspectosRetrato sinOpcion;
    EXPECT_EQ(sinOpcion.Load("TRES.ABI", "DATA\\ANIMS\\ABI\\"), 0);
    EXPECT_TRUE(sinOpcion.IsValido());
    EXPECT_FALSE(sinOpcion.IsModeloCargado());
}

TEST(AnimacionCaraIds, IdentificadoresDeCara) {
    const struct {
        const char* texto;
        int32_t id;
    } casos[] = {{"CARARARUVU", 10}, {"", 0}, {"caracomando", 12}, {"CARACALAVERA", 11}, {"OTRA", 12}};
    for (const auto& c : casos) EXPECT_EQ(GetIdAspectoRetrato(c.texto), c.id) << c.texto;
    EXPECT_STREQ(GetNombreAspectoRetrato(2), "CARAARTIFICIERO");
    EXPECT_EQ(GetNombreAspectoRetrato(12), nullptr);
}

TEST(AnimacionCaraRepresentaciones, TiposDeLasRepresentacionesYDeLosAliados) {
    EXPECT_EQ(GetNumAliados(), 32);
    const struct {
        const char* fichero;
        int32_t tipo;
    } ficheros[] = {{"ALI2.ANI", 8}, {"kestrova.ani", 0}, {"amsubofi.ani", 16}, {"otro.ani", -1}, {nullptr, -1}};
    for (const auto& f : ficheros)
        EXPECT_EQ(FindRepresentacionComando(f.fichero), f.tipo) << (f.fichero ? f.fichero : "");
    const struct { int32_t indice, tipo; } aliados[] = {{1, 0}, {6, 2}, {9, -1}, {10, 14}, {0, -1}, {11, -1}};
    for (const auto& a : aliados) EXPECT_EQ(GetTipoComandoDeIndice(a.indice), a.tipo) << a.indice;
    EXPECT_STREQ(GetNombreTipoComando(17), "GHURKA");
    EXPECT_EQ(GetTipoRepresentacion(25), 13);
    EXPECT_EQ(GetNombreTipoComando(32), nullptr);
    EXPECT_EQ(GetTipoRepresentacion(-1), -1);
}
