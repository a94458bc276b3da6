// The WAV reader. Chunk headers are read through the stream and every size is checked against
// the file's length before it is used.
#include "Sonido/FicheroWAV.h"

#include "utils/AvisoFichero.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/MensajePantalla.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Opens a PCM WAV stream, walks its chunks to find the format, the sample data and an optional
// loop, and then reads within that data. Abre gets the stream from the file manager, while
// AbreFichero does the parsing and leaves it at the first sample byte. The bounds found there,
// inicioDatos_ and finDatos_, serve the later Lee and Busca calls. The object owns one stream at a
// time and closes it on reopening, on a format failure and on destruction.
constexpr size_t kLongitudRuta = 259;

// Chunk names are four bytes with no terminator, so they are compared by length, and case matters.
bool EsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Reads n bytes at an absolute position; false when the file has fewer.
bool LeeEn(Fichero* f, int64_t pos, uint8_t* destino, int32_t n) {
    // Seek takes 32 bits; a larger position would be narrowed to a wrong place in the file.
    if (pos < 0 || pos > INT32_MAX) return false;
    f->Seek(int32_t(pos), Fichero::SEEK_INICIO);
    return f->Read(destino, n) == n;
}

} // namespace

FicheroWAV::FicheroWAV(FicheroWAV&& otro) noexcept
    : fichero_(otro.fichero_), inicioDatos_(otro.inicioDatos_), finDatos_(otro.finDatos_),
      error_(std::move(otro.error_)) {
    // Ownership has moved: without this both destructors would close the same stream.
    otro.fichero_ = nullptr;
}

FicheroWAV& FicheroWAV::operator=(FicheroWAV&& otro) noexcept {
    if (this != &otro) {
        // The stream held so far is closed before its pointer is overwritten. The self-assignment
        // test keeps this from closing the very stream being moved.
        Cierra();
        fichero_ = otro.fichero_;
        inicioDatos_ = otro.inicioDatos_;
        finDatos_ = otro.finDatos_;
        error_ = std::move(otro.error_);
        otro.fichero_ = nullptr;
    }
    return *this;
}

std::string FicheroWAV::NombreWAV(const char* nombre) {
    std::string n = NombreArchivo(nombre);
    // Cut before the extension is looked for, so a long name that loses its ending here gets it
    // back.
    if (n.size() > kLongitudRuta) n.resize(kLongitudRuta);
    if (n.find(".WAV") == std::string::npos) n += ".WAV";
    return n;
}

// Returns MAL_FORMADO so that each check can report, close the stream and leave in one statement.
// The text stays in error_ after the close, for GetError.
int FicheroWAV::Falla(const std::string& nombre, const char* motivo) {
    error_ = nombre + ": " + motivo;
    MuestraAviso("%s", error_.c_str());
    AvisaFichero(nombre.c_str(), motivo);
    Cierra();
    return MAL_FORMADO;
}

int FicheroWAV::Abre(const char* nombre, FormatoSonido& formato) {
    Cierra();
    error_.clear();
    std::string n = NombreWAV(nombre);
    Fichero* f = g_GestorFicheros ? g_GestorFicheros->Open(n.c_str(), 0) : nullptr;
    // A file that does not open shows no message, and GetError stays empty.
    if (!f) return NO_ABRE;
    return AbreFichero(f, n.c_str(), formato);
}

