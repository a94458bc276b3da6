// Fuzz target: a turn's orders message of any bytes is unpacked order by order until it ends or
// breaks, and an order batch or a backpack grid loads any saved bytes or fails cleanly.
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "utils/BufferMemoria.h"
#include "utils/StreamGrabacion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The raw bytes as a save stream.
class StreamBytesFuzz : public StreamGrabacion {
public:
    StreamBytesFuzz(const uint8_t* d, size_t n) : d_(d), n_(int64_t(n)) {}
    // Hands over what is left when asked for more: with 3 bytes left and n = 4 it copies 3, marks
    // the error and returns 3. A negative n copies nothing, moves nothing and returns 0 without
    // marking an error.
    int32_t Read(void* b, int32_t n) override {
        const int64_t k = n < n_ - pos_ ? n : n_ - pos_;
        if (k > 0) std::memcpy(b, d_ + pos_, size_t(k));
        pos_ += k > 0 ? k : 0;
        if (k < n) MarcaError("short");
        return int32_t(k > 0 ? k : 0);
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return n_ - pos_; }

private:
    const uint8_t* d_;
    int64_t n_;
    int64_t pos_ = 0;
};

struct MundoFuzz {
    Bicho comando{"COMANDO"};
    Bicho llave{"LLAVE"};
    TablaSectores sectores;
    Mundo mundo;
    CuadriculaMochila mochila;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 1, 4}});
        mundo.tablaSectores = &sectores;
        RegistraBichos(mundo, {&comando, &llave});
        g_Mundo = &mundo;
        // The grid gets its owner before comando points back at it, and llave names its container
        // before it is placed at cell 0, 0.
        mochila.Init(&comando, 4, 3, 5);
        comando.cuadricula = &mochila;
        llave.contenedor = &comando;
        mochila.AddItem(&llave, 0, 0, false);
    }
    // Members are destroyed in reverse order, so mochila goes before comando; clearing the pointer
    // first keeps comando from holding a dead grid when its own turn comes.
    ~MundoFuzz() {
        comando.cuadricula = nullptr;
        VaciaBichos(mundo);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    // The first byte picks the reader and is then dropped, so the reader sees only the rest: 7 % 3
    // = 1 loads an order batch.
    const uint8_t modo = datos[0] % 3;
    datos++, tamano--;
    if (modo == 0) {
        DespachadorOrdenes d;
        d.Init();
        BufferMemoria mensaje;
        if (tamano == 0 || mensaje.Set(int32_t(tamano), const_cast<uint8_t*>(datos), BufferMemoria::PRESTADO)) return 0;
        // Each call takes its order from the same mensaje, and the first nonzero result ends the
        // loop.
        while (d.RecibeOrden(mensaje, 0) == 0) {
        }
        // The world is static and outlives this input, so the key is asked back to the cell where
        // the constructor put it, whatever the orders did.
        m.mochila.MueveItem(&m.llave, 0, 0, false);
    } else if (modo == 1) {
        StreamBytesFuzz s(datos, tamano);
        LoteOrdenes l;
        l.SerializaOrdenes(0, &s);
    } else {
        StreamBytesFuzz s(datos, tamano);
        CuadriculaMochila c;
        c.Serializa(0, &s);
    }
    return 0;
}
