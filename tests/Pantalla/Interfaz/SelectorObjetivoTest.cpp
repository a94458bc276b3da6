// The console target picker against a scripted world: the angular rule, the sorting and walking
// of candidates, the switch to the free cursor and its bounds, and the orders on release.
#include "Pantalla/Interfaz/SelectorObjetivo.h"

#include "Juego/Ordenes/Orden.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Sonido/EventoInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stand-in targets: only their addresses matter to the picker.
Bicho* SelectorObjetivoBicho(int n) { return reinterpret_cast<Bicho*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }
Dummy* SelectorObjetivoDummy(int n) { return reinterpret_cast<Dummy*>(static_cast<uintptr_t>(0x9000 + 16 * n)); }

struct EntornoSelectorObjetivoPrueba : EntornoSelectorObjetivo {
    std::vector<CandidatoObjetivo> objetivos; // what the world offers this tick
    bool dummiesActivos = true;
    CandidatoObjetivo bajoCursor;
    bool sueloBajoCursor = false;
    int32_t palancaX = 0, palancaY = 0;
    std::vector<Orden> ordenes;
    int terminados = 0, quitados = 0;
    bool cursorVisible = false, cursorPosible = false;
    PuntoVentana cursor;

    void RecogeCandidatos(Bicho*, int32_t, uint32_t, std::vector<CandidatoObjetivo>& lista) override {
        lista = objetivos;
    }
    bool ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) override {
        if (c.dummy && !dummiesActivos) return false;
        p = {static_cast<int32_t>(c.pos[0]), static_cast<int32_t>(c.pos[1])};
        return true;
    }
    PuntoVentana ProyectaDelante(Bicho*, float d) override { return {static_cast<int32_t>(d), 0}; }
    void GetRectVisor(GERectangulo& r) override { r = {10, 20, 300, 200}; }
    void GetPosActor(Bicho*, float pos[3]) override { pos[0] = pos[1] = pos[2] = 0.0f; }
    bool BuscaBajoCursor(const PuntoVentana&, Bicho*, int32_t, uint32_t, CandidatoObjetivo& r) override {
        r = bajoCursor;
        return r.bicho || r.dummy;
    }
    bool BuscaSueloBajoCursor(const PuntoVentana& p, Bicho*, int32_t, float pos[3], PoligonoSuelo*& poligono) override {
        pos[0] = static_cast<float>(p.x);
        pos[1] = static_cast<float>(p.y);
        pos[2] = 5.0f;
        poligono = reinterpret_cast<PoligonoSuelo*>(static_cast<uintptr_t>(0x3000));
        return sueloBajoCursor;
    }
    void MuestraCursor(bool posible, const PuntoVentana& p) override {
        cursorVisible = true;
        cursorPosible = posible;
        cursor = p;
    }
    void QuitaCursor() override {
        cursorVisible = false;
        ++quitados;
    }
    void GetPalanca(int32_t& x, int32_t& y) override {
        x = palancaX;
        y = palancaY;
    }
    void DaOrden(const Orden& o) override { ordenes.push_back(o); }
    void Termina() override { ++terminados; }
};

CandidatoObjetivo SelectorObjetivoCandidato(Bicho* b, Dummy* d, int32_t angulo, float x, float y) {
    CandidatoObjetivo c;
    c.bicho = b;
    c.dummy = d;
    c.angulo = angulo;
    c.pos[0] = x;
    c.pos[1] = y;
    return c;
}

EventoInput SelectorObjetivoPad(uint32_t tipo, int32_t boton) {
    EventoInput e;
    e.tipo = tipo;
    e.a = boton;
    return e;
}

class SelectorObjetivoTest : public ::testing::Test {
protected:
    EntornoSelectorObjetivoPrueba entorno;
    SelectorObjetivo selector;
    Bicho* actor = SelectorObjetivoBicho(99);

    void SetUp() override { selector.Vincula(&entorno); }
    void Pulsa(int32_t b) { selector.OnEvento(SelectorObjetivoPad(EVT_USUARIO_PULSA, b)); }
    void Suelta(int32_t b) { selector.OnEvento(SelectorObjetivoPad(EVT_USUARIO_SUELTA, b)); }
};

} // namespace

TEST(SelectorObjetivoAngulos, DelanteDentroDe90CercaY45Lejos) {
    const double grado = 2147483648.0 / 180.0;
    const struct {
        float distancia;
        double grados; // bearing from the facing
        bool dentro;
    } casos[] = {
        {60, 0, true},  {60, 80, true},  {60, -80, true}, {60, 95, false},  {70, 89, true},   {80, 0, true},
        {80, 44, true}, {80, -44, true}, {80, 50, false}, {80, -80, false}, {80, 180, false}, {60, 180, false},
    };
    const uint32_t orientacion = 0x20000000; // 45 degrees
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.distancia << " at " << c.grados);
        const double a = (45.0 + c.grados) * 3.14159265358979323846 / 180.0;
        const float dx = c.distancia * static_cast<float>(std::cos(a));
        const float dy = c.distancia * static_cast<float>(std::sin(a));
        EXPECT_EQ(IsEnAnguloObjetivo(orientacion, dx, dy), c.dentro);
        // Straight behind may come out as either end of the range.
        const double rel = -double(AnguloRelativoObjetivo(orientacion, dx, dy)) / grado;
        EXPECT_NEAR(c.grados == 180 ? std::fabs(rel) : rel, c.grados, 0.01);
    }
    // Straight behind wraps to the lowest angle rather than overflowing.
    EXPECT_EQ(AnguloBinarioHacia(-1.0f, 0.0f), INT32_MIN);
    EXPECT_EQ(AnguloBinarioHacia(0.0f, 1.0f), 0x40000000);
}

