// Fuzz target: arbitrary bytes loaded as the game screen's header and as the viewer part with its
// drama manager, over a world of two empty scenarios; each load must fail cleanly or succeed.
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// A reading stream straight over the fuzzer's bytes.
class StreamBytes : public StreamGrabacion {
public:
    StreamBytes(const uint8_t* d, size_t n) : datos(d), tamano(n) {}
    int32_t Read(void* buffer, int32_t n) override {
        const size_t queda = tamano - pos;
        if (n < 0 || size_t(n) > queda) {
            MarcaError("short read");
            return 0;
        }
        std::memcpy(buffer, datos + pos, size_t(n));
        pos += size_t(n);
        return n;
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(tamano - pos); }

private:
    const uint8_t* datos;
    size_t tamano;
    size_t pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1) return 0;
    MundoVisores m;
    SupraInterfaz supra;
    supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
    g_SupraInterfaz = &supra;
    StreamBytes s(datos + 1, tamano - 1);
    if (datos[0] & 1) {
        supra.SerializaCabecera(0, &s);
        supra.misionCargada = 0;
    } else {
        GestorVisores visores;
        visores.SetRaiz(&m.raiz);
        visores.Serializa(0, &s);
        if (visores.drama) visores.drama->Update();
        visores.Libera();
    }
    g_SupraInterfaz = nullptr;
    return 0;
}
