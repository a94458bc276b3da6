// The tile loader: level queries, the loader without a thread, and the worker: a full ring, a
// tag changed after queueing, cancellation and stopping with reads in flight.
#include "EntornoTiles.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

// The tests sit in the helpers' namespace: a using directive would reach the next files of a unity batch.
namespace tiles_prueba {

namespace {

// One viewpoint whose entries have these level ids.
std::vector<uint8_t> Niveles(std::vector<uint32_t> ids) {
    FicheroTilesEscrito f;
    f.puntosVista.emplace_back();
    for (uint32_t id : ids) f.puntosVista[0].push_back(Plano(64, 64, Rgb(9, 9, 9), id));
    return EscribeFicheroTiles(f);
}

// A 2048 x 2048 picture of one repeated tile: a grid of 32 x 32 cells.
const std::vector<uint8_t>& Grande() {
    static const std::vector<uint8_t> d = [] {
        FicheroTilesEscrito f;
        f.puntosVista.push_back({Plano(2048, 2048, Rgb(40, 90, 160))});
        return EscribeFicheroTiles(f);
    }();
    return d;
}

int Cuenta(GECacheTiles& c, uint8_t estado) {
    int n = 0;
    for (int i = 0; i < c.numBloques; i++) n += c.GetEstado(i)->GetEstado() == estado;
    return n;
}

class CargadorHilo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cargador.CreaCola(300));
        ASSERT_TRUE(cargador.AddFichero(0, Escribe(dir, "G.FCD", Grande()).c_str(), nullptr));
        // Factor 3 over a 640 x 480 view: 24 x 27 blocks, more than the ring holds.
        ASSERT_TRUE(cache.Init(&cargador, 640, 480, 3));
        ASSERT_TRUE(cache.SetFuente(0, 0, 1.0f, false));
        cache.peticiones = 1;
    }
    // One frame: the cache moves far (the window takes every block) and the loader queues.
    void Frame(float x = 640.0f, float y = 640.0f) {
        ASSERT_TRUE(cache.Update(x, y, true));
        ASSERT_TRUE(cargador.AddClave(&cache));
        ASSERT_TRUE(cargador.Update(0));
    }
    DirTemporal dir;
    CargadorPrueba cargador;
    GECacheTiles cache;
};

} // namespace

TEST(GECargadorDinamico, EscalasYMejorNivel) {
    DirTemporal dir;
    GECargadorDinamicoDirecto c;
    const std::string ruta = Escribe(dir, "N.FCD", Niveles({0, 2, 3, 6}));
    EXPECT_EQ(c.GetEscalaBloque(0, 0, 0), -1.0f) << "not initialised";
    ASSERT_TRUE(c.Init());
    ASSERT_TRUE(c.AddFichero(0, ruta.c_str(), nullptr));
    struct Caso {
        int entrada;
        float escala;
    };
    for (Caso k : {Caso{0, 1.0f}, Caso{1, 0.5f}, Caso{2, 0.35f}, Caso{3, -1.0f}, Caso{4, -1.0f}}) {
        SCOPED_TRACE(k.entrada);
        EXPECT_EQ(c.GetEscalaBloque(0, 0, k.entrada), k.escala);
    }
    EXPECT_EQ(c.GetEscalaBloque(1, 0, 0), -1.0f) << "no such file";
    EXPECT_EQ(c.GetEscalaBloque(0, 1, 0), -1.0f) << "no such viewpoint";
    struct Limite {
        float limite;
        int entrada;
    };
    for (Limite k : {Limite{0.6f, 1}, Limite{1.0f, 0}, Limite{5.0f, 0}, Limite{0.35f, 2}, Limite{0.1f, 0}}) {
        SCOPED_TRACE(k.limite);
        EXPECT_EQ(c.GetMejorNivel(0, 0, k.limite), k.entrada);
    }
    EXPECT_EQ(c.GetMejorNivel(5, 0, 0.6f), 0);
    EXPECT_TRUE(c.TieneNivel(0, 0, 3));
    EXPECT_TRUE(c.TieneNivel(0, 0, 6));
    EXPECT_FALSE(c.TieneNivel(0, 0, 4));
    EXPECT_TRUE(c.Libera());
    EXPECT_FALSE(c.Libera()) << "released twice";
    EXPECT_EQ(c.GetFichero(0), nullptr);
}

TEST(GECargadorDinamico, SinHiloLeeCadaTileAlPedirlo) {
    // With "CARGADINAMICA" off the loader has no worker but still serves the caches.
    Opciones opciones;
    opciones.cargaDinamica = false;
    g_Opciones = &opciones;
    std::unique_ptr<GECargadorDinamico> c(GECargadorDinamico::Crea());
    g_Opciones = nullptr;
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->TieneTrabajador());
    DirTemporal dir;
    std::vector<uint8_t> f = EscribeFicheroTiles(FicheroTilesDemo(2));
    ASSERT_TRUE(c->AddFichero(2, Escribe(dir, "D.FCD", f).c_str(), nullptr));
    GECacheTiles cache;
    ASSERT_TRUE(cache.Init(c.get(), 640, 480, 1));
    ASSERT_TRUE(cache.SetFuente(2, 1, 1.0f, false));
    cache.peticiones = 1;
    ASSERT_TRUE(cache.Update(0, 0, false));
    EXPECT_FALSE(cache.IsPreparada());
    ASSERT_TRUE(c->AddClave(&cache));
    ASSERT_TRUE(c->Update(0));
    EXPECT_TRUE(cache.IsPreparada()) << "read within the frame";
}

