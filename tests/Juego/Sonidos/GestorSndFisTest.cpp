// The world's sound manager: the kind table, volume and pan from the listener views, the repeat
// rule, line sources, loops and streams by id, and the saved form.
#include "Juego/Sonidos/GestorSndFis.h"

#include "Juego/Sonidos/EntornoSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int32_t kPist = ClaveSonido("PIST");

class SndFis : public EntornoSndFis {};

} // namespace

TEST(TiposSonidoFisico, TablaTieneSusFilasEnOrdenYSusReglas) {
    ReiniciaTablaTiposSonido();
    const TipoSonidoFisico* t = GetTablaTiposSonido();
    EXPECT_EQ(t[0].clave, ClaveSonido("PIST"));
    EXPECT_EQ(t[344].clave, ClaveSonido("MPJ3"));
    EXPECT_EQ(t[268].clave, ClaveSonido("AL01"));
    EXPECT_EQ(t[282].clave, ClaveSonido("AL15"));
    // A key that stands twice is found at its first row.
    EXPECT_EQ(FindTipoSonido(ClaveSonido("ARR1")), &GetTablaTiposSonido()[64]);
    EXPECT_EQ(t[80].clave, ClaveSonido("ARR1"));
    struct Caso {
        const char* clave;
        uint8_t repetible;
        uint32_t intervalo;
    };
    const Caso casos[] = {{"PIST", 1, 250},   {"PER2", 1, 250},   {"RMET", 1, 350}, {"VMUE", 1, 600},
                          {"AL09", 1, 10000}, {"JP15", 1, 10000}, {"AL10", 0, 0},   {"FASE", 0, 0},
                          {"MPJ3", 0, 0},     {"ALRM", 1, 0},     {"LLV1", 1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const TipoSonidoFisico* k = FindTipoSonido(ClaveSonido(*reinterpret_cast<const char(*)[5]>(c.clave)));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->repetible, c.repetible);
        EXPECT_EQ(k->intervalo, c.intervalo);
    }
    EXPECT_EQ(FindTipoSonido(ClaveSonido("ZZZZ")), nullptr);
}

TEST(CalculaVolumenPos, CaeConLaDistanciaEnPantallaSegunElZoom) {
    struct Caso {
        float zoom, x, volumen, pan;
    };
    const Caso casos[] = {
        {1.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, 400.0f, 0.5f, 0.5f},
        {1.0f, 801.0f, 0.0f, 0.0f},
        {2.0f, 500.0f, 1.0f - 0.8125f, 1.25f},
        {0.5f, 500.0f, 0.5f * (1.0f - 0.625f), 0.3125f},
        {4.0f, 400.0f, 0.0f, 2.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.x);
        OyenteSonido o;
        o.activo = 1;
        o.rect[0] = 100;
        o.rect[1] = 50;
        o.rect[2] = 800;
        o.rect[3] = 600;
        o.zoom = c.zoom;
        o.volumen = std::min(c.zoom, 1.0f);
        float v = -1, pan = -1;
        GestorSndFis::CalculaVolumenPos(o, Vec2{500.0f + c.x, 350.0f}, 1.0f, v, pan);
        EXPECT_NEAR(v, c.volumen, 1e-5f);
        EXPECT_NEAR(pan, c.pan, 1e-5f);
    }
}

