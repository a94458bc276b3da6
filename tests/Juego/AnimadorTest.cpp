// The animator base: construction and release, the defaults of its requests and the saved form at
// its fixed offsets and sizes.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animadores.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Graba(Animador& a) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(a.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

template <class T> T Lee(const std::vector<uint8_t>& d, size_t offset) {
    T v{};
    EXPECT_LE(offset + sizeof v, d.size());
    if (offset + sizeof v <= d.size()) std::memcpy(&v, d.data() + offset, sizeof v);
    return v;
}

// The model part without a representation: volume kind, instance created byte, aspect fixed and
// aspect, flash presence, empty leader and follower.
constexpr size_t kTamanoModelo = 4 + 1 + 5 + 4 + 5 + 5;
// The base record of a loaded animator with four empty entity references and no representation name.
constexpr size_t kTamanoBase = 215 + kTamanoModelo;

// Reaches the base's members to give them recognisable values.
class AnimadorPrueba : public AnimadorSimple {
public:
    void Rellena(Bicho* dueno) {
        angulo = 0x40000000u;
        pos[0] = 1.5f, pos[1] = -2.0f, pos[2] = 3.25f;
        flagsCacheAplicados = 1;
        flagsCache = 0x1234;
        estadoActual = 353;
        fraccion = 0.5f;
        lucesEncendidas = 1;
        posGrafico[1] = 7.0f;
        anguloVisual = 0x80000000u;
        tipoCirculo = 2;
        codigoIconoCabeza = 9;
        escenario = 4;
        numFrames = 24.0f;
        anguloAnterior = 0x10u;
        enZona = 1;
        reservados[2] = 0xCAFEu;
        lista2Fija = 1;
        cuentaBurbuja = 7;
        bicho = dueno;
        nombreRepresentacion = "SOLDADO_A";
    }
    uint8_t GetLista1() const { return lista1; }
    uint8_t GetMotionBlur() const { return motionBlur; }
    int32_t GetEstadoActual() const { return estadoActual; }
    int32_t GetCuentaBurbuja() const { return cuentaBurbuja; }
    float GetPuntoReferenciaX() const { return puntoReferencia[0]; }
    bool TieneNombre() const { return nombreRepresentacion.has_value(); }
};

class AnimadorMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PruebaNodosMsb::SetUp());
        RegistraBichos(mundo, {&dueno});
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }

    Bicho dueno{"B1"};
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST(Animador, RecienConstruidoNoLiberaNadaYGuardaUnCero) {
    for (uint32_t i = 0; i < RegistroAnimadores::GetNumClases(); i++) {
        SCOPED_TRACE(RegistroAnimadores::GetNombre(i));
        Animador* a = RegistroAnimadores::Create(RegistroAnimadores::GetNombre(i));
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->IsCargado());
        a->Libera();
        EXPECT_FALSE(a->IsCargado());
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(a->Serializa(1, &w), 0);
        EXPECT_EQ(w.GetTamano(), 1);
        EXPECT_EQ(w.GetDatos()[0], 0);
        RegistroAnimadores::Destruye(a);
        // Made and destroyed at once, without any initialisation.
        RegistroAnimadores::Destruye(RegistroAnimadores::Create(RegistroAnimadores::GetNombre(i)));
    }
}

TEST(Animador, PeticionesDeLaBaseNoHacenNada) {
    AnimadorSimple a;
    a.SetAnimGiro(1, 0x1000);
    a.SetAnimAvance(2);
    a.SetAnimQuieto(3);
    a.SetAnimacion(353, -1.0f, 1.0f);
    a.SetAnimNivel1(1, 2);
    EXPECT_EQ(a.GetAnimAvance(), 0);
    EXPECT_EQ(a.GetClaseMovimiento(), 0);
    EXPECT_FALSE(a.PuedeMostrarHerido(1));
    a.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
    EXPECT_FALSE(a.IsCargado());
    // Loading from code needs a scene for the model's volume.
    const float puntos[4] = {0, 0, 1, 1};
    EXPECT_EQ(a.InitAnim(0, "CAJA", 10.0f, 20.0f, 1), 1);
    EXPECT_EQ(a.InitConPuntos(0, "CAJA", 2, puntos, 20.0f, 1), 1);
    EXPECT_FALSE(a.IsCargado());
}

