// The firing, watching and binocular actions: shots at entities, dummies and points with the batch
// mode's unchecked reach, the watch-zone rule, the flame held with the button, the pistol, the
// window watch, the binoculars' line of sight and the saved words.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sentidos/Vista.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using OF = OrdenesFuego;

// A character panel that keeps the orders instead of giving them.
using PanelFuego = PanelQueGuarda<PanelMochila>;

// A character with its unit record, character record and vision.
struct Tirador {
    Bicho b;
    EstadoInterfazUnidad estado;
    Personaje personaje;
    Vista vista;
    Tirador(const char* token, float x, float y) : b(token) {
        b.interfaz = &estado;
        b.personaje = &personaje;
        b.vista = &vista;
        vista.alturaOjos = 60;
        b.pos[0] = x, b.pos[1] = y;
    }
    ~Tirador() {
        b.interfaz = nullptr;
        b.personaje = nullptr;
        b.vista = nullptr;
        b.poligono = nullptr;
        b.dummy = nullptr;
        b.ventana = nullptr;
    }
    // The weapon of that kind in hand, ready, allowed and loaded.
    void Empuna(int32_t tipo) {
        estado.p.flagsAcciones |= 0x1;
        estado.tipoArmaPedido = tipo;
        switch (tipo) {
            case 1: estado.SetBit(6), estado.p.municionPistola = 8; break;
            case 3: estado.SetBit(42), estado.p.municionRifleCorto = 8; break;
            case 4: estado.SetBit(41), estado.p.municionMetralleta = 8; break;
            case 7: estado.SetBit(24), estado.p.municionBazooka = 8; break;
            default: break;
        }
    }
};

struct AccionesFuego : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    PanelFuego panel;
    // Three 100-unit squares in a row: floor, a block 200 high, floor.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* alFondo = nullptr;
    int32_t escenario = 0;
    Tirador comando{"COMANDO", 50, 50};
    Tirador soldado{"SOLDADO1", 80, 20};
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 200 0\nV 300 0\n"
                                  "V 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                  "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 6 5 ALTURA 200 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anteriorMundo = g_Mundo, g_Mundo = &mundo;
        suelo = tabla->GetSector(0)->GetPoligono(0);
        alFondo = tabla->GetSector(0)->GetPoligono(2);
        ASSERT_NE(suelo, nullptr);
        ASSERT_NE(alFondo, nullptr);
        escenario = GetEscenarioPoligono(suelo);
        ASSERT_GE(escenario, 0);
        for (Tirador* t : {&comando, &soldado}) t->b.poligono = suelo, t->b.escenario = escenario;
        soldado.b.tipo = TPB_SOLDADO;
        soldado.b.flagsA = 0x2;
        Apunta(suelo, 70, 60);
    }
    void TearDown() override {
        mundo.tablaSectores = nullptr;
        if (g_Mundo == &mundo) g_Mundo = anteriorMundo;
        g_SupraInterfaz = anterior;
    }

    void Apunta(PoligonoSuelo* p, float x, float y, Bicho* e = nullptr, Dummy* d = nullptr) {
        info = InfoPuntero{};
        info.poligono = p;
        info.mundo[0] = x, info.mundo[1] = y, info.mundo[2] = 0;
        info.bicho = e;
        info.dummy = d;
        info.escenario = escenario;
    }
    MensajeRaton Mensaje(uint32_t codigo, uint32_t modificadores = 0) {
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.modificadores = modificadores;
        m.info = &info;
        return m;
    }
    // The one order the message gave; type 0 for none.
    Orden Clic(AccionInterfaz& a, uint32_t codigo, uint32_t modificadores = 0, Bicho* dueno = nullptr) {
        panel.recibidas.clear();
        a.OnRaton(Mensaje(codigo, modificadores), dueno ? dueno : &comando.b);
        EXPECT_LE(panel.recibidas.size(), 1u);
        if (!panel.recibidas.empty()) {
            EXPECT_EQ(panel.solturas.back(), 0);
        }
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    Orden Mueve(AccionInterfaz& a) {
        panel.recibidas.clear();
        a.OnMueve(Mensaje(0x200), &comando.b);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    void EsElPunto(const Orden& o) {
        EXPECT_FLOAT_EQ(o.GetFloat(0), info.mundo[0]);
        EXPECT_FLOAT_EQ(o.GetFloat(4), info.mundo[1]);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), info.poligono);
    }
};

} // namespace

