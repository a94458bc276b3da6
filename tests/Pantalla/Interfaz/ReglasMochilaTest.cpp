// The character panel's rules: the default action by the character's state and modes, the weapon
// action, and the element requests by situation with the release of an armed entry that becomes
// impossible.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/NodosMsb.h"
#include "PanelMochilaPrueba.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kPanelConReglas = "[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S )\n"
                                        "  .ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S ) ]";

class ReglasMochila : public PruebaPanelMochila {
protected:
    explicit ReglasMochila(const char* definicion = kPanelConReglas) : PruebaPanelMochila(definicion) {}
    void AntesDeIniciar() override {
        comando.interfaz = &estado;
        comando.vida = comando.vidaMaxima = 100;
        estado.p.barraAire = estado.p.barraAgarre = estado.p.barraFrio = 100.0f;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        PruebaPanelMochila::TearDown();
    }
    // The requests by element id; the count is checked against the entries plus four.
    struct Peticiones {
        ElementoPanel e[SubInterfaz::kMaxElementos];
        int32_t n = 0;
        const ElementoPanel& operator[](const char* nombre) const {
            const int32_t id = GetIdElemento(nombre);
            for (int32_t i = 0; i < n; ++i)
                if (e[i].idElemento == id) return e[i];
            static ElementoPanel ninguno;
            ADD_FAILURE() << "no request for " << nombre;
            return ninguno;
        }
    };
    Peticiones Pide() {
        Peticiones p;
        panel.GetElementos(p.n, p.e);
        EXPECT_EQ(p.n, int32_t(panel.items.size()) + 4);
        return p;
    }
    void Arma(const char* elemento) {
        panel.OnElemento(GetIdElemento(elemento));
        lote.VaciaOrdenes();
    }
    AccionNombrada* Pistola() const { return panel.items[2].get(); }

    EstadoInterfazUnidad estado;
};

constexpr const char* kPanelAgarreEspia =
    "[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S )\n"
    "  .ITEMS ( IT_PISTOLA_S IT_INT_EXT_VEHICULO_S IT_ESPIAMIRAR_S IT_ESPIAIRA_S IT_ACTIVADOR_1_S IT_ACTIVADOR_2_S\n"
    "           IT_ACTIVADOR_3_S IT_ACTIVADOR_4_S IT_ACTIVADOR_5_S ) ]";

// The panel with the holding, spying and remote-bomb entries.
class ReglasMochilaAgarreEspia : public ReglasMochila {
protected:
    ReglasMochilaAgarreEspia() : ReglasMochila(kPanelAgarreEspia) {}
};

constexpr const char* kPanelSenuelo = "[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S )\n"
                                      "  .ITEMS ( IT_SENUELOON_S IT_SENUELOOFF_S ) ]";

// The panel with the decoy's on and off buttons, the character holding the decoy's remote.
class ReglasMochilaSenuelo : public ReglasMochila {
protected:
    ReglasMochilaSenuelo() : ReglasMochila(kPanelSenuelo) {}
    void AntesDeIniciar() override {
        ReglasMochila::AntesDeIniciar();
        remoto.tipo = FindTipoBichoNombre("TPB_ACTIVADOR");
        remoto.datosTipo = &datosRemoto;
        comando.contenido = &contenido;
        ASSERT_EQ(contenido.Init(&comando), 0);
        ASSERT_EQ(contenido.Add(&remoto), 0);
    }
    void TearDown() override {
        contenido.Remove(&remoto);
        comando.contenido = nullptr;
        ReglasMochila::TearDown();
    }

    ContenidoBicho contenido;
    Bicho remoto{"REMOTO"};
    DatosEspecificos datosRemoto;
};

} // namespace

