// The point helpers and the passage, facade and narcotics rules, on one open floor.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/NodosMsb.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Partida/EstadoPartida.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Sets the character at (500, 500) and the passage 20 units from him along x, on the same floor.
// Tests turn the passage into a door, window or ladder by setting its type and a local record.
class ReglasPaso : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anteriorMundo = g_Mundo, g_Mundo = &mundo;
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
        cuerpo.Set(18, 3);
        Coloca(prota, 500, 500);
        Coloca(paso, 520, 500);
        prota.personaje = &ficha;
    }
    // The records tests hang on paso are their own locals, gone by now, so the pointer is cleared
    // before anything else uses it. The invulnerable flags are global and would otherwise leak
    // into later tests.
    void TearDown() override {
        prota.personaje = nullptr;
        paso.datosTipo = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anteriorMundo;
        GetEstadoPartida().invulnerable = GetEstadoPartida().invulnerableProtas = false;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = suelo, b.volumen = &cuerpo, b.escenario = 0;
    }
    // Capabilities are spread over 32-bit words: bit 69 is bit 5 of word 2, and bit 82 is bit 18
    // of the same word.
    static void Capacidad(Personaje& p, int bit) { p.capacidades[bit / 32] |= 1u << (bit % 32); }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    ColisionCilindro cuerpo;
    Bicho prota{"PROTA"}, paso{"PASO"};
    Personaje ficha;
};

class MotorPasoDoble : public Motor {
public:
    // The ladder and hook come from plain fields, so a test can put the character on either
    // without running a real motor.
    Bicho* GetEscala() override { return escala; }
    Bicho* GetGancho() override { return gancho; }
    Bicho* escala = nullptr;
    Bicho* gancho = nullptr;
};

// The far side of a ladder's transfer.
class ParejaDoble : public Compor {
public:
    // Gives whatever other side the test assigned, which lets a ladder be tied to a chosen window.
    Bicho* GetBichoPareja() const override { return pareja; }
    Bicho* pareja = nullptr;
};

// The passage is a window with its behaviour, in scenario 0 of two; the character has a motor.
class ReglasVentana : public ReglasPaso {
protected:
    // The base fixture must run first, since it places paso and sets up the world this one adds
    // to. The behaviour is attached to the window before the window is pointed at it.
    void SetUp() override {
        ReglasPaso::SetUp();
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        // The index is written by hand because the array was created directly. A window with
        // destination 1 then has a real scenario to lead to.
        escenarios.escenarios[1].indice = 1;
        mundo.gestorEscenarios = &escenarios;
        ASSERT_EQ(compVentana.SetBicho(&paso), 0);
        paso.compor = &compVentana;
        prota.motor = &motor;
    }
    // Undoes SetUp from the outside in: the behaviour lets go of the window while the window and
    // the world still exist, and only then does the base fixture clean up.
    void TearDown() override {
        prota.motor = nullptr;
        paso.compor = nullptr;
        compVentana.QuitaBicho();
        mundo.gestorEscenarios = nullptr;
        ReglasPaso::TearDown();
    }

    GestorEscenarios escenarios;
    ComporVentana compVentana;
    MotorPasoDoble motor;
};

} // namespace

