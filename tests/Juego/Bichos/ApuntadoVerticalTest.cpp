// Vertical aim: the elevation fraction, the aiming kinds, the mix it plays on a character's
// animator frame by frame while the animator's own playing waits, and the saved block.
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/ControladorRegistro.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/ApuntadoVertical.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(ApuntadoVertical, FraccionPorElevacionYAnimacion) {
    VolColision volumen;
    volumen.altura = 100;
    Bicho b("TIRADOR");
    b.volumen = &volumen;
    struct Caso {
        int32_t animacion;
        double grados;
        double horizontal;
        float esperado;
    };
    const Caso casos[] = {
        {355, 0, 500, 0.0f},  {355, 70, 500, 1.0f}, {373, 45, 500, 0.5294118f},
        {387, 30, 500, 0.4f}, {999, 45, 500, 0.5f}, {355, 90, 0, 1.0f},
        {373, 90, 0, 1.0f},   {387, 90, 0, 1.0f},   {373, -45, 500, 0.5294118f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.animacion << " at " << c.grados);
        ApuntadoVertical a;
        a.dueno = &b;
        a.animApuntar = c.animacion;
        // The aiming height is 0.82 of the volume's; 90 degrees stands for 100 units straight up.
        const double alto =
            c.horizontal > 0 ? std::tan(c.grados * 3.14159265358979 / 180.0) * (c.horizontal + 0.1) : 100;
        const float p[3] = {float(c.horizontal), 0, float(82 + alto)};
        a.SetObjetivo(p);
        EXPECT_NEAR(a.GetFraccionElevacion(), c.esperado, 1e-4);
    }
    b.volumen = nullptr;
}

TEST(ApuntadoVertical, TiposDeApuntado) {
    struct Caso {
        int32_t tipo;
        bool valido;
        int32_t apuntar, arriba, abajo;
    };
    const Caso casos[] = {{353, true, 355, 356, 357}, {355, true, 355, 356, 357}, {370, true, 373, 374, 375},
                          {373, true, 373, 374, 375}, {385, true, 387, 388, 389}, {387, true, 387, 388, 389},
                          {400, false, 0, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        int32_t a = 0, u = 0, d = 0;
        ASSERT_EQ(ApuntadoVertical::GetAnimaciones(c.tipo, a, u, d), c.valido);
        if (!c.valido) continue;
        EXPECT_EQ(a, c.apuntar);
        EXPECT_EQ(u, c.arriba);
        EXPECT_EQ(d, c.abajo);
    }
}

TEST(ApuntadoVertical, ArranqueFallidoNoDejaApuntado) {
    Bicho b("TIRADOR");
    const float p[3] = {10, 0, 50};
    b.StartApuntadoVertical(p, 400);
    EXPECT_EQ(b.apuntadoVertical, nullptr);
    b.SetApuntadoVerticalDirecto(p, 355);
    EXPECT_EQ(b.apuntadoVertical, nullptr) << "the owner has no aiming animation";
}

// A rifleman whose set has the rifle's aim and its two sides (six frames each), and the pistol's
// aim without its sides.
class ApuntadoAnimado : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetFuenteModelos(&registro);
        SetGestorRepresentaciones(&gestor);
        const char* const nombres[] = {"QUIETO_DE_PIE", "DISPARAR_FUSIL", "DISPARAR_FUSIL_ARRIBA",
                                       "DISPARAR_FUSIL_ABAJO", "DISPARAR_PISTOLA"};
        DescripcionFigura f = FiguraHumanoDemo();
        f.animaciones.clear();
        DescripcionRepresentacion d;
        d.figraf = "TIRADOR.ABI";
        ListaSecuencias l;
        for (const char* n : nombres) {
            f.animaciones.push_back({n, 6});
            l.secuencias.push_back(std::string(".SEC ") + n + (n == nombres[0] ? " .CICLICA 1" : ""));
        }
        d.listas.push_back(l);
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(f));
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/ABI/TIRADOR.ABI", b.data(), b.size()));
        ASSERT_NO_FATAL_FAILURE(EscribeAni("TIRADOR.ANI", TextoRepresentacion(d)));
        ASSERT_EQ(animador.Init("TIRADOR", nullptr, 0, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("TIRADOR.ANI"), 0);
        ASSERT_NE(registro.ultimo, nullptr);
        animador.SetAnimQuieto(1);
        animador.UpdateModelo(0, tirador.pos, nullptr);
        volumen.altura = 100;
        tirador.volumen = &volumen;
        tirador.animador = &animador;
    }
    void TearDown() override {
        tirador.EndApuntadoVertical();
        tirador.animador = nullptr;
        tirador.volumen = nullptr;
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    ControladorRegistro& C() { return *registro.ultimo; }
    static int32_t Id(const char* n) { return FindIdAnimacion(n); }

    FuenteRegistro registro{&fuente};
    AnimadorHumano animador;
    VolColision volumen;
    Bicho tirador{"TIRADOR"};
    // Above and below the aiming height (82 of the 100 high volume).
    const float arriba[3] = {300, 0, 250};
    const float abajo[3] = {300, 0, 10};
};

