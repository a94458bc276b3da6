// Fuzz target: the world sound manager's and the noise manager's saved blocks loaded from arbitrary
// bytes against a small world.
#include "Juego/Mundo/Mundo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/StreamGrabacion.h"

#include "../comun/SectoresPrueba.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// A reading stream straight over the bytes.
class LectorFuzz : public StreamGrabacion {
public:
    LectorFuzz(const uint8_t* d, size_t n) : datos_(d), tamano_(n) {}
    int32_t Read(void* buffer, int32_t n) override {
        if (n < 0 || size_t(n) > tamano_ - pos_) {
            MarcaError("cut short");
            return 0;
        }
        std::memcpy(buffer, datos_ + pos_, size_t(n));
        pos_ += size_t(n);
        return n;
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(tamano_ - pos_); }

private:
    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
};

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{1, 0, 3}, {2, 3, 4}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    LectorFuzz r(datos, tamano);
    GestorSndFis snd;
    snd.Serializa(0, &r);
    GestorRuidos ruidos;
    ruidos.Serializa(0, &r);
    ruidos.QuitaTodos();
    ReiniciaTablaTiposSonido();
    return 0;
}
