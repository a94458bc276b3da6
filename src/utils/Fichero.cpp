// The disk stream and the archive-entry stream.
#include "utils/Fichero.h"

#include "Plataforma/AtributosFichero.h"
#include "Plataforma/Rutas.h"
#include "utils/ArchivoPck.h"
#include "utils/GestorFicheros.h"
#include "utils/XorBloque.h"

#include <climits>
#include <cstring>

// Stops after tamano - 1 characters and leaves the rest of the line for the next call. With a size
// of 4, "abcdef" and LF come back as "abc", "def" and then an empty line, since the LF is still
// unread. A size of 0 or less leaves the buffer untouched.
void Fichero::LeeLinea(char* buffer, int32_t tamano) {
    if (!buffer || tamano <= 0) return;
    if (tamano > 1) buffer[0] = 0;
    int32_t n = 0;
    while (n < tamano - 1) {
        char c = 0;
        if (Read(&c, 1) != 1 || c == '\n') break;
        if (c == '\r') {
            // CR LF is one line end; after a lone CR the next byte belongs to the next line.
            char s = 0;
            // Steps back only if a byte was read: after a CR that ends the data there is none to
            // return.
            if (Read(&s, 1) == 1 && s != '\n') Seek(-1, SEEK_ACTUAL);
            break;
        }
        buffer[n++] = c;
    }
    buffer[n] = 0;
}

int FicheroDisco::Open(const char* ruta, int modo) {
    Close();
    // Indexed by the mode, which is why the range is tested first. The binary modes keep CR LF as
    // it stands in the file.
    static const char* const kModos[] = {"rb", "wb", "ab"};
    if (modo < 0 || modo > 2 || !ruta) return 1;
    std::string real = PlataformaRutaReal(ruta);
    // A folder is not a file, even where the system would open it.
    if (PlataformaEsDirectorioReal(real)) return 1;
    f_ = std::fopen(real.c_str(), kModos[modo]);
    if (!f_) return 1;
    abierto_ = true;
    return 0;
}

int32_t FicheroDisco::Read(void* buffer, int32_t bytes) {
    if (!f_ || !buffer || bytes <= 0) return 0;
    int32_t n = int32_t(std::fread(buffer, 1, size_t(bytes), f_));
    GestorFicheros* g = g_GestorFicheros;
    // Only the n bytes obtained are folded in, not the amount asked for.
    if (g && g->checksumActivo && n > 0) XorBloque(buffer, n, &g->checksumA, &g->checksumB, true);
    return n;
}

int32_t FicheroDisco::Write(const void* buffer, int32_t bytes) {
    if (!f_ || bytes < 0 || (bytes > 0 && !buffer)) return 0;
    // All or nothing: a short write answers 0 even though some bytes may have gone out, so callers
    // compare the result with the size they passed.
    return std::fwrite(buffer, 1, size_t(bytes), f_) == size_t(bytes) ? bytes : 0;
}

void FicheroDisco::ReadLine(char* buffer, int32_t tamano) { LeeLinea(buffer, tamano); }

int32_t FicheroDisco::WriteLine(const char* texto) {
    if (texto) Write(texto, int32_t(std::strlen(texto)));
    return Write("\r\n", 2);
}

bool FicheroDisco::IsEOF() { return !f_ || std::feof(f_) != 0; }

int32_t FicheroDisco::Seek(int32_t desplazamiento, int origen) {
    if (!f_) return 0;
    // The program's origins are numbered differently from the C library's, so they must be
    // translated. Any unknown origin counts as the start.
    int o = origen == SEEK_ACTUAL ? SEEK_CUR : (origen == SEEK_FINAL ? SEEK_END : SEEK_SET);
    std::fseek(f_, long(desplazamiento), o);
    return 0;
}

int32_t FicheroDisco::Tell() {
    if (!f_) return 0;
    long p = std::ftell(f_);
    // A long may be wider than 32 bits: larger positions are held at INT32_MAX, and an error gives
    // 0.
    return p < 0 ? 0 : (p > INT32_MAX ? INT32_MAX : int32_t(p));
}

int32_t FicheroDisco::GetTamano() {
    if (!f_) return 0;
    // Measures by going to the end and back, so the caller's position is kept. A successful fseek
    // also clears the end-of-file mark that IsEOF reads.
    long pos = std::ftell(f_);
    std::fseek(f_, 0, SEEK_END);
    long t = std::ftell(f_);
    std::fseek(f_, pos, SEEK_SET);
    return t < 0 ? 0 : (t > INT32_MAX ? INT32_MAX : int32_t(t));
}

bool FicheroDisco::Close() {
    if (f_) std::fclose(f_);
    // Nulled so that a second Close, such as the destructor's after CloseFichero, does not close
    // the handle twice.
    f_ = nullptr;
    return Fichero::Close();
}

// The archive is borrowed, not owned: it must live until this stream is closed. The offset is that
// of the entry within the archive, and a negative size makes an empty entry.
int FicheroPck::Open(ArchivoPck* archivo, int32_t offset, int32_t tamano, int) {
    Close();
    archivo_ = archivo;
    offset_ = offset;
    tamano_ = tamano < 0 ? 0 : tamano;
    posicion_ = 0;
    abierto_ = true;
    return 0;
}

int32_t FicheroPck::Read(void* buffer, int32_t bytes) {
    if (!archivo_ || !buffer || bytes <= 0 || posicion_ >= tamano_) return 0;
    // Cuts the request at the end of the entry, since other data may follow it in the archive: at
    // position 90 of 100, a request for 50 bytes reads 10.
    int32_t n = bytes < tamano_ - posicion_ ? bytes : tamano_ - posicion_;
    int32_t leidos = archivo_->LeeEn(offset_ + posicion_, buffer, n);
    if (leidos < 0) leidos = 0;
    posicion_ += leidos;
    return leidos;
}

void FicheroPck::ReadLine(char* buffer, int32_t tamano) { LeeLinea(buffer, tamano); }

int32_t FicheroPck::Seek(int32_t desplazamiento, int origen) {
    // Added in 64 bits so that the sum cannot overflow before it is clamped: in a 100-byte entry,
    // 50 past the end gives 100 and 200 before it gives 0. An unknown origin keeps the position.
    int64_t p = posicion_;
    if (origen == SEEK_ACTUAL)
        p += desplazamiento;
    else if (origen == SEEK_INICIO)
        p = desplazamiento;
    else if (origen == SEEK_FINAL)
        p = int64_t(tamano_) + desplazamiento;
    posicion_ = int32_t(p < 0 ? 0 : (p > tamano_ ? tamano_ : p));
    return 0;
}

bool FicheroPck::Close() {
    archivo_ = nullptr;
    offset_ = posicion_ = tamano_ = 0;
    return Fichero::Close();
}

void CloseFichero(Fichero* fichero) {
    if (!fichero) return;
    fichero->Close();
    delete fichero;
}