TEST_F(ReglasPaso, PuntosSobreElSuelo) {
    PosMundo p{500, 500, 0, suelo};
    // The two angles add up: 0x30000000 + 0x10000000 is 0x40000000, a quarter turn. From (500,
    // 500), 100 units that way is (500, 600).
    PosMundo q = CalculaPuntoAngulo(p, 0x30000000u, 100, 0x10000000u);
    EXPECT_NEAR(q.x, 500, 1e-3);
    EXPECT_NEAR(q.y, 600, 1e-3);
    EXPECT_EQ(q.poligono, suelo);
    // Walking off the floor stops on it, one unit back.
    PosMundo borde{1950, 500, 0, suelo};
    q = CalculaPuntoAngulo(borde, 0, 300, 0);
    EXPECT_LT(q.x, 2000);
    EXPECT_GT(q.x, 1990);
    EXPECT_EQ(q.poligono, suelo);

    PosMundo desde{400, 500, 0, suelo}, hacia{500, 500, 0, suelo};
    // The distance is counted from the second point, onward along the line from the first: from
    // 400 through 500 and 50 more gives 550.
    q = ProyectaHaciaPunto(desde, hacia, 50);
    EXPECT_NEAR(q.x, 550, 1e-3);
    EXPECT_EQ(q.poligono, suelo);
    // Now 1980 + 100 would be 2080, past the floor's edge at 2000, so the result must be held back
    // onto the floor.
    hacia.x = 1980;
    q = ProyectaHaciaPunto(desde, hacia, 100);
    EXPECT_LT(q.x, 2000);
    EXPECT_EQ(q.poligono, suelo);

    SegmentoSuelo s{{100, 100, 0}, {300, 100, 0}, suelo};
    const float punto[3] = {200, 150, 0};
    // The nearest point on the segment is (200, 100), and the offset of 10 moves it towards the
    // given point, to about (200, 110). The tolerances allow a small extra shift.
    ASSERT_TRUE(ProyectaSobreSegmento(punto, s, 10, 0, q));
    EXPECT_NEAR(q.x, 200.1f, 0.1f);
    EXPECT_NEAR(q.y, 110.1f, 0.1f);
    EXPECT_EQ(q.poligono, suelo);
    // Clamped to the segment's end.
    const float lejos[3] = {900, 100, 0};
    ASSERT_TRUE(ProyectaSobreSegmento(lejos, s, 0, 0, q));
    EXPECT_NEAR(q.x, 300, 0.3f);

    float fuera[3];
    ASSERT_TRUE(ConviertePosEscenario(fuera, p));
    EXPECT_EQ(fuera[0], 500);
    // A position without a polygon can't be converted or made admissible. Both helpers say so by
    // returning false.
    PosMundo sinSuelo{1, 2, 3, nullptr};
    EXPECT_FALSE(ConviertePosEscenario(fuera, sinSuelo));
    EXPECT_EQ(Distancia2Escenarios(p, hacia), kDistanciaNoComparable);
    PosMundo admitida;
    EXPECT_FALSE(GetPosicionAdmisible(sinSuelo, &prota, admitida));
}