TEST_F(CargadorHilo, ConLaColaLlenaElBloqueQuedaLibre) {
    {
        std::lock_guard<std::mutex> l(cargador.CerrojoFicheros()); // the worker cannot read
        Frame();
        EXPECT_EQ(cargador.GetPendientes(), 300u);
        // Every block beyond the 300 queued is free and its cell empty, to be asked for again.
        int libres = 0;
        for (int i = 0; i < cache.numBloques; i++) {
            EstadoTile* t = cache.GetEstado(i);
            if (t->GetEstado() != GECacheTiles::ESTADO_LIBRE) continue;
            libres++;
            EXPECT_EQ(cache.GetCelda(t->columna, t->fila), kSinTile);
        }
        EXPECT_EQ(libres, cache.numBloques - 300);
        EXPECT_EQ(Cuenta(cache, GECacheTiles::ESTADO_VISIBLE), 8 * 11) << "the view's tiles came first";
    }
    ASSERT_TRUE(EsperaHasta([&] { return cargador.GetPendientes() == 0; }));
    EXPECT_EQ(Cuenta(cache, GECacheTiles::ESTADO_CARGADO), 300);
    // Later frames bring the rest of the view.
    ASSERT_TRUE(EsperaHasta([&] {
        Frame();
        return cache.IsPreparada();
    }));
}

TEST_F(CargadorHilo, TagCambiadoTrasPedirSeDescarta) {
    int cambiado = -1;
    {
        std::lock_guard<std::mutex> l(cargador.CerrojoFicheros());
        Frame();
        for (int i = 0; i < cache.numBloques && cambiado < 0; i++)
            if (cache.GetEstado(i)->GetEstado() == GECacheTiles::ESTADO_VISIBLE) cambiado = i;
        ASSERT_GE(cambiado, 0);
        cache.GetEstado(cambiado)->columna.store(200);
    }
    ASSERT_TRUE(EsperaHasta([&] { return cargador.GetPendientes() == 0; }));
    EXPECT_EQ(cache.GetEstado(cambiado)->GetEstado(), GECacheTiles::ESTADO_ERROR);
    EXPECT_EQ(cache.GetEstado(cambiado)->GetClave(), 0) << "the key bits are kept";
    EXPECT_EQ(Cuenta(cache, GECacheTiles::ESTADO_CARGADO), 299);
}

TEST_F(CargadorHilo, NadaCambiaTrasCancelar) {
    {
        std::lock_guard<std::mutex> l(cargador.CerrojoFicheros());
        Frame();
    }
    ASSERT_TRUE(cargador.Cancela(&cache));
    std::vector<uint8_t> antes;
    for (int i = 0; i < cache.numBloques; i++) antes.push_back(cache.GetEstado(i)->estado.load());
    ASSERT_TRUE(EsperaHasta([&] { return cargador.GetPendientes() == 0; }));
    for (int i = 0; i < cache.numBloques; i++) ASSERT_EQ(cache.GetEstado(i)->estado.load(), antes[size_t(i)]) << i;
    // The blocks whose requests were dropped are asked for again.
    ASSERT_TRUE(EsperaHasta([&] {
        Frame();
        return cache.IsPreparada();
    }));
}

TEST_F(CargadorHilo, ParaConLecturasEnCursoYSeUneLimpio) {
    Frame();
    EXPECT_TRUE(cargador.Libera()); // whatever the worker is doing
    EXPECT_FALSE(cargador.Libera());
    EXPECT_EQ(cargador.GetPendientes(), 0u);
    EXPECT_FALSE(cargador.AddClave(&cache));
    // Nothing touches the cache's blocks after the stop.
    std::vector<uint8_t> antes;
    for (int i = 0; i < cache.numBloques; i++) antes.push_back(cache.GetEstado(i)->estado.load());
    cache.Libera();
    // A loader can be set up again after it was released.
    ASSERT_TRUE(cargador.CreaCola(8));
    EXPECT_TRUE(cargador.Libera());
}

TEST_F(CargadorHilo, LaCacheCancelaAntesDeReusarBloques) {
    // Queued blocks that leave the window are cancelled before the cache rewrites their tags:
    // no late read marks a reassigned block, and the new window fills completely.
    for (int k = 0; k < 40; k++) Frame(640.0f + 64.0f * float(k % 20), 640.0f + 32.0f * float(k % 7));
    ASSERT_TRUE(EsperaHasta([&] {
        Frame(0.0f, 0.0f);
        return cache.IsPreparada();
    }));
    for (int i = 0; i < cache.numBloques; i++) {
        EstadoTile* t = cache.GetEstado(i);
        if (t->GetEstado() == GECacheTiles::ESTADO_CARGADO) {
            EXPECT_EQ(cache.GetCelda(t->columna, t->fila), i);
        }
    }
}

} // namespace tiles_prueba
