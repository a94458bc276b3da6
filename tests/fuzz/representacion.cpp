// Fuzz target: a representation file of any text reads or fails cleanly over a small model, and
// every state it defined answers its look-ups.
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The input is parsed as structured text and its root is read by a Representacion, whose questions
// about bones, materials and animations are answered from small fixed tables. The parser and the
// model source are static and installed once, while the document and the definitions cache are
// made and released for each input. The look-ups run only when the reading succeeds, but the
// release runs either way.
class ModeloFuzz : public ModeloAnimacion {
public:
    // Gives the position of the first match, so "Ropa" in the materials table gives 1, or -1 when
    // nothing matches. The tables have no end mark, so n must equal the length of v.
    static int32_t Busca(const char* const* v, int32_t n, const char* s) {
        for (int32_t i = 0; i < n; i++)
            if (IgualTextoSinCaso(v[i], s)) return i;
        return -1;
    }
    int32_t FindHueso(const char* n) const override {
        static const char* const h[] = {"Bip01", "Bip01 Head", "Bip01 Spine1", "Soplete"};
        return Busca(h, 4, n);
    }
    int32_t FindHuesoNombre(const char* n) const override {
        static const char* const g[] = {"Cuerpo", "SOMBRA"};
        return Busca(g, 2, n);
    }
    int32_t FindMaterial(const char* n) const override {
        static const char* const m[] = {"Piel", "Ropa"};
        return Busca(m, 2, n);
    }
    int32_t GetNumMateriales() const override { return 2; }
    int32_t FindAnimacion(const char* n) const override {
        static const char* const a[] = {"ANDAR", "CORRER", "QUIETO"};
        return Busca(a, 3, n);
    }
    int32_t GetNumAnimaciones() const override { return 3; }
    // Each animation gets a different length: indices 0, 1 and 2 give 2, 3 and 4 frames.
    int32_t GetNumFrames(int32_t a) const override { return a + 2; }
    void SetCiclica(int32_t, bool) override {}
    void SetSiguiente(int32_t, int32_t) override {}
};

// Hands out the same model whatever name is asked for, so no name in the text fails for want of a
// model. The model stays owned by this object.
class FuenteFuzz : public FuenteModelos {
public:
    ModeloFuzz modelo;
    ModeloAnimacion* GetDatos(const char*, bool) override { return &modelo; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static FuenteFuzz fuente;
    static ParserMsb parser;
    // The initialiser of a static runs on the first call only, so the globals are set before any
    // text is parsed and point to objects that outlive every input.
    static const bool listo = [] {
        parser.Init();
        g_ParserMsb = &parser;
        SetFuenteModelos(&fuente);
        return true;
    }();
    (void)listo;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* doc = parser.ParseTexto(texto.c_str(), nullptr);
    if (!doc) return 0;
    // Set up only once there is a document, so the early return above has no cache to release.
    InitCacheDefinicionesAnimacion();
    Representacion r;
    if (r.LeeDocumento(nullptr, "FUZZ.ANI", doc->GetRaiz()) == 0) {
        for (int32_t e = r.GetPrimerEstado(); e >= 0 && e < NUM_ANIMACIONES; e++) {
            r.GetPosMarcaEstado(e, nullptr);
            r.CalculaPasosAnclajes(e);
        }
        for (int32_t a = -1; a <= 51; a++) r.HasAspecto(a);
        r.AplicaFlagsAnimacion();
    }
    parser.FreeDocumento(doc);
    // Emptied by hand while the cache still exists, because the destructor of r runs only at the
    // return, after the cache has been released.
    r.Libera();
    LiberaCacheDefinicionesAnimacion();
    return 0;
}