// Each class stands at its index; the heavy weapons take their initialisation once.
TEST_F(AccionesFuego, LaTablaLasCreaEnSuSitio) {
    ASSERT_EQ(InitAccionesInterfaz(), 0);
    EXPECT_EQ(typeid(*GetAccionInterfaz(7)), typeid(AIDispararMetralleta));
    EXPECT_EQ(typeid(*GetAccionInterfaz(65)), typeid(AIDispararArpon));
    EXPECT_EQ(typeid(*GetAccionInterfaz(46)), typeid(AIBazooka));
    EXPECT_EQ(typeid(*GetAccionInterfaz(45)), typeid(AILanzallamas));
    EXPECT_EQ(typeid(*GetAccionInterfaz(36)), typeid(AIDispararPistola));
    EXPECT_EQ(typeid(*GetAccionInterfaz(37)), typeid(AIVigilar));
    EXPECT_EQ(typeid(*GetAccionInterfaz(38)), typeid(AIApostarse));
    EXPECT_EQ(typeid(*GetAccionInterfaz(47)), typeid(AIPrismaticos));
    auto* ventana = dynamic_cast<AIVigilarEnVentana*>(GetAccionInterfaz(39));
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->cursorNo, IndiceCursor("NApVenB"));
    EXPECT_EQ(ventana->cursorSi, IndiceCursor("ApVenB"));
    EXPECT_EQ(ventana->ordenObjetivo, OF::V_VIGILA_EN_VENTANA);
    EXPECT_EQ(ventana->ordenSoltar, OF::V_DEJA_DE_VIGILAR_EN_VENTANA);
    auto* pistola = dynamic_cast<AIDispararPistola*>(GetAccionInterfaz(36));
    ASSERT_NE(pistola, nullptr);
    EXPECT_EQ(pistola->cursorSi, IndiceCursor("Pistola"));
    EXPECT_EQ(pistola->cursorNo, IndiceCursor("NPistola"));
    EXPECT_EQ(static_cast<AIDispararMetralleta*>(GetAccionInterfaz(7))->Init(), 1);
    GetAccionInterfaz(7)->Libera();
    EXPECT_EQ(static_cast<AIDispararMetralleta*>(GetAccionInterfaz(7))->Init(), 0);
    FreeAccionesInterfaz();
}

