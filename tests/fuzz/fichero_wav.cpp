// Fuzz target: the WAV reader over a stream in memory.
#include "Sonido/FicheroWAV.h"
#include "utils/Fichero.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Copies the input into a FicheroMemoria, which FicheroWAV then reads as if it were a file on
// disk. An input that it refuses ends the run. For an accepted one, the format is checked first,
// since the buffer for the samples is sized from it.
class FicheroMemoria : public Fichero {
public:
    FicheroMemoria(const uint8_t* datos, size_t tamano) : datos_(datos, datos + tamano) { abierto_ = true; }
    int32_t Read(void* buffer, int32_t bytes) override {
        if (bytes <= 0 || pos_ >= datos_.size()) return 0;
        size_t n = std::min(size_t(bytes), datos_.size() - pos_);
        std::memcpy(buffer, datos_.data() + pos_, n);
        pos_ += n;
        return int32_t(n);
    }
    void ReadLine(char* buffer, int32_t tamano) override {
        if (tamano > 0) buffer[0] = 0;
    }
    bool IsEOF() override { return pos_ >= datos_.size(); }
    int32_t Seek(int32_t desplazamiento, int origen) override {
        int64_t base = origen == SEEK_INICIO ? 0 : origen == SEEK_FINAL ? int64_t(datos_.size()) : int64_t(pos_);
        // The sum is made in 64 bits and clamped, so pos_ stays within the data and the
        // subtraction in Read cannot wrap: with 10 bytes, SEEK_FINAL and -20 give 0.
        pos_ = size_t(std::clamp<int64_t>(base + desplazamiento, 0, int64_t(datos_.size())));
        return 0;
    }
    int32_t Tell() override { return int32_t(pos_); }
    int32_t GetTamano() override { return int32_t(datos_.size()); }

private:
    std::vector<uint8_t> datos_;
    size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroWAV wav;
    FormatoSonido f;
    if (wav.AbreFichero(new FicheroMemoria(datos, tamano), "FUZZ.WAV", f) != FicheroWAV::OK) return 0;
    // What a reader of the sample data would do with the result.
    if (f.longitud < 0 || f.inicioLoop < 0 || f.inicioLoop > f.longitud) __builtin_trap();
    // The cap keeps a huge longitud from asking for more than 1048576 bytes.
    std::vector<uint8_t> muestras(size_t(std::min(f.longitud, 1 << 20)));
    wav.Lee(muestras.data(), int32_t(muestras.size()));
    return 0;
}