TEST_F(SndFis, DisparoEnPosicionSuenaSegunSuDistanciaAlCentro) {
    snd.SetVolumenGeneral(0.8f);
    int32_t h = snd.PlaySonidoEnPos(kPist, Vec3{0, 0, 0}, 0, 1.0f, 0, "tirador");
    ASSERT_NE(h, 0);
    EXPECT_NEAR(Reproduccion(snd.GetCanalUnico(h))->volumen, 0.8f, 1e-6f);
    Mezcla();
    PasaTicks(2);
    h = snd.PlaySonidoEnPos(kPist, Vec3{400, 0, 0}, 0, 1.0f, 0, "");
    ASSERT_NE(h, 0);
    EXPECT_NEAR(Reproduccion(snd.GetCanalUnico(h))->volumen, 0.4f, 1e-6f);
    EXPECT_NEAR(Reproduccion(snd.GetCanalUnico(h))->pan, 0.5f, 1e-6f);
    Mezcla();
    PasaTicks(2);
    // Too far off it is the world's all the same, but the device never gets it.
    h = snd.PlaySonidoEnPos(kPist, Vec3{801, 0, 0}, 0, 1.0f, 0, "");
    EXPECT_NE(h, 0);
    EXPECT_EQ(snd.GetCanalUnico(h), 0);
    PasaTicks(2);
    // Another scenario is heard only through a view that holds its scene.
    h = snd.PlaySonidoEnPos(kPist, Vec3{0, 0, 0}, 3, 1.0f, 0, "");
    EXPECT_EQ(snd.GetCanalUnico(h), 0);
    PasaTicks(2);
    servicios.dentro = 3;
    servicios.contenedor = 0;
    EXPECT_NE(snd.GetCanalUnico(snd.PlaySonidoEnPos(kPist, Vec3{0, 0, 0}, 3, 1.0f, 0, "")), 0);
}

TEST_F(SndFis, SinGestorDeVisoresNadaSuenaEnPosicion) {
    SetServiciosSonidos(nullptr);
    const int32_t h = snd.PlaySonidoEnPos(kPist, Vec3{0, 0, 0}, 0, 1.0f, 0, "");
    EXPECT_EQ(snd.GetCanalUnico(h), 0);
    for (int32_t c = 0; c < 16; c++) EXPECT_FALSE(estatico.GetCanalStatic(c).activo);
    // The repeat rule counts it: the world started it.
    EXPECT_TRUE(FindTipoSonido(kPist)->sonado);
}

TEST_F(SndFis, EscenarioSinVistaNoSeOyeYElMenosUnoSeOyeEnTodas) {
    EXPECT_EQ(snd.GetCanalUnico(snd.PlaySonido(ClaveSonido("ALRM"), 5, 1.0f, 0.0f, 0)), 0);
    int32_t h = snd.PlaySonido(ClaveSonido("ALRM"), -1, 0.7f, -0.3f, 0);
    ASSERT_NE(h, 0);
    EXPECT_NEAR(Reproduccion(snd.GetCanalUnico(h))->volumen, 0.7f, 1e-6f);
    EXPECT_NEAR(Reproduccion(snd.GetCanalUnico(h))->pan, -0.3f, 1e-6f);
    // Below 0.1 nothing plays, but the world started it: the repeat rule counts it.
    h = snd.PlaySonido(ClaveSonido("FASE"), -1, 0.09f, 0.0f, 0);
    EXPECT_NE(h, 0);
    EXPECT_EQ(snd.GetCanalUnico(h), 0);
    EXPECT_TRUE(FindTipoSonido(ClaveSonido("FASE"))->sonado);
    EXPECT_EQ(snd.PlaySonido(ClaveSonido("ZZZZ"), -1, 1.0f, 0.0f, 0), 0);
}

