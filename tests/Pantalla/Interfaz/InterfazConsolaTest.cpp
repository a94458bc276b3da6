// The game pad interface against a scripted screen: mode changes by pad events, the rows and their
// stick selection, the nearby-action rules, the item rows, movement, look and the camera keys.
#include "Pantalla/Interfaz/InterfazConsola.h"

#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/FicherosTemporales.h"
#include "utils/DispositivoJoystick.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct PanelConsolaPrueba : SubInterfaz {
    Bicho* personaje = nullptr;
    int32_t indiceComando = 0;
    std::vector<Orden> ordenes;
    Bicho* GetBicho() const override { return personaje; }
    int32_t GetIndiceComando() const override { return indiceComando; }
    void OnOrden(const Orden& o, int32_t) override { ordenes.push_back(o); }
};

struct ServiciosConsolaPrueba : ServiciosConsola {
    EstadoMando mando;
    SubInterfaz* panel = nullptr;
    std::vector<int32_t> items;
    std::vector<Bicho*> comandos; // by allied index
    std::vector<Bicho*> enCono;
    std::vector<ResultadoContacto> objetos, puntos;
    bool visor = true, tresD = false;
    // What the screen was asked.
    std::vector<int32_t> caras, cursores, elementos;
    int32_t seleccionCaras = -1, seleccionCursores = -1, seleccionElementos = -1;
    int32_t elementoArmado = 0;
    std::vector<int32_t> seleccionados;
    std::vector<Bicho*> enfocados, seguidos, inventarios, companeros;
    std::vector<std::string> camara;
    std::vector<CandidatoObjetivo> candidatos;
    bool cursorPosible = false;
    int32_t cursoresQuitados = 0;

    const EstadoMando* GetMando() override { return &mando; }
    SubInterfaz* GetPanelActivo() override { return panel; }
    void GetElementosItems(SubInterfaz*, std::vector<int32_t>& e) override { e = items; }
    Bicho* GetBichoComando(int32_t i) override {
        return i >= 0 && i < static_cast<int32_t>(comandos.size()) ? comandos[static_cast<size_t>(i)] : nullptr;
    }
    void SeleccionaComando(int32_t i) override { seleccionados.push_back(i); }
    void EnfocaBicho(Bicho* b) override { enfocados.push_back(b); }
    void AbreInventario(Bicho* b) override { inventarios.push_back(b); }
    void SetCompaneroInventario(Bicho* b) override { companeros.push_back(b); }
    bool TestCercaYVisible(Bicho*, Bicho*) override { return true; }
    void MuestraCaras(const int32_t* c, int32_t n, int32_t s) override {
        caras.assign(c, c + n);
        seleccionCaras = s;
    }
    void MuestraCursores(const int32_t* c, int32_t n, int32_t s, const PuntoVentana&) override {
        cursores.assign(c, c + n);
        seleccionCursores = s;
    }
    void MuestraElementos(const int32_t* e, int32_t n, int32_t s, const PuntoVentana&) override {
        elementos.assign(e, e + n);
        seleccionElementos = s;
    }
    void MuestraElemento(int32_t e) override { elementoArmado = e; }
    void QuitaElemento() override { elementoArmado = 0; }
    bool HayGestorVisores() override { return visor; }
    bool HayVisor() override { return visor; }
    void SigueBicho(Bicho* b) override { seguidos.push_back(b); }
    void StopCamara() override { camara.push_back("para"); }
    uint32_t GetAnguloVisor() override { return 0x10000000u; }
    void Scroll(int32_t b, float) override { camara.push_back("scroll" + std::to_string(b)); }
    bool IsVisor3d() override { return tresD; }
    bool PuedeZoomPaso() override { return !tresD; }
    void ZoomPaso(bool acerca) override { camara.push_back(acerca ? "paso+" : "paso-"); }
    void ZoomFactor(bool acerca, float f) override {
        camara.push_back((acerca ? "zoom*" : "zoom/") + std::to_string(static_cast<int>(std::lround(f * 100))));
    }
    void GiraCamara(uint32_t a) override { camara.push_back("gira" + std::to_string(static_cast<int32_t>(a))); }
    void VistaVisor(bool s) override { camara.push_back(s ? "vista+" : "vista-"); }
    void EscenarioVisores(bool s) override { camara.push_back(s ? "escenario+" : "escenario-"); }
    PuntoVentana ProyectaSobre(Bicho*) override { return {100, 50}; }
    bool PickSueloCentro(float pos[3], PoligonoSuelo*& p) override {
        pos[0] = 1, pos[1] = 2, pos[2] = 3;
        p = nullptr;
        return true;
    }
    void FindBichosEnCono(Bicho*, uint32_t, uint32_t, std::vector<Bicho*>& l) override {
        l.insert(l.end(), enCono.begin(), enCono.end());
    }
    void FindObjetos(Bicho*, std::vector<ResultadoContacto>& l) override { l = objetos; }
    void FindPuntos(Bicho*, std::vector<ResultadoContacto>& l) override { l = puntos; }
    void RecogeCandidatos(Bicho*, int32_t, uint32_t, std::vector<CandidatoObjetivo>& l) override { l = candidatos; }
    bool ProyectaCandidato(const CandidatoObjetivo&, PuntoVentana& p) override {
        p = {10, 10};
        return true;
    }
    PuntoVentana ProyectaDelante(Bicho*, float d) override { return {static_cast<int32_t>(d), 0}; }
    void GetRectVisor(GERectangulo& r) override { r = {0, 0, 640, 480}; }
    void GetPosActor(Bicho*, float pos[3]) override { pos[0] = pos[1] = pos[2] = 0; }
    bool BuscaBajoCursor(const PuntoVentana&, Bicho*, int32_t, uint32_t, CandidatoObjetivo&) override { return false; }
    bool BuscaSueloBajoCursor(const PuntoVentana&, Bicho*, int32_t, float[3], PoligonoSuelo*&) override {
        return false;
    }
    void MuestraCursor(bool posible, const PuntoVentana&) override { cursorPosible = posible; }
    void QuitaCursor() override { ++cursoresQuitados; }
    void GetPalanca(int32_t& x, int32_t& y) override { x = mando.x, y = mando.y; }
    void DaOrden(const Orden&) override {}
    void Termina() override {}
};