int FicheroWAV::AbreFichero(Fichero* fichero, const char* nombre, FormatoSonido& formato) {
    Cierra();
    error_.clear();
    if (!fichero) return NO_ABRE;
    // Owned from here on, so every failure below closes the stream through Falla.
    fichero_ = fichero;
    const std::string n = nombre ? nombre : "";
    const int64_t total = fichero_->GetTamano();

    uint8_t cabecera[12];
    if (!LeeEn(fichero_, 0, cabecera, 12)) return Falla(n, "truncated RIFF header");
    if (!EsId(cabecera, "RIFF") || !EsId(cabecera + 8, "WAVE")) return Falla(n, "not a RIFF WAVE file");

    // Chunks up to and including "data". Recorders put others (JUNK, LIST, bext) before "fmt "
    // too: they are skipped.
    int64_t pos = 12;
    bool hayFormato = false;
    uint32_t frecuencia = 0;
    uint16_t canales = 0, bits = 0;
    int64_t tamDatos = -1;
    // Each turn moves pos on by at least 8 bytes, so the walk ends at the data or at the end of
    // the file. The -1 means not found yet, which lets an empty data chunk of size 0 end it too.
    while (tamDatos < 0) {
        uint8_t c[8];
        if (total - pos < 8 || !LeeEn(fichero_, pos, c, 8))
            return Falla(n, hayFormato ? "no \"data\" chunk" : "unknown format (no \"fmt \" chunk)");
        LectorBytes rc(c, 8);
        uint32_t tam = 0;
        rc.Salta(4);
        rc.LeeUint32(tam);
        pos += 8;
        // A second "fmt " chunk fails this test and is skipped like any unknown one.
        if (EsId(c, "fmt ") && !hayFormato) {
            uint8_t fmt[16];
            if (!LeeEn(fichero_, pos, fmt, 16)) return Falla(n, "truncated format chunk");
            if (tam < 16 || tam > total - pos) return Falla(n, "chunk size past the end of the file");
            LectorBytes r(fmt, sizeof fmt);
            uint32_t bytesSegundo = 0;
            uint16_t etiqueta = 0, alineado = 0;
            r.LeeUint16(etiqueta);
            r.LeeUint16(canales);
            r.LeeUint32(frecuencia);
            r.LeeUint32(bytesSegundo);
            r.LeeUint16(alineado);
            r.LeeUint16(bits);
            // 0xFFFE is the extensible format tag, whose first 16 bytes have the same layout as
            // plain PCM. The limits on bits and channels also keep the frame size below between 1
            // and 4, so dividing by it is valid.
            if ((etiqueta != 1 && etiqueta != 0xFFFE) || (canales != 1 && canales != 2) || (bits != 8 && bits != 16) ||
                frecuencia < 100 || frecuencia > 100000)
                return Falla(n, "unknown format (only 8 or 16-bit PCM, 1 or 2 channels, 100..100000 Hz)");
            hayFormato = true;
        } else if (tam > total - pos) {
            return Falla(n, "chunk size past the end of the file");
        } else if (EsId(c, "data")) {
            if (!hayFormato) return Falla(n, "unknown format (no \"fmt \" chunk before the data)");
            inicioDatos_ = int32_t(pos);
            tamDatos = tam;
        }
        // RIFF chunks are padded to an even length: a size of 5 takes up 6 bytes.
        pos += int64_t(tam) + (tam & 1);
    }
    finDatos_ = inicioDatos_ + int32_t(tamDatos);

    // formato is filled before the loop is checked, so its contents count only when the result is
    // OK.
    const int32_t marco = int32_t(bits / 8) * int32_t(canales);
    formato.frecuencia = int32_t(frecuencia);
    formato.bits = bits;
    formato.canales = canales;
    // Drops a partial last frame: with 4-byte frames, 1003 bytes become 1000. finDatos_ still
    // marks the real end of the chunk.
    formato.longitud = int32_t(tamDatos - tamDatos % marco);
    formato.inicioLoop = 0;

    // A "smpl" chunk right after the data with exactly one loop.
    uint8_t c[8];
    if (total - pos >= 8 && LeeEn(fichero_, pos, c, 8) && EsId(c, "smpl")) {
        LectorBytes rc(c, 8);
        uint32_t tam = 0;
        rc.Salta(4);
        rc.LeeUint32(tam);
        pos += 8;
        if (tam > total - pos) return Falla(n, "chunk size past the end of the file");
        uint8_t smpl[36 + 24];
        uint32_t numLoops = 0;
        // The loop count sits at byte 28 of the 36 fixed bytes. A shorter chunk leaves it at 0,
        // and the sound simply has no loop.
        if (tam >= 36 && LeeEn(fichero_, pos, smpl, 36)) {
            LectorBytes rs(smpl, 36);
            rs.Salta(28);
            rs.LeeUint32(numLoops);
        }
        if (numLoops == 1) {
            if (tam < 60 || !LeeEn(fichero_, pos + 36, smpl + 36, 24)) return Falla(n, "truncated loop record");
            LectorBytes rl(smpl + 36, 24);
            uint32_t inicio = 0, fin = 0;
            rl.Salta(8);
            rl.LeeUint32(inicio);
            rl.LeeUint32(fin);
            const int64_t frames = formato.longitud / marco;
            // The end is the last frame played, inclusive, so it must be below the frame count.
            if (inicio > fin || int64_t(fin) >= frames) return Falla(n, "loop point outside the sample data");
            // A loop that ends early shortens the sound. With 4-byte frames and 4000 bytes, an end
            // of 499 gives 4 * 500 = 2000, while 999 is already the last frame and changes
            // nothing.
            if (int64_t(marco) * fin != int64_t(formato.longitud) - marco)
                formato.longitud = int32_t(int64_t(marco) * (int64_t(fin) + 1));
            formato.inicioLoop = int32_t(int64_t(marco) * inicio);
        }
    }
    // The chunk reads have moved the stream, so it goes back to the first sample.
    Busca(0);
    return OK;
}

int32_t FicheroWAV::Lee(void* buffer, int32_t bytes) {
    if (!fichero_ || bytes <= 0) return 0;
    // Nothing past the data chunk: what follows it is other chunks, not sound.
    const int32_t resto = finDatos_ - fichero_->Tell();
    if (resto <= 0) return 0;
    return fichero_->Read(buffer, std::min(bytes, resto));
}

void FicheroWAV::Busca(int32_t desplazamiento) {
    if (!fichero_) return;
    // Added in 64 bits so the sum cannot overflow. The end of the data is not enforced here; Lee
    // returns 0 beyond it.
    int64_t p = std::clamp<int64_t>(int64_t(inicioDatos_) + desplazamiento, 0, INT32_MAX);
    fichero_->Seek(int32_t(p), Fichero::SEEK_INICIO);
}

int32_t FicheroWAV::GetPosicion() { return fichero_ ? fichero_->Tell() - inicioDatos_ : 0; }

void FicheroWAV::Cierra() {
    if (fichero_) CloseFichero(fichero_);
    fichero_ = nullptr;
}