TEST_F(ReglasPaso, Puertas) {
    DatosPuerta d;
    d.abiertaFija = 0;
    paso.tipo = TPB_PUERTA, paso.datosTipo = &d;
    EXPECT_TRUE(PuedeUsarPuerta(&paso, &prota));
    EXPECT_TRUE(MismoSectorPuerta(&paso, &prota));
    struct Caso {
        const char* nombre;
        // A pointer to member lets each row of the table name the one flag it sets.
        uint8_t DatosPuerta::*campo;
        bool usa, mismoSector;
    };
    // Two questions with different answers: a door that can be forced now, or one only for small
    // characters, may still be used, but it no longer counts as the same sector for this
    // character.
    const Caso casos[] = {
        {"abierta", &DatosPuerta::abierta, false, false},
        {"soplete", &DatosPuerta::cerradaSoplete, false, false},
        {"forzable ahora", &DatosPuerta::forzableAhora, true, false},
        {"solo canijos", &DatosPuerta::soloCanijos, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        d.*c.campo = 1;
        EXPECT_EQ(PuedeUsarPuerta(&paso, &prota), c.usa);
        EXPECT_EQ(MismoSectorPuerta(&paso, &prota), c.mismoSector);
        // Clears the flag again, so each case sees a door with a single flag set.
        d.*c.campo = 0;
    }
    d.soloCanijos = 1;
    prota.flagsEstado = ESTADO_CANIJO;
    EXPECT_TRUE(MismoSectorPuerta(&paso, &prota));
    prota.flagsEstado = 0;
    d.soloCanijos = 0;
    // On a ladder, on a hook or on a facade no door is used.
    for (uint32_t estado : {2u, 41u, 37u}) {
        prota.tipoMotor = estado;
        EXPECT_FALSE(PuedeUsarPuerta(&paso, &prota));
    }
    prota.tipoMotor = 1;
    // The character is now on the ground again, so what refuses the door is that it is the very
    // object he carries.
    ficha.objetoLlevado2 = &paso;
    EXPECT_FALSE(PuedeUsarPuerta(&paso, &prota));
    ficha.objetoLlevado2 = nullptr;
}

TEST_F(ReglasPaso, PasarPuertaSegunModo) {
    DatosPuerta d;
    d.abiertaFija = 0;
    paso.tipo = TPB_PUERTA, paso.datosTipo = &d;
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    // Entry mode 2 asks for step option 0x20. Even with it, motor state 27 refuses the door,
    // unless the invulnerable setting for the main characters is on.
    d.modoEntrar = 2;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    ficha.opcionesPaso = 0x20;
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    prota.tipoMotor = 27;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    GetEstadoPartida().invulnerableProtas = true;
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    GetEstadoPartida().invulnerableProtas = false;
    // Puts motor and mode back to their open state, so the torch rule below is tested alone. The
    // step option stays set.
    prota.tipoMotor = 1, d.modoEntrar = 0;
    // Shut by torch: only the torch capability opens it; a water door only to swimmers.
    d.cerradaSoplete = 1;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    Capacidad(ficha, 21);
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    d.cerradaSoplete = 0, d.tipoPuerta = 6;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    prota.tipoMotor = 5;
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    // A door marked forzable needs capability 30. Once that mark is cleared the capability no
    // longer helps, and step option 0x20000 is what opens it.
    d.tipoPuerta = 0, d.forzableAhora = 1, d.forzable = 1;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    Capacidad(ficha, 30);
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    d.forzable = 0;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
    ficha.opcionesPaso |= 0x20000;
    EXPECT_TRUE(PuedeUsarObjeto(&paso, &prota));
    paso.datosTipo = nullptr;
    EXPECT_FALSE(PuedeUsarObjeto(&paso, &prota));
}

TEST_F(ReglasPaso, Ventanas) {
    DatosVentana d;
    d.flags = DatosVentana::MIRA | DatosVentana::PASA;
    paso.tipo = TPB_VENTANA, paso.datosTipo = &d;
    EXPECT_TRUE(PuedeUsarVentana(&paso, &prota));
    // From here each condition is set alone and then undone: an open window, state bit 0x20, the
    // window he is already at, and being bound to scenario 3 each refuse it.
    d.abierta = 1;
    EXPECT_FALSE(PuedeUsarVentana(&paso, &prota));
    d.abierta = 0;
    paso.flagsEstado = 0x20;
    EXPECT_FALSE(PuedeUsarVentana(&paso, &prota));
    paso.flagsEstado = 0;
    ficha.ventanaActual = &paso;
    EXPECT_FALSE(PuedeUsarVentana(&paso, &prota));
    ficha.ventanaActual = nullptr;
    ficha.idEscenario = 3;
    EXPECT_FALSE(PuedeUsarVentana(&paso, &prota));
    ficha.idEscenario = -1;

    // Slipping through: the step option and the window's byte; small characters only where marked.
    EXPECT_FALSE(PuedeColarsePorVentana(&paso, &prota));
    ficha.opcionesPaso = 0x100, d.colarse = 1;
    EXPECT_TRUE(PuedeColarsePorVentana(&paso, &prota));
    ficha.parVentanas[1] = &paso;
    EXPECT_TRUE(IsVentanaAsignada(&paso, &prota));
    // The small-only mark applies to slipping through and to the assigned pair alike. Being in
    // parVentanas does not get a normal-sized character past it.
    d.soloCanijos = 1;
    EXPECT_FALSE(PuedeColarsePorVentana(&paso, &prota));
    EXPECT_FALSE(IsVentanaAsignada(&paso, &prota));
    prota.flagsEstado = ESTADO_CANIJO;
    EXPECT_TRUE(PuedeColarsePorVentana(&paso, &prota));
    EXPECT_TRUE(IsVentanaAsignada(&paso, &prota));
    ficha.parVentanas[1] = nullptr;
    EXPECT_FALSE(IsVentanaAsignada(&paso, &prota));

    // Jumping needs both flags, the capability and one of the ways down.
    d.flags |= DatosVentana::SALTA;
    EXPECT_FALSE(PuedeSaltarPorVentana(&paso, &prota));
    Capacidad(ficha, 69);
    EXPECT_FALSE(PuedeSaltarPorVentana(&paso, &prota));
    Bicho otraCara{"OTRA"};
    // The first way down: the window has another side and option 0x1 is set. The capability alone
    // was not enough on the line before.
    d.gemela = &otraCara, ficha.opcionesVentana = 0x1;
    EXPECT_TRUE(PuedeSaltarPorVentana(&paso, &prota));
    // The second way down needs no other side: option 0x20 together with the window's landing
    // flag. The small-only mark is lifted here too.
    d.gemela = nullptr, d.soloCanijos = 0, ficha.opcionesVentana = 0x20, d.flags |= DatosVentana::ATERRIZAJE;
    EXPECT_TRUE(PuedeSaltarPorVentanaB(&paso, &prota));
    EXPECT_TRUE(PuedeSaltarPorVentana(&paso, &prota));
}

TEST_F(ReglasPaso, ApuntarPorVentanaMiraAlPersonaje) {
    DatosVentana d;
    paso.tipo = TPB_VENTANA, paso.datosTipo = &d;
    // The window at (520, 500) faces the character when its angle points back west.
    for (auto [grados, pasa] : {std::pair{180.0, true}, std::pair{205.0, true}, std::pair{215.0, false}}) {
        SCOPED_TRACE(grados);
        // Converts degrees to the 32-bit turn, 2^32 / 360 units each. The character is at 180
        // degrees from the window, so 205 is 25 off and passes, while 215 is 35 off and fails.
        paso.angulo = uint32_t(grados * 11930464.711111112);
        EXPECT_EQ(PuedeApuntarPorVentana(&paso, &prota, false), pasa);
    }
    ficha.estadoPersonaje |= 0x800000;
    EXPECT_FALSE(PuedeApuntarPorVentana(&paso, &prota, false));
    ficha.estadoPersonaje &= ~0x800000;
    // At a window without another side nothing is aimed at.
    Bicho propia{"PROPIA"};
    DatosVentana dp;
    propia.datosTipo = &dp;
    prota.ventana = &propia;
    EXPECT_FALSE(PuedeApuntarPorVentana(&paso, &prota, false));
    prota.ventana = nullptr;
}

TEST_F(ReglasPaso, EscalasYPares) {
    DatosEspecificos d;
    paso.tipo = TPB_ESCALA, paso.datosTipo = &d;
    EXPECT_FALSE(PuedeUsarEscala(&paso, &prota));
    // The ladder can be used only with this flag set in its record. A character already on a
    // ladder, motor state 2, is refused even then.
    d.SetFlag(1);
    EXPECT_TRUE(PuedeUsarEscala(&paso, &prota));
    EXPECT_TRUE(MismoSectorEscala(&paso, &prota));
    prota.tipoMotor = 2;
    EXPECT_FALSE(PuedeUsarEscala(&paso, &prota));
    prota.tipoMotor = 1;
    // The pair lists the passages meant for the character. The ladder has to be in it, and he must
    // not be at that same passage already through prota.puerta.
    Bicho* par[2] = {nullptr, &paso};
    EXPECT_TRUE(IsLibreParaUsar(&paso, par, &prota));
    prota.puerta = &paso;
    EXPECT_FALSE(PuedeUsarEscala(&paso, &prota));
    EXPECT_FALSE(IsLibreParaUsar(&paso, par, &prota));
    prota.puerta = nullptr;
    par[1] = nullptr;
    EXPECT_FALSE(IsLibreParaUsar(&paso, par, &prota));
}

TEST_F(ReglasPaso, Fachadas) {
    DescFachada f(7);
    // With this flag the facade needs both capability 82 and step option 0x800; either one missing
    // refuses it.
    f.flags = 0x4;
    EXPECT_FALSE(TestObjetoParam(&f, &prota));
    Capacidad(ficha, 82);
    EXPECT_FALSE(TestObjetoParam(&f, &prota));
    ficha.opcionesPaso = 0x800;
    EXPECT_TRUE(TestObjetoParam(&f, &prota));
    // Once the character is bound to a number it must be the facade's own: 6 is refused and 7, the
    // one given when it was built, is accepted. Unbound, he passed above.
    ficha.idEscenario = 6;
    EXPECT_FALSE(TestObjetoParam(&f, &prota));
    ficha.idEscenario = 7;
    EXPECT_TRUE(TestObjetoParam(&f, &prota));
}

TEST_F(ReglasPaso, Narcoticos) {
    Bicho narcotico{"N"}, otro{"O"};
    DatosEspecificos dn, dotro;
    narcotico.tipo = 98, narcotico.datosTipo = &dn;
    otro.datosTipo = &dotro;
    dn.SetFlagA(1);
    struct Caso {
        uint32_t tipo;
        uint8_t byte;
        bool pasa;
    };
    // With marked narcotics, types 17 and 59 are accepted, type 99 only while its own byte is
    // clear, and another narcotic or type 30 not at all.
    const Caso casos[] = {{17, 0, true}, {59, 0, true}, {99, 0, true}, {99, 1, false}, {98, 0, false}, {30, 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        otro.tipo = c.tipo, dotro.SetFlagA(c.byte);
        EXPECT_EQ(PuedeNarcotizar(&narcotico, &otro), c.pasa);
        // The order of the two objects must not matter, so each pair is asked both ways round with
        // the same answer expected.
        EXPECT_EQ(PuedeNarcotizar(&otro, &narcotico), c.pasa);
    }
    EXPECT_FALSE(PuedeNarcotizar(&narcotico, &narcotico));
    // Unmarked narcotics go only into a box of bottles.
    dn.SetFlagA(0);
    otro.tipo = 17, dotro.SetFlagA(0);
    EXPECT_FALSE(PuedeNarcotizar(&narcotico, &otro));
    otro.tipo = 99;
    EXPECT_TRUE(PuedeNarcotizar(&narcotico, &otro));
}

TEST_F(ReglasPaso, InvulnerableNoGastaMunicion) {
    ContenidoBicho contenido;
    contenido.Init(&prota);
    prota.contenido = &contenido;
    Bicho rifle{"RIFLE"};
    DatosEspecificos datos;
    rifle.tipo = TPB_RIFLE_FRANCO, rifle.datosTipo = &datos;
    ASSERT_EQ(contenido.Add(&rifle), 0);
    datos.palabras[1] = 5;
    // With the invulnerable setting on, firing leaves the count at 5. Turning it off and firing
    // once more gives 4, so the setting is what held it.
    GetEstadoPartida().invulnerable = true;
    GastaMunicionRifle(&prota);
    EXPECT_EQ(datos.palabras[1], 5);
    GetEstadoPartida().invulnerable = false;
    GastaMunicionRifle(&prota);
    EXPECT_EQ(datos.palabras[1], 4);
    contenido.Remove(&rifle);
    prota.contenido = nullptr;
}

// Looking and slipping through by where the character is: the ground, a ladder, a hook or a facade,
// bound to a scenario or not, at a window that leads to scenario 1 or to none.
TEST_F(ReglasVentana, MirarYColarseSegunDondeEsta) {
    // A reference into the behaviour's own record, so later changes to the destination are what
    // the window rules read.
    DatosVentana& d = compVentana.GetDatos();
    d.flags = DatosVentana::MIRA | DatosVentana::PASA;
    d.colarse = 1;
    ficha.opcionesPaso = 0x100;
    // A ladder up to the window whose other side is this one, and one up to another window.
    Bicho otraCara{"OTRA_CARA"}, otraVentana{"OTRA_VENTANA"}, escala{"ESCALA"}, escalaAjena{"ESCALA_AJENA"};
    DatosVentana datosOtra, datosAjena;
    // This link is how a ladder is matched to a window: ladder, its other side otraCara, and that
    // one's twin, which is paso. The second ladder ends at otraVentana instead.
    datosOtra.gemela = &paso;
    datosAjena.gemela = &otraVentana;
    otraCara.datosTipo = &datosOtra;
    otraVentana.datosTipo = &datosAjena;
    ParejaDoble pareja, parejaAjena;
    pareja.pareja = &otraCara;
    parejaAjena.pareja = &otraVentana;
    escala.compor = &pareja;
    escalaAjena.compor = &parejaAjena;

    constexpr uint32_t kSuelo = 1, kEscala = 2, kFachada = 37, kGancho = 41;
    struct Caso {
        const char* nombre;
        uint32_t tipoMotor;
        int32_t idEscenario, destino; // -1: none
        Bicho *escala, *gancho;
        bool mira, cuela;
    };
    // On the ground, an unbound character may do both. On a ladder or hook, looking needs a
    // destination and this very window, while slipping is allowed in each case. On a facade,
    // looking needs a destination, and slipping also needs the character bound to it.
    const Caso casos[] = {
        {"suelo, con destino", kSuelo, -1, 1, nullptr, nullptr, true, true},
        {"suelo, sin destino", kSuelo, -1, -1, nullptr, nullptr, true, true},
        {"suelo, ligado al destino", kSuelo, 1, 1, nullptr, nullptr, true, false},
        {"suelo, ligado a otro escenario", kSuelo, 0, 1, nullptr, nullptr, false, false},
        {"suelo, ligado, sin destino", kSuelo, 0, -1, nullptr, nullptr, false, true},
        {"escala a esta ventana", kEscala, -1, 1, &escala, nullptr, true, true},
        {"escala a otra ventana", kEscala, -1, 1, &escalaAjena, nullptr, false, true},
        {"escala, sin destino", kEscala, -1, -1, &escala, nullptr, false, true},
        {"gancho en esta ventana", kGancho, -1, 1, nullptr, &paso, true, true},
        {"gancho en otra ventana", kGancho, -1, 1, nullptr, &otraVentana, false, true},
        {"gancho, sin destino", kGancho, -1, -1, nullptr, &paso, false, true},
        {"fachada del destino", kFachada, 1, 1, nullptr, nullptr, true, true},
        {"fachada sin ligar", kFachada, -1, 1, nullptr, nullptr, true, false},
        {"fachada, sin destino", kFachada, 1, -1, nullptr, nullptr, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prota.tipoMotor = c.tipoMotor;
        ficha.idEscenario = c.idEscenario;
        d.escenario = c.destino;
        // Set for each case, null included, so a ladder or hook from the previous case does not
        // carry over.
        motor.escala = c.escala, motor.gancho = c.gancho;
        EXPECT_EQ(PuedeUsarVentana(&paso, &prota), c.mira);
        EXPECT_EQ(PuedeColarsePorVentana(&paso, &prota), c.cuela);
    }
    // The two behaviours were declared after the ladders and are destroyed first, so the ladders
    // let go of them here.
    escala.compor = escalaAjena.compor = nullptr;
}