// Heard or not, a one-shot the repeat rule admits gets a world handle that lives by the world's
// clock alone (PIST lasts 45 ms: still playing one tick on, over two ticks on), and the repeat
// rule sees the same starts; only an audible one reaches the device.
TEST_F(SndFis, UnicoViveLoMismoSeOigaONo) {
    enum Modo { OIDO, LEJOS, FLOJO, SIN_VISORES, SIN_DISPOSITIVO };
    struct Caso {
        Modo modo;
        bool oido;
    };
    const Caso casos[] = {
        {OIDO, true}, {LEJOS, false}, {FLOJO, false}, {SIN_VISORES, false}, {SIN_DISPOSITIVO, false},
    };
    GestorSonidosStatic* const dispositivo = g_GestorSonidosStatic;
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.modo));
        snd.Vacia();
        ReiniciaTablaTiposSonido();
        snd.Carga();
        Oyente(0, 1.0f, 0);
        tickMundo = 0;
        snd.SetTick(0);
        if (c.modo == SIN_VISORES) SetServiciosSonidos(nullptr);
        if (c.modo == SIN_DISPOSITIVO) g_GestorSonidosStatic = nullptr;
        const Vec3 p{c.modo == LEJOS ? 900.0f : 0.0f, 0, 0};
        const float volumen = c.modo == FLOJO ? 0.05f : 1.0f;
        const int32_t h = snd.PlaySonidoEnPos(kPist, p, 0, volumen, 0, "");
        const int32_t h2 = snd.PlaySonido(ClaveSonido("ALRM"), 0, volumen, 0.0f, 0);
        SetServiciosSonidos(&servicios);
        g_GestorSonidosStatic = dispositivo;
        ASSERT_NE(h, 0);
        ASSERT_NE(h2, 0);
        EXPECT_NE(h, h2);
        EXPECT_EQ(snd.GetCanalUnico(h) != 0, c.oido);
        // The positioned play needs the viewers; the scenario's needs only a listener and a device.
        EXPECT_EQ(snd.GetCanalUnico(h2) != 0, c.oido || c.modo == LEJOS || c.modo == SIN_VISORES);
        // Refused by the repeat rule while it sounds, whatever the device did.
        EXPECT_EQ(snd.PlaySonidoEnPos(kPist, Vec3{0, 0, 0}, 0, 1.0f, 0, ""), 0);
        Mezcla();
        PasaTicks();
        EXPECT_TRUE(snd.IsSonandoUnico(h));
        EXPECT_TRUE(FindTipoSonido(kPist)->sonado);
        PasaTicks();
        EXPECT_FALSE(snd.IsSonandoUnico(h));
        EXPECT_FALSE(snd.IsSonandoUnico(h2));
        EXPECT_FALSE(FindTipoSonido(kPist)->sonado);
        EXPECT_EQ(snd.GetCanalUnico(h), 0);
    }
}

// A stop or a query of a world handle reaches the device only with that sound's own play.
TEST_F(SndFis, ParadaDeUnicoSoloTocaSuPropiaReproduccion) {
    const int32_t alrm = ClaveSonido("ALRM");
    const int32_t oido = snd.PlaySonido(alrm, -1, 1.0f, 0.0f, 0);
    const int32_t canal = snd.GetCanalUnico(oido);
    ASSERT_NE(canal, 0);
    std::vector<int32_t> mudos;
    for (int i = 0; i < 40; i++) mudos.push_back(snd.PlaySonido(alrm, -1, 0.01f, 0.0f, 0));
    for (int32_t h : mudos) {
        EXPECT_NE(h, 0);
        EXPECT_NE(h, oido);
        EXPECT_TRUE(snd.IsSonandoUnico(h));
        snd.StopUnico(h);
        EXPECT_FALSE(snd.IsSonandoUnico(h));
    }
    // The device's handle numbers are not the world's: stopping them as world handles touches nothing.
    for (int32_t h = -2; h <= 64; h++)
        if (h != oido && std::find(mudos.begin(), mudos.end(), h) == mudos.end()) snd.StopUnico(h);
    EXPECT_TRUE(estatico.IsSonando(canal));
    EXPECT_TRUE(snd.IsSonandoUnico(oido));
    snd.StopUnico(oido);
    EXPECT_FALSE(estatico.IsSonando(canal));
    EXPECT_FALSE(snd.IsSonandoUnico(oido));
}

// A loop plays for the world until stopped, heard or not, with a device or not.
TEST_F(SndFis, LoopSuenaHastaPararseConOSinDispositivo) {
    for (const bool conDispositivo : {true, false}) {
        SCOPED_TRACE(conDispositivo);
        GestorSonidosStatic* const dispositivo = g_GestorSonidosStatic;
        if (!conDispositivo) g_GestorSonidosStatic = nullptr;
        const int32_t lejos = snd.PlaySonidoLoopEnPos(ClaveSonido("RIOS"), Vec3{5000, 0, 0}, 0, 1.0f, 3);
        const int32_t cerca = snd.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 1.0f, 0.0f, 3);
        PasaTicks(50);
        EXPECT_TRUE(snd.IsSonandoLoop(lejos));
        EXPECT_TRUE(snd.IsSonandoLoop(cerca));
        snd.StopSonidoLoop(lejos);
        snd.StopSonidoLoop(cerca);
        EXPECT_FALSE(snd.IsSonandoLoop(lejos));
        EXPECT_FALSE(snd.IsSonandoLoop(cerca));
        g_GestorSonidosStatic = dispositivo;
    }
}