// The shots: the entity first, then the dummy, then a bare point; a double click marks the order
// (the pistol's never); without the weapon word, or on a target that takes no fire, nothing.
TEST_F(AccionesFuego, DisparosALaEntidadAlDummyOAlPunto) {
    comando.personaje.armaMetralleta = comando.personaje.armaArpon = comando.personaje.armaBazooka = 1;
    comando.personaje.armaPistola = 1;
    Bicho caja("CAJA");
    caja.poligono = suelo;
    caja.pos[0] = 60, caja.pos[1] = 60;
    Dummy sombra;
    sombra.bicho = &soldado.b;
    sombra.poligono = suelo;
    sombra.pos[0] = 90, sombra.pos[1] = 50;
    soldado.b.flagsA = 0x2 | 0x200;
    AIDispararMetralleta metralleta;
    AIDispararArpon arpon;
    AIBazooka bazooka;
    AIDispararPistola pistola;
    for (AccionInterfaz* a : {static_cast<AccionInterfaz*>(&metralleta), static_cast<AccionInterfaz*>(&arpon),
                              static_cast<AccionInterfaz*>(&bazooka)})
        ASSERT_EQ(static_cast<AIDispararArmaPesada*>(a)->Init(), 0);
    ASSERT_EQ(pistola.Init(), 0);

    struct Caso {
        AccionInterfaz* accion;
        Bicho* bajo;
        Dummy* dummy;
        uint32_t codigo;
        int32_t orden, modificador;
    } casos[] = {
        {&metralleta, &soldado.b, nullptr, 520, OF::V_DISPARA_METRALLETA_A_BICHO, 1},
        {&metralleta, &soldado.b, nullptr, 514, OF::V_DISPARA_METRALLETA_A_BICHO, 0},
        {&metralleta, nullptr, &sombra, 514, OF::V_DISPARA_METRALLETA_A_DUMMY, 0},
        {&metralleta, nullptr, nullptr, 514, OF::V_DISPARA_METRALLETA_A_POSICION, 0},
        {&metralleta, &caja, nullptr, 514, 0, 0},
        {&metralleta, &soldado.b, nullptr, 516, 0, 0},
        {&arpon, &soldado.b, nullptr, 520, OF::V_DISPARA_ARPON_A_BICHO, 1},
        {&arpon, nullptr, &sombra, 514, OF::V_DISPARA_ARPON_A_DUMMY, 0},
        // The harpoon takes the point under a target it refuses.
        {&arpon, &caja, nullptr, 514, OF::V_DISPARA_ARPON_A_POSICION, 0},
        {&arpon, &soldado.b, nullptr, 518, 0, 0},
        {&bazooka, &soldado.b, nullptr, 514, OF::V_DISPARA_BAZOOKA_A_BICHO, 0},
        {&bazooka, nullptr, &sombra, 520, OF::V_DISPARA_BAZOOKA_A_DUMMY, 1},
        {&bazooka, nullptr, nullptr, 514, OF::V_DISPARA_BAZOOKA_A_POSICION, 0},
        {&pistola, &soldado.b, nullptr, 520, OF::V_DISPARA_PISTOLA_A_BICHO, 0},
        {&pistola, nullptr, nullptr, 514, OF::V_DISPARA_PISTOLA_A_POSICION, 0},
        {&pistola, &soldado.b, nullptr, 518, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << typeid(*c.accion).name() << " " << (c.bajo ? c.bajo->GetNombreToken() : "-")
                                        << " " << (c.dummy != nullptr) << " " << c.codigo);
        Apunta(suelo, 70, 60, c.bajo, c.dummy);
        const Orden o = Clic(*c.accion, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == 0) continue;
        EXPECT_EQ(o.valor, c.modificador);
        if (c.bajo && o.tipo != OF::V_DISPARA_ARPON_A_POSICION)
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        else if (c.dummy)
            EXPECT_EQ(o.GetRef<Dummy>(0), c.dummy);
        else
            EsElPunto(o);
    }

    // The cursors over the same targets, and none of it without the weapon or an owner.
    Apunta(suelo, 70, 60, &soldado.b);
    EXPECT_EQ(metralleta.GetCursor(info, &comando.b), IndiceCursor("PtoMGen"));
    EXPECT_EQ(pistola.GetCursor(info, &comando.b), IndiceCursor("Pistola"));
    EXPECT_EQ(metralleta.GetCursor(info, nullptr), IndiceCursor("NPtoMGen"));
    panel.recibidas.clear();
    metralleta.OnRaton(Mensaje(514), nullptr);
    EXPECT_TRUE(panel.recibidas.empty());
    comando.personaje.armaMetralleta = 0;
    EXPECT_EQ(metralleta.GetCursor(info, &comando.b), IndiceCursor("NPtoMGen"));
    EXPECT_EQ(Clic(metralleta, 514).tipo, 0);
    EXPECT_TRUE(metralleta.IsAplicable(&soldado.b, &comando.b));
    EXPECT_FALSE(metralleta.IsAplicable(&caja, &comando.b));
    EXPECT_TRUE(pistola.IsAplicable(&soldado.b, &comando.b));
    EXPECT_FALSE(pistola.IsAplicable(&caja, &comando.b));
    soldado.b.dummy = nullptr;
}

