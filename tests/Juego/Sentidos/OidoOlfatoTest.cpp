// Hearing and smell: what each hears or smells per tick, from a vehicle and a window, switching
// off, the world freeing a noise or an odour, and their saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Olfato.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two scenarios; a soldier in the first hears and smells.
class Percepcion : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}}), 0);
        mundo.tablaSectores = &sectores;
        mundo.gestorRuidos = &ruidos;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ruidos.Init();
        Coloca(soldado, 0, 0, 0, 0);
        soldado.oido = &oido;
        soldado.olfato = &olfato;
        oido.SetBicho(&soldado);
        oido.SetActivo(true);
        olfato.SetBicho(&soldado, 50);
        olfato.SetActivo(true);
        RegistraBichos(mundo, {&soldado, &fuente});
    }
    void TearDown() override {
        soldado.oido = nullptr;
        soldado.olfato = nullptr;
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        mundo.olores.Vacia();
        mundo.gestorRuidos = nullptr;
        g_Mundo = anterior;
    }
    PoligonoSuelo* Pol(int32_t e) { return sectores.GetSector(e)->GetPoligono(0); }
    void Coloca(Bicho& b, int32_t e, float x, float y, float z) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = z;
        b.poligono = Pol(e);
        b.escenario = e;
    }
    // A noise of radius r at x in scenario e, active from the next manager update.
    Ruido* Ruidoso(int32_t e, float x, float r, Bicho* de) {
        const float p[3] = {x, 0, 0};
        Ruido* n = ruidos.AddRuidoRadio(4, r, p, Pol(e), de);
        ruidos.Update();
        return n;
    }
    bool Oye(const Ruido* r) const {
        const auto& l = oido.GetOidos();
        return std::find(l.begin(), l.end(), r) != l.end();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    TablaSectores sectores;
    GestorRuidos ruidos;
    Bicho soldado{"SOLDADO1"};
    Bicho fuente{"PROTA"};
    Oido oido;
    Olfato olfato;
};

} // namespace

TEST_F(Percepcion, OyeLoQueLlegaYNoLoPropio) {
    Ruido* cerca = Ruidoso(0, 90, 100, &fuente);
    Ruido* lejos = Ruidoso(0, 300, 100, &fuente);
    Ruido* propio = Ruidoso(0, 10, 100, &soldado);
    Ruido* otro = Ruidoso(1, 10, 100, &fuente);
    const float alla[3] = {5000, 0, 0};
    Ruido* continuo = ruidos.AddRuidoCopia(lejos, alla, Pol(0));
    ruidos.Update();
    oido.Update();
    EXPECT_TRUE(Oye(cerca));
    EXPECT_FALSE(Oye(lejos));
    EXPECT_FALSE(Oye(propio)) << "never its own";
    EXPECT_FALSE(Oye(otro)) << "another scenario";
    EXPECT_TRUE(Oye(continuo)) << "a continuous noise anywhere in its scenario";
}

// The developer's invisibility deafens the listeners of the enemy side (by their side now) and
// empties what they heard; the others hear on.
TEST_F(Percepcion, InvisibilidadEnsordeceAlBandoEnemigo) {
    Ruido* cerca = Ruidoso(0, 90, 100, &fuente);
    struct Caso {
        const char* nombre;
        int32_t bando;
        bool oye;
    };
    for (const Caso& c : {Caso{"enemy side", BANDO_ALEMAN, false}, Caso{"player's side", BANDO_ALIADO, true},
                          Caso{"neutral", BANDO_NEUTRAL, true}}) {
        SCOPED_TRACE(c.nombre);
        soldado.bando = c.bando;
        oido.Update();
        ASSERT_TRUE(Oye(cerca));
        GetEstadoPartida().invisible = true;
        oido.Update();
        EXPECT_EQ(Oye(cerca), c.oye);
        GetEstadoPartida().invisible = false;
    }
}

TEST_F(Percepcion, DesdeLaVentanaYDesdeElVehiculo) {
    // At a window whose point lies in the second scenario, 50 from the noise.
    Bicho ventana("VENTANA");
    DatosVentana datos;
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &datos;
    datos.pos[0] = 400, datos.poligono = Pol(1), datos.escenario = 1;
    Ruido* r = Ruidoso(1, 450, 60, &fuente);
    oido.Update();
    EXPECT_FALSE(Oye(r));
    ASSERT_EQ(soldado.SetVentana(&ventana, 0), 0);
    oido.Update();
    EXPECT_TRUE(Oye(r)) << "heard from the window's point";
    soldado.ClearVentana();
    ventana.datosTipo = nullptr;

    // Inside a vehicle: its place, only while its own hearing is on.
    Bicho camion("CAMION");
    Oido oidoCamion;
    Coloca(camion, 1, 440, 0, 0);
    camion.oido = &oidoCamion;
    oidoCamion.SetBicho(&camion);
    soldado.poligono = nullptr;
    soldado.dentroDe = &camion;
    oido.Update();
    EXPECT_FALSE(Oye(r)) << "the vehicle's hearing is off";
    oidoCamion.SetActivo(true);
    oido.Update();
    EXPECT_TRUE(Oye(r));
    soldado.dentroDe = nullptr;
    camion.oido = nullptr;
}