// A squad of three at allied indices 1, 2 and 3, the first one active and in mode 1.
class InterfazConsolaTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            bichos[i].escenario = 0;
            bichos[i].pos[0] = static_cast<float>(i * 10);
            bichos[i].interfaz = &estados[i];
            paneles[i].personaje = &bichos[i];
            paneles[i].indiceComando = i + 1;
        }
        servicios.comandos = {nullptr, &bichos[0], &bichos[1], &bichos[2]};
        servicios.panel = &paneles[0];
        consola.Init({&paneles[0], &paneles[1], &paneles[2]});
        consola.ReiniciaModo();
    }
    void TearDown() override {
        for (auto& b : bichos) b.interfaz = nullptr;
    }
    void Pulsa(int32_t b) {
        EventoInput e;
        e.tipo = EVT_USUARIO_PULSA;
        e.a = b;
        servicios.mando.botones[b] = 1;
        consola.OnEvento(e);
    }
    void Suelta(int32_t b) {
        EventoInput e;
        e.tipo = EVT_USUARIO_SUELTA;
        e.a = b;
        servicios.mando.botones[b] = 0;
        consola.OnEvento(e);
    }
    // The stick at an angle in degrees (0 right, 90 up) and a magnitude.
    void Palanca(double grados, double magnitud) {
        const double r = grados * 3.14159265358979323846 / 180.0;
        servicios.mando.x = static_cast<int32_t>(std::lround(magnitud * std::cos(r)));
        servicios.mando.y = static_cast<int32_t>(std::lround(-magnitud * std::sin(r)));
    }
    std::vector<Orden>& Ordenes() { return paneles[0].ordenes; }

    Bicho bichos[3];
    EstadoInterfazUnidad estados[3];
    PanelConsolaPrueba paneles[3];
    ServiciosConsolaPrueba servicios;
    InterfazConsola consola{&servicios};
};

} // namespace