TEST_F(AnimadorMundo, InitLeeElNodoYCargaSinEscena) {
    AnimadorPrueba a;
    ASSERT_EQ(a.Init("B1", Nodo("[ .ORDENACION_PREFERENTE 1 .MOTIONBLUR_CORRIENDO 1 ]"), 2, 1), 0);
    EXPECT_TRUE(a.IsCargado());
    EXPECT_EQ(a.GetLista1(), 1);
    EXPECT_EQ(a.GetMotionBlur(), 1);
    EXPECT_EQ(a.GetEstadoActual(), -1);
    EXPECT_EQ(a.GetPuntoReferenciaX(), FLT_MAX);
    ASSERT_EQ(a.Init("B1", Nodo("[ .VOL 1 ]"), 2, 1), 0);
    EXPECT_EQ(a.GetLista1(), 0);
    a.Libera();
    EXPECT_FALSE(a.IsCargado());
}

TEST_F(AnimadorMundo, FormaGuardadaCampoACampo) {
    AnimadorPrueba a;
    ASSERT_EQ(a.Init("B1", nullptr, 4, 1), 0);
    a.Rellena(&dueno);
    std::vector<uint8_t> d = Graba(a);
    const size_t nombre = 4 + 10;  // "SOLDADO_A" as a counted text
    const size_t refDueno = 4 + 3; // "B1"
    ASSERT_EQ(d.size(), kTamanoBase + nombre + (refDueno - 5) + AnimadorSimple::kTamanoBloque);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(Lee<int32_t>(d, 2), -1);
    EXPECT_EQ(Lee<int32_t>(d, 6), -1);
    EXPECT_EQ(Lee<uint32_t>(d, 10), 0x40000000u);
    EXPECT_EQ(Lee<float>(d, 22), 3.25f);
    EXPECT_EQ(d[26], 1);
    EXPECT_EQ(Lee<int32_t>(d, 27), 0x1234);
    EXPECT_EQ(Lee<int32_t>(d, 31), 353);
    EXPECT_EQ(Lee<float>(d, 35), 0.5f);
    EXPECT_EQ(d[39], 1);
    EXPECT_EQ(d[41], 1); // blood allowed
    EXPECT_EQ(Lee<float>(d, 43), FLT_MAX);
    EXPECT_EQ(Lee<float>(d, 47), 7.0f);
    EXPECT_EQ(Lee<uint32_t>(d, 56), 0x80000000u);
    EXPECT_EQ(Lee<int32_t>(d, 60), 2);
    EXPECT_EQ(Lee<int32_t>(d, 64), 9);
    // The 48-byte block: visible, casts shadow, reserved flag, padding, the three points, the fixed byte,
    // padding, the scenario.
    EXPECT_EQ((std::vector<uint8_t>(d.begin() + 68, d.begin() + 72)), (std::vector<uint8_t>{1, 1, 1, 0}));
    EXPECT_EQ(Lee<float>(d, 72), FLT_MAX);
    EXPECT_EQ(Lee<float>(d, 84), FLT_MAX);
    EXPECT_EQ(Lee<int32_t>(d, 112), 4);
    // The 20-byte block.
    EXPECT_EQ(Lee<float>(d, 116), 24.0f);
    EXPECT_EQ(Lee<uint32_t>(d, 120), 0x10u);
    // Carrier, follower and leader empty; the owner by its token.
    for (size_t o : {136, 141, 146}) EXPECT_EQ(Lee<int32_t>(d, o), 1);
    EXPECT_EQ(Lee<int32_t>(d, 151), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.data() + 155), "B1");
    size_t p = 158;
    EXPECT_EQ(Lee<int32_t>(d, p), -1);
    EXPECT_EQ(Lee<uint32_t>(d, p + 8), 1u);
    EXPECT_EQ(Lee<int32_t>(d, p + 12), 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.data() + p + 16), "SOLDADO_A");
    p += 16 + 10;
    EXPECT_EQ(d[p + 5], 1); // in zone
    EXPECT_EQ(Lee<uint32_t>(d, p + 5 + 12), 0xCAFEu);
    p += 5 + 16;
    EXPECT_EQ(d[p], 0);     // motion blur
    EXPECT_EQ(d[p + 8], 1); // list 2 fixed
    p += 9;
    EXPECT_EQ(Lee<int32_t>(d, p + 12), 7);
    EXPECT_EQ(d[p + 16], 1);
    // Then the model part and the own block of the simple animator.
    EXPECT_EQ(d.size(), p + 17 + kTamanoModelo + AnimadorSimple::kTamanoBloque);

    // No representation can be found yet: the load fails and leaves the animator released.
    AnimadorPrueba b;
    ASSERT_EQ(b.Init("B1", nullptr, 0, 0), 0);
    auto r = Lector(d);
    EXPECT_EQ(b.Serializa(0, r.get()), 1);
    EXPECT_FALSE(b.IsCargado());
    EXPECT_FALSE(b.TieneNombre());
}