TEST_F(Percepcion, ApagarVaciaEnLaSiguienteYElMundoQuitaRuidos) {
    Ruido* r = Ruidoso(0, 20, 100, &fuente);
    oido.Update();
    ASSERT_TRUE(Oye(r));
    oido.SetActivo(false);
    EXPECT_TRUE(Oye(r)) << "kept until the next update";
    EXPECT_TRUE(oido.IsActivo());
    oido.Update();
    EXPECT_FALSE(Oye(r));
    EXPECT_FALSE(oido.IsActivo());

    // A noise the world frees leaves the list at once, even while the hearing is off.
    oido.SetActivo(true);
    oido.Update();
    ASSERT_TRUE(Oye(r));
    oido.estado = 0;
    ruidos.QuitaTodos();
    EXPECT_TRUE(oido.GetOidos().empty());
}

TEST_F(Percepcion, OlfatoEnAlcanceYDesdeElAnfitrion) {
    const float cerca[3] = {30, 0, 0}, lejos[3] = {80, 0, 0};
    Olor* a = mundo.olores.Add(cerca, Pol(0), &fuente);
    Olor* b = mundo.olores.Add(lejos, Pol(0), &fuente);
    Olor* propio = mundo.olores.Add(cerca, Pol(0), &soldado);
    Olor* otro = mundo.olores.Add(cerca, Pol(1), &fuente);
    olfato.Update();
    ASSERT_EQ(olfato.GetOlores().size(), 1u);
    EXPECT_EQ(olfato.GetOlores()[0], a);
    (void)b, (void)propio, (void)otro;

    olfato.SetActivo(false);
    olfato.Update();
    EXPECT_EQ(olfato.GetOlores().size(), 1u) << "smell off keeps its last list";
    EXPECT_TRUE(mundo.olores.Quita(a));
    EXPECT_TRUE(olfato.GetOlores().empty()) << "the freed odour leaves at once";

    // From a vehicle in the second scenario.
    Bicho camion("CAMION");
    Coloca(camion, 1, 20, 0, 0);
    soldado.poligono = nullptr;
    soldado.dentroDe = &camion;
    olfato.SetActivo(true);
    olfato.Update();
    ASSERT_EQ(olfato.GetOlores().size(), 1u);
    EXPECT_EQ(olfato.GetOlores()[0], otro);
    soldado.dentroDe = nullptr;
}

TEST_F(Percepcion, BloquesGuardados) {
    Ruidoso(0, 500, 10, &fuente);
    Ruido* r = Ruidoso(0, 20, 100, &fuente);
    oido.Update();
    ASSERT_TRUE(Oye(r));
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(oido.Serializa(1, &w), 0);
    ASSERT_EQ(olfato.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // Hearing: loaded byte, owner, state and request (5), count, one index.
    EXPECT_EQ(bytes.size(), size_t(1 + 4 + 9 + 5 + 4 + 4) + size_t(1 + 16 + 4 + 9));

    Oido o;
    Olfato f;
    auto l = Lector(bytes);
    ASSERT_EQ(o.Serializa(0, l.get()), 0);
    ASSERT_EQ(f.Serializa(0, l.get()), 0);
    EXPECT_EQ(o.GetBicho(), &soldado);
    EXPECT_TRUE(o.IsActivo());
    ASSERT_EQ(o.GetOidos().size(), 1u);
    EXPECT_EQ(o.GetOidos()[0], r);
    EXPECT_EQ(f.GetBicho(), &soldado);
    EXPECT_EQ(f.alcance, 50.0f);
    EXPECT_EQ(f.alcance2, 2500.0f);
    EXPECT_TRUE(f.IsActivo());

    // A heard count beyond the stream, or a noise place outside the list, fails.
    for (size_t lugar : {size_t(1 + 4 + 9 + 5), size_t(1 + 4 + 9 + 5 + 4)}) {
        auto malos = bytes;
        malos[lugar] = 0x40;
        auto lm = Lector(malos);
        EXPECT_EQ(o.Serializa(0, lm.get()), 1) << lugar;
        EXPECT_EQ(o.cargado, 0);
        EXPECT_TRUE(o.GetOidos().empty());
    }
    Oido vacio;
    StreamGrabacionEscritura w2(8, 8);
    ASSERT_EQ(vacio.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), std::vector<uint8_t>{0});
}