TEST_F(SelectorObjetivoTest, EmpiezaEnElMasCercanoYRecorreOrdenadoPorAngulo) {
    // Two at the same angle keep their gathering order; the nearest is the dummy at 30.
    entorno.objetivos = {
        SelectorObjetivoCandidato(SelectorObjetivoBicho(1), nullptr, 500, 100, 0),
        SelectorObjetivoCandidato(SelectorObjetivoBicho(2), nullptr, -300, 90, 40),
        SelectorObjetivoCandidato(SelectorObjetivoBicho(3), nullptr, 500, 60, 0),
        SelectorObjetivoCandidato(nullptr, SelectorObjetivoDummy(1), 900, 30, 0),
    };
    selector.Empieza(GetIdElemento("PISTOLA"), actor);
    ASSERT_EQ(selector.GetEstado(), SelectorObjetivo::ELIGIENDO);
    const auto& lista = selector.GetCandidatos();
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0].bicho, SelectorObjetivoBicho(2));
    EXPECT_EQ(lista[1].bicho, SelectorObjetivoBicho(1));
    EXPECT_EQ(lista[2].bicho, SelectorObjetivoBicho(3));
    EXPECT_EQ(lista[3].dummy, SelectorObjetivoDummy(1));
    EXPECT_EQ(selector.GetEleccion().dummy, SelectorObjetivoDummy(1));
    EXPECT_TRUE(entorno.cursorVisible);
    EXPECT_EQ(entorno.cursor.x, 30);

    Pulsa(7); // next from the last wraps to the first
    EXPECT_EQ(selector.GetEleccion().bicho, SelectorObjetivoBicho(2));
    EXPECT_EQ(entorno.cursor.x, 90);
    Pulsa(6);
    EXPECT_EQ(selector.GetEleccion().dummy, SelectorObjetivoDummy(1));
    Pulsa(6);
    EXPECT_EQ(selector.GetEleccion().bicho, SelectorObjetivoBicho(3));

    // The choice survives a tick while it is there; when it goes, the nearest left is chosen.
    selector.Update();
    EXPECT_EQ(selector.GetEleccion().bicho, SelectorObjetivoBicho(3));
    entorno.objetivos.erase(entorno.objetivos.begin() + 2);
    selector.Update();
    EXPECT_EQ(selector.GetEleccion().dummy, SelectorObjetivoDummy(1));

    // A pistol on a dummy gives the dummy order with the dummy, then the character mode returns.
    Suelta(1);
    ASSERT_EQ(entorno.ordenes.size(), 1u);
    EXPECT_EQ(entorno.ordenes[0].tipo, 11);
    EXPECT_EQ(entorno.ordenes[0].GetRef<Dummy>(0), SelectorObjetivoDummy(1));
    EXPECT_EQ(entorno.ordenes[0].valor, 0);
    EXPECT_EQ(entorno.terminados, 1);
    EXPECT_FALSE(entorno.cursorVisible);
}

TEST_F(SelectorObjetivoTest, SinCandidatosArmaDeFuegoCursorLibreYCuerpoACuerpoVuelve) {
    const struct {
        const char* elemento;
        bool cursorLibre;
    } casos[] = {{"PISTOLA", true},   {"BAZOOKA", true},   {"GRANADA", true},
                 {"CUCHILLO", false}, {"INSIGNIA", false}, {"GOLPEAR", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elemento);
        entorno.terminados = 0;
        entorno.ordenes.clear();
        selector.Empieza(GetIdElemento(c.elemento), actor);
        if (c.cursorLibre) {
            EXPECT_EQ(selector.GetEstado(), SelectorObjetivo::CURSOR_LIBRE);
            EXPECT_EQ(selector.GetPosCursor().x, 70);
            EXPECT_EQ(entorno.terminados, 0);
        } else {
            EXPECT_EQ(entorno.terminados, 1);
            EXPECT_TRUE(entorno.ordenes.empty());
        }
    }
    // A dummy-less kind on a dummy gives the empty order.
    entorno.objetivos = {SelectorObjetivoCandidato(nullptr, SelectorObjetivoDummy(2), 0, 50, 50)};
    selector.Empieza(GetIdElemento("CUCHILLO"), actor);
    Suelta(1);
    ASSERT_EQ(entorno.ordenes.size(), 1u);
    EXPECT_EQ(entorno.ordenes[0].tipo, 0);
}