TEST_F(InterfazConsolaTest, ModosPorEventosDelMando) {
    struct Paso {
        bool pulsa;
        int32_t boton;
    };
    const struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        int32_t modo, subModo;
    } casos[] = {
        {"cruceta: desplazamiento", {{true, 4}}, 2, 0},
        {"boton 10: teclas de camara", {{true, 10}}, 2, 1},
        {"desplazamiento y luego 10", {{true, 6}, {true, 10}}, 2, 1},
        {"soltar 10 sin escuadra elegida", {{true, 10}, {false, 10}}, 0, 1},
        {"9 abre la escuadra", {{true, 9}}, 3, 1},
        {"soltar 9 sin eleccion", {{true, 9}, {false, 9}}, 0, 1},
        {"9 eligiendo el siguiente", {{true, 9}, {true, 7}, {false, 9}}, 1, 1},
        {"9 con peticion de intercambio", {{true, 9}, {true, 7}, {true, 5}, {false, 9}}, 7, 1},
        {"0 abre los objetos", {{true, 0}}, 5, 1},
        {"soltar 0 cierra", {{true, 0}, {false, 0}}, 1, 1},
        {"2 abre las acciones", {{true, 2}}, 4, 1},
        {"soltar 2 cierra", {{true, 2}, {false, 2}}, 1, 1},
        {"1 sin nada armado", {{true, 1}}, 1, 1},
        {"soltar otro boton no cierra", {{true, 2}, {false, 0}}, 4, 1},
        {"9 en desplazamiento abre la escuadra", {{true, 4}, {false, 4}, {true, 9}}, 3, 0},
        {"9 con 10 en desplazamiento para", {{true, 4}, {true, 10}, {true, 9}}, 2, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        for (const Paso& p : c.pasos) p.pulsa ? Pulsa(p.boton) : Suelta(p.boton);
        EXPECT_EQ(consola.GetModo(), c.modo);
        EXPECT_EQ(consola.GetSubModoCamara(), c.subModo);
        for (auto& b : servicios.mando.botones) b = 0;
    }
}

TEST_F(InterfazConsolaTest, EscuadraYPalanca) {
    Pulsa(9);
    EXPECT_EQ(servicios.caras.size(), 3u);
    EXPECT_EQ(servicios.seleccionCaras, -1);
    // A flick right moves once; it must come back to 100 or less before it moves again.
    Palanca(0, 120);
    consola.Update();
    consola.Update();
    EXPECT_EQ(consola.GetActualEscuadra(), 0);
    Palanca(0, 100);
    consola.Update();
    Palanca(10, 127);
    consola.Update();
    EXPECT_EQ(consola.GetActualEscuadra(), 1);
    EXPECT_EQ(servicios.seleccionCaras, 1);
    // Down asks for an exchange with the highlighted entry, up clears both.
    Palanca(0, 0);
    consola.Update();
    Palanca(270, 120);
    consola.Update();
    EXPECT_EQ(consola.GetPeticionIntercambio(), 1);
    Palanca(0, 0);
    consola.Update();
    Palanca(90, 120);
    consola.Update();
    EXPECT_EQ(consola.GetActualEscuadra(), -1);
    EXPECT_EQ(consola.GetPeticionIntercambio(), -1);
    // Left from none goes to the last entry, right from the last back to the first.
    Pulsa(6);
    EXPECT_EQ(consola.GetActualEscuadra(), 2);
    Pulsa(7);
    EXPECT_EQ(consola.GetActualEscuadra(), 0);
    // Closing on the active panel's own entry recentres it, once; another entry selects it.
    Suelta(9);
    EXPECT_EQ(servicios.enfocados, std::vector<Bicho*>{&bichos[0]});
    EXPECT_TRUE(servicios.caras.empty());
    Pulsa(9);
    Suelta(9);
    EXPECT_EQ(servicios.enfocados.size(), 1u);
    Pulsa(9);
    Pulsa(7);
    Suelta(9);
    EXPECT_EQ(servicios.seleccionados, std::vector<int32_t>{2});
}