TEST_F(ReglasMochila, LaAccionPorDefectoSigueAlEstadoYLosModos) {
    const struct Caso {
        uint32_t estadoFisico;
        uint8_t modoA, modoC;
        uint32_t c1, c3;
        bool pistola;
        int32_t accion;
    } casos[] = {
        {1, 0, 0, 0, 0, false, 1},  {1, 0, 1, 0, 0, false, 3},       {1, 1, 0, 0, 0, true, 6},
        {1, 1, 0, 0, 0, false, 1},  {11, 1, 0, 0, 0, true, 6},       {2, 0, 0, 0, 0, false, 13},
        {3, 0, 0, 0, 0, false, 30}, {5, 0, 0, 0, 0, false, 16},      {5, 0, 1, 0, 0, false, 81},
        {6, 0, 0, 0, 0, false, 20}, {6, 0, 1, 0, 0, false, 4},       {6, 1, 0, 0, 0, true, 20},
        {20, 1, 0, 0, 0, true, 13}, {36, 0, 0, 0, 0x800, false, 61}, {37, 0, 0, 0, 0x1000, false, 60},
        {36, 0, 0, 0, 0, false, 1}, {1, 0, 1, 0x40000, 0, false, 1}, {1, 0, 0, 0x200, 0, false, 59},
        {17, 1, 1, 0, 0, true, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "state " << c.estadoFisico << " A " << int(c.modoA) << " C " << int(c.modoC)
                                        << " c1 " << c.c1);
        comando.tipoMotor = c.estadoFisico;
        panel.modoA = c.modoA, panel.modoC = c.modoC;
        estado.Reset();
        estado.p.flagsSituacion = c.c1, estado.p.flagsModos = c.c3;
        if (c.pistola) estado.SetBit(6), estado.p.municionPistola = 3;
        EXPECT_EQ(panel.EligeAccion(), c.accion);
    }
    // The dog's panel always walks the dog.
    PanelMochila perro;
    ASSERT_EQ(perro.Init(9, Nodo("[ .TOKEN VAZIRI ]")), 0);
    perro.modoA = perro.modoC = 1;
    EXPECT_EQ(perro.EligeAccion(), 2);
}

TEST_F(ReglasMochila, ElArmaDelModoAElUltimoArmadoOLaPistola) {
    estado.SetBit(6);
    estado.SetBit(7);
    // The knife needs no ammunition; an empty pistol leaves the walk.
    Arma("CUCHILLO");
    Arma("AGACHARSE");
    EXPECT_EQ(panel.AccionArma(), 10);
    EXPECT_TRUE(panel.TieneMunicion(panel.filaArma));
    EXPECT_FALSE(panel.TieneMunicion(-1));
    EXPECT_FALSE(panel.TieneMunicion(panel.filaPistola));
    // Not carried any more: the walk.
    estado.Reset();
    EXPECT_EQ(panel.AccionArma(), 1);
    comando.tipoMotor = 6;
    EXPECT_EQ(panel.AccionArma(), 20);
    // Mode A arms the weapon at once while nothing is armed; dropping it brings the walk back.
    comando.tipoMotor = 1;
    estado.SetBit(7);
    panel.SetModoA(1, true, nullptr);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(10));
    EXPECT_EQ(panel.indiceAccion, 10);
    panel.SetModoA(0, true, nullptr);
    EXPECT_EQ(panel.indiceAccion, 1);
}

TEST_F(ReglasMochila, UnArmaSinMunicionQuedaGrisYArmada) {
    estado.SetBit(6);
    estado.p.municionPistola = 12;
    Arma("PISTOLA");
    ASSERT_EQ(panel.GetItemArmado(), Pistola());
    Peticiones p = Pide();
    EXPECT_TRUE(p["PISTOLA"].disponible);
    EXPECT_FALSE(p["PISTOLA"].gris);
    EXPECT_TRUE(p["PISTOLA"].marcado);
    EXPECT_EQ(p["PISTOLA"].numero, 12);
    // Unlimited shows no number; empty greys the button but keeps it armed.
    estado.p.municionPistola = 32000;
    EXPECT_EQ(Pide()["PISTOLA"].numero, -1);
    estado.p.municionPistola = 0;
    p = Pide();
    EXPECT_TRUE(p["PISTOLA"].disponible);
    EXPECT_TRUE(p["PISTOLA"].gris);
    EXPECT_EQ(p["PISTOLA"].numero, 0);
    EXPECT_EQ(panel.GetItemArmado(), Pistola());
    // The carried bit lost: unavailable, no number, released (the holster order) and the walk back.
    estado.Reset();
    p = Pide();
    EXPECT_FALSE(p["PISTOLA"].disponible);
    EXPECT_EQ(p["PISTOLA"].numero, -1);
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(Pistola()->pulsada, 0);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    EXPECT_EQ(lote.GetNumOrdenes(), 1);
}