// A point out of reach: refused while orders go to the character; while a batch records or plays
// the machine gun shows it possible and fires there, the bazooka shows it but gives no shot.
TEST_F(AccionesFuego, UnLoteDisparaSinComprobarElAlcance) {
    comando.personaje.armaMetralleta = comando.personaje.armaBazooka = 1;
    AIDispararMetralleta metralleta;
    AIBazooka bazooka;
    ASSERT_EQ(metralleta.Init(), 0);
    ASSERT_EQ(bazooka.Init(), 0);
    Apunta(suelo, 60000, 60000);
    struct Caso {
        int32_t modo;
        int32_t cursor, orden, ordenBazooka;
    } casos[] = {
        {0, IndiceCursor("NPtoMGen"), 0, 0},
        {1, IndiceCursor("PtoMGen"), OF::V_DISPARA_METRALLETA_A_POSICION, 0},
        {2, IndiceCursor("PtoMGen"), OF::V_DISPARA_METRALLETA_A_POSICION, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        panel.modoLote = c.modo;
        EXPECT_EQ(AccionInterfaz::GetModoLote(), c.modo);
        EXPECT_EQ(metralleta.GetCursor(info, &comando.b), c.cursor);
        EXPECT_EQ(bazooka.GetCursor(info, &comando.b), c.cursor);
        EXPECT_EQ(Clic(metralleta, 514).tipo, c.orden);
        EXPECT_EQ(Clic(bazooka, 514).tipo, c.ordenBazooka);
    }
    // Another kind of panel has no batch.
    SubInterfaz simple;
    supra.gestorInterfaz->subInterfazActiva = &simple;
    EXPECT_EQ(AccionInterfaz::GetModoLote(), 0);
    supra.gestorInterfaz->subInterfazActiva = &panel;
    panel.modoLote = 0;
}

// Ctrl with the right button watches the pointed zone when the owner may watch and the floor lies
// in its scenario (or, at a window, in its dummy's); the machine gun on the release, the bazooka on
// the press, the corner post on the release, where any other release leaves the post.
TEST_F(AccionesFuego, LaReglaDeVigilarLaZona) {
    AIDispararMetralleta metralleta;
    AIBazooka bazooka;
    AIApostarse apostarse;
    ASSERT_EQ(metralleta.Init(), 0);
    ASSERT_EQ(bazooka.Init(), 0);
    ASSERT_EQ(apostarse.Init(), 0);
    Bicho ventana("VENTANA1");
    Dummy asomado;
    asomado.poligono = suelo;
    struct Caso {
        const char* nombre;
        int32_t arma;
        bool chusma, otroEscenario, enVentana;
        uint32_t modificadores;
        bool vigila;
    } casos[] = {
        {"metralleta en su escenario", 4, false, false, false, 2, true},
        {"pistola en su escenario", 1, false, false, false, 2, true},
        {"rifle en su escenario", 3, false, false, false, 2, true},
        {"bazooka en su escenario", 7, false, false, false, 2, true},
        {"otro escenario", 4, false, true, false, 2, false},
        {"otro escenario visto desde la ventana", 4, false, true, true, 2, true},
        {"sin Control", 4, false, false, false, 0, false},
        {"Control y Shift", 4, false, false, false, 3, false},
        {"sin arma", 0, false, false, false, 2, false},
        {"chusma sin arma", 0, true, false, false, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Tirador t("COMANDO", 50, 50);
        t.b.poligono = suelo;
        t.b.escenario = c.otroEscenario ? escenario + 1 : escenario;
        if (c.arma) t.Empuna(c.arma);
        if (c.chusma) t.b.tipo = TPB_CHUSMA, t.b.interfaz = nullptr;
        if (c.enVentana) t.b.ventana = &ventana, t.b.dummy = &asomado;
        Apunta(suelo, 70, 60);
        const int32_t esperada = c.vigila ? OF::V_VIGILA_ZONA : 0;
        const Orden o = Clic(metralleta, 518, c.modificadores, &t.b);
        EXPECT_EQ(o.tipo, esperada);
        if (o.tipo) EsElPunto(o);
        EXPECT_EQ(Clic(bazooka, 516, c.modificadores, &t.b).tipo, esperada);
        EXPECT_EQ(Clic(bazooka, 518, c.modificadores, &t.b).tipo, 0);
        const int32_t apostado = c.modificadores == 2 ? esperada : int32_t(OF::V_DESAPOSTATE);
        EXPECT_EQ(Clic(apostarse, 518, c.modificadores, &t.b).tipo, apostado);
        EXPECT_EQ(Clic(apostarse, 514, c.modificadores, &t.b).tipo, 0);
    }
    // Off the floor the post is left even with Ctrl.
    Tirador t("COMANDO", 50, 50);
    t.b.escenario = escenario;
    t.Empuna(4);
    Apunta(nullptr, 70, 60);
    EXPECT_EQ(Clic(metralleta, 518, 2, &t.b).tipo, 0);
    EXPECT_EQ(Clic(apostarse, 518, 2, &t.b).tipo, OF::V_DESAPOSTATE);
    EXPECT_EQ(apostarse.GetCursor(info, &t.b), IndiceCursor("Sensi1"));
}

// Moving the pointer aims while the weapon is out; the right button disarms unless the owner is
// still drawing it.
TEST_F(AccionesFuego, ApuntarYElBotonDerecho) {
    comando.personaje.armaMetralleta = 1;
    AIDispararMetralleta metralleta;
    AILanzallamas llamas;
    ASSERT_EQ(metralleta.Init(), 0);
    ASSERT_EQ(llamas.Init(), 0);
    EXPECT_EQ(Mueve(metralleta).tipo, 0);
    EXPECT_EQ(Mueve(llamas).tipo, 0);
    comando.estado.p.flagsSituacion |= 0x20000;
    const Orden o = Mueve(metralleta);
    EXPECT_EQ(o.tipo, OF::V_APUNTA_A_DIRECCION);
    EsElPunto(o);
    EXPECT_EQ(Mueve(llamas).tipo, OF::V_APUNTA_A_DIRECCION);
    comando.personaje.armaMetralleta = 0; // the cursor says not possible
    EXPECT_EQ(Mueve(metralleta).tipo, 0);
    comando.b.escenario = escenario + 1;
    EXPECT_EQ(Mueve(llamas).tipo, 0);

    EXPECT_TRUE(metralleta.TerminaConBotonDerecho(&comando.b));
    comando.estado.p.flagsSituacion |= 0x8000;
    EXPECT_FALSE(metralleta.TerminaConBotonDerecho(&comando.b));
    comando.b.interfaz = nullptr;
    EXPECT_TRUE(metralleta.TerminaConBotonDerecho(&comando.b));
    EXPECT_TRUE(metralleta.TerminaConBotonDerecho(nullptr));
    comando.b.interfaz = &comando.estado;
}

// The flame starts on the left press (a double click too, unmarked) on the floor of the owner's
// scenario, stops on the left release, and disarming stops it.
TEST_F(AccionesFuego, ElLanzallamasDuraMientrasSeSujetaElBoton) {
    AILanzallamas llamas;
    ASSERT_EQ(llamas.Init(), 0);
    EXPECT_EQ(llamas.GetCursor(info, &comando.b), IndiceCursor("Bazoka"));
    Orden o = Clic(llamas, 514);
    EXPECT_EQ(o.tipo, OF::V_DISPARA_LANZALLAMAS);
    EsElPunto(o);
    EXPECT_EQ(Clic(llamas, 517).tipo, OF::V_DEJA_DISPARAR_LANZALLAMAS);
    o = Clic(llamas, 520);
    EXPECT_EQ(o.tipo, OF::V_DISPARA_LANZALLAMAS);
    EXPECT_EQ(o.valor, 0);
    panel.recibidas.clear();
    llamas.Desarma();
    ASSERT_EQ(panel.recibidas.size(), 1u);
    EXPECT_EQ(panel.recibidas[0].tipo, OF::V_DEJA_DISPARAR_LANZALLAMAS);

    // Another scenario: only through the owner's dummy's floor.
    info.escenario = escenario + 1;
    EXPECT_EQ(Clic(llamas, 514).tipo, 0);
    Dummy asomado;
    asomado.poligono = alFondo;
    comando.b.dummy = &asomado;
    info.escenario = escenario;
    comando.b.escenario = escenario + 1;
    EXPECT_EQ(Clic(llamas, 514).tipo, OF::V_DISPARA_LANZALLAMAS);
    info.poligono = nullptr;
    EXPECT_EQ(Clic(llamas, 514).tipo, 0);
    EXPECT_TRUE(llamas.TerminaConBotonDerecho(&comando.b));
    EXPECT_TRUE(llamas.IsAplicable(&comando.b, &comando.b));
    EXPECT_FALSE(llamas.IsAplicable(&soldado.b, &comando.b));
}

// Watching a zone, as the character faces, and from a window; off a window a click walks.
TEST_F(AccionesFuego, VigilarYVigilarEnVentana) {
    AIVigilar vigilar;
    ASSERT_EQ(vigilar.Init(), 0);
    EXPECT_EQ(vigilar.GetCursor(info, &comando.b), IndiceCursor("PtoMira"));
    Orden o = Clic(vigilar, 514);
    EXPECT_EQ(o.tipo, OF::V_VIGILA_ZONA);
    EsElPunto(o);
    EXPECT_EQ(Clic(vigilar, 518).tipo, OF::V_VIGILA_COMO_ESTES);
    EXPECT_EQ(Clic(vigilar, 516).tipo, 0);
    Apunta(nullptr, 70, 60);
    EXPECT_EQ(Clic(vigilar, 514).tipo, 0);

    AIVigilarEnVentana enVentana;
    ASSERT_EQ(enVentana.Init(73, 72, OF::V_VIGILA_EN_VENTANA, OF::V_DEJA_DE_VIGILAR_EN_VENTANA), 0);
    Bicho ventana("VENTANA1"), sinDatos("VENTANA2");
    DatosVentana datos;
    ventana.tipo = sinDatos.tipo = TPB_VENTANA;
    ventana.datosTipo = &datos;
    Apunta(suelo, 70, 60, &ventana);
    EXPECT_EQ(enVentana.GetCursor(info, &comando.b), 72);
    EXPECT_EQ(enVentana.GetCursor(info, nullptr), 73);
    o = Clic(enVentana, 520);
    EXPECT_EQ(o.tipo, OF::V_VIGILA_EN_VENTANA);
    EXPECT_EQ(o.GetRef<Bicho>(0), &ventana);
    EXPECT_EQ(o.valor, 1);
    Apunta(suelo, 70, 60, &sinDatos);
    EXPECT_EQ(enVentana.GetCursor(info, &comando.b), 73);
    o = Clic(enVentana, 514);
    EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
    EsElPunto(o);
    Apunta(nullptr, 70, 60);
    EXPECT_EQ(Clic(enVentana, 514).tipo, 0);
    EXPECT_EQ(Clic(enVentana, 518).tipo, OF::V_DEJA_DE_VIGILAR_EN_VENTANA);
    ventana.datosTipo = nullptr;
}

// Binoculars look at the soldier under the pointer, or at the soldier whose dummy is under it,
// when the line from eye to eye is free; a soldier behind the block is seen only through its dummy
// standing at a passage on the owner's side. The right press puts them away.
TEST_F(AccionesFuego, LosPrismaticosMiranAlSoldadoDelDummy) {
    AIPrismaticos prismaticos;
    ASSERT_EQ(prismaticos.Init(), 0);
    const int32_t si = IndiceCursor("Prismat1"), no = IndiceCursor("Prismat2");
    Dummy sombra;
    sombra.bicho = &soldado.b;
    sombra.poligono = suelo;
    sombra.pos[0] = 90, sombra.pos[1] = 80;
    soldado.b.dummy = &sombra;

    Apunta(suelo, 90, 80, nullptr, &sombra);
    EXPECT_EQ(prismaticos.GetCursor(info, &comando.b), si);
    Orden o = Clic(prismaticos, 514);
    EXPECT_EQ(o.tipo, OF::V_MIRA_CON_PRISMATICOS);
    EXPECT_EQ(o.GetRef<Bicho>(0), &soldado.b);
    EXPECT_EQ(Clic(prismaticos, 520).tipo, 0);
    EXPECT_EQ(Clic(prismaticos, 516).tipo, OF::V_GUARDA_PRISMATICOS);

    // Behind the block: hidden, unless it uses a passage and its dummy stands on this side.
    soldado.b.pos[0] = 250, soldado.b.pos[1] = 50;
    soldado.b.poligono = alFondo;
    Apunta(alFondo, 250, 50, &soldado.b);
    EXPECT_EQ(prismaticos.GetCursor(info, &comando.b), no);
    EXPECT_EQ(Clic(prismaticos, 514).tipo, 0);
    Bicho puerta("PUERTA1");
    soldado.b.puerta = &puerta;
    EXPECT_EQ(prismaticos.GetCursor(info, &comando.b), si);
    EXPECT_EQ(Clic(prismaticos, 514).GetRef<Bicho>(0), &soldado.b);
    sombra.poligono = alFondo;
    sombra.pos[0] = 250;
    comando.b.escenario = escenario + 1; // the dummy's floor is no longer the owner's scenario
    EXPECT_EQ(prismaticos.GetCursor(info, &comando.b), no);
    comando.b.escenario = escenario;
    soldado.b.puerta = nullptr;

    // Nothing under the pointer, an entity of another kind, no owner.
    Apunta(suelo, 90, 80);
    EXPECT_EQ(prismaticos.GetCursor(info, &comando.b), no);
    EXPECT_EQ(Clic(prismaticos, 514).tipo, 0);
    Bicho caja("CAJA");
    caja.pos[0] = 60, caja.pos[1] = 60;
    EXPECT_FALSE(prismaticos.IsAplicable(&caja, &comando.b));
    soldado.b.pos[0] = 80, soldado.b.pos[1] = 20, soldado.b.poligono = suelo;
    EXPECT_TRUE(prismaticos.IsAplicable(&soldado.b, &comando.b));
    EXPECT_FALSE(prismaticos.IsAplicable(&soldado.b, nullptr));
    soldado.b.tipo = TPB_PATRULLERO;
    EXPECT_TRUE(prismaticos.IsAplicable(&soldado.b, &comando.b));
    soldado.b.dummy = nullptr;
}

// The pistol and the window watch save their words after the initialised byte; a load clears them
// first and a cut record fails. The other classes save the byte alone.
TEST_F(AccionesFuego, LasConfiguracionesSeGuardan) {
    AIDispararPistola pistola;
    AIVigilarEnVentana ventana;
    ASSERT_EQ(pistola.Init(), 0);
    ASSERT_EQ(ventana.Init(73, 72, 149, 150), 0);
    struct Caso {
        AccionInterfaz* accion;
        std::vector<int32_t> palabras;
    } casos[] = {{&pistola, {3, 4, 2}}, {&ventana, {73, 72, 149, 150}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabras.size());
        const std::vector<uint8_t> bytes = GrabaBloque(*c.accion);
        ASSERT_EQ(bytes.size(), 1 + 4 * c.palabras.size());
        EXPECT_EQ(bytes[0], 1);
        for (size_t i = 0; i < c.palabras.size(); i++) {
            const int32_t v = int32_t(bytes[1 + 4 * i]) | int32_t(bytes[2 + 4 * i]) << 8;
            EXPECT_EQ(v, c.palabras[i]) << i;
        }
    }

    AIDispararPistola leida;
    leida.cursorSi = 99, leida.mascaraObjetivo = 0xff;
    auto r = Lector(GrabaBloque(pistola));
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.cursorSi, 3);
    EXPECT_EQ(leida.cursorNo, 4);
    EXPECT_EQ(leida.mascaraObjetivo, 2u);
    EXPECT_EQ(r->GetRestante(), 0);
    AIVigilarEnVentana leidaVentana;
    const std::vector<uint8_t> bytes = GrabaBloque(ventana);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9));
    EXPECT_EQ(leidaVentana.Serializa(0, corto.get()), 1);
    EXPECT_EQ(leidaVentana.ordenSoltar, 0);

    AIDispararMetralleta metralleta;
    ASSERT_EQ(metralleta.Init(), 0);
    EXPECT_EQ(GrabaBloque(metralleta), std::vector<uint8_t>{1});
}