TEST_F(InterfazConsolaTest, AccionesCercanasSustituyenYDescartan) {
    const FilaAccionCercana puerta = TablaAccionesCercanas[0], escala = TablaAccionesCercanas[5],
                            pared = TablaAccionesCercanas[29];
    Bicho cerca, lejos, otroTipo;
    cerca.tipo = lejos.tipo = 2;
    otroTipo.tipo = 3;
    cerca.pos[0] = 5, lejos.pos[0] = 80, otroTipo.pos[0] = 50;
    cerca.escenario = lejos.escenario = otroTipo.escenario = 0;
    // Every row names a cursor of the cursor table.
    for (const FilaAccionCercana& f : TablaAccionesCercanas) EXPECT_GT(IndiceCursor(f.cursor), 0) << f.cursor;
    auto accion = [](const FilaAccionCercana& f, Bicho* b) {
        AccionCercana a;
        a.fila = f;
        a.bicho = b;
        return a;
    };
    auto punto = [&](int n) {
        AccionCercana a;
        a.fila = pared;
        a.punto.objeto = &estados[n];
        return a;
    };
    auto objetivos = [&] {
        std::vector<const void*> v;
        for (const AccionCercana& a : consola.GetAcciones())
            v.push_back(a.bicho ? static_cast<const void*>(a.bicho) : a.punto.objeto);
        return v;
    };
    // A farther entry of the same type and order met first is replaced by the nearer one.
    consola.AddAccionCercana(accion(puerta, &lejos));
    consola.AddAccionCercana(accion(puerta, &cerca));
    EXPECT_EQ(objetivos(), (std::vector<const void*>{&cerca}));
    // A nearer one met first: dropped when nothing of another type or order follows...
    consola.AddAccionCercana(accion(puerta, &lejos));
    EXPECT_EQ(objetivos(), (std::vector<const void*>{&cerca}));
    // ...appended when an entry of another order follows it.
    consola.AddAccionCercana(accion(escala, &otroTipo));
    consola.AddAccionCercana(accion(puerta, &lejos));
    EXPECT_EQ(objetivos(), (std::vector<const void*>{&cerca, &otroTipo, &lejos}));
    // A point is kept once: a second point is never added.
    consola.AddAccionCercana(punto(0));
    consola.AddAccionCercana(punto(1));
    EXPECT_EQ(objetivos(), (std::vector<const void*>{&cerca, &otroTipo, &lejos, &estados[0]}));
}

TEST_F(InterfazConsolaTest, FilaDeAccionesSeConstruyeYSeEjecuta) {
    // A ladder ahead: the ladder row applies (class B 0x40); a body: the corpse row (class C 1).
    Bicho escala, cuerpo;
    escala.tipo = 3;
    escala.flagsB = 0x40;
    cuerpo.flagsC = 0x1;
    servicios.enCono = {&escala, &cuerpo};
    Pulsa(2);
    ASSERT_EQ(consola.GetAcciones().size(), 2u);
    EXPECT_EQ(consola.GetAcciones()[0].fila.orden, 63);
    EXPECT_EQ(consola.GetAcciones()[1].fila.orden, 70);
    EXPECT_EQ(consola.GetActualAccion(), 0);
    EXPECT_EQ(servicios.cursores.size(), 2u);
    Pulsa(7);
    Suelta(2);
    ASSERT_EQ(Ordenes().size(), 1u);
    EXPECT_EQ(Ordenes()[0].tipo, 70);
    EXPECT_EQ(Ordenes()[0].GetRef<Bicho>(0), &cuerpo);
    EXPECT_TRUE(servicios.cursores.empty());
    // Up clears the highlight: closing gives nothing.
    Pulsa(2);
    Pulsa(4);
    Suelta(2);
    EXPECT_EQ(Ordenes().size(), 1u);
    // A character inside another entity opens no row.
    bichos[0].dentroDe = &escala;
    Pulsa(2);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_PERSONAJE);
    bichos[0].dentroDe = nullptr;
}