TEST_F(ApuntadoAnimado, MezclaElLadoYSeAgotaFrameAFrame) {
    tirador.StartApuntadoVertical(arriba, 355);
    ASSERT_NE(tirador.apuntadoVertical, nullptr);
    EXPECT_TRUE(animador.IsAnimacionPausada());
    // The character's own requests start nothing while the aim drives the model.
    C().Limpia();
    animador.SetAnimacion(Id("DISPARAR_PISTOLA"), 0.0f, 1.0f);
    EXPECT_EQ(C().arranques, 0);

    ApuntadoVertical& a = *tirador.apuntadoVertical;
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(C().mezclas, 1);
    EXPECT_EQ(animador.GetEstadoActual(), Id("DISPARAR_FUSIL_ARRIBA"));
    // The same side goes on without a new mix; crossing below the aiming height starts one.
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(C().mezclas, 1);
    tirador.SetPuntoApuntadoVertical(abajo);
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(C().mezclas, 2);
    EXPECT_EQ(animador.GetEstadoActual(), Id("DISPARAR_FUSIL_ABAJO"));
    EXPECT_EQ(a.contador, 3);
    EXPECT_TRUE(a.Update());
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(C().mezclas, 2);

    // The sixth frame is the last one: the entity's tick frees the aim and gives the animator
    // its playing back.
    tirador.Actualiza();
    EXPECT_EQ(tirador.apuntadoVertical, nullptr);
    EXPECT_FALSE(animador.IsAnimacionPausada());
}

TEST_F(ApuntadoAnimado, DirectoSeQuedaEnElUltimoFrame) {
    tirador.SetApuntadoVerticalDirecto(abajo, 355);
    ASSERT_NE(tirador.apuntadoVertical, nullptr);
    EXPECT_TRUE(animador.IsAnimacionPausada());
    // Its counter stays at 0, so every frame mixes again at the aim's last frame.
    for (int i = 0; i < 10; i++) ASSERT_TRUE(tirador.apuntadoVertical->Update()) << i;
    EXPECT_EQ(C().mezclas, 10);
    EXPECT_EQ(animador.GetEstadoActual(), Id("DISPARAR_FUSIL_ABAJO"));
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 5.0f);
    // A second direct start keeps the state and aims anew.
    ApuntadoVertical* antes = tirador.apuntadoVertical;
    tirador.SetApuntadoVerticalDirecto(arriba, 355);
    EXPECT_EQ(tirador.apuntadoVertical, antes);
    EXPECT_EQ(tirador.apuntadoVertical->contador, 0);
    tirador.EndApuntadoVertical();
    EXPECT_EQ(tirador.apuntadoVertical, nullptr);
    EXPECT_FALSE(animador.IsAnimacionPausada());
}

TEST_F(ApuntadoAnimado, ArranqueFallidoDejaElAnimadorJugando) {
    struct Caso {
        int32_t tipo;
        bool directo;
    };
    // Not an aiming kind; the pistol's aim without its sides; kinds the set lacks (the rifle's
    // request kind 353 among them: the set has only the aim itself).
    const Caso casos[] = {{400, false}, {373, false}, {373, true}, {387, false}, {353, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << (c.directo ? " direct" : ""));
        if (c.directo)
            tirador.SetApuntadoVerticalDirecto(arriba, c.tipo);
        else
            tirador.StartApuntadoVertical(arriba, c.tipo);
        EXPECT_EQ(tirador.apuntadoVertical, nullptr);
        EXPECT_FALSE(animador.IsAnimacionPausada());
    }
    // A failed start ends a running aim too.
    tirador.StartApuntadoVertical(arriba, 355);
    ASSERT_NE(tirador.apuntadoVertical, nullptr);
    tirador.StartApuntadoVertical(arriba, 400);
    EXPECT_EQ(tirador.apuntadoVertical, nullptr);
    EXPECT_FALSE(animador.IsAnimacionPausada());
}

TEST(ApuntadoVertical, GrabaYRestaura) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho b("TIRADOR");
    RegistraBichos(mundo, {&b});
    ApuntadoVertical a;
    const float p[3] = {1, 2, 3};
    a.dueno = &b;
    a.valido = 1;
    a.SetObjetivo(p);
    a.directo = 1;
    a.animApuntar = 373, a.animArriba = 374, a.animAbajo = 375;
    a.ultimaFraccion = 0.25f;
    a.contador = 6;
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // valid, owner name ("TIRADOR" counted), the 40-byte record
    EXPECT_EQ(bytes.size(), 1u + 4 + 8 + 40);

    ApuntadoVertical r;
    auto lector = Lector(bytes);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    EXPECT_EQ(r.dueno, &b);
    EXPECT_EQ(r.objetivo[2], 3.0f);
    EXPECT_EQ(r.directo, 1);
    EXPECT_EQ(r.animAbajo, 375);
    EXPECT_EQ(r.ultimaFraccion, 0.25f);
    EXPECT_EQ(r.contador, 6);

    // An owner that is not in the world fails and clears the record.
    VaciaBichos(mundo);
    auto otro = Lector(bytes);
    EXPECT_EQ(r.Serializa(0, otro.get()), 1);
    EXPECT_EQ(r.valido, 0);
    g_Mundo = anterior;
}

} // namespace