TEST_F(AnimadorMundo, TamanoDeCadaClase) {
    struct Caso {
        const char* clase;
        size_t bloque;
    };
    const Caso casos[] = {
        {"AnimadorSimple", 12},         {"AnimadorHumano", 72},        {"AnimadorVehiculo", 17},
        {"AnimadorVehiculoWillis", 17}, {"AnimadorArmaEstatica", 17},  {"AnimadorArmaEstaticaCanion", 17},
        {"AnimadorAnimal", 56},         {"AnimadorAnimalCaballo", 56},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        Animador* a = RegistroAnimadores::Create(c.clase);
        ASSERT_NE(a, nullptr);
        // Animals load only with a node.
        ASSERT_EQ(a->Init("B1", Nodo("[ ]"), 0, 0), 0);
        EXPECT_EQ(Graba(*a).size(), kTamanoBase + c.bloque);
        RegistroAnimadores::Destruye(a);
    }
}

TEST_F(AnimadorMundo, CargaCortadaOVaciaDejaReseteadoYSinCargar) {
    AnimadorPrueba a;
    ASSERT_EQ(a.Init("B1", nullptr, 0, 0), 0);
    a.Rellena(&dueno);
    std::vector<uint8_t> d = Graba(a);
    for (size_t largo : {size_t(5), size_t(140), size_t(170), d.size() - 1}) {
        SCOPED_TRACE(largo);
        AnimadorPrueba b;
        ASSERT_EQ(b.Init("B1", nullptr, 0, 0), 0);
        auto r = Lector(std::vector<uint8_t>(d.begin(), d.begin() + long(largo)));
        EXPECT_EQ(b.Serializa(0, r.get()), 1);
        EXPECT_FALSE(b.IsCargado());
    }
    // A saved unloaded animator: one zero byte that resets the one loading it.
    AnimadorPrueba c;
    ASSERT_EQ(c.Init("B1", Nodo("[ .ORDENACION_PREFERENTE 1 ]"), 0, 0), 0);
    c.Rellena(&dueno);
    auto r = Lector({0});
    EXPECT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_FALSE(c.IsCargado());
    EXPECT_EQ(c.GetEstadoActual(), -1);
    EXPECT_EQ(c.GetCuentaBurbuja(), 50);
    EXPECT_EQ(c.GetLista1(), 0);
    EXPECT_FALSE(c.TieneNombre());
}