TEST_F(SelectorObjetivoTest, LaPalancaSoloPasaAlCursorLibreConArmasDeFuego) {
    entorno.objetivos = {SelectorObjetivoCandidato(SelectorObjetivoBicho(1), nullptr, 0, 200, 100)};
    entorno.palancaX = 128;
    selector.Empieza(GetIdElemento("CUCHILLO"), actor);
    selector.Update();
    EXPECT_EQ(selector.GetEstado(), SelectorObjetivo::ELIGIENDO);

    selector.Empieza(GetIdElemento("RIFLE"), actor);
    selector.Update();
    ASSERT_EQ(selector.GetEstado(), SelectorObjetivo::CURSOR_LIBRE);
    EXPECT_EQ(selector.GetPosCursor().x, 200); // starts on the last choice shown
    // A full stick moves 20 pixels a tick, never out of the viewer (10..310, 20..220).
    selector.Update();
    EXPECT_EQ(selector.GetPosCursor().x, 220);
    EXPECT_FALSE(entorno.cursorPosible); // nothing under it
    for (int i = 0; i < 10; ++i) selector.Update();
    EXPECT_EQ(selector.GetPosCursor().x, 310);
    entorno.palancaX = -64;
    entorno.palancaY = -128;
    selector.Update();
    EXPECT_EQ(selector.GetPosCursor().x, 300);
    for (int i = 0; i < 10; ++i) selector.Update();
    EXPECT_EQ(selector.GetPosCursor().y, 20);

    // Over a floor point the cursor is possible and the release gives the floor order.
    entorno.palancaX = entorno.palancaY = 0;
    entorno.sueloBajoCursor = true;
    selector.Update();
    EXPECT_TRUE(entorno.cursorPosible);
    Suelta(1);
    ASSERT_EQ(entorno.ordenes.size(), 1u);
    const Orden& o = entorno.ordenes[0];
    EXPECT_EQ(o.tipo, 10);
    EXPECT_EQ(o.GetFloat(0), static_cast<float>(selector.GetPosCursor().x));
    EXPECT_EQ(o.GetFloat(8), 5.0f);
    // The floor polygon goes as the reference the order's readers take.
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), reinterpret_cast<PoligonoSuelo*>(static_cast<uintptr_t>(0x3000)));

    // An entity under the cursor wins over the floor.
    selector.Empieza(GetIdElemento("RIFLE"), actor);
    entorno.palancaX = 1;
    selector.Update();
    entorno.bajoCursor = SelectorObjetivoCandidato(SelectorObjetivoBicho(4), nullptr, 0, 0, 0);
    Suelta(1);
    ASSERT_EQ(entorno.ordenes.size(), 2u);
    EXPECT_EQ(entorno.ordenes[1].tipo, 7);
    EXPECT_EQ(entorno.ordenes[1].GetRef<Bicho>(0), SelectorObjetivoBicho(4));
}

TEST_F(SelectorObjetivoTest, ArribaOcultaYSoltarNoDaOrdenIzquierdaVuelveAElegir) {
    entorno.objetivos = {SelectorObjetivoCandidato(SelectorObjetivoBicho(1), nullptr, -5, 40, 0),
                         SelectorObjetivoCandidato(SelectorObjetivoBicho(2), nullptr, 5, 80, 0)};
    selector.Empieza(GetIdElemento("PISTOLA"), actor);
    Pulsa(4);
    EXPECT_EQ(selector.GetEstado(), SelectorObjetivo::SIN_ELECCION);
    EXPECT_FALSE(entorno.cursorVisible);
    Pulsa(5); // already hidden: nothing
    EXPECT_EQ(entorno.quitados, 1);
    Pulsa(7); // before the tick the choice is still there: the next one is taken
    EXPECT_EQ(selector.GetEstado(), SelectorObjetivo::ELIGIENDO);
    EXPECT_EQ(selector.GetEleccion().bicho, SelectorObjetivoBicho(2));

    Pulsa(5);
    selector.Update(); // the choice is cleared
    EXPECT_EQ(selector.GetEleccion().bicho, nullptr);
    Pulsa(6); // chooses again on the next tick
    selector.Update();
    EXPECT_EQ(selector.GetEleccion().bicho, SelectorObjetivoBicho(1));
    Pulsa(4);
    Suelta(1);
    EXPECT_TRUE(entorno.ordenes.empty());
    EXPECT_EQ(entorno.terminados, 1);

    // A dummy not active is not shown: the cursor panel is emptied.
    entorno.objetivos = {SelectorObjetivoCandidato(nullptr, SelectorObjetivoDummy(1), 0, 40, 0)};
    entorno.dummiesActivos = false;
    entorno.cursorVisible = true;
    selector.Empieza(GetIdElemento("PISTOLA"), actor);
    EXPECT_FALSE(entorno.cursorVisible);
}