TEST_F(SndFis, ReglaDeRepeticion) {
    // PIST: 250 ms apart while it sounds (its recording lasts 1000 samples at 22050 Hz, 45 ms); at
    // once after it ended and a tick passed. The clock is the world's, 40 ms a tick.
    EXPECT_NE(snd.PlaySonido(kPist, -1, 1.0f, 0.0f, 0), 0);
    snd.SetTick(6);
    EXPECT_EQ(snd.PlaySonido(kPist, -1, 1.0f, 0.0f, 0), 0);
    snd.SetTick(7);
    EXPECT_NE(snd.PlaySonido(kPist, -1, 1.0f, 0.0f, 0), 0);
    EXPECT_EQ(FindTipoSonido(kPist)->ultimaVez, 280u);
    // One tick on it still sounds by its length, whatever the mixer did; two ticks on it has ended.
    Mezcla();
    snd.SetTick(8);
    snd.Update();
    EXPECT_TRUE(FindTipoSonido(kPist)->sonado);
    snd.SetTick(9);
    snd.Update();
    EXPECT_FALSE(FindTipoSonido(kPist)->sonado);
    EXPECT_NE(snd.PlaySonido(kPist, -1, 1.0f, 0.0f, 0), 0);
    // ALRM: interval 0, both play.
    EXPECT_NE(snd.PlaySonido(ClaveSonido("ALRM"), -1, 1.0f, 0.0f, 0), 0);
    EXPECT_NE(snd.PlaySonido(ClaveSonido("ALRM"), -1, 1.0f, 0.0f, 0), 0);
    // FASE: once, again only after it ended and a tick passed.
    const int32_t fase = ClaveSonido("FASE");
    EXPECT_NE(snd.PlaySonido(fase, -1, 1.0f, 0.0f, 0), 0);
    snd.SetTick(1500);
    EXPECT_EQ(snd.PlaySonido(fase, -1, 1.0f, 0.0f, 0), 0);
    Mezcla();
    EXPECT_EQ(snd.PlaySonido(fase, -1, 1.0f, 0.0f, 0), 0);
    snd.Update();
    EXPECT_NE(snd.PlaySonido(fase, -1, 1.0f, 0.0f, 0), 0);
    // A loop's kind sounds until the loop stops, however long ago it started.
    const int32_t moto = ClaveSonido("MOTO");
    const int32_t id = snd.PlaySonidoLoop(moto, -1, 1.0f, 0.0f, 3);
    snd.SetTick(3000);
    snd.Update();
    EXPECT_TRUE(FindTipoSonido(moto)->sonado);
    snd.StopSonidoLoop(id);
    EXPECT_FALSE(FindTipoSonido(moto)->sonado);
}

TEST_F(SndFis, LoopEnLineaSuenaComoSuPuntoMasCercano) {
    const Vec3 linea[3] = {{-700, 0, -300}, {-100, 0, -300}, {500, 0, -300}};
    // Screen y is -z: the line runs 300 pixels below the centre.
    int32_t id = snd.PlaySonidoLoopEnPosiciones(ClaveSonido("RIOS"), linea, 3, 0, 1.0f, 3);
    ASSERT_NE(id, 0);
    const LoopSonido* l = snd.FindLoop(id);
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->puntoPantalla[0], 0.0f);
    EXPECT_FLOAT_EQ(l->puntoPantalla[1], 300.0f);
    EXPECT_NEAR(Reproduccion(l->canal)->volumen, 1.0f - 300 * 0.00125f, 1e-6f);
    // A loop follows its view at the next update; a loop with one position moves with SetPosLoop.
    int32_t uno = snd.PlaySonidoLoopEnPos(ClaveSonido("MOTO"), Vec3{0, 0, 0}, 0, 1.0f, 3);
    snd.SetPosLoop(uno, Vec3{400, 0, 0}, 0, 0.5f);
    snd.Update();
    const ReproduccionSonido* r = Reproduccion(snd.FindLoop(uno)->canal);
    EXPECT_NEAR(r->volumen, 0.25f, 1e-6f);
    EXPECT_NEAR(r->pan, 0.5f, 1e-6f);
    // Without a listener for its scenario, a loop falls silent but stays.
    snd.SetOyente(0, false, GEProyeccion{}, nullptr, 1.0f, 0);
    snd.Update();
    EXPECT_TRUE(snd.IsSonandoLoop(uno));
    snd.StopSonidoLoop(uno);
    EXPECT_FALSE(snd.IsSonandoLoop(uno));
    EXPECT_EQ(snd.FindLoop(uno), nullptr);
}