TEST_F(InterfazConsolaTest, FilasDeObjetosPorCapacidadYDisponibilidad) {
    const int32_t pistola = GetIdElemento("PISTOLA"), senueloOn = GetIdElemento("SENUELOON"),
                  bomba = GetIdElemento("BOMBA"), cuchillo = GetIdElemento("CUCHILLO");
    // Lookup: the capability decides; 0 always passes; the availability is the caller's.
    EXPECT_EQ(FindFilaObjeto(&bichos[0], pistola), nullptr);
    estados[0].SetBit(6);
    ASSERT_NE(FindFilaObjeto(&bichos[0], pistola), nullptr);
    EXPECT_EQ(FindFilaObjeto(&bichos[0], pistola)->orden, 1);
    const FilaObjetoConsola* on = FindFilaObjeto(&bichos[0], senueloOn);
    ASSERT_NE(on, nullptr);
    EXPECT_FALSE(TestObjetoConsolaDisponible(*on, &bichos[0]));
    estados[0].p.flagsSituacion |= 0x4;
    EXPECT_TRUE(TestObjetoConsolaDisponible(*on, &bichos[0]));
    for (const FilaObjetoConsola& f : TablaObjetosConsola) EXPECT_GT(GetElementoFila(f), 0) << f.elemento;

    // The row keeps the usable entries in the panel's order.
    estados[0].SetBit(1);
    servicios.items = {cuchillo, pistola, senueloOn, bomba};
    Pulsa(0);
    EXPECT_EQ(servicios.elementos, (std::vector<int32_t>{pistola, senueloOn, bomba}));
    EXPECT_EQ(consola.GetActualObjeto(), -1);
    // Closing on the bomb gives its order at the character's place.
    bichos[0].pos[1] = 7;
    Pulsa(6);
    Suelta(0);
    ASSERT_EQ(Ordenes().size(), 1u);
    EXPECT_EQ(Ordenes()[0].tipo, 179);
    EXPECT_EQ(Ordenes()[0].GetFloat(4), 7.0f);
    EXPECT_EQ(consola.GetArmado(), 0);
    // Closing on the pistol arms it: no order, the indicator shows it while the capability holds.
    Pulsa(0);
    Pulsa(7);
    Suelta(0);
    EXPECT_EQ(Ordenes().size(), 1u);
    EXPECT_EQ(consola.GetArmado(), pistola);
    consola.Update();
    EXPECT_EQ(servicios.elementoArmado, pistola);
    estados[0].SetPalabra(11, estados[0].GetPalabra(11) & ~(1u << 6));
    consola.Update();
    EXPECT_EQ(consola.GetArmado(), 0);
    EXPECT_EQ(servicios.elementoArmado, 0);
}

TEST_F(InterfazConsolaTest, PistolaSinObjetivoYCuchillo) {
    const int32_t pistola = GetIdElemento("PISTOLA"), cuchillo = GetIdElemento("CUCHILLO");
    estados[0].SetBit(6);
    estados[0].SetBit(7);
    servicios.items = {pistola, cuchillo};
    // A pistol with no target: the draw order, then the free cursor 70 units ahead.
    Pulsa(0);
    Pulsa(7);
    Suelta(0);
    Pulsa(1);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_OBJETIVO);
    ASSERT_EQ(Ordenes().size(), 1u);
    EXPECT_EQ(Ordenes()[0].tipo, 1);
    EXPECT_EQ(consola.GetSelector().GetEstado(), SelectorObjetivo::CURSOR_LIBRE);
    EXPECT_EQ(consola.GetSelector().GetPosCursor().x, 70);
    // A full stick moves it 20 pixels per tick.
    servicios.mando.x = 128;
    consola.Update();
    EXPECT_EQ(consola.GetSelector().GetPosCursor().x, 90);
    servicios.mando.x = 0;
    Suelta(1);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_PERSONAJE);
    // A knife with no target returns at once, without an order.
    Pulsa(0);
    Pulsa(6);
    Suelta(0);
    EXPECT_EQ(consola.GetArmado(), cuchillo);
    Pulsa(1);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_PERSONAJE);
    EXPECT_EQ(Ordenes().size(), 1u);
}

