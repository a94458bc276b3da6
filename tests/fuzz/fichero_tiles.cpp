// Fuzz target: a packed tile file of arbitrary bytes opened by the loader without a thread; when
// it opens, every picture is served into a cache, drawn by each path and its substitutions applied.
#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GECargadorDinamico.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string& Ruta() {
    static const std::string r =
        (std::filesystem::temp_directory_path() / ("fuzz_tiles_" + std::to_string(std::random_device{}()) + ".fcd"))
            .string();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    {
        std::ofstream f(Ruta(), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(datos), std::streamsize(tamano));
    }
    GECargadorDinamicoDirecto cargador;
    cargador.Init();
    if (!cargador.AddFichero(1, Ruta().c_str(), nullptr)) return 0;
    GETablaTiles* t = cargador.GetTablaTiles(1);
    std::vector<uint16_t> buf(96 * 64);
    for (uint32_t pv = 0; pv < t->numPuntosVista; pv++)
        for (uint32_t k = 0; k < t->numEntradas; k++) {
            float escala = GECargadorDinamico::EscalaNivel(t->GetEntrada(int(pv), int(k))->nivel);
            for (float zoom : {1.0f, 1.7f}) {
                GECacheTiles cache;
                if (!cache.Init(&cargador, 96, 64, 1)) continue;
                cache.SetFuente(1, int(pv), escala * zoom, true);
                cache.peticiones = 1;
                cache.Update(3.0f, 5.0f, true);
                cargador.AddClave(&cache);
                cargador.Update(0);
                cache.PintaNormal(buf.data(), 96, 0.0f, 0.0f, 96, 64, 0);
                cache.PintaNormalComprimido(buf.data(), 96, -3.5f, 2.0f, 96, 64, 1);
                cache.PintaZoom(buf.data(), 96, 1.0f, 0.0f, 96, 64, 0);
                cache.PintaZoomComprimido(buf.data(), 96, 0.25f, -1.0f, 96, 64, 0);
                cache.IsPreparada();
            }
            for (const SustitucionTile& s : t->GetEntrada(int(pv), int(k))->mapa.sustituciones)
                cargador.AplicaSustitucion(1, s.evento);
        }
    return 0;
}