TEST_F(SndFis, IdsDeLoopCrecenYSaltanElCero) {
    snd.siguienteIdLoop = -1;
    EXPECT_EQ(snd.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 1.0f, 0.0f, 3), 1);
    EXPECT_EQ(snd.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 1.0f, 0.0f, 3), 2);
    EXPECT_EQ(snd.PlaySonidoLoop(ClaveSonido("ZZZZ"), -1, 1.0f, 0.0f, 3), 0);
    snd.StopSonidoLoop(0);
    EXPECT_EQ(snd.GetLoops().size(), 2u);
}

TEST_F(SndFis, PrecargaSoloUnaVezPorClave) {
    EXPECT_EQ(snd.PrecargaSonido(kPist), 0);
    EXPECT_EQ(snd.PrecargaSonido(kPist), 0);
    EXPECT_EQ(snd.PrecargaSonido(ClaveSonido("ZZZZ")), 0);
    EXPECT_EQ(snd.GetPrecargas().size(), 1u);
    EXPECT_TRUE(FindTipoSonido(kPist)->precargado);
}

namespace {

std::vector<uint8_t> Graba(GestorSndFis& g) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(g.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(SndFis, FormaGuardadaVuelveIgualYLosLoopsVuelvenEnSuPosicion) {
    snd.PrecargaSonido(kPist);
    const Vec3 linea[2] = {{-100, 0, 0}, {100, 0, 0}};
    int32_t l1 = snd.PlaySonidoLoopEnPosiciones(ClaveSonido("RIOS"), linea, 2, 0, 0.9f, 3);
    int32_t l2 = snd.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 0.6f, 0.0f, 3);
    // The loops' places come from the ticks, not from the mixer: 882 bytes a tick (22050 Hz, 8 bits,
    // mono), wrapping from the end (4000 bytes) to the loop start (1000).
    Mezcla(2000);
    for (int i = 0; i < 5; i++) PasaTicks();
    EXPECT_EQ(snd.FindLoop(l2)->posicionCanal, 5 * 882 - 4000 + 1000);
    std::vector<uint8_t> a = Graba(snd);
    ASSERT_GT(a.size(), 0u);
    EXPECT_EQ(std::string(a.begin() + 1 + 4 + 2 * 77 + 8, a.begin() + 1 + 4 + 2 * 77 + 12), "GEST");

    GestorSndFis otro;
    auto s = Lector(a);
    ASSERT_EQ(otro.Serializa(0, s.get()), 0);
    EXPECT_EQ(Graba(otro), a);
    ASSERT_EQ(otro.GetLoops().size(), 2u);
    EXPECT_EQ(otro.FindLoop(l1)->numPosiciones, 2);
    snd.Vacia();
    otro.RestauraLoops();
    const LoopSonido* r = otro.FindLoop(l2);
    EXPECT_EQ(estatico.GetPosicion(r->canal), 5 * 882 - 4000 + 1000);
    EXPECT_FLOAT_EQ(Reproduccion(r->canal)->volumen, 0.0f);
    otro.Update();
    EXPECT_NEAR(Reproduccion(r->canal)->volumen, 0.6f, 1e-6f);
}

// Two managers given the same calls save the same bytes whatever their sound device did: one mixes
// between ticks, the other has no static manager to play them.
TEST_F(SndFis, LoMismoPedidoGrabaLoMismoConOSinDispositivo) {
    auto Juega = [this](GestorSndFis& g, bool mezcla) {
        const Vec3 linea[2] = {{-100, 0, 0}, {100, 0, 0}};
        g.PlaySonidoLoopEnPosiciones(ClaveSonido("RIOS"), linea, 2, 0, 0.9f, 3);
        for (uint32_t t = 1; t <= 30; t++) {
            g.SetTick(t);
            if (t % 3 == 1) g.PlaySonido(kPist, -1, 1.0f, 0.0f, 0);
            if (t == 5) g.PlaySonido(ClaveSonido("FASE"), -1, 1.0f, 0.0f, 0);
            if (t == 10) g.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 0.6f, 0.0f, 3);
            if (mezcla) Mezcla(int32_t(1 + t * 37 % 900));
            g.Update();
        }
    };
    Juega(snd, true);
    const std::vector<uint8_t> conDispositivo = Graba(snd);
    snd.Vacia();
    ReiniciaTablaTiposSonido();
    GestorSonidosStatic* estaticoAntes = g_GestorSonidosStatic;
    g_GestorSonidosStatic = nullptr;
    GestorSndFis otro;
    otro.Carga();
    const int32_t rect[4] = {-400, -300, 800, 600};
    otro.SetOyente(0, true, GEProyeccion{}, rect, 1.0f, 0);
    Juega(otro, false);
    // Without a static manager no loop holds a handle: only that word differs.
    std::vector<uint8_t> sinDispositivo = Graba(otro);
    g_GestorSonidosStatic = estaticoAntes;
    ASSERT_EQ(sinDispositivo.size(), conDispositivo.size());
    const size_t loops = 1 + 4 + 2 * 77 + 8 + 4 + 4;
    size_t desde = loops + 4;
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(sinDispositivo[desde + 4], 0);
        sinDispositivo[desde + 4] = 1;
        const uint32_t n = uint32_t(conDispositivo[desde + 24]);
        desde += 48 + 4 + 12 * n;
    }
    EXPECT_EQ(sinDispositivo, conDispositivo);
}