TEST_F(InterfazConsolaTest, MovimientoPorPalanca) {
    const struct Caso {
        uint32_t estado;
        double grados, magnitud;
        int32_t orden, valor; // -1: no order
    } casos[] = {
        {1, 0, 40, -1, 0},                        // at or below the walking radius: nothing
        {1, 0, 50, -1, 0},     {1, 0, 80, 22, 0}, // between the radii: walk
        {1, 0, 121, 22, 1},                       // above both: run
        {2, 90, 80, 66, 0},                       // a ladder: up
        {2, 180, 80, 66, 0},                      // exactly left still climbs
        {2, 200, 80, 67, 0},                      // below the horizontal: down
        {2, 0, 10, 65, 0},                        // resting: pause
        {20, 270, 80, 115, 0},                    // a pole: down
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.grados << " " << c.magnitud);
        bichos[0].tipoMotor = c.estado;
        Ordenes().clear();
        Palanca(c.grados, c.magnitud);
        consola.Update();
        if (c.orden < 0) {
            EXPECT_TRUE(Ordenes().empty());
            continue;
        }
        ASSERT_EQ(Ordenes().size(), 1u);
        EXPECT_EQ(Ordenes()[0].tipo, c.orden);
        EXPECT_EQ(Ordenes()[0].valor, c.valor);
    }
    // The walk adds the viewer's turn to the stick's angle; the camera follows once.
    bichos[0].tipoMotor = 1;
    Ordenes().clear();
    servicios.seguidos.clear();
    consola.ReiniciaModo();
    Palanca(90, 80);
    consola.Update();
    consola.Update();
    ASSERT_EQ(Ordenes().size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(Ordenes()[0].GetPalabra(0)), 0x10000000u + 0x40000000u);
    EXPECT_EQ(servicios.seguidos, std::vector<Bicho*>{&bichos[0]});
}

TEST_F(InterfazConsolaTest, MiradaSeDetieneEnSusLimites) {
    Bicho ventana;
    estados[0].pasoObservado = &ventana;
    consola.ReiniciaModo();
    ASSERT_TRUE(consola.IsMirando());
    int32_t giro = 0, inclinacion = 0;
    servicios.mando.x = -127, servicios.mando.y = 127;
    for (int i = 0; i < 40; ++i) consola.Update();
    EXPECT_NEAR(consola.GetDesvioGiro(giro) * 360.0 / 4294967296.0, 45.0, 1e-6);
    EXPECT_NEAR(consola.GetDesvioInclinacion(inclinacion) * 360.0 / 4294967296.0, 8.0, 1e-6);
    servicios.mando.x = 127, servicios.mando.y = -127;
    for (int i = 0; i < 60; ++i) consola.Update();
    EXPECT_NEAR(consola.GetDesvioGiro(giro) * 360.0 / 4294967296.0, -45.0, 1e-6);
    EXPECT_NEAR(consola.GetDesvioInclinacion(inclinacion) * 360.0 / 4294967296.0, -16.0, 1e-6);
    EXPECT_TRUE(Ordenes().empty());
    // Looking, the item row does not open.
    Pulsa(0);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_PERSONAJE);
    estados[0].pasoObservado = nullptr;
}

TEST_F(InterfazConsolaTest, TeclasDeCamara) {
    for (bool tresD : {false, true}) {
        SCOPED_TRACE(tresD);
        servicios.tresD = tresD;
        servicios.camara.clear();
        Pulsa(10);
        // Button 5 zooms out on both; button 4 in only in 3D.
        servicios.mando.botones[5] = 1;
        consola.Update();
        servicios.mando.botones[5] = 0;
        servicios.mando.botones[4] = 1;
        consola.Update();
        servicios.mando.botones[4] = 0;
        // Pressing 4 steps the zoom in 2D only.
        Pulsa(4);
        servicios.mando.botones[4] = 0;
        const std::vector<std::string> esperado = tresD ? std::vector<std::string>{"para", "zoom/105", "zoom*105"}
                                                        : std::vector<std::string>{"para", "zoom/105", "paso+"};
        EXPECT_EQ(servicios.camara, esperado);
        Suelta(10);
    }
    // In 2D a push of the stick shows the next view once per push.
    servicios.tresD = false;
    servicios.camara.clear();
    Pulsa(10);
    servicios.mando.x = 120;
    consola.Update();
    consola.Update();
    servicios.mando.x = 99;
    consola.Update();
    servicios.mando.x = -100;
    consola.Update();
    EXPECT_EQ(servicios.camara, (std::vector<std::string>{"para", "vista+", "vista-"}));
    // In 3D it turns by x/30 degrees per tick.
    servicios.tresD = true;
    servicios.camara.clear();
    servicios.mando.x = 60;
    consola.Update();
    EXPECT_EQ(servicios.camara,
              (std::vector<std::string>{"gira" + std::to_string(static_cast<int32_t>(2.0 * 4294967296.0 / 360.0))}));
}

