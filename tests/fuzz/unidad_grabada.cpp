// Fuzz target: a player unit loaded from arbitrary bytes fails cleanly or loads; a loaded unit saves,
// and what it saved loads again and saves the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The characters the loaded references may name.
struct MundoFuzz {
    Mundo mundo;
    Bicho a{"COMANDO"}, b{"SOLDADO"};
    MundoFuzz() {
        g_Mundo = &mundo;
        RegistroAU::InitIdentidades();
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&a, &b});
    }
};

std::vector<uint8_t> Graba(ComporUsuario& u) {
    StreamGrabacionEscritura w(64, 64);
    if (u.Serializa(1, &w)) std::abort();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    std::vector<uint8_t> primera;
    {
        ComporUsuario u;
        LectorFuzz lector(datos, tamano);
        if (u.Serializa(0, &lector) != 0) return 0;
        primera = Graba(u);
        u.QuitaBicho();
    }
    ComporUsuario v;
    LectorFuzz otro(primera.data(), primera.size());
    if (v.Serializa(0, &otro) != 0 || Graba(v) != primera) std::abort();
    v.QuitaBicho();
    return 0;
}