TEST_F(SndFis, FormaGuardadaRotaFallaYDejaElGestorVacio) {
    snd.PlaySonidoLoopEnPos(ClaveSonido("RIOS"), Vec3{0, 0, 0}, 0, 1.0f, 3);
    const std::vector<uint8_t> a = Graba(snd);
    const size_t cuentaLoops = 1 + 4 + 2 * 77 + 8 + 4 + 4;
    const size_t puntos = cuentaLoops + 4 + 24; // numPosiciones
    const size_t tipos = cuentaLoops + 4 + 48 + 4 + 12;
    struct Caso {
        const char* nombre;
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {{"loops", cuentaLoops, 1000000},
                          {"negative loops", cuentaLoops, -1},
                          {"points", puntos, 5000000},
                          {"kinds", tipos, 344},
                          {"cut short", a.size() - 2, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = a;
        if (c.offset + 4 <= b.size() - 2)
            for (int i = 0; i < 4; i++) b[c.offset + size_t(i)] = uint8_t(uint32_t(c.valor) >> (8 * i));
        else
            b.resize(c.offset);
        GestorSndFis g;
        auto s = Lector(b);
        EXPECT_NE(g.Serializa(0, s.get()), 0);
        EXPECT_EQ(g.inicializado, 0);
        EXPECT_TRUE(g.GetLoops().empty());
    }
}

TEST_F(SndFis, SuperposicionMarcaLosPuntosDeLosLoops) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(200, 100, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    auto pintados = [&]() {
        int32_t n = 0;
        const int32_t pitch = (200 * 16 + 31) / 32 * 4;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 200; x++) {
                uint16_t v;
                std::memcpy(&v, sup.GetMemoria() + y * pitch + x * 2, 2);
                n += v != 0;
            }
        return n;
    };
    // An unpositioned loop draws nothing; a line of two points draws its marks and the segment.
    snd.PlaySonidoLoop(ClaveSonido("LLV1"), -1, 1.0f, 0.0f, 3);
    snd.DrawLoops(area, GEProyeccion{}, 1.0f, 0.5f);
    EXPECT_EQ(pintados(), 0);
    const Vec3 linea[2] = {{20, 0, -50}, {180, 0, -50}};
    snd.PlaySonidoLoopEnPosiciones(ClaveSonido("RIOS"), linea, 2, 0, 1.0f, 3);
    snd.DrawLoops(area, GEProyeccion{}, 1.0f, 0.5f);
    EXPECT_GT(pintados(), 160);
}