TEST_F(InterfazConsolaTest, FilaDeCompanerosNoEligeAlPersonaje) {
    // Two partners beside the character (within squared 5000) and one far.
    bichos[2].pos[0] = 500;
    PoligonoSuelo* suelo = reinterpret_cast<PoligonoSuelo*>(static_cast<uintptr_t>(0x100));
    bichos[0].poligono = suelo;
    Pulsa(9);
    Pulsa(7);
    Pulsa(5);
    Suelta(9);
    ASSERT_EQ(consola.GetModo(), InterfazConsola::MODO_INTERCAMBIO);
    EXPECT_EQ(servicios.inventarios, std::vector<Bicho*>{&bichos[0]});
    EXPECT_EQ(consola.GetCercanos(), (std::vector<int32_t>{1, 2}));
    // Choosing starts on entry 1; with two entries left and right keep it.
    Pulsa(9);
    EXPECT_EQ(consola.GetActualCercano(), 1);
    Pulsa(6);
    EXPECT_EQ(consola.GetActualCercano(), 1);
    Pulsa(7);
    EXPECT_EQ(consola.GetActualCercano(), 1);
    Suelta(9);
    EXPECT_EQ(servicios.companeros, std::vector<Bicho*>{&bichos[1]});
    // The same partner again is not handed over twice.
    Pulsa(9);
    Suelta(9);
    EXPECT_EQ(servicios.companeros.size(), 1u);
    // The window closing sends the interface back to the character.
    consola.ReiniciaModo();
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_PERSONAJE);
    bichos[0].poligono = nullptr;
}

TEST_F(InterfazConsolaTest, SinPanelActivoNoHayOrdenes) {
    servicios.panel = nullptr;
    consola.ReiniciaModo();
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_NINGUNO);
    Pulsa(0);
    Pulsa(2);
    Pulsa(3);
    EXPECT_EQ(consola.GetModo(), InterfazConsola::MODO_NINGUNO);
    Pulsa(10);
    Pulsa(1); // teleport needs an active panel
    EXPECT_TRUE(Ordenes().empty());
    // The radii take their defaults without the global parameters.
    EXPECT_EQ(consola.GetRadioMoverse(), 50.0f);
    EXPECT_EQ(consola.GetRadioCorrer(), 120.0f);
    EXPECT_FALSE(consola.IsUnSoloInteresante());
}

TEST_F(InterfazConsolaTest, ParametrosGlobalesDanRadiosYUnSoloInteresante) {
    FicherosTemporales ficheros;
    ParserMsb parser;
    ParserMsb* parserAnterior = g_ParserMsb;
    g_ParserMsb = &parser;
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/PARGLOBAL.DAT",
                                    "[ .DATOS_POR_NOMBRE ( ( MINIMO_RADIO_MOVERSE FLOAT 30 )\n"
                                    "  ( MINIMO_RADIO_CORRER FLOAT 60 ) ( UN_SOLO_BICHO_INTERESANTE BOOL 1 ) ) ]"));
    ParametrosGlobales parametros;
    ASSERT_EQ(parametros.Reload("PARGLOBAL.DAT"), 0);
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    g_ParametrosGlobales = &parametros;
    consola.Init({&paneles[0], &paneles[1], &paneles[2]});
    g_ParametrosGlobales = anteriores;
    g_ParserMsb = parserAnterior;
    EXPECT_EQ(consola.GetRadioMoverse(), 30.0f);
    EXPECT_EQ(consola.GetRadioCorrer(), 60.0f);
    ASSERT_TRUE(consola.IsUnSoloInteresante());
    consola.ReiniciaModo();
    Palanca(0, 40);
    consola.Update();
    Palanca(0, 70);
    consola.Update();
    ASSERT_EQ(Ordenes().size(), 2u);
    EXPECT_EQ(Ordenes()[0].valor, 0);
    EXPECT_EQ(Ordenes()[1].valor, 1);
    // Only the first candidate that gives an action is offered: the ladder, not the body.
    Palanca(0, 0);
    Bicho escala, cuerpo;
    escala.flagsB = 0x40;
    cuerpo.flagsC = 0x1;
    servicios.enCono = {&escala, &cuerpo};
    Pulsa(2);
    ASSERT_EQ(consola.GetAcciones().size(), 1u);
    EXPECT_EQ(consola.GetAcciones()[0].bicho, &escala);
    Suelta(2);
}