TEST_F(ReglasMochila, SituacionesSinBotones) {
    estado.SetBit(6);
    estado.SetBit(7);
    estado.SetBit(52);
    comando.vida = 50;
    const struct Caso {
        const char* que;
        uint32_t estadoFisico;
        int32_t modoLote;
        uint32_t c1;
        bool sinUnidad;
        bool sigueArmada;
    } casos[] = {
        {"batch playing", 1, 2, 0, false, false},
        {"batch playing, held", 1, 2, 0x10000, false, true},
        {"lying", 17, 0, 0, false, false},
        {"kneeling", 16, 0, 0, false, false},
        {"kneeling, held", 16, 0, 0x10000, false, true},
        {"no unit", 1, 0, 0, true, false},
        {"falling", 8, 0, 0, false, true},
        {"vaulting", 9, 0, 0, false, true},
        {"busy", 1, 0, 0x1000, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Arma("CUCHILLO");
        ASSERT_NE(panel.GetItemArmado(), nullptr);
        comando.tipoMotor = c.estadoFisico;
        panel.modoLote = c.modoLote;
        estado.p.flagsSituacion = c.c1;
        comando.interfaz = c.sinUnidad ? nullptr : &estado;
        Peticiones p = Pide();
        for (int32_t i = 0; i < int32_t(panel.items.size()); ++i) EXPECT_FALSE(p.e[i].disponible) << i;
        EXPECT_EQ(panel.GetItemArmado() != nullptr, c.sigueArmada);
        // The batch buttons stay usable.
        EXPECT_EQ(p["RECBATCH"].disponible, c.modoLote != 2);
        EXPECT_TRUE(p["PLAYBATCH"].disponible || c.modoLote == 0);
        comando.interfaz = &estado;
        comando.tipoMotor = 1;
        panel.modoLote = 1;
        estado.p.flagsSituacion = 0;
        panel.OnElemento(GetIdElemento("AGACHARSE"));
        lote.VaciaOrdenes();
    }
}

TEST_F(ReglasMochila, ReglasAPieBarrasYLote) {
    estado.SetBit(52);
    estado.p.flagsModos = 0x200000;
    Peticiones p = Pide();
    EXPECT_TRUE(p["AGACHARSE"].disponible);
    EXPECT_FALSE(p["LEVANTARSE_NORMAL"].disponible);
    EXPECT_FALSE(p["CUCHILLO"].disponible);
    // Food: available with its bit, greyed at full life.
    EXPECT_TRUE(p["LATA_COMIDA"].disponible);
    EXPECT_TRUE(p["LATA_COMIDA"].gris);
    comando.flagsEstado |= 0x80;
    comando.vida = 40;
    p = Pide();
    EXPECT_FALSE(p["AGACHARSE"].disponible);
    EXPECT_TRUE(p["LEVANTARSE_NORMAL"].disponible);
    EXPECT_FALSE(p["LATA_COMIDA"].gris);
    // Swimming: only the food of these.
    comando.tipoMotor = 5;
    p = Pide();
    EXPECT_FALSE(p["LEVANTARSE_NORMAL"].disponible);
    EXPECT_TRUE(p["LATA_COMIDA"].disponible);

    // Bars: a full bar is not shown, oxygen always while diving; the life bar in percent.
    comando.tipoMotor = 6;
    estado.p.barraAgarre = 42.7f;
    p = Pide();
    const ElementoPanel& barras = p["TRIBARRAS"];
    EXPECT_EQ(barras.valores[1], 42);
    EXPECT_EQ(barras.mostradas[0], 1);
    EXPECT_EQ(barras.mostradas[1], 1);
    EXPECT_EQ(barras.mostradas[2], 0);
    EXPECT_EQ(p["BARRA_VIDA"].relleno, 40);

    // Batch buttons by mode: recording checks RECBATCH and hides PLAYBATCH; idle offers PLAYBATCH
    // only with kept orders.
    EXPECT_TRUE(p["RECBATCH"].marcado);
    EXPECT_FALSE(p["PLAYBATCH"].disponible);
    panel.modoLote = 0;
    EXPECT_FALSE(Pide()["PLAYBATCH"].disponible);
    Orden o;
    o.tipo = 20;
    lote.Add(&o);
    p = Pide();
    EXPECT_TRUE(p["PLAYBATCH"].disponible);
    EXPECT_FALSE(p["RECBATCH"].marcado);
}

TEST_F(ReglasMochila, LaCaraSinSecuenciasVuelveALosHumoresBase) {
    InitTablaSecuenciasCara(nullptr);
    estado.humorRetrato = 7;
    estado.gestoRetrato = 3;
    EstadoCara cara;
    panel.GetEstadoCara(cara);
    // No sequence for mood 9 or 5: the base and event moods fall back to 1 and 2.
    EXPECT_EQ(cara.clave, GetClaveSecuenciaCara(1, 1));
    EXPECT_EQ(cara.secuenciaBase, -1);
    EXPECT_EQ(cara.secuenciaEvento, -1);
    EXPECT_EQ(cara.byteBase, 1);
    EXPECT_EQ(cara.byteUnaVez, 0);
    EXPECT_EQ(cara.retardoMinimo, -1);
}

TEST_F(ReglasMochila, AlMostrarseDestellaElPersonajeOSuVehiculo) {
    // After Init: the default view angles, the character's scenario followed.
    EXPECT_EQ(panel.angulos[0], 0.0f);
    EXPECT_EQ(panel.angulos[1], 40.0f);
    panel.Show();
    EXPECT_EQ(panel.visible, 1);
    EXPECT_NE(comando.flagsFlash, 0u);
    comando.ClearFlash(comando.flagsFlash);
    Bicho jeep{"JEEP"};
    comando.dentroDe = &jeep;
    panel.Hide();
    EXPECT_EQ(panel.visible, 0);
    panel.Show();
    EXPECT_EQ(comando.flagsFlash, 0u);
    EXPECT_NE(jeep.flagsFlash, 0u);
    comando.dentroDe = nullptr;
    // Without a main viewer the zoom does nothing.
    panel.ActivaZoom();
    EXPECT_EQ(panel.zoomado, 0);
    EXPECT_EQ(panel.visorZoom, -1);
}

TEST_F(ReglasMochila, SentadoDondeSeConducePorTecladoTomaElTeclado) {
    Bicho jeep{"JEEP"};
    jeep.tipo = TPB_VEHICULO;
    Habitaculo h;
    h.cargado = 1;
    h.capacidades = 0x101;
    auto o = std::make_unique<OcupanteHabitaculo>();
    o->bicho = &comando;
    o->sentado = 1;
    h.ocupantes.push_back(std::move(o));
    jeep.habitaculo = &h;
    comando.dentroDe = &jeep;
    comando.tipoMotor = 7;

    panel.Show();
    EXPECT_EQ(panel.teclado, 1);
    ASSERT_EQ(lote.GetNumOrdenes(), 1);
    const Orden* empieza = IteradorLista<Orden*>(lote.ordenes).Get();
    EXPECT_EQ(empieza->tipo, GetTipoOrdenDeNombre("V_EMPIEZA_CONTROL_POR_TECLADO"));
    EXPECT_EQ(empieza->GetRef<Bicho>(0), &jeep);
    // No key held: the tick gives no driving order.
    panel.Update();
    EXPECT_EQ(lote.GetNumOrdenes(), 1);
    panel.Hide();
    EXPECT_EQ(panel.teclado, 0);
    EXPECT_EQ(lote.GetNumOrdenes(), 2);
    lote.VaciaOrdenes();

    // Not seated, or a compartment that does not drive by keys: no keyboard.
    for (uint32_t capacidades : {0x101u, 0x1u, 0x100u}) {
        h.capacidades = capacidades;
        h.ocupantes[0]->sentado = capacidades != 0x101u ? 1 : 0;
        panel.Show();
        EXPECT_EQ(panel.teclado, 0) << capacidades;
        panel.Hide();
    }
    EXPECT_EQ(lote.GetNumOrdenes(), 0);
    comando.dentroDe = nullptr;
    jeep.habitaculo = nullptr;
}

// A tortured (0x04) or tied (0x20) character's captivity word takes every button away and drops the
// armed entry (0x02 does not); a seat at a crewed tank's gun or wheel leaves only getting in or out,
// keeping the armed entry, and makes the default action 14 (the gun) or 12 (the wheel).
TEST_F(ReglasMochilaAgarreEspia, TerceraPalabraYAgarres) {
    estado.SetBit(6);
    estado.p.municionPistola = 5;
    Bicho jeep{"JEEP"};
    const struct Caso {
        const char* que;
        uint32_t tercera;
        uint32_t c1;
        Bicho* asientoConductor;
        Bicho* asientoArtillero;
        bool pistola, intExt, sigueArmada;
        int32_t accion;
    } casos[] = {
        {"free", 0, 0, nullptr, nullptr, true, false, true, 1},
        {"third 0x02", 0x02, 0, nullptr, nullptr, true, false, true, 1},
        {"third 0x04", 0x04, 0, nullptr, nullptr, false, false, false, 1},
        {"third 0x20", 0x20, 0, nullptr, nullptr, false, false, false, 1},
        {"third 0x04, held", 0x04, 0x10000, nullptr, nullptr, false, false, true, 1},
        {"driver's seat", 0, 0, &jeep, nullptr, false, true, true, 12},
        {"gunner's seat", 0, 0, nullptr, &jeep, false, true, true, 14},
        {"both seats", 0, 0, &jeep, &jeep, false, true, true, 14},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        if (!panel.GetItemArmado()) Arma("PISTOLA");
        ASSERT_NE(panel.GetItemArmado(), nullptr);
        comando.flagsCautivo = c.tercera;
        estado.p.flagsSituacion = c.c1;
        comando.asientoConductor = c.asientoConductor;
        comando.asientoArtillero = c.asientoArtillero;
        const Peticiones p = Pide();
        EXPECT_EQ(p["PISTOLA"].disponible, c.pistola);
        EXPECT_EQ(p["INT_EXT_VEHICULO"].disponible, c.intExt);
        EXPECT_FALSE(p["AGACHARSE"].disponible);
        EXPECT_EQ(panel.GetItemArmado() != nullptr, c.sigueArmada);
        EXPECT_EQ(panel.EligeAccion(), c.accion);
    }
    comando.asientoConductor = comando.asientoArtillero = nullptr;
}

// The spy's look and go buttons by the rank the uniform gave him and the spy word, while he
// watches a soldier (not a patrol soldier) and carries bit 11.
TEST_F(ReglasMochilaAgarreEspia, BotonesDelEspiaPorRangoYPalabra) {
    Bicho vigilado{"SOLDADO"};
    estado.SetBit(11);
    estado.soldadoDistraido = &vigilado;
    const struct Caso {
        int32_t rango, palabra;
        bool mirar, ir;
    } casos[] = {
        {0, 0, false, false}, {1, 0, false, false}, {2, 0, true, false}, {2, 1, true, false},  {2, 2, false, false},
        {3, 0, true, true},   {3, 1, true, true},   {3, 2, true, false}, {3, 3, false, false}, {3, -1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rango << " " << c.palabra);
        comando.rango = c.rango;
        estado.p.palabraEspia = c.palabra;
        const Peticiones p = Pide();
        EXPECT_EQ(p["ESPIAMIRAR"].disponible, c.mirar);
        EXPECT_EQ(p["ESPIAIRA"].disponible, c.ir);
        EXPECT_FALSE(p["ESPIAMIRAR"].gris);
        EXPECT_FALSE(p["PISTOLA"].disponible);
    }
    // Officer, free: a patrol soldier watched, or no bit 11, leaves both away; the spying flag
    // without a watched soldier too.
    comando.rango = 3;
    estado.p.palabraEspia = 0;
    vigilado.tipo = TPB_PATRULLERO;
    EXPECT_FALSE(Pide()["ESPIAMIRAR"].disponible);
    vigilado.tipo = 0;
    estado.p.flagsObjetos = 0;
    EXPECT_FALSE(Pide()["ESPIAMIRAR"].disponible);
    estado.SetBit(11);
    EXPECT_TRUE(Pide()["ESPIAIRA"].disponible);
    estado.soldadoDistraido = nullptr;
    estado.p.flagsSituacion = 0x10000000;
    EXPECT_FALSE(Pide()["ESPIAIRA"].disponible);
    comando.rango = 0;
}

// A remote-bomb button n is offered once n bombs are placed (no remote held to place another).
TEST_F(ReglasMochilaAgarreEspia, ActivadoresPorBombasPuestas) {
    const char* const botones[] = {"ACTIVADOR_1", "ACTIVADOR_2", "ACTIVADOR_3", "ACTIVADOR_4", "ACTIVADOR_5"};
    for (int32_t puestas = 0; puestas <= 5; ++puestas) {
        SCOPED_TRACE(puestas);
        estado.p.bombasPuestas = puestas;
        const Peticiones p = Pide();
        for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(p[botones[n - 1]].disponible, n <= puestas) << n;
    }
}

// The face state carries the life level the unit writes (the level the face's heads show), not
// the unused word 51.
TEST_F(ReglasMochila, LaCaraLlevaLaSecuenciaDeLaUnidad) {
    InitTablaSecuenciasCara(nullptr);
    EstadoCara cara;
    panel.GetEstadoCara(cara);
    EXPECT_EQ(cara.indiceSecuencia, 0);
    estado.p.secuenciaCara = 7;
    estado.nivelVida = 3;
    panel.GetEstadoCara(cara);
    EXPECT_EQ(cara.indiceSecuencia, 3);
    estado.p.secuenciaCara = 0;
    estado.nivelVida = 0;
    comando.interfaz = nullptr;
    panel.GetEstadoCara(cara);
    EXPECT_EQ(cara.indiceSecuencia, 0);
    comando.interfaz = &estado;
}

// In the driver's seat, in no container or in a lift, the shown panel takes the keyboard with the
// lift, or none, as the order's entity; not while getting out, nor in another container.
TEST_F(ReglasMochila, AgarradoAPieOEnAscensorTomaElTeclado) {
    Bicho poste{"POSTE"}, ascensor{"ASCENSOR"}, jeep{"JEEP"};
    ascensor.tipo = TPB_ASCENSOR;
    jeep.tipo = TPB_VEHICULO;
    const struct Caso {
        const char* que;
        Bicho* agarre;
        Bicho* dentro;
        uint32_t estadoFisico;
        bool teclado;
    } casos[] = {
        {"on foot, holding", &poste, nullptr, 1, true},
        {"in a lift, holding", &poste, &ascensor, 1, true},
        {"on foot, free", nullptr, nullptr, 1, false},
        {"getting out", &poste, nullptr, FST_SALIENDO_HABITACULO, false},
        {"in a vehicle, holding", &poste, &jeep, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        comando.asientoConductor = c.agarre;
        comando.dentroDe = c.dentro;
        comando.tipoMotor = c.estadoFisico;
        panel.Show();
        EXPECT_EQ(panel.teclado, c.teclado ? 1 : 0);
        if (c.teclado) {
            ASSERT_EQ(lote.GetNumOrdenes(), 1);
            const Orden* empieza = IteradorLista<Orden*>(lote.ordenes).Get();
            EXPECT_EQ(empieza->tipo, GetTipoOrdenDeNombre("V_EMPIEZA_CONTROL_POR_TECLADO"));
            EXPECT_EQ(empieza->GetRef<Bicho>(0), c.dentro);
        } else {
            EXPECT_EQ(lote.GetNumOrdenes(), 0);
        }
        panel.Hide();
        lote.VaciaOrdenes();
    }
    comando.asientoConductor = comando.dentroDe = nullptr;
    comando.tipoMotor = 1;
}

// The decoy's on button goes by the remote's decoy: with none named, carrying bit 2 makes it usable;
// with one named, only condition 0x200 offers it, greyed. The off button is usable with a decoy
// named or carrying bit 3, else greyed with condition 0x400. Without bit 51 neither.
TEST_F(ReglasMochilaSenuelo, LosBotonesDelSenueloSiguenAlSenueloDelRemoto) {
    Bicho senuelo{"SENUELO"};
    const struct Caso {
        const char* que;
        bool conSenuelo;
        int32_t bit;        // carried bit besides 51, or -1
        uint32_t condicion; // C2
        bool on, onGris, off, offGris;
    } casos[] = {
        {"none named, bit 2", false, 2, 0, true, false, false, false},
        {"decoy named, bit 2", true, 2, 0, false, false, true, false},
        {"decoy named, 0x200", true, 2, 0x200, true, true, true, false},
        {"none named, bit 3", false, 3, 0, false, false, true, false},
        {"none named, 0x400", false, -1, 0x400, false, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        estado.p.flagsObjetos = estado.p.flagsObjetos2 = 0;
        estado.SetBit(51);
        if (c.bit >= 0) estado.SetBit(c.bit);
        estado.p.flagsMarca = c.condicion;
        datosRemoto.objeto = c.conSenuelo ? &senuelo : nullptr;
        const Peticiones p = Pide();
        EXPECT_EQ(p["SENUELOON"].disponible, c.on);
        EXPECT_EQ(p["SENUELOON"].gris, c.onGris);
        EXPECT_EQ(p["SENUELOOFF"].disponible, c.off);
        EXPECT_EQ(p["SENUELOOFF"].gris, c.offGris);
    }
    estado.p.flagsObjetos = estado.p.flagsObjetos2 = 0;
    estado.SetBit(2);
    datosRemoto.objeto = &senuelo;
    EXPECT_FALSE(Pide()["SENUELOOFF"].disponible);
    datosRemoto.objeto = nullptr;
}
