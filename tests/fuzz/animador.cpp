// Fuzz target: an animator's saved record of any bytes loads or fails cleanly over a small
// representation, and one that loads saves again.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"
#include "utils/TextoSinCaso.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Stands in for a model file with fixed answers: one bone, one named SOMBRA, one findable material
// and two animations, with -1 for any other name.
class ModeloFuzz : public ModeloAnimacion {
public:
    int32_t FindHueso(const char* n) const override { return IgualTextoSinCaso(n, "Bip01 Head") ? 0 : -1; }
    int32_t FindHuesoNombre(const char* n) const override { return IgualTextoSinCaso(n, "SOMBRA") ? 1 : -1; }
    int32_t FindMaterial(const char* n) const override { return IgualTextoSinCaso(n, "Piel") ? 0 : -1; }
    int32_t GetNumMateriales() const override { return 2; }
    int32_t FindAnimacion(const char* n) const override {
        // ANDAR is animation 0 with 12 frames and QUIETO is 1 with a single frame. Both names also
        // appear in the .ANI text that Prepara writes, and the two places have to agree.
        return IgualTextoSinCaso(n, "ANDAR") ? 0 : IgualTextoSinCaso(n, "QUIETO") ? 1 : -1;
    }
    int32_t GetNumAnimaciones() const override { return 2; }
    int32_t GetNumFrames(int32_t a) const override { return a == 0 ? 12 : 1; }
    void SetCiclica(int32_t, bool) override {}
    void SetSiguiente(int32_t, int32_t) override {}
};

class FuenteFuzz : public FuenteModelos {
public:
    ModeloFuzz modelo;
    // Every file name gets the same model, so the F.ABI named in the text need not exist on disk.
    ModeloAnimacion* GetDatos(const char*, bool) override { return &modelo; }
};

// Sets up the services an animator load relies on. They are static because the globals and setters
// receive their addresses and use them after this returns.
bool Prepara() {
    static FuenteFuzz fuente;
    static ParserMsb parser;
    static GestorFicheros ficheros;
    static GestorRepresentaciones gestor;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kstv2_fuzz_animador";
    std::filesystem::create_directories(dir / "DATA" / "ANIMS");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before GetRepresentacion asks for it.
    std::ofstream(dir / "DATA" / "ANIMS" / "F.ANI")
        << "[ .REPRESENTACIONES ( [ .FIGRAF \"F.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
           ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC ANDAR .CICLICA 1 .PORTICK ( [ .TICK 2 "
           ".APAGA ( \"Bip01 Head\" ) ] ) ] [ .SEC QUIETO ] ) ] ) ] ) ]\n";
    ficheros.SetDirectorio((dir.string() + "/").c_str());
    g_GestorFicheros = &ficheros;
    parser.Init();
    g_ParserMsb = &parser;
    SetFuenteModelos(&fuente);
    InitCacheDefinicionesAnimacion();
    gestor.Init();
    SetGestorRepresentaciones(&gestor);
    return gestor.GetRepresentacion("F.ANI") != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Runs the setup once per process, on the first input.
    static const bool listo = Prepara();
    (void)listo;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Animador a;
    // Only an animator that reports itself loaded is advanced and saved; the save just has to run
    // through, and its bytes are not compared.
    if (a.Serializa(0, &r) == 0 && a.IsCargado()) {
        a.AvanzaAnimacion(1.5f);
        StreamGrabacionEscritura w(256, 256);
        a.Serializa(1, &w);
    }
    return 0;
}
